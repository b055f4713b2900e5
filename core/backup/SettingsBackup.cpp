#include "core/settings/Settings.h"

#include "core/backup/SettingsBackupJob.h"
#include "core/backup/ZipArchive.h"
#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"
#include "core/store/TaskStore.h"
#include "core/trello/TrelloData.h"
#include "lang/Clock.h"
#include "lang/HeapTuning.h"
#include "lang/IniDocument.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int64_t kMinutesBetweenBackups = 30;

const QString kChangesNotSaved =
    QStringLiteral("the latest changes could not be saved, so the files are not archived");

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

bool WriteBackupArchive(const QString& target, const QList<ZipEntrySource>& entries, QString& reason) {
    return WriteZipArchive(target, entries, &reason) && QFileInfo(target).isFile();
}

} // namespace

void TQVL_Settings::LeaveTokensOutOfBackup(ZipEntrySource& entry) const {
    if (!tokenStore_)
        return;
    IniDocument ini;
    if (!ini.LoadFromFile(entry.sourcePath))
        return; // the archive takes the file as it is, or says why it could not
    const QByteArray before = ini.ToBytes();
    tokenStore_->LeaveOutOfBackup(ini);
    QByteArray after = ini.ToBytes();
    if (after == before)
        return;
    entry.sourcePath.clear();
    entry.data = std::move(after);
}

std::optional<TQVL_Settings::PlannedBackup> TQVL_Settings::PlanBackup(const QString& nFilename,
                                                                      bool bUseIndex) {
    if (nFilename.trimmed().isEmpty() || fBackupList.isEmpty())
        return std::nullopt;
    PlannedBackup plan;
    plan.askedName = nFilename;
    plan.indexed = bUseIndex;
    for (const QString& path : std::as_const(fBackupList)) {
        if (path.isEmpty())
            continue;
        if (!QFileInfo::exists(path))
            return std::nullopt; // nothing to back up yet: not worth a log line
        plan.entries.append({QFileInfo(path).fileName(), path, {}});
        if (path == fIniFile)
            LeaveTokensOutOfBackup(plan.entries.last());
    }

    plan.target = nFilename;
    const DateTime now = CurrentClock().Now();
    if (bUseIndex) {
        // Whole minutes either way, so a clock set back does not stop backups for as long.
        const std::int64_t minutes = std::llabs(now.Ms() - fLastAutoBackupDT.Ms()) / DateTime::MsPerMinute;
        if (!fLastAutoBackupDT.IsZero() && minutes < kMinutesBetweenBackups)
            return std::nullopt;
    }
    // The archive takes the database as it is on the disk: a write on its way goes first. After
    // one that failed the file is behind what was saved (the rest waits in memory or in the
    // journal beside it), and an archive of it would pass for the state of its time: none is
    // made, and a rotating one does not count, so the next chance tries again.
    if (TaskStore && !TaskStore->WaitForDatabaseWrites()) {
        ::LogIt(QStringLiteral("Make backup ") + nFilename, kChangesNotSaved);
        return std::nullopt;
    }
    if (bUseIndex) {
        fLastAutoBackupDT = now; // an attempt that fails from here on counts too
        plan.target = IndexedName(nFilename, fCurrentIndex);
    }
    return plan;
}

bool TQVL_Settings::FinishBackup(const PlannedBackup& plan, bool written, const QString& reason) {
    // The archive was built in memory next to the files it holds: some 25 MB with years of data.
    ReleaseFreeHeapMemory();
    if (!written)
        ::LogIt(QStringLiteral("Make backup ") + plan.askedName, reason);

    if (plan.indexed && written) {
        ++fCurrentIndex;
        if (fCurrentIndex > fMaxIndex)
            fCurrentIndex = 1;
        AddTask(ssBackupIndex);
    }
    return written;
}

bool TQVL_Settings::WritePendingData() {
    if (TaskStore)
        TaskStore->SaveAllTasks();
    const bool settingsSaved = SaveIt();
    const bool tasksSaved = !TaskStore || TaskStore->WaitForDatabaseWrites();
    return settingsSaved && tasksSaved;
}

bool TQVL_Settings::MakeBackup(const QString& nFilename, bool bUseIndex) {
    // One rotating backup at a time: the index it writes under is decided when it ends.
    if (bUseIndex)
        WaitForBackup();
    // The archive the user asks for holds what the window shows, not what the timers last saved.
    const bool pendingWritten = bUseIndex || nFilename.trimmed().isEmpty() || WritePendingData();
    const std::optional<PlannedBackup> plan = PlanBackup(nFilename, bUseIndex);
    if (!plan)
        return false;
    QString reason;
    bool written = false;
    if (!pendingWritten)
        reason = kChangesNotSaved;
    else if (!MakeOwnerOnlyProgramFolder(QFileInfo(plan->target).absolutePath()))
        reason = QStringLiteral("cannot create the folder");
    else
        written = WriteBackupArchive(plan->target, plan->entries, reason);
    return FinishBackup(*plan, written, reason);
}

void TQVL_Settings::SaveBackup() {
    if (!fTimerBackup.isActive())
        fTimerBackup.start();
}

void TQVL_Settings::BackupTimer() {
    fTimerBackup.stop();
    if (backupJob_)
        return; // the one still being written is recent enough
    if (TaskStore)
        TaskStore->ApplyDB();
    std::optional<PlannedBackup> plan = PlanBackup(fBackupFilename, true);
    if (!plan)
        return;
    if (!MakeOwnerOnlyProgramFolder(QFileInfo(plan->target).absolutePath())) {
        FinishBackup(*plan, false, QStringLiteral("cannot create the folder"));
        return;
    }
    auto job = std::make_unique<BackupJob>();
    job->plan = std::move(*plan);
    BackupJob* running = job.get();
    backupJob_ = std::move(job);
    running->thread = std::thread([this, running] {
        running->written = WriteBackupArchive(running->plan.target, running->plan.entries, running->reason);
        // Dropped unharmed when the settings are gone first: their destructor waits for this thread.
        QMetaObject::invokeMethod(
            this,
            [this, running] {
                if (backupJob_.get() == running) // not already ended by WaitForBackup
                    EndBackupJob();
            },
            Qt::QueuedConnection);
    });
}

void TQVL_Settings::WaitForBackup() {
    EndBackupJob();
}

void TQVL_Settings::EndBackupJob() {
    if (!backupJob_)
        return;
    const std::unique_ptr<BackupJob> job = std::move(backupJob_);
    job->thread.join();
    FinishBackup(job->plan, job->written, job->reason);
}
