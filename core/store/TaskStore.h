#pragma once

#include "core/database/DatabaseWriter.h"
#include "core/database/TaskDatabaseRead.h"
#include "core/database/TaskTable.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Category.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/DateTime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class IdleSource;
class TZB_TaskSettings;

// The task store: owns every task, runs the stopwatch on one of them, detects idleness, keeps
// today's total and the task database, and tells the rest of the program through its events.
class TZB_Main : public QObject {
    Q_OBJECT
public:
    explicit TZB_Main(QObject* parent = nullptr);
    // `writeDatabase` stands in for the file write of the database in tests.
    explicit TZB_Main(DatabaseWriter::WriteFunction writeDatabase, QObject* parent = nullptr);
    ~TZB_Main() override;

    // --- data ---
    std::vector<std::unique_ptr<TZB_Task>> fItems; // in the order of the database rows
    QString fDB_Filename;
    QString fBackupFolder;
    TZB_Task* fActiveTask = nullptr;
    TZB_Attempt* fActiveAtt = nullptr;
    QString fLastActiveTask;
    bool fNeedSaveTasks = false;
    bool fNeedToSaveXML = false;
    std::int64_t fTimeToday = 0;
    DateTime fLastIdleDialog;
    bool fShowActiveTaskLimit = false;
    std::int32_t st_MinTaskTime = 0;
    std::int32_t st_IdleTaskTime = 4; // idle minutes before the idle event; 0 switches it off
    QStringList fMainList;            // display order of task and group identifiers
    QByteArray fWorkingNote;
    // An attempt the last idle stop erased, with its task's identifier.
    struct ErasedRun {
        QString taskUid;
        TZB_Attempt attempt;
    };
    // Set by an idle stop whose cut erased an attempt that a clock step had shortened, the run it
    // measured being longer than the cut: "I was working" may still give it back.
    std::optional<ErasedRun> fIdleCutErased;

    // --- clients and categories: folders of both trees side by side, items inside them ---
    std::vector<std::unique_ptr<TZB_Category>> fCatList;
    TZB_Category* fBlankCategoryFolder = nullptr; // "CTF0"
    TZB_Category* fBlankCategory = nullptr;       // "CTG0"
    TZB_Category* fBlankClientFolder = nullptr;   // "CLF0"
    TZB_Category* fBlankClient = nullptr;         // "CLG0"
    // --- groups; the default group "GRP0" stands among them once it is made ---
    std::vector<std::unique_ptr<TZB_Group>> fGroups;

    TZB_Task* ActiveTask() const { return fActiveTask; }
    TZB_Attempt* ActiveAtt() const { return fActiveAtt; }

    // --- timers (handlers are public so tests can call them) ---
    QTimer fTimer_SaveAllTasks; // 120 s, always running
    // A moment after a change, so a crash loses seconds, not minutes. Armed by MarkForSaving
    // while the save timer runs; the writer keeps at most one write waiting.
    QTimer fTimer_SaveSoon;
    static constexpr int SaveSoonMs = 1000;
    QTimer fTimer_ActiveTask; // the running clock: 1 s, then 20 s
    QTimer fTimer_Idle;       // 20 s while a task runs
    void SaveAllTasksTimer();
    void SaveSoonTimer();
    // Marks the store for saving after a change and has it written a moment later.
    void MarkForSaving();
    void ActiveTaskTimer();
    void IdleTimer();
    void DisableAllTimers();

    // The idle source; nullptr (or one that cannot tell) leaves idle detection off.
    void SetIdleSource(IdleSource* source);

    // --- lookups and bookkeeping ---
    TZB_Task* GetTaskByUID(const QString& nUID) const;
    TZB_Task* GetTaskByTrelloLink(const QString& nLink) const;
    void GetTasksFromDates(DateTime nDTBegin, DateTime nDTEnd, QList<TZB_Task*>& nList) const;
    void GetTasksWithAttFromDates(DateTime nDTBegin, DateTime nDTEnd, QList<TZB_Task*>& nList) const;
    void GetFullPeriod(DateTime& nBeg, DateTime& nEnd) const;
    std::int32_t GetActiveAttSec() const;
    void UpdateActiveTaskTime();
    void ModifiedTask(TZB_Task* nTask, DateTime nDT);
    void RebuildTasksText();
    void UpdateLanguage();
    void UpdateTimeToday();
    // The identifier index must be told when a task's identifier changes.
    void InvalidateUidIndex() { uidIndexStale_ = true; }
    static QString SecondsToString(std::int64_t nValue, bool bOnlyNumbers);

    // --- clients and categories (a change made to fCatList directly must call
    // InvalidateCategoryIndex) ---
    TZB_Category* CreateCategory(const QString& nUID, const QString& nTitle, const QString& nParentUID,
                                 bool nIsClient, DateTime nModified = {});
    TZB_Category* GetCategoryByUID(const QString& nValue) const;
    TZB_Category* GetBlankCategory(bool nFolder, bool nIsClient) const;
    void RemoveCategory(TZB_Category* nRemove);
    int ReplaceCategory(bool IsClient, const QString& nSource, const QString& nNew);
    // Takes the folders and loose items of the list; nullptr does nothing.
    void ReplaceAllCategories(std::vector<std::unique_ptr<TZB_Category>>* nNewList);
    bool UpdateCategoryParent(TZB_Category* nCat, TZB_Category* nNewFolder);
    void SortCategories();
    // Moves an item of the store whose folder is gone into the blank folder of its tree.
    void MoveOrphanToBlankFolder(TZB_Category* nItem);
    void InvalidateCategoryIndex() { catIndexStale_ = true; }

    // --- groups (a change made to fGroups directly must call InvalidateGroupIndex) ---
    // The default group for an empty identifier; nullptr for an unknown one.
    TZB_Group* GetGroupByUID(const QString& nUID) const;
    TZB_Group* GetDefaultGroup() const;
    TZB_Group* AddGroup(std::unique_ptr<TZB_Group> nGroup);
    // Frees a group; its tasks keep the identifier and show in the default group. The default
    // group is never removed.
    bool RemoveGroup(TZB_Group* nGroup);
    void InvalidateGroupIndex() { groupIndexStale_ = true; }
    void MoveTaskInMainList(const TZB_Task* nTask);
    // The order moves send OrderChanged through this. While a hold is on (many tasks moved one
    // by one), the notice waits and goes out once when the last hold ends.
    void NoticeOrderChanged();
    void HoldOrderNotices() { ++orderNoticeHolds_; }
    void ReleaseOrderNotices();

    // What a task's stored identifiers stand for now: an unknown or wrong-kind identifier gives
    // the blank entry or the default group, and the task keeps its identifier.
    TZB_Category* ClientOf(const TZB_Task& task) const;
    TZB_Category* CategoryOf(const TZB_Task& task) const;
    TZB_Group* GroupOf(const TZB_Task& task) const;

    // --- stopwatch ---
    // Both let go of a task held over the day change (below).
    void StartTask(TZB_Task* nTask);
    void StopActiveTask(bool bRemoveInactive);
    // The day change stops the running task just before midnight and starts it again just after,
    // so that no attempt spans two days. Meanwhile the task is held: it counts as running for a
    // stop the user asks for, and any start or stop lets it go, so the day change starts again
    // only a run that nobody ended or replaced meanwhile.
    void HoldOverDayChange(const TZB_Task& task);
    // The running task, else the task held over the day change while it exists.
    TZB_Task* RunningOrHeldTask() const;
    // The task still held over the day change, let go; nullptr when none is.
    TZB_Task* TakeTaskHeldOverDayChange();
    // Whether the wall clock was set, by hand or by a time server, during the run: it moved
    // against the monotonic clock, which a daylight-saving switch leaves alone.
    bool WallClockSetDuringRun() const;

    // --- task database ---
    void SetDatabase(const QString& nFileName, bool bSetDB);
    // A reading of the database begun early; the next load takes it when it read that same file.
    void SetDatabasePrefetch(std::unique_ptr<TaskDatabasePrefetch> prefetch);
    void LoadDatabase();
    void WriteNewDB();
    TZB_Task* CreateNewTask(TZB_TaskSettings& nValues);
    // Writes the changed tasks into their rows and the whole file, which takes in the journal.
    void SaveAllTasks();
    // Writes the changed tasks into their rows and appends the rows' changes to the journal: the
    // early save, whose cost follows the change rather than the file.
    void SaveChangesSoon();
    void ApplyDB();
    void DeleteTasks(const QList<TZB_Task*>& nList);
    // Waits for the database writes still on their way to the disk, then reports their failures
    // as they would have been reported without waiting. Answers whether the newest write
    // succeeded. Whatever reads, copies or replaces the file while the program runs calls it
    // first. Writes themselves go to the disk on a thread of their own.
    bool WaitForDatabaseWrites();
    // Waits for the writes as well.
    void StopDB();

    // What the saves of the database file stand on: the file, the rows as its file and journal
    // hold them, the marks of the changes not yet written, and the journal the writer extends.
    struct SavePoint {
        struct Marks {
            bool data = false;
            bool memo = false;
        };
        QString file;
        QString backupFolder;
        TaskTable table;
        bool tableOpen = false;
        bool writeForbidden = false;
        bool needSaveTasks = false;
        bool needToSaveXML = false;
        QHash<const TZB_Task*, Marks> marks;
        DatabaseWriter::JournalMark journal;
    };
    // Saves pointed at another file (the emergency copy) that are given up return to the point
    // taken before them: the changes marked then still reach this file's journal, and nothing of
    // theirs is written here. Both wait for the writes first.
    SavePoint TakeSavePoint();
    void ReturnToSavePoint(const SavePoint& point);
    // True when the last load found an unreadable file and the user must be asked.
    bool DatabaseUnreadable() const { return dbUnreadable_; }
    // Where a load left a journal it could not replay (moved aside, or in its place when it could
    // not be moved), once; empty when it found none.
    QString TakeJournalSetAside();
    // Moves the unreadable file aside and writes an empty database in its place.
    bool ReplaceUnreadableDatabase();

    // The compressed columns of a task row.
    static QByteArray WriteTaskSDataToStream(const TZB_Task& task);
    static void LoadSDataFromMS(TZB_Task& task, const QByteArray& stream);
    static QByteArray WriteTaskAttToStream(TZB_Task& task, bool bRemoveActive);
    void LoadAttFromMS(TZB_Task& task, const QByteArray& stream);

    // --- repeating tasks and the database service ---
    // Completes every open repeating task whose week or month is over.
    void CheckTasksForRepeat();
    // The next occurrence of a repeating task that was just completed: in its group, right after
    // it in the display order, announced with NT_AddTaskToList. nullptr when the task does not
    // repeat, is not in the store, or the task for the current period is already open.
    TZB_Task* RenewTask(TZB_Task& nTask);
    // Deletes completed tasks without time, completed three months ago or earlier, and gives
    // tasks whose client or category is gone the blank one.
    void RunDBService();

signals:
    void NT_OnStartStopTask();
    void NT_OnUpdateTodayTime();
    void NT_OnUpdateCurrentTaskTime();
    void NT_OnRemoveItem(TZB_Task* task);
    void NT_AddTaskToList(TZB_RepeatTask* pair);
    void NT_OnTaskModified(TZB_Task* task);
    void NT_OnTaskLimit(TZB_Task* task);
    void NT_OnTaskIdle();
    // A task's row must be refreshed (only its time when onlyTime).
    void UpdateTasksLBItemValues(TZB_Task* task, bool onlyTime);
    // The main-list order or a task's group changed: the order moves send it once each, after
    // the whole move, so the rows and cards follow whoever moved them.
    void OrderChanged();
    // A write of the database file ended: written (ok) or failed (the reason, also in the log).
    // `wholeFile` when the file itself now holds every change handed over; a write that only
    // appended to its journal leaves the file behind, and a failing whole write still failing.
    void DatabaseSaveDone(bool ok, const QString& reason, bool wholeFile);

private:
    bool SaveXML();
    // Hands a snapshot of the table to the writer. A failure is logged with `failurePhrase` and
    // marks the file as behind; a success clears that mark when `clearsMark` and no later write
    // was handed over since. `records` are the changes the rows took in since the last write,
    // kept in the journal should the whole write fail.
    void WriteTable(const QString& failurePhrase, bool clearsMark, const QByteArray& records = {});
    // Hands the journal records over; a failure is reported as WriteTable's.
    void WriteJournal(const QString& failurePhrase, const QByteArray& records);
    void SubmitWrite(const QString& failurePhrase, bool clearsMark, const QByteArray& journal, bool whole);
    // The rows of the tasks marked for saving; answers their changes as journal records.
    QByteArray WriteChangedRows();
    // Applies the database's journal to the rows read, decoding the rows it wrote; answers whether
    // any change was replayed. A journal of another file is moved aside.
    bool ReplayJournal(ReadTaskDatabaseResult& read);
    void RebuildUidIndexIfStale() const;
    // Whole seconds of the running attempt, measured on the monotonic clock.
    std::int32_t RunningSeconds() const;
    // Logs, once per step, a wall clock set more than a minute either way during the run.
    void NoteClockStep();

    IdleSource* idleSource_ = nullptr;
    std::int32_t runSavedSeconds_ = 0;      // the running attempt's length when the tick last marked it
    bool idleOffLogged_ = false;            // "no idle source" is logged once per run
    std::int64_t lastIdleDialogMonoMs_ = 0; // monotonic time of fLastIdleDialog
    std::int64_t activeAttBeginMonoMs_ = 0; // monotonic start of the running attempt
    std::int64_t wallAheadMs_ = 0;          // wall clock minus monotonic clock, as last seen in the run
    QString heldOverDayChange_;             // identifier of the task the day change holds
    std::int64_t runStartWallAheadMs_ = 0;  // the same at the start of the run
    bool wallClockSetInRun_ = false;        // a tick or the stop saw the wall clock set
    TaskTable table_;
    std::unique_ptr<TaskDatabasePrefetch> prefetch_;
    bool tableOpen_ = false;
    bool dbUnreadable_ = false;
    bool dbWriteForbidden_ = false; // the file failed to open: never write over it this run
    QString journalSetAside_;       // not yet told
    std::uint64_t tableWritesHanded_ = 0;
    DatabaseWriter writer_;
    mutable QHash<QString, TZB_Task*> uidIndex_;
    mutable bool uidIndexStale_ = true;
    mutable std::size_t uidIndexTaskCount_ = 0; // a size change marks the index stale too

    void CreateBlankCategories();
    void RebuildCategoryIndexIfStale() const;
    void RebuildGroupIndexIfStale() const;
    TZB_Category* AdoptIntoFolder(std::unique_ptr<TZB_Category> nItem, TZB_Category* nFolder);
    // First entry wins, as a search in tree order would find it.
    mutable QHash<QString, TZB_Category*> catFolderIndex_;
    mutable QHash<QString, TZB_Category*> catItemIndex_;
    mutable bool catIndexStale_ = true;
    mutable QHash<QString, TZB_Group*> groupIndex_;
    mutable bool groupIndexStale_ = true;
    int orderNoticeHolds_ = 0;
    bool orderNoticeWaiting_ = false;
    mutable std::size_t groupIndexCount_ = 0;
};

// The one task store of the program.
extern TZB_Main* TaskStore;
