/*
 * Gives a set of tasks one plan date and one time limit through each task's own change request,
 * telling an optional hook before each change and answering the tasks that changed.
 */
#include "ui/logic/pages/TaskLimitsChange.h"

#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"

#include <memory>

QList<TZB_Task*> ApplyLimitsAndPlan(const QList<TZB_Task*>& tasks, DateTime plan, int limitMinutes,
                                    const PlanChangeHook& onPlanChange) {
    QList<TZB_Task*> changed;
    for (TZB_Task* task : tasks) {
        // Null tasks and tasks that already hold both values are skipped, so the hook never hears
        // of them and they are not in the result.
        if (!task || (task->fPlanToComplete == plan && task->fTimeLimit == limitMinutes))
            continue;
        std::unique_ptr<TZB_TaskSettings> request = task->GetSettings();
        request->TimeLimit = limitMinutes;
        request->PlanToComplete = plan;
        request->SetNewText = true;
        // The hook runs before the request is applied, while the task still holds its old plan.
        if (onPlanChange)
            onPlanChange(*task, plan);
        task->ApplySettings(*request, true);
        changed.append(task);
    }
    return changed;
}
