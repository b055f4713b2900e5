/*
 * Ends a task's repetition through its settings request, but only when its completion state still
 * differs from the answer.
 */
#include "ui/logic/pages/RepeatingCompletion.h"

#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"

#include <memory>

bool EndRepetitionForAnswer(TZB_Task& task, bool complete) {
    if (task.fCompleted == complete)
        return false;
    std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
    request->TaskRepeat = tsk_rp_None;
    task.ApplySettings(*request, true);
    return true;
}
