// The settings load: "Zorbatik.ini" read into the settings store and the process objects, then
// everything written back, as the next save would; what was written must read back whole.

#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsLimits.h"
#include "core/store/ProcessObjects.h"
#include "core/trello/TrelloData.h"
#include "fuzz/FuzzSupport.h"
#include "lang/BuiltinLanguage.h"
#include "lang/IniDocument.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        EnsureFuzzApplication();
        SetAppTextsEn();
        SetLogSink([](const QString&) {});
        return true;
    }();
    Q_UNUSED(ready);
    // A folder of its own each time: a damaged file is kept aside under a new name at every save.
    const QString folder = QDir(FuzzScratchFolder()).filePath(QStringLiteral("settings"));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        FuzzFail("cannot make the settings folder");
    const QString path = QDir(folder).filePath(QStringLiteral("Zorbatik.ini"));
    WriteFuzzFile(path, FuzzBytes(data, size));

    const ScopedProcessObjects objects;
    TQVL_Rules rules;
    InMemoryTrelloStore trello;
    TQVL_Settings settings;
    settings.SetIniFile(path);
    settings.SetRulesStore(&rules);
    settings.SetTrelloStore(&trello);
    settings.LoadMain();
    settings.AddTask(ssAll);
    if (settings.SaveIt()) {
        IniDocument written;
        QString error;
        if (!written.LoadFromFile(path, &error, kSettingsMaxSections, kSettingsMaxKeys))
            FuzzFail("a saved settings file does not read back", error);
    }
    return 0;
}
