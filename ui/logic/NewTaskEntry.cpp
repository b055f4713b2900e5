/*
 * Creates a task from the typed title and appends its identifier to the main-list order if it is
 * absent, reporting that through the optional flag.
 */
#include "ui/logic/NewTaskEntry.h"

#include "core/Task.h"
#include "core/TaskSettings.h"
#include "core/TaskStore.h"

TZB_Task* CreateTaskFromEntry(TZB_Main& store, const QString& title, bool* orderChanged) {
    // The flag is cleared first, so every early return reports the order unchanged.
    if (orderChanged)
        *orderChanged = false;
    if (title.trimmed().isEmpty())
        return nullptr;
    TZB_TaskSettings request;
    request.Title = title;
    TZB_Task* task = store.CreateNewTask(request);
    if (!task)
        return nullptr;
    task->SetText();
    if (!store.fMainList.contains(task->fUID)) {
        store.fMainList.append(task->fUID);
        if (orderChanged)
            *orderChanged = true;
    }
    return task;
}
