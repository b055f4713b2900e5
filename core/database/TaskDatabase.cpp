// The task store's database side: loading "zb_Tasks.xml" into tasks, and writing changed tasks
// back into their rows and the file.

#include "core/store/TaskStore.h"

#include "core/database/ColumnDecoder.h"
#include "core/database/StaleTaskJournal.h"
#include "core/database/StreamCompression.h"
#include "core/database/TaskDatabaseRead.h"
#include "core/database/TaskJournal.h"
#include "core/database/TaskJournalReplay.h"
#include "core/database/TaskSData.h"
#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/FinishedAttemptPlace.h"
#include "core/tasks/TaskAttData.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "core/text/DateStamp.h"
#include "core/text/UniqueId.h"
#include "core/trello/TrelloData.h"
#include "lang/AtomicFile.h"
#include "lang/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QByteArray Compressed(const QByteArray& text) {
    QByteArray stream;
    if (CompressStream(text, stream))
        return {};
    return stream;
}

void LogDamagedValue(const TZB_Task& task) {
    LogIt(u"DB damaged value in task "_s + task.fUID);
}

// Applies a task's values; answers whether a value was damaged.
bool ApplySData(TZB_Task& task, std::optional<QByteArrayView> text) {
    // Undecodable bytes read as an empty text, which still resets the check lists.
    const SDataReadResult result = ApplyTaskSDataText(task, text.value_or(QByteArrayView()));
    if (!result.readable)
        LogIt(u"TSK Load SData"_s, u"task "_s + task.fUID);
    return result.damagedDate;
}

// Replaces a task's attempts; answers whether a value was damaged.
bool ApplyAttData(TZB_Task& task, std::optional<QByteArrayView> text, const TZB_Attempt* running) {
    // The running attempt belongs to the stopwatch: it is taken out, not freed, and the caller
    // puts it back.
    for (auto& attempt : task.fAttempts)
        if (attempt.get() == running)
            static_cast<void>(attempt.release());
    task.fAttempts.clear();
    task.fAllSec = 0;
    task.fAttCount = 0;
    task.fLastAtt = DateTime();

    bool damaged = false;
    if (text && !text->isEmpty()) {
        damaged = ReadTaskAttDataText(*text, task.fAttempts.List());
        // The file holds the newest first; memory keeps the oldest first.
        std::reverse(task.fAttempts.begin(), task.fAttempts.end());
    }
    task.UpdateDataFromAtt();
    return damaged;
}

// The running attempt where a stop now would place it, when that is not where it stands: a kill
// then leaves on the disk no attempt that overlaps another or ends after now. The stopwatch keeps
// its own begin and measure, which the stop places.
std::optional<TZB_Attempt> RunningAttemptOutOfPlace(const TZB_Task& task, const TZB_Attempt& running) {
    // A running attempt is the running attempt of the one store.
    const FinishedAttemptPlace place =
        PlaceFinishedAttempt(task.fAttempts, running, running.dtBegin, running.iAllSec,
                             TruncToSeconds(CurrentClock().Now()), TaskStore->WallClockSetDuringRun());
    if (place.begin == running.dtBegin && place.seconds == running.iAllSec)
        return std::nullopt;
    TZB_Attempt placed(running);
    placed.dtBegin = place.begin;
    placed.iAllSec = place.seconds;
    return placed;
}

// The row of a task as it stands in memory, its running attempt included.
TaskRow RowOf(TZB_Task& task) {
    TaskRow row(task.fUID);
    row.SetMemo(task.fMS_Memo);
    row.SetSData(TZB_Main::WriteTaskSDataToStream(task));
    row.SetAttData(TZB_Main::WriteTaskAttToStream(task, false));
    return row;
}

// Gives every task whose identifier an earlier task already has a new one; answers whether any
// changed.
bool GiveRepeatedIdsNewOnes(std::vector<std::unique_ptr<TZB_Task>>& items) {
    QSet<QString> taken;
    taken.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& task : items)
        taken.insert(task->fUID);
    if (taken.size() == static_cast<qsizetype>(items.size()))
        return false;

    QHash<QString, TZB_Task*> firstWithId;
    firstWithId.reserve(static_cast<qsizetype>(items.size()));
    bool changed = false;
    for (const auto& task : items) {
        const auto first = firstWithId.constFind(task->fUID);
        if (first == firstWithId.cend()) {
            firstWithId.insert(task->fUID, task.get());
            continue;
        }
        QString id;
        do {
            id = MakeUniqueID(IdKindTask);
        } while (taken.contains(id));
        LogIt(u"DB Task UID dubl"_s);
        first.value()->fNeedToSave = true;
        task->fNeedToSave = true;
        // Due-time elements are named by identifier: both tasks get theirs anew.
        task->RemoveTaskCrone();
        first.value()->RemoveTaskCrone();
        task->fUID = id;
        task->SetLimits();
        first.value()->SetLimits();
        taken.insert(id);
        firstWithId.insert(id, task.get());
        changed = true;
    }
    return changed;
}

} // namespace

void TZB_Main::SetDatabase(const QString& nFileName, bool bSetDB) {
    // A refusal to write belonged to the file that failed to open.
    if (nFileName != fDB_Filename)
        dbWriteForbidden_ = false;
    fDB_Filename = nFileName;
    fBackupFolder.clear();
    if (!nFileName.isEmpty()) {
        // The settings store's backup file names the folder; until it does, backups sit beside
        // the database. (The emergency copy re-points the database, never the backups.)
        const QString backupFile = Settings ? Settings->BackupFilename() : QString();
        const QString folder = backupFile.isEmpty() ? QFileInfo(nFileName).absolutePath() + u"/Backup/"_s
                                                    : QFileInfo(backupFile).absolutePath() + u'/';
        if (!MakeOwnerOnlyProgramFolder(folder))
            LogIt(u"DB Set DB 1"_s);
        fBackupFolder = folder;
    }
    // The table always writes to the database file name, so bSetDB needs no step of its own.
    Q_UNUSED(bSetDB);
    if (tableOpen_)
        SaveXML();
}

void TZB_Main::SetDatabasePrefetch(std::unique_ptr<TaskDatabasePrefetch> prefetch) {
    prefetch_ = std::move(prefetch);
}

void TZB_Main::LoadDatabase() {
    if (tableOpen_) {
        SaveXML();
        StopDB();
    }
    WaitForDatabaseWrites();
    if (fDB_Filename.isEmpty())
        return;
    if (!QFileInfo::exists(fDB_Filename))
        WriteNewDB();
    if (!QFileInfo::exists(fDB_Filename)) {
        DBCreateFailed = true;
        return;
    }

    std::optional<ReadTaskDatabaseResult> read;
    if (prefetch_) {
        if (prefetch_->Path() == fDB_Filename)
            read = prefetch_->Take();
        prefetch_.reset();
    }
    if (!read)
        read = ReadTaskDatabase(fDB_Filename);
    const TaskTable::LoadOutcome& outcome = read->outcome;
    if (outcome.result != TaskTable::LoadResult::Loaded)
        LogIt(u"DB Load"_s, outcome.message);
    switch (outcome.result) {
    case TaskTable::LoadResult::Loaded:
        break;
    case TaskTable::LoadResult::Missing: // gone between the test and the read
        DBCreateFailed = true;
        return;
    case TaskTable::LoadResult::Unreadable:
        // The user is asked later whether to start over; until then the file is left alone.
        dbUnreadable_ = true;
        return;
    case TaskTable::LoadResult::ReadFailed:
        DBOpenFailed = true;
        dbWriteForbidden_ = true;
        return;
    }
    const bool replayed = ReplayJournal(*read);
    dbUnreadable_ = false;
    tableOpen_ = true;
    table_ = std::move(read->table);
    for (const QString& warning : outcome.warnings)
        LogIt(u"DB Load: "_s + warning);

    // The tasks are replaced: a run in progress ends here rather than outlive its task, and so do
    // their scheduler elements.
    if (fActiveTask)
        StopActiveTask(false);
    for (const auto& task : fItems)
        task->RemoveTaskCrone();
    fItems.clear();
    InvalidateUidIndex();
    DecodedTasks& decoded = read->decoded;
    if (decoded.budgetSpent) {
        // Tasks read as empty would be written back empty: the file is left as it is and the
        // user is asked as for any other unreadable one.
        LogIt(u"DB Load"_s, u"the columns hold more than %1 bytes of content; the file is not read"_s.arg(
                                read->inflatedBudget));
        StopDB();
        dbUnreadable_ = true;
        return;
    }
    fItems.reserve(decoded.tasks.size());
    for (qsizetype position = 0; position < static_cast<qsizetype>(decoded.tasks.size()); ++position) {
        DecodedTask& row = decoded.tasks[static_cast<size_t>(position)];
        TZB_Task& task = *row.task;
        if (row.attemptsColumnDamaged)
            LogIt(u"DB damaged attempts in task "_s + task.fUID,
                  u"%1 attempts recovered; the stored column is kept until the task's attempts change"_s.arg(
                      task.fAttempts.size()));
        if (row.damagedValue)
            LogDamagedValue(task);
        if (row.labelFlags)
            task.LabelColor_SimpleFromStr(*row.labelFlags);
        if (row.valuesColumnDamaged) {
            // Known only now that the labels are in: what a save of the recovered values writes.
            task.fDamagedSData.Keep(table_.RowAt(position).SData(), TaskSDataText(task));
            LogIt(u"TSK Load SData"_s,
                  u"task %1: %2; the stored column is kept until the task's values change"_s.arg(
                      task.fUID, row.valuesUnreadable ? u"nothing recovered"_s
                                                      : u"the values before the damage recovered"_s));
        } else if (row.valuesUnreadable) {
            LogIt(u"TSK Load SData"_s, u"task "_s + task.fUID);
        }
        task.SetLimits();
        task.SetText();
        fItems.push_back(std::move(row.task));
    }

    if (GiveRepeatedIdsNewOnes(fItems)) {
        fNeedSaveTasks = true;
        InvalidateUidIndex();
        // Rows and tasks stand in the same order; only the renamed tasks get new rows, the
        // others keep theirs untouched.
        TaskTable rebuilt;
        QSet<QString> repeated;
        for (qsizetype position = 0; position < table_.RowCount(); ++position) {
            TZB_Task& task = *fItems[static_cast<size_t>(position)];
            if (table_.RowAt(position).TaskUID() == task.fUID) {
                rebuilt.AppendRow(table_.RowAt(position));
            } else {
                repeated.insert(table_.RowAt(position).TaskUID());
                rebuilt.AppendRow(RowOf(task));
            }
        }
        // Should the whole write fail, the journal takes the repair ahead of any change that
        // names a new identifier: a deletion takes every row of a repeated one, so the task that
        // keeps it is written again, and each renamed task whole.
        QByteArray records;
        for (qsizetype position = 0; position < rebuilt.RowCount(); ++position) {
            const TaskRow& row = rebuilt.RowAt(position);
            const bool kept = repeated.contains(row.TaskUID());
            if (kept)
                records += EncodeTaskJournalRecord(TaskJournalRecord::Deletion(row.TaskUID()));
            if (kept || row.TaskUID() != table_.RowAt(position).TaskUID())
                records += EncodeTaskJournalRecord(*TaskJournalRecord::Change(nullptr, row));
        }
        table_ = std::move(rebuilt);
        WriteTable(u"DB Create all task uid"_s, false, records);
    } else if (replayed) {
        // The replayed changes become part of the file, and the journal goes.
        fNeedToSaveXML = true;
        SaveXML();
    }
}

bool TZB_Main::ReplayJournal(ReadTaskDatabaseResult& read) {
    const FileIdentity base = FileIdentity::Of(fDB_Filename);
    const FileContentId& content = read.outcome.content;
    const QString path = TaskJournalPath(fDB_Filename);
    QFile file(path);
    if (!file.exists()) {
        writer_.AdoptJournal(fDB_Filename, base, content, 0);
        return false;
    }
    // However large: past the size that calls for a whole write, it may hold the only copy of
    // changes whole writes failed to take in.
    QByteArray bytes;
    QString why;
    if (!QFileInfo(path).isFile()) {
        why = u"not a file"_s;
    } else if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            why = file.errorString();
    }
    TaskJournalContent journal;
    if (why.isEmpty())
        journal = ReadTaskJournal(bytes, {content, base});
    else
        journal.status = TaskJournalContent::Status::Unreadable;
    // The file read: the changes after these go only to it, never to one put in its place since.
    const TaskJournalFile journalFile = TaskJournalFile::OfDescriptor(file.handle());
    file.close();
    switch (journal.status) {
    case TaskJournalContent::Status::Empty:
        writer_.AdoptJournal(fDB_Filename, base, content, 0);
        return false;
    case TaskJournalContent::Status::Unreadable:
    case TaskJournalContent::Status::Stale: {
        // Never replayed onto a file it was not written for; kept for whoever wants to look, and
        // the user is told where.
        const QString aside = FreeStaleTaskJournalPath(fDB_Filename);
        const bool moved = file.rename(aside);
        journalSetAside_ = moved ? aside : path;
        LogIt(u"DB Journal"_s,
              (journal.status == TaskJournalContent::Status::Stale
                   ? u"written for another database file"_s
                   : u"unreadable"_s + (why.isEmpty() ? QString() : u": "_s + why)) +
                  (moved ? u"; moved aside to "_s + aside
                         : u"; cannot move it aside ("_s + file.errorString() +
                               u"), so it is kept where it is and the file is saved whole"_s));
        // One left in its place may hold the only copy of its changes: it is never written over.
        if (moved)
            writer_.AdoptJournal(fDB_Filename, base, content, 0);
        else
            writer_.LeaveJournalAlone(fDB_Filename);
        return false;
    }
    case TaskJournalContent::Status::Read:
        break;
    }
    if (journal.ignoredBytes > 0)
        LogIt(u"DB Journal"_s, u"%1 bytes of an unfinished write ignored"_s.arg(journal.ignoredBytes));
    // A journal of the earlier layout is never extended: until a whole write takes it in, the
    // changes are written whole.
    writer_.AdoptJournal(fDB_Filename, base, journal.earlierLayout ? FileContentId() : content,
                         journal.soundBytes, journalFile);
    if (journal.records.isEmpty())
        return false;
    // The journal's columns count towards what the table may inflate to, as the file's do.
    read.inflatedBudget = InflatedBudgetFor(read.outcome.fileBytes + journal.soundBytes);
    if (read.decoded.budgetSpent)
        ApplyTaskJournal(read.table, journal.records); // refused below whatever the records hold
    else
        ReplayTaskJournal(read.table, read.decoded, journal.records, read.inflatedBudget);
    LogIt(u"DB Journal"_s,
          u"%1 changes made since the last whole save replayed"_s.arg(journal.records.size()));
    return true;
}

QString TZB_Main::TakeJournalSetAside() {
    return std::exchange(journalSetAside_, QString());
}

void TZB_Main::WriteNewDB() {
    if (fDB_Filename.isEmpty())
        return;
    const QString folder = QFileInfo(fDB_Filename).absolutePath();
    MakeOwnerOnlyFolder(folder);
    if (!QFileInfo(folder).isDir())
        return;
    // A file that could not be read is the user's to decide about, never written over here.
    if (dbWriteForbidden_ || dbUnreadable_) {
        LogIt(u"DB Try to write"_s, u"the file could not be read, so it is not written over"_s);
        return;
    }
    if (const FileWriteResult written = AtomicFile::Write(fDB_Filename, TaskTable::TemplateBytes()); !written)
        LogIt(u"DB Try to write"_s, written.reason);
}

TZB_Task* TZB_Main::CreateNewTask(TZB_TaskSettings& nValues) {
    auto owned = std::make_unique<TZB_Task>();
    TZB_Task* task = owned.get();
    task->ApplySettings(nValues, true);
    task->ValidateData();
    // The due-time element is named by identifier: it is made once the task has its own.
    task->RemoveTaskCrone();
    if (!nValues.UID.isEmpty()) {
        task->fUID = nValues.UID;
    } else {
        QString id;
        do {
            id = MakeUniqueID(IdKindTask);
        } while (GetTaskByUID(id) != nullptr);
        task->fUID = id;
    }
    task->SetLimits();
    task->fDT_Created = nValues.SetCreated ? nValues.SetCreatedDT : TruncToSeconds(CurrentClock().Now());
    fItems.push_back(std::move(owned));
    InvalidateUidIndex();

    fNeedToSaveXML = true;
    if (tableOpen_) {
        TaskRow row(task->fUID);
        row.SetSData(WriteTaskSDataToStream(*task));
        if (nValues.SetMemo && !nValues.SetMemoMS.isEmpty())
            row.SetMemo(nValues.SetMemoMS);
        if (nValues.SetAtt)
            row.SetAttData(WriteTaskAttToStream(*task, false));
        const QByteArray journal = EncodeTaskJournalRecord(*TaskJournalRecord::Change(nullptr, row));
        table_.AppendRow(std::move(row));
        WriteJournal(u"DB Create new task"_s, journal);
    } else {
        LogIt(u"DB Create new task"_s, u"the database is not open"_s);
    }

    if (nValues.AddItToList) {
        task->SetText();
        TZB_RepeatTask pair;
        pair.NowTask = task;
        pair.PrevTask = nValues.PrevTaskUID;
        emit NT_AddTaskToList(&pair);
    }
    return task;
}

QByteArray TZB_Main::WriteChangedRows() {
    QByteArray journal;
    if (!fNeedSaveTasks)
        return journal;
    for (const auto& task : fItems) {
        if (!task->fNeedToSave)
            continue;
        fNeedToSaveXML = true;
        qsizetype position = table_.FindRow(task->fUID);
        const bool inserted = position < 0;
        if (inserted)
            position = table_.AppendRow(TaskRow(task->fUID));
        TaskRow& row = table_.RowAt(position);
        const TaskRow before = row;
        // The same bytes are left alone, so a damaged column kept as read stays.
        if (QByteArray sdata = WriteTaskSDataToStream(*task); sdata != row.SData())
            row.SetSData(sdata);
        // The same bytes are left alone, so a damaged text kept as read stays.
        if (QByteArray attData = WriteTaskAttToStream(*task, false); attData != row.AttData())
            row.SetAttData(attData);
        if (task->fNeedToSaveMemo || inserted) {
            row.SetMemo(task->fMS_Memo);
            task->fNeedToSaveMemo = false;
        }
        task->fNeedToSave = false;
        if (const auto change = TaskJournalRecord::Change(inserted ? nullptr : &before, row))
            journal += EncodeTaskJournalRecord(*change);
    }
    fNeedSaveTasks = false;
    return journal;
}

void TZB_Main::SaveAllTasks() {
    // Without an open table the marks stay until there is somewhere to write them.
    if (!tableOpen_)
        return;
    // The changes go with the whole write, for the journal should the write fail.
    const QByteArray journal = WriteChangedRows();
    // Also when nothing changed since: a write that failed is tried again here, the close included,
    // or its changes would stay in memory only. A journal is folded into the file the same way.
    if (fNeedToSaveXML)
        WriteTable(u"DB Save XML"_s, true, journal);
}

void TZB_Main::SaveChangesSoon() {
    if (!tableOpen_)
        return;
    if (const QByteArray journal = WriteChangedRows(); !journal.isEmpty())
        WriteJournal(u"DB Save XML"_s, journal);
}

bool TZB_Main::SaveXML() {
    if (!tableOpen_)
        return false;
    WriteTable(u"DB Save XML"_s, true);
    return true;
}

void TZB_Main::ApplyDB() {
    // A mark already set stays, so the next periodic save writes as well.
    if (tableOpen_)
        WriteTable(u"DB Save XML"_s, !fNeedToSaveXML);
}

void TZB_Main::WriteJournal(const QString& failurePhrase, const QByteArray& records) {
    // The file is behind until a whole write takes the records in.
    fNeedToSaveXML = true;
    SubmitWrite(failurePhrase, false, records, false);
}

void TZB_Main::WriteTable(const QString& failurePhrase, bool clearsMark, const QByteArray& records) {
    SubmitWrite(failurePhrase, clearsMark, records, true);
}

void TZB_Main::SubmitWrite(const QString& failurePhrase, bool clearsMark, const QByteArray& journal,
                           bool whole) {
    const std::uint64_t handed = ++tableWritesHanded_;
    // The copy shares the rows' bytes; a row the store changes later gets bytes of its own. A
    // journal write carries the table too: it is written whole when the journal cannot be.
    writer_.Submit({table_.Rows(), fDB_Filename, dbWriteForbidden_, journal, whole},
                   [this, failurePhrase, clearsMark, handed](const DatabaseWriter::Result& written) {
                       if (!written) {
                           fNeedToSaveXML = true;
                           LogIt(failurePhrase, written.reason);
                       } else if (clearsMark && handed == tableWritesHanded_) {
                           fNeedToSaveXML = false;
                       }
                       emit DatabaseSaveDone(written.ok, written.reason, written.ok && !written.appended);
                   });
}

bool TZB_Main::WaitForDatabaseWrites() {
    return writer_.WaitForWrites();
}

void TZB_Main::DeleteTasks(const QList<TZB_Task*>& nList) {
    if (nList.isEmpty())
        return;
    bool hadTrelloTask = false;
    QByteArray journal;
    for (TZB_Task* task : nList) {
        const auto found = std::find_if(fItems.begin(), fItems.end(),
                                        [task](const auto& item) { return item.get() == task; });
        if (found == fItems.end())
            continue; // not one of ours: never freed here
        if (task == fActiveTask)
            StopActiveTask(false);
        fMainList.removeAll(task->fUID);
        task->RemoveTaskCrone();
        if (tableOpen_ && table_.DeleteRows(task->fUID) > 0)
            journal += EncodeTaskJournalRecord(TaskJournalRecord::Deletion(task->fUID));
        const std::unique_ptr<TZB_Task> owned = std::move(*found);
        fItems.erase(found);
        InvalidateUidIndex();
        emit NT_OnRemoveItem(task);
        // Its card is excluded, or the next board scan would bring the task back.
        if (task->fLinkType == lnk_Trello) {
            hadTrelloTask = true;
            if (Settings)
                Settings->Trello().AddTaskToEx(task->fLink);
        }
    }
    if (tableOpen_ && !journal.isEmpty())
        WriteJournal(u"DB Delete task"_s, journal);
    else if (!tableOpen_)
        LogIt(u"DB Delete task"_s, u"the database is not open"_s);
    fNeedToSaveXML = true;
    if (hadTrelloTask)
        QueueSettingsSave(ssTrello);
}

void TZB_Main::StopDB() {
    WaitForDatabaseWrites();
    table_.Clear();
    tableOpen_ = false;
}

TZB_Main::SavePoint TZB_Main::TakeSavePoint() {
    WaitForDatabaseWrites();
    SavePoint point;
    point.file = fDB_Filename;
    point.backupFolder = fBackupFolder;
    point.table = table_;
    point.tableOpen = tableOpen_;
    point.writeForbidden = dbWriteForbidden_;
    point.needSaveTasks = fNeedSaveTasks;
    point.needToSaveXML = fNeedToSaveXML;
    point.journal = writer_.MarkJournal();
    point.marks.reserve(static_cast<qsizetype>(fItems.size()));
    for (const auto& task : fItems)
        point.marks.insert(task.get(), {task->fNeedToSave, task->fNeedToSaveMemo});
    return point;
}

void TZB_Main::ReturnToSavePoint(const SavePoint& point) {
    WaitForDatabaseWrites();
    fDB_Filename = point.file;
    fBackupFolder = point.backupFolder;
    table_ = point.table;
    tableOpen_ = point.tableOpen;
    dbWriteForbidden_ = point.writeForbidden;
    fNeedSaveTasks = point.needSaveTasks;
    fNeedToSaveXML = point.needToSaveXML;
    for (const auto& task : fItems) {
        if (const auto marks = point.marks.constFind(task.get()); marks != point.marks.cend()) {
            task->fNeedToSave = marks->data;
            task->fNeedToSaveMemo = marks->memo;
        }
    }
    writer_.ReturnToJournal(point.journal);
}

bool TZB_Main::ReplaceUnreadableDatabase() {
    if (!dbUnreadable_ || fDB_Filename.isEmpty())
        return false;
    WaitForDatabaseWrites();
    const QString base = fDB_Filename + u".unreadable-"_s + DateTimeToStamp(CurrentClock().Now());
    QString aside = base;
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = base + u'-' + QString::number(n);
    if (QFile file(fDB_Filename); file.exists() && !file.rename(aside)) {
        LogIt(u"DB Try to write"_s, u"cannot move the file aside: "_s + file.errorString());
        return false;
    }
    dbUnreadable_ = false;
    WriteNewDB();
    LoadDatabase();
    return tableOpen_ && !dbUnreadable_;
}

QByteArray TZB_Main::WriteTaskSDataToStream(const TZB_Task& task) {
    const QByteArray text = TaskSDataText(task);
    // A column that did not read whole is written over only once the values changed.
    if (task.fDamagedSData.Holds())
        if (std::optional<QByteArray> stored = task.fDamagedSData.For(text))
            return *std::move(stored);
    return Compressed(text);
}

void TZB_Main::LoadSDataFromMS(TZB_Task& task, const QByteArray& stream) {
    if (stream.isEmpty())
        return;
    ColumnDecoder decoder;
    if (ApplySData(task, decoder.Inflated(stream, MaxColumnTextBytes)))
        LogDamagedValue(task);
}

QByteArray TZB_Main::WriteTaskAttToStream(TZB_Task& task, bool bRemoveActive) {
    // Attempts never looked at since the load are written as they were read.
    if (task.fAttempts.IsUndecoded())
        return task.fAttempts.UndecodedColumn();
    SortAttemptsNewestFirst(task.fAttempts.List());
    const TZB_Attempt* running = task.RunningAttempt();
    const std::optional<TZB_Attempt> placed =
        running && !bRemoveActive ? RunningAttemptOutOfPlace(task, *running) : std::nullopt;
    const QByteArray text =
        placed ? TaskAttDataTextNewestFirst(task.fAttempts.List(), running,
                                            placed->iAllSec < ShortestKeptAttemptSeconds ? nullptr : &*placed)
               : TaskAttDataText(task.fAttempts.List(), bRemoveActive ? running : nullptr);
    // A column that did not read whole is written over only once the attempts changed.
    if (task.fAttempts.HoldsDamagedColumn())
        if (std::optional<QByteArray> stored = task.fAttempts.DamagedColumnFor(text))
            return *std::move(stored);
    return text.isEmpty() ? QByteArray() : Compressed(text);
}

void TZB_Main::LoadAttFromMS(TZB_Task& task, const QByteArray& stream) {
    ColumnDecoder decoder;
    const auto text = stream.isEmpty() ? std::nullopt : decoder.Inflated(stream, MaxColumnTextBytes);
    if (ApplyAttData(task, text, fActiveAtt))
        LogDamagedValue(task);
}
