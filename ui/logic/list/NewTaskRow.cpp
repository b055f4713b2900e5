/*
 * Finds the insertion row for a task added after the view was built. For view 1 it indexes the
 * shown rows by task identifier and by group. It then walks the main order backwards from the
 * task's last entry until it meets a task that has a row or a known group. Flat views scan the
 * shown rows instead, and their new row belongs to no section.
 */
#include "ui/logic/list/NewTaskRow.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include <QHash>

namespace {

std::optional<NewTaskRow> InMainList(const TZB_Main& store, const std::vector<TaskListEntry>& shown,
                                     TZB_Task& task) {
    QHash<QString, int> taskRows;
    QHash<const TZB_Group*, int> headerRows;
    for (int row = 0; row < int(shown.size()); ++row) {
        const TaskListEntry& entry = shown[size_t(row)];
        if (entry.kind == TaskListEntryKind::Task && entry.task)
            taskRows.insert(entry.task->fUID, row);
        else if (entry.kind == TaskListEntryKind::GroupHeader && entry.group)
            headerRows.insert(entry.group, row);
    }
    // When the task is not in the order, `at` is -1 and the loop never runs, so the task lands at
    // row 0.
    const qsizetype at = store.fMainList.lastIndexOf(task.fUID);
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QString& id = store.fMainList.at(i);
        if (const auto found = taskRows.constFind(id); found != taskRows.cend()) {
            const int row = *found;
            // The new row takes the section of the task row it follows.
            return NewTaskRow{row + 1, {TaskListEntryKind::Task, &task, shown[size_t(row)].group, {}}};
        }
        // An unknown group changes nothing, as in a build: its tasks stay in the section above.
        TZB_Group* group = id.startsWith(u'G') ? store.GetGroupByUID(id) : nullptr;
        if (!group)
            continue;
        const auto header = headerRows.constFind(group);
        // A collapsed group, or one whose header is not among the shown rows, gives the task no
        // row.
        if (group->fClosed || header == headerRows.cend())
            return std::nullopt;
        return NewTaskRow{*header + 1, {TaskListEntryKind::Task, &task, group, {}}};
    }
    // Before every group's header: the top of the list, in the default group's section.
    return NewTaskRow{0, {TaskListEntryKind::Task, &task, store.GetDefaultGroup(), {}}};
}

} // namespace

std::optional<NewTaskRow> PlaceNewTaskRow(const TZB_Main& store, TaskView view,
                                          const std::vector<TaskListEntry>& shown, TZB_Task& task) {
    if (view == TaskView::All)
        return InMainList(store, shown, task);
    // The end of the list is the default, used when no later row qualifies.
    int row = int(shown.size());
    if (view == TaskView::PlanWeek || view == TaskView::PlanMonth) {
        // The newest task is last in the store, so it follows the rows of its own date.
        for (int i = 0; i < int(shown.size()); ++i) {
            const TaskListEntry& entry = shown[size_t(i)];
            // A strict comparison skips equal dates. Example: shown dates 1, 2, 2, 3 and a new
            // task dated 2 give row 3. Rows without a task are passed over.
            if (entry.task && task.fPlanToComplete < entry.task->fPlanToComplete) {
                row = i;
                break;
            }
        }
    } else if (task.fImportant) {
        // Starts at 0, so with no important row the task goes to the top. Important rows at 0 and
        // 1 give row 2.
        row = 0;
        for (int i = 0; i < int(shown.size()); ++i)
            if (shown[size_t(i)].task && shown[size_t(i)].task->fImportant)
                row = i + 1;
    }
    return NewTaskRow{row, {TaskListEntryKind::Task, &task, nullptr, {}}};
}
