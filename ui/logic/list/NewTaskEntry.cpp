/*
 * Turns the new-task field's text into a stored task. The new-task rules act on it, the task gets
 * an entry in the main order if it lacks one, and the rules then place it.
 */
#include "ui/logic/list/NewTaskEntry.h"

#include "core/rules/RulesApply.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"

TZB_Task* CreateTaskFromEntry(TZB_Main& store, const QString& title, bool* orderChanged,
                              const TQVL_Rules* rules) {
    // Cleared first, so every early return reports that the order did not change.
    if (orderChanged)
        *orderChanged = false;
    if (title.trimmed().isEmpty())
        return nullptr;
    TZB_TaskSettings request;
    request.Title = title;
    TZB_Task* task = store.CreateNewTask(request);
    if (!task)
        return nullptr;
    const QString ruleGroup = rules ? ApplyRulesToNewTask(*rules, *task, false) : QString();
    task->SetText();
    // Guarded, so a task whose identifier is already in the order gets no second entry.
    if (!store.fMainList.contains(task->fUID)) {
        store.fMainList.append(task->fUID);
        if (orderChanged)
            *orderChanged = true;
    }
    if (rules)
        PlaceTaskByRules(store, *task, ruleGroup);
    return task;
}
