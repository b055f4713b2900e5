/*
 * Maps chooser dialog kinds to the client or category tree, and writes a chosen client or category
 * into tasks through each task's settings request.
 */
#include "ui/logic/pages/CatCliChoice.h"

#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "ui/logic/pages/DialogState.h"

#include <memory>

// Kinds not listed here, their category counterparts among them, fall to the category tree.
bool ChooserKindIsClient(int kind) {
    switch (kind) {
    case DialogKinds::ClientChooser:
    case DialogKinds::SearchClient:
    case DialogKinds::ReportClient:
    case DialogKinds::ClientEditor:
    case DialogKinds::SelectedTasksClient:
    case DialogKinds::MassReplaceClient:
        return true;
    default:
        return false;
    }
}

QList<TZB_Task*> ApplyClientOrCategory(const QList<TZB_Task*>& tasks, bool isClient, const QString& uid) {
    QList<TZB_Task*> changed;
    // An empty uid means nothing was chosen, so no task changes.
    if (uid.isEmpty())
        return changed;
    for (TZB_Task* task : tasks) {
        if (!task || (isClient ? task->fClient : task->fCategory) == uid)
            continue;
        std::unique_ptr<TZB_TaskSettings> request = task->GetSettings();
        (isClient ? request->Client : request->Category) = uid;
        task->ApplySettings(*request, true);
        changed.append(task);
    }
    return changed;
}
