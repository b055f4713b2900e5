#pragma once

#include "ui/logic/list/TaskListEntry.h"

#include <QAbstractListModel>
#include <QHash>

#include <vector>

class TZB_Filter;
class TZB_Main;
struct TaskSearch;

// The rows of the task list over the entries a build produced: group headers, month headers and
// tasks. Rows refresh one at a time; nothing here rebuilds a view.
//
// The selection model reports a selected row that goes while the row is still going: whoever
// answers that must wait for rowsSettled before changing the rows (or anything they stand for)
// again, or one change of the rows would run inside another.
class TaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        EntryKindRole = Qt::UserRole + 1, // int(TaskListEntryKind)
        TaskRole,                         // TZB_Task*, null for headers
        GroupRole,                        // TZB_Group*: the header's group, or a task row's section
    };

    explicit TaskListModel(QObject* parent = nullptr);

    // Follows the store's row refreshes, the running clock and removed tasks.
    void SetStore(TZB_Main* store);

    void SetEntries(std::vector<TaskListEntry> entries);
    void Clear() { SetEntries({}); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const TaskListEntry* EntryAt(int row) const;
    int RowOfTask(const TZB_Task* task) const { return taskRows_.value(task, -1); }
    int RowOfGroup(const TZB_Group* group) const { return groupRows_.value(group, -1); }

    // The task's row changed: one dataChanged for that row, nothing when it has none.
    void RefreshTask(TZB_Task* task, bool onlyTime = false);
    // The running clock ticked: only the running task's row.
    void RefreshRunningTask();
    // The task leaves the store: its row goes first.
    void RemoveTask(const TZB_Task* task);
    // A group's header repaints (title or colour changed); nothing without a header.
    void RefreshGroup(const TZB_Group* group);
    // The month headers of the completed view speak the language now in use.
    void RefreshMonthHeaders();
    // A group leaves the store: its header row goes first, whatever view shows.
    void RemoveGroupHeader(const TZB_Group* group);
    // A task row at the end of the list; nothing when the task has a row already.
    void AppendTaskRow(TZB_Task* task);
    // A task row at `row` (clamped to the list); nothing when the task has a row already.
    void InsertTaskRow(int row, const TaskListEntry& entry);
    const std::vector<TaskListEntry>& Entries() const { return entries_; }

    // Brings the rows to `entries` by removing, moving and inserting rows (no reset), so the
    // selection and the current row follow the rows that stay. Rows are matched by their task,
    // group or month text.
    void SyncEntries(std::vector<TaskListEntry> entries);

    // Flips a group's collapsed flag and hides or shows its section's rows. Expanding lists each
    // task once, even one that already had a row under the header.
    void ToggleGroup(TZB_Group* group, const TZB_Filter& view, const TaskSearch& search);

    // True while one of the calls above changes the rows.
    bool ChangingRows() const { return changing_ > 0; }

signals:
    // The outermost change of the rows is done.
    void rowsSettled();

private:
    // Spans one call that changes the rows; the outermost one's end sends rowsSettled.
    class RowChange {
    public:
        explicit RowChange(TaskListModel& model) : model_(model) { ++model_.changing_; }
        ~RowChange() {
            if (--model_.changing_ == 0)
                emit model_.rowsSettled();
        }
        RowChange(const RowChange&) = delete;
        RowChange& operator=(const RowChange&) = delete;

    private:
        TaskListModel& model_;
    };

    void CollapseSection(int headerRow);
    void ExpandSection(int headerRow, TZB_Group& group, const TZB_Filter& view, const TaskSearch& search);
    void Reindex();
    // Takes out one row; nothing for -1.
    void RemoveRowAt(int row);
    void RemoveRowsMissingFrom(const std::vector<TaskListEntry>& entries);
    void ReorderRowsAs(const std::vector<TaskListEntry>& entries);
    void InsertRowsOf(const std::vector<TaskListEntry>& entries);

    TZB_Main* store_ = nullptr;
    std::vector<TaskListEntry> entries_;
    QHash<const TZB_Task*, int> taskRows_;
    QHash<const TZB_Group*, int> groupRows_;
    int changing_ = 0;
};
