#include "ui/logic/list/OrderTaskPicker.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"

OrderTaskPicker::OrderTaskPicker(const TZB_Filter& view, const TaskSearch& search)
    : view_(view), search_(search), prepared_(search.PreparedText()) {}

TZB_Task* OrderTaskPicker::Pick(TZB_Main& store, const QString& entry) {
    TZB_Task* task = store.GetTaskByUID(entry);
    if (!task)
        return nullptr;
    if (task->fCompleted) {
        completed_.append(entry);
        return nullptr;
    }
    if (shown_.contains(task) || !CheckTaskForShowNow(view_, *task, search_, prepared_))
        return nullptr;
    shown_.insert(task);
    return task;
}

void DropFromOrder(TZB_Main& store, const QStringList& entries) {
    if (entries.isEmpty())
        return;
    const QSet<QString> gone(entries.cbegin(), entries.cend());
    store.fMainList.removeIf([&gone](const QString& entry) { return gone.contains(entry); });
}
