#include "core/Settings.h"

#include "core/Log.h"
#include "core/LogFile.h"
#include "core/OwnerOnlyFiles.h"
#include "lang/Clock.h"

void TQVL_Settings::SetLogEnabled(const QString& nFilename) {
    if (nFilename.trimmed().isEmpty())
        return;
    QString folder = nFilename;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    if (!MakeOwnerOnlyFolder(folder)) {
        fLogEnabled = false;
        return;
    }
    // Named once: a run past midnight keeps writing into the file of its first day.
    fLogFile = LogFileName(folder, CurrentClock().Now());
    fLogEnabled = true;
    // Every part of the program logs through the seam; the file name is captured, not this
    // object, so a line logged after the store is gone still lands in the file.
    SetLogSink([file = fLogFile](const QString& text) { AppendLogLine(file, text); });
}

void TQVL_Settings::LogIt(const QString& nValue) {
    if (fLogEnabled)
        AppendLogLine(fLogFile, nValue); // a log that cannot be written is silently skipped
}
