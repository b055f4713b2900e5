/*
 * Supplies view 1's build with its per-entry choice of tasks, and removes the collected entries
 * from the main order afterwards.
 */
#include "ui/logic/list/OrderTaskPicker.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"

OrderTaskPicker::OrderTaskPicker(const TZB_Filter& view, const TaskSearch& search,
                                 const QSet<const TZB_Task*>& kept)
    : view_(view), search_(search), prepared_(search.PreparedText()), kept_(kept) {}

TZB_Task* OrderTaskPicker::Pick(TZB_Main& store, const QString& entry) {
    TZB_Task* task = store.GetTaskByUID(entry);
    // A task that already has a row gets no second one.
    if (!task || shown_.contains(task))
        return nullptr;
    const bool kept = kept_.contains(task);
    // A completed task's entry is collected even when the view would not show it. A kept task
    // skips both the collection and the view check.
    if (task->fCompleted && !kept) {
        completed_.append(entry);
        return nullptr;
    }
    if (!kept && !CheckTaskForShowNow(view_, *task, search_, prepared_))
        return nullptr;
    shown_.insert(task);
    return task;
}

void DropFromOrder(TZB_Main& store, const QStringList& entries) {
    if (entries.isEmpty())
        return;
    // The set tests each entry in constant time, and every occurrence of a listed identifier is
    // removed.
    const QSet<QString> gone(entries.cbegin(), entries.cend());
    store.fMainList.removeIf([&gone](const QString& entry) { return gone.contains(entry); });
}
