#include "core/Settings.h"

#include "core/Log.h"
#include "core/OwnerOnlyFiles.h"
#include "core/TaskStore.h"
#include "core/ZipArchive.h"
#include "lang/Clock.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int64_t kMinutesBetweenBackups = 30;

// "ZB_Backup.zip" with index 3 is "ZB_Backup3.zip"; a name without extension gets the index at
// its end. Dots in folder names do not count.
QString IndexedName(const QString& name, int index) {
    const qsizetype nameStart = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString number = QString::number(index);
    if (dot <= nameStart)
        return name + number;
    return name.left(dot) + number + name.mid(dot);
}

} // namespace

bool TQVL_Settings::MakeBackup(const QString& nFilename, bool bUseIndex) {
    if (nFilename.trimmed().isEmpty() || fBackupList.isEmpty())
        return false;
    // The archive takes the database as it is on the disk: a write on its way goes first.
    if (TaskStore)
        TaskStore->WaitForDatabaseWrites();
    QList<ZipEntrySource> entries;
    for (const QString& path : std::as_const(fBackupList)) {
        if (path.isEmpty())
            continue;
        if (!QFileInfo::exists(path))
            return false; // nothing to back up yet: not worth a log line
        entries.append({QFileInfo(path).fileName(), path, {}});
    }

    QString target = nFilename;
    if (bUseIndex) {
        const DateTime now = CurrentClock().Now();
        // Whole minutes either way, so a clock set back does not stop backups for as long.
        const std::int64_t minutes = std::llabs(now.Ms() - fLastAutoBackupDT.Ms()) / DateTime::MsPerMinute;
        if (!fLastAutoBackupDT.IsZero() && minutes < kMinutesBetweenBackups)
            return false;
        fLastAutoBackupDT = now; // a failed attempt counts too
        target = IndexedName(nFilename, fCurrentIndex);
    }

    QString reason;
    bool written = false;
    if (!MakeOwnerOnlyFolder(QFileInfo(target).absolutePath()))
        reason = QStringLiteral("cannot create the folder");
    else
        written = WriteZipArchive(target, entries, &reason) && QFileInfo(target).isFile();
    if (!written)
        ::LogIt(QStringLiteral("Make backup ") + nFilename, reason);

    if (bUseIndex && written) {
        ++fCurrentIndex;
        if (fCurrentIndex > fMaxIndex)
            fCurrentIndex = 1;
        AddTask(ssBackupIndex);
    }
    return written;
}

void TQVL_Settings::SaveBackup() {
    if (!fTimerBackup.isActive())
        fTimerBackup.start();
}

void TQVL_Settings::BackupTimer() {
    fTimerBackup.stop();
    if (TaskStore)
        TaskStore->ApplyDB();
    MakeBackup(fBackupFilename, true);
}
