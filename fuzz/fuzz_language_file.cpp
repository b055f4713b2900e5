// Language files: any bytes replace the texts without harm.

#include "fuzz/FuzzSupport.h"
#include "lang/LanguageFile.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once, on the first input.
    static const bool ready = [] {
        EnsureFuzzApplication();
        return true;
    }();
    Q_UNUSED(ready);
    // Every input overwrites the same scratch file, so no files pile up.
    const QString path = QDir(FuzzScratchFolder()).filePath(QStringLiteral("language.ini"));
    WriteFuzzFile(path, FuzzBytes(data, size));
    // The file exists now, so a false result means its bytes were refused.
    if (!LoadLanguageFile(path))
        FuzzFail("a language file that exists was not read");
    return 0;
}
