#include "core/settings/Settings.h"

#include "core/folders/AppPaths.h"
#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"
#include "core/log/LogFile.h"
#include "lang/Clock.h"

namespace {

// Where lines go when the data folder cannot take them (a read-only or full disk, a folder that
// cannot be made): the per-user state folder.
QString FallbackLogFolder() {
    return AppStatePath(QStringLiteral("Quintavel Zorbatik"), QStringLiteral("Log"));
}

// A line that cannot be written to the log file goes to the fallback file instead; one that
// cannot be written there either is lost.
void AppendLogLineOrFallback(const QString& file, const QString& fallbackFile, const QString& text) {
    if (AppendLogLine(file, text) || file == fallbackFile)
        return;
    const QString folder = FallbackLogFolder();
    if (MakeOwnerOnlyProgramFolder(folder.chopped(1)))
        AppendLogLine(fallbackFile, text);
}

} // namespace

void TQVL_Settings::SetLogEnabled(const QString& nFilename) {
    if (nFilename.trimmed().isEmpty())
        return;
    QString folder = nFilename;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    // Named once: a run past midnight keeps writing into the file of its first day.
    const DateTime today = CurrentClock().Now();
    fallbackLogFile_ = LogFileName(FallbackLogFolder(), today);
    if (MakeOwnerOnlyProgramFolder(folder)) {
        fLogFile = LogFileName(folder, today);
    } else if (MakeOwnerOnlyProgramFolder(FallbackLogFolder().chopped(1))) {
        fLogFile = fallbackLogFile_;
    } else {
        fLogEnabled = false;
        return;
    }
    fLogEnabled = true;
    // Every part of the program logs through the seam; the file names are captured, not this
    // object, so a line logged after the store is gone still lands in the file.
    SetLogSink([file = fLogFile, fallback = fallbackLogFile_](const QString& text) {
        AppendLogLineOrFallback(file, fallback, text);
    });
}

void TQVL_Settings::LogIt(const QString& nValue) {
    if (fLogEnabled)
        AppendLogLineOrFallback(fLogFile, fallbackLogFile_, nValue);
}
