/*
 * A Qt list model over a flat vector of entries (task rows, group headers and month headers) that
 * it keeps in step with the store's signals. SetEntries replaces the whole list. RefreshTask and
 * RefreshRunningTask turn store notices into dataChanged for one row. RemoveTask drops a row, and
 * ToggleGroup removes or inserts the task rows below a group header. Every change to entries_ is
 * followed by Reindex inside the begin/end signal pair, so taskRows_ and groupRows_ always map
 * each task and group pointer to its current row.
 */
#include "ui/TaskListModel.h"

#include "core/Group.h"
#include "core/Task.h"
#include "core/TaskStore.h"
#include "lang/LangTexts.h"
#include "ui/logic/TaskListBuilder.h"

TaskListModel::TaskListModel(QObject* parent) : QAbstractListModel(parent) {}

void TaskListModel::SetStore(TZB_Main* store) {
    // Every connection from the old store to this model is cut before the switch, so a replaced
    // store no longer drives refreshes. A null store leaves the model unconnected.
    if (store_)
        disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    if (!store_)
        return;
    connect(store_, &TZB_Main::UpdateTasksLBItemValues, this, &TaskListModel::RefreshTask);
    connect(store_, &TZB_Main::NT_OnUpdateCurrentTaskTime, this, &TaskListModel::RefreshRunningTask);
    connect(store_, &TZB_Main::NT_OnRemoveItem, this, &TaskListModel::RemoveTask);
    // The entries point into the store's tasks and groups. When the store goes away, store_ is
    // nulled so RefreshRunningTask and ExpandSection stop using it, and then Clear is called.
    connect(store_, &QObject::destroyed, this, [this] {
        store_ = nullptr;
        Clear();
    });
}

void TaskListModel::SetEntries(std::vector<TaskListEntry> entries) {
    // Reindex runs before endResetModel so that the maps already match the new rows when views
    // query again.
    beginResetModel();
    entries_ = std::move(entries);
    Reindex();
    endResetModel();
}

int TaskListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so only the invisible root has rows.
    return parent.isValid() ? 0 : int(entries_.size());
}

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
            // Task and group-header entries dereference their pointer, so an entry of that kind
            // must carry a non-null task or group. An empty title shows a fallback text.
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
    // A task without a row (filtered out, or in a collapsed group) is ignored.
    if (row < 0)
        return;
    const QModelIndex at = index(row);
    // A time-only change names just the display role so views redraw only the text. Otherwise no
    // roles are named, which means all of them.
    if (onlyTime)
        emit dataChanged(at, at, {Qt::DisplayRole});
    else
        emit dataChanged(at, at);
}

void TaskListModel::RefreshRunningTask() {
    if (store_ && store_->fActiveTask)
        RefreshTask(store_->fActiveTask, true);
}

void TaskListModel::RemoveTask(const TZB_Task* task) {
    const int row = RowOfTask(task);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    Reindex();
    endRemoveRows();
}

void TaskListModel::ToggleGroup(TZB_Group* group, const TZB_Filter& view, const TaskSearch& search) {
    if (!group)
        return;
    // The closed flag flips before the header is looked up. Closing removes rows and opening
    // inserts them, matching the new flag.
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
    // The removed section is the run of task rows directly below the header; it stops at the next
    // header of any kind. Example: with a header at 3, tasks at 4, 5 and 6 and a header at 7, end
    // becomes 7 and rows 4 to 6 are removed.
    int end = headerRow + 1;
    while (end < int(entries_.size()) && entries_[size_t(end)].kind == TaskListEntryKind::Task)
        ++end;
    // An empty section sends no signals.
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
    // Rows whose task already has a row anywhere in the model are dropped, so expanding never
    // shows a task twice.
    std::erase_if(rows, [this](const TaskListEntry& row) { return taskRows_.contains(row.task); });
    if (rows.empty())
        return;
    const int first = headerRow + 1;
    // Example: with the header at row 2 and three new rows, rows 3 to 5 are announced and
    // inserted.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    entries_.insert(entries_.begin() + first, rows.begin(), rows.end());
    Reindex();
    endInsertRows();
}

// The rows are stored as int. If a task or group appeared twice, QHash::insert would keep its last
// row.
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
