/*
 * Stops the active task if it is among those deleted, then deletes the whole list from the store
 * in one call.
 */
#include "ui/logic/main/TaskDeletion.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"

bool DeleteTasksFromStore(TZB_Main& store, const QList<TZB_Task*>& tasks, const TZB_Task* shownTask) {
    bool shownDeleted = false;
    for (TZB_Task* task : tasks) {
        if (task && task == store.fActiveTask)
            store.StopActiveTask(false);
        shownDeleted |= task && task == shownTask;
    }
    // An empty list never reaches the store.
    if (!tasks.isEmpty())
        store.DeleteTasks(tasks);
    return shownDeleted;
}
