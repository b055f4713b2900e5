// The emergency copy's marker "zb_Ext.ini": read at start to offer the copy, and rewritten
// when the user declines it; once declined, the copy is never offered again.

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/Settings.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString folder = [] {
        EnsureFuzzApplication();
        SetLogSink([](const QString&) {});
        SetAppDataRoot(FuzzScratchFolder());
        const QString path = AppDataPath(QStringLiteral("Quintavel Zorbatik"), QStringLiteral("ExtSave"));
        if (!QDir().mkpath(path))
            FuzzFail("cannot make the emergency folder");
        WriteFuzzFile(path + QStringLiteral("Zorbatik.ini"), QByteArrayLiteral("[Main]\r\n"));
        WriteFuzzFile(path + QStringLiteral("zb_Tasks.xml"), QByteArrayLiteral("<DATAPACKET/>"));
        return path;
    }();
    WriteFuzzFile(folder + QStringLiteral("zb_Ext.ini"), FuzzBytes(data, size));

    TQVL_Settings settings;
    const QString stamp = settings.ExtreamCheck();
    if (stamp != QStringLiteral("-"))
        static_cast<void>(EmergencyCopyTime(stamp));
    settings.ExtreamWhatDo(false);
    if (settings.ExtreamCheck() != QStringLiteral("-"))
        FuzzFail("a declined emergency copy is offered again");
    return 0;
}
