/*
 * Remembers a task by its UID across a day change: RunningOrHeldTask prefers the active task, and
 * TakeTaskHeldOverDayChange returns the held task once and then clears it.
 */
#include "core/store/TaskStore.h"

void TZB_Main::HoldOverDayChange(const TZB_Task& task) {
    heldOverDayChange_ = task.fUID;
}

TZB_Task* TZB_Main::RunningOrHeldTask() const {
    if (fActiveTask)
        return fActiveTask;
    return heldOverDayChange_.isEmpty() ? nullptr : GetTaskByUID(heldOverDayChange_);
}

TZB_Task* TZB_Main::TakeTaskHeldOverDayChange() {
    TZB_Task* task = heldOverDayChange_.isEmpty() ? nullptr : GetTaskByUID(heldOverDayChange_);
    heldOverDayChange_.clear();
    return task;
}
