/*
 * Rebuilds view 1's rows from the store's main-list order without changing that order, in one pass
 * over its entries. A known group entry starts a new section and adds its header; each later task
 * entry then falls into that section, and an unknown group entry changes nothing.
 */
#include "ui/logic/list/MainListRows.h"

#include "core/store/OrderBlocks.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "ui/logic/search/TaskSearch.h"

std::vector<TaskListEntry> MainListRows(const TZB_Main& store, const TZB_Filter& view,
                                        const TaskSearch& search, const QSet<const TZB_Task*>& shown) {
    std::vector<TaskListEntry> rows;
    const QString prepared = search.PreparedText();
    QSet<const TZB_Task*> listed;
    TZB_Group* current = store.GetDefaultGroup();
    bool collapsed = false;
    for (const QString& entry : std::as_const(store.fMainList)) {
        // Entries of three characters or fewer are skipped.
        if (entry.size() <= 3)
            continue;
        if (IsGroupOrderEntry(entry)) {
            if (TZB_Group* group = store.GetGroupByUID(entry)) {
                current = group;
                collapsed = group->fClosed;
                rows.push_back({TaskListEntryKind::GroupHeader, nullptr, group, {}});
            }
            continue;
        }
        // Under a collapsed header, tasks are not even looked up. The next known group entry
        // resets the flag from its own fClosed.
        TZB_Task* task = collapsed ? nullptr : store.GetTaskByUID(entry);
        // The listed set drops any repeated entry of a task already given a row.
        if (!task || listed.contains(task))
            continue;
        const bool belongs =
            shown.contains(task) || (!task->fCompleted && CheckTaskForShowNow(view, *task, search, prepared));
        if (belongs) {
            listed.insert(task);
            rows.push_back({TaskListEntryKind::Task, task, current, {}});
        }
    }
    return rows;
}
