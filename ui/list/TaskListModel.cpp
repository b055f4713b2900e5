/*
 * Holds the task list's rows as a vector of entries, with two hash indexes from task and group
 * pointers to row numbers. Reindex rebuilds the indexes after every change and before the matching
 * end signal, so slots see the new row numbers. SetEntries resets everything, SyncEntries reaches
 * a new list by removing, then reordering, then inserting, and the single-row calls refresh, add
 * or drop one row or one section. Each call that changes rows holds a RowChange, so rowsSettled
 * fires once after the outermost call, even when SyncEntries falls back to SetEntries. The store's
 * signals drive refreshes and removals once SetStore connects them.
 */
#include "ui/list/TaskListModel.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/list/TaskRefresh.h"
#include "ui/logic/list/TaskListBuilder.h"

#include <QSet>

#include <algorithm>

namespace {

// What a row stands for, to match rows across a change.
struct RowKey {
    // Rows match by kind plus the task or group pointer; month headers have no object and match by
    // their text, so two month headers with one text count as one row.
    TaskListEntryKind kind;
    const void* object;
    QString text;

    bool operator==(const RowKey&) const = default;
};

// Task rows key on the task alone, so a task that moves to another section keeps its key and
// SyncEntries only updates its group.
RowKey KeyOf(const TaskListEntry& entry) {
    switch (entry.kind) {
    case TaskListEntryKind::Task:
        return {entry.kind, entry.task, {}};
    case TaskListEntryKind::GroupHeader:
        return {entry.kind, entry.group, {}};
    case TaskListEntryKind::MonthHeader:
        break;
    }
    return {entry.kind, nullptr, entry.text};
}

// Argument lookup finds this for QSet and QHash of RowKey; it hashes the same three fields
// operator== compares, so equal keys hash alike.
size_t qHash(const RowKey& key, size_t seed = 0) {
    return qHashMulti(seed, int(key.kind), key.object, key.text);
}

} // namespace

TaskListModel::TaskListModel(QObject* parent) : QAbstractListModel(parent) {}

// Every connection from the previous store to this model goes first, so switching stores never
// leaves two stores feeding the rows.
void TaskListModel::SetStore(TZB_Main* store) {
    if (store_)
        disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    if (!store_)
        return;
    connect(store_, &TZB_Main::UpdateTasksLBItemValues, this, &TaskListModel::RefreshTask);
    connect(store_, &TZB_Main::NT_OnUpdateCurrentTaskTime, this, &TaskListModel::RefreshRunningTask);
    connect(store_, &TZB_Main::NT_OnRemoveItem, this, &TaskListModel::RemoveTask);
    // store_ is nulled before clearing, so RefreshRunningTask and ExpandSection stop reading the
    // destroyed store; Clear then leaves the list with no rows.
    connect(store_, &QObject::destroyed, this, [this] {
        store_ = nullptr;
        Clear();
    });
}

void TaskListModel::SetEntries(std::vector<TaskListEntry> entries) {
    const RowChange change(*this);
    beginResetModel();
    entries_ = std::move(entries);
    Reindex();
    endResetModel();
}

int TaskListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

// Null for any row out of range, including the -1 that RowOfTask and RowOfGroup give for no row.
const TaskListEntry* TaskListModel::EntryAt(int row) const {
    return row >= 0 && row < int(entries_.size()) ? &entries_[size_t(row)] : nullptr;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    const TaskListEntry* entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (entry->kind) {
        case TaskListEntryKind::Task:
            // An empty task title shows the language's no-name text, and an empty group title the
            // default group's name.
            return entry->task->fTitle.isEmpty() ? lng_frmMain_TaskNoname : entry->task->fTitle;
        case TaskListEntryKind::GroupHeader:
            return entry->group->fTitle.isEmpty() ? lng_Group_DefaultGroup : entry->group->fTitle;
        case TaskListEntryKind::MonthHeader:
            return entry->text;
        }
        return {};
    case EntryKindRole:
        return int(entry->kind);
    case TaskRole:
        return QVariant::fromValue(entry->task);
    case GroupRole:
        return QVariant::fromValue(entry->group);
    default:
        return {};
    }
}

void TaskListModel::RefreshTask(TZB_Task* task, bool onlyTime) {
    const int row = RowOfTask(task);
    if (row < 0)
        return;
    const QModelIndex at = index(row);
    // A time-only refresh names just the display role; any other refresh sends an empty role list,
    // which views read as every role.
    emit dataChanged(at, at, TaskRefreshRoles(onlyTime));
}

void TaskListModel::RefreshRunningTask() {
    if (store_ && store_->fActiveTask)
        RefreshTask(store_->fActiveTask, true);
}

void TaskListModel::RemoveTask(const TZB_Task* task) {
    RemoveRowAt(RowOfTask(task));
}

void TaskListModel::RemoveRowAt(int row) {
    if (row < 0)
        return;
    const RowChange change(*this);
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    Reindex();
    endRemoveRows();
}

void TaskListModel::SyncEntries(std::vector<TaskListEntry> entries) {
    const RowChange change(*this);
    // The order matters: after removal every remaining row has a wanted position, so the reorder
    // can sort by it, and after the reorder the insert pass can take the kept rows as already in
    // order.
    RemoveRowsMissingFrom(entries);
    ReorderRowsAs(entries);
    InsertRowsOf(entries);
    if (entries_.size() != entries.size()) {
        // Only a repeated row in `entries` gets here; start over rather than show a wrong list.
        SetEntries(std::move(entries));
        return;
    }
    // Rows that stayed may now stand in another section.
    for (int row = 0; row < int(entries_.size()); ++row) {
        TaskListEntry& now = entries_[size_t(row)];
        // Keys ignore a task row's group, so the steps above keep a task that changed section as
        // the same row; only its GroupRole is announced.
        if (now.group != entries[size_t(row)].group) {
            now.group = entries[size_t(row)].group;
            emit dataChanged(index(row), index(row), {GroupRole});
        }
    }
}

void TaskListModel::RemoveRowsMissingFrom(const std::vector<TaskListEntry>& entries) {
    QSet<RowKey> wanted;
    for (const TaskListEntry& entry : entries)
        wanted.insert(KeyOf(entry));
    // From the bottom, one call per run of rows, so the rows above keep their numbers.
    int end = int(entries_.size());
    // Example: rows A B C D E with only A and D wanted: end 5 removes E alone, end 4 passes D, end
    // 3 removes B and C as rows 1 to 2, and end 1 passes A.
    while (end > 0) {
        if (wanted.contains(KeyOf(entries_[size_t(end - 1)]))) {
            --end;
            continue;
        }
        int begin = end - 1;
        while (begin > 0 && !wanted.contains(KeyOf(entries_[size_t(begin - 1)])))
            --begin;
        beginRemoveRows({}, begin, end - 1);
        entries_.erase(entries_.begin() + begin, entries_.begin() + end);
        Reindex();
        endRemoveRows();
        end = begin;
    }
}

void TaskListModel::ReorderRowsAs(const std::vector<TaskListEntry>& entries) {
    // With a repeated key the later position wins; after RemoveRowsMissingFrom every current row
    // has a position here.
    QHash<RowKey, int> wantedAt;
    for (int i = 0; i < int(entries.size()); ++i)
        wantedAt.insert(KeyOf(entries[size_t(i)]), i);
    std::vector<int> oldRows(entries_.size());
    for (int row = 0; row < int(oldRows.size()); ++row)
        oldRows[size_t(row)] = row;
    // oldRows becomes the old row numbers in their new order, equal positions keeping their old
    // order; if it is still sorted, nothing moves and no layout signals go out.
    std::stable_sort(oldRows.begin(), oldRows.end(), [&](int a, int b) {
        return wantedAt.value(KeyOf(entries_[size_t(a)])) < wantedAt.value(KeyOf(entries_[size_t(b)]));
    });
    if (std::is_sorted(oldRows.begin(), oldRows.end()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Example: rows B A with A wanted first give oldRows 1 0, so newRowOf maps old row 1 to 0 and
    // old row 0 to 1, and the persistent indexes (selection, current row) move with their entries.
    std::vector<int> newRowOf(oldRows.size());
    std::vector<TaskListEntry> reordered;
    reordered.reserve(entries_.size());
    for (int row = 0; row < int(oldRows.size()); ++row) {
        newRowOf[size_t(oldRows[size_t(row)])] = row;
        reordered.push_back(entries_[size_t(oldRows[size_t(row)])]);
    }
    entries_ = std::move(reordered);
    Reindex();
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& old : persistent) {
        if (old.isValid() && old.row() < int(newRowOf.size()))
            changePersistentIndex(old, index(newRowOf[size_t(old.row())]));
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TaskListModel::InsertRowsOf(const std::vector<TaskListEntry>& entries) {
    // The rows that stay are in the wanted order now: each run of missing ones goes in before the
    // next row that stays.
    const int wanted = int(entries.size());
    // Example: rows A C with A B C D wanted: at i 1, C meets B, the run stops at C and B goes in
    // as row 1; at i 3 no row is left, so D and everything after it go in as one appended run.
    for (int i = 0; i < wanted; ++i) {
        const bool hasNext = i < int(entries_.size());
        if (hasNext && KeyOf(entries_[size_t(i)]) == KeyOf(entries[size_t(i)]))
            continue;
        int end = i + 1;
        while (end < wanted && (!hasNext || KeyOf(entries[size_t(end)]) != KeyOf(entries_[size_t(i)])))
            ++end;
        beginInsertRows({}, i, end - 1);
        entries_.insert(entries_.begin() + i, entries.begin() + i, entries.begin() + end);
        Reindex();
        endInsertRows();
        // Resumes after the inserted run; the loop's increment lands on the row that stayed.
        i = end - 1;
    }
}

void TaskListModel::RefreshGroup(const TZB_Group* group) {
    // The header repaints with no role list, so views treat every role as changed.
    const int row = RowOfGroup(group);
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}

void TaskListModel::RefreshMonthHeaders() {
    // A header always stands over a task of its month.
    for (size_t row = 0; row + 1 < entries_.size(); ++row) {
        TaskListEntry& entry = entries_[row];
        const TaskListEntry& first = entries_[row + 1];
        if (entry.kind != TaskListEntryKind::MonthHeader || first.kind != TaskListEntryKind::Task ||
            !first.task)
            continue;
        // The text comes from the completion date of the task just below; a header with no task
        // row below keeps its text. The new text is also the header's key for later syncs.
        entry.text = MonthHeaderText(first.task->fDT_Completed);
        emit dataChanged(index(int(row)), index(int(row)));
    }
}

void TaskListModel::RemoveGroupHeader(const TZB_Group* group) {
    RemoveRowAt(RowOfGroup(group));
}

void TaskListModel::AppendTaskRow(TZB_Task* task) {
    // Null tasks and tasks that already have a row are refused, so this call and InsertTaskRow
    // never give a task a second row.
    if (!task || RowOfTask(task) >= 0)
        return;
    const RowChange change(*this);
    const int row = int(entries_.size());
    beginInsertRows({}, row, row);
    // The appended row has no group and no text.
    entries_.push_back({TaskListEntryKind::Task, task, nullptr, {}});
    Reindex();
    endInsertRows();
}

void TaskListModel::InsertTaskRow(int row, const TaskListEntry& entry) {
    if (entry.kind != TaskListEntryKind::Task || !entry.task || RowOfTask(entry.task) >= 0)
        return;
    const RowChange change(*this);
    // Example: row 10 on a four-row list becomes 4, an append; -1 becomes 0.
    row = std::clamp(row, 0, int(entries_.size()));
    beginInsertRows({}, row, row);
    entries_.insert(entries_.begin() + row, entry);
    Reindex();
    endInsertRows();
}

void TaskListModel::ToggleGroup(TZB_Group* group, const TZB_Filter& view, const TaskSearch& search) {
    if (!group)
        return;
    const RowChange change(*this);
    // The flag flips even when the group has no header in this list; only then do the rows stay as
    // they are.
    group->fClosed = !group->fClosed;
    const int header = RowOfGroup(group);
    if (header < 0)
        return;
    if (group->fClosed)
        CollapseSection(header);
    else
        ExpandSection(header, *group, view, search);
}

void TaskListModel::CollapseSection(int headerRow) {
    // A section runs from the header to the next row that is not a task (another header) or to the
    // end; an empty section sends no signals.
    int end = headerRow + 1;
    while (end < int(entries_.size()) && entries_[size_t(end)].kind == TaskListEntryKind::Task)
        ++end;
    if (end == headerRow + 1)
        return;
    beginRemoveRows({}, headerRow + 1, end - 1);
    entries_.erase(entries_.begin() + headerRow + 1, entries_.begin() + end);
    Reindex();
    endRemoveRows();
}

void TaskListModel::ExpandSection(int headerRow, TZB_Group& group, const TZB_Filter& view,
                                  const TaskSearch& search) {
    if (!store_)
        return;
    std::vector<TaskListEntry> rows = GroupSectionRows(*store_, group, view, search);
    // Tasks with a row anywhere in the list are left out, which is how expanding lists each task
    // once.
    std::erase_if(rows, [this](const TaskListEntry& row) { return taskRows_.contains(row.task); });
    if (rows.empty())
        return;
    const int first = headerRow + 1;
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    entries_.insert(entries_.begin() + first, rows.begin(), rows.end());
    Reindex();
    endInsertRows();
}

// Rebuilt from scratch after every change, so the cost grows with the list, not with the change;
// month headers land in neither index.
void TaskListModel::Reindex() {
    taskRows_.clear();
    groupRows_.clear();
    taskRows_.reserve(qsizetype(entries_.size()));
    for (int row = 0; row < int(entries_.size()); ++row) {
        const TaskListEntry& entry = entries_[size_t(row)];
        if (entry.kind == TaskListEntryKind::Task)
            taskRows_.insert(entry.task, row);
        else if (entry.kind == TaskListEntryKind::GroupHeader)
            groupRows_.insert(entry.group, row);
    }
}
