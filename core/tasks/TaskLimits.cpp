#include "core/tasks/Task.h"

#include "core/schedule/TaskDueSchedule.h"
#include "lang/Clock.h"

#include <cstdint>

void TZB_Task::SetLimits() {
    fLimitIsOver = false;
    fLimitDTIsOver = false;

    // A completed task, or one without limits, has nothing to wake for. The element is dropped so
    // the mark never outlives it (it removes itself once fired).
    if (fCompleted || (fTimeLimit <= 0 && fPlanToComplete.IsZero())) {
        RemoveTaskCrone();
        return;
    }

    if (fTimeLimit > 0) {
        std::int64_t total = fAllSec;
        if (const TZB_Attempt* running = RunningAttempt())
            total += running->iAllSec;
        fLimitIsOver = total > std::int64_t{fTimeLimit} * 60;
    }

    if (fPlanToComplete.IsZero()) {
        RemoveTaskCrone();
        return;
    }

    if (fPlanToComplete < CurrentClock().Now()) {
        fLimitDTIsOver = true;
        RemoveTaskCrone();
        return;
    }

    // One element per task; a moved planned completion moves it.
    if (fHaveCrone && fCroneDue == fPlanToComplete)
        return;
    RemoveTaskCrone();
    ScheduleTaskDue(fUID, fPlanToComplete);
    fHaveCrone = true;
    fCroneDue = fPlanToComplete;
}

void TZB_Task::RemoveTaskCrone() {
    if (fHaveCrone)
        CancelTaskDue(fUID);
    fHaveCrone = false;
    fCroneDue = DateTime();
}
