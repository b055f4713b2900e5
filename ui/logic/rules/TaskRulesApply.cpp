/*
 * Turns the change the rules seam asks for into an applied one, asking the host for the group move
 * and the move to the top before the task takes the settings, then refreshing its row. The
 * all-tasks pass marks broken rules first and copies the store's task pointers before visiting any
 * task.
 */
#include "ui/logic/rules/TaskRulesApply.h"

#include "core/rules/RulesSeam.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"

#include <vector>

bool ApplyRulesToTask(TZB_Task& task, RulesSeam& rules, TaskRulesHost& host) {
    const std::unique_ptr<TZB_TaskSettings> request = rules.ApplyRulesToTask(task, false);
    if (!request || !request->RulesUpdate)
        return false;
    // Completion needs both the flag and a non-zero completion time; the flag alone leaves
    // TaskRepeat untouched.
    const bool completes = request->SetCompleted && !request->SetCompletedDT.IsZero();
    if (completes && request->TaskRepeat != tsk_rp_None)
        request->TaskRepeat = tsk_rp_None;
    if (!request->SetGroupUID.isEmpty())
        host.MoveTaskToGroup(task, request->SetGroupUID);
    // Compared with the task's value before ApplySettings runs, so only a task that turns
    // important is moved.
    if (request->Important && !task.fImportant)
        host.MoveImportantToTop(task);
    task.ApplySettings(*request, true);
    host.RefreshTask(task);
    return true;
}

void ApplyRulesToAllTasks(TZB_Main& store, RulesSeam& rules, TaskRulesHost& host) {
    rules.CheckForBroken();
    // A rule's move may reorder the list, never the store; the pointers are taken first anyway.
    std::vector<TZB_Task*> tasks;
    tasks.reserve(store.fItems.size());
    for (const auto& task : store.fItems)
        tasks.push_back(task.get());
    for (TZB_Task* task : tasks) {
        // Null entries, completed tasks and tasks with fDontSync set are skipped.
        if (task && !task->fCompleted && !task->fDontSync)
            ApplyRulesToTask(*task, rules, host);
    }
}
