/*
 * Backs the task due-time seam with the scheduler. Each task gets one self-removing once-element
 * whose sender is the task's identifier. Its firing recomputes the task's limits and emits
 * NT_OnTaskLimit.
 */
#include "core/schedule/TaskDueCrone.h"

#include "core/schedule/Crone.h"
#include "core/schedule/TaskDueSchedule.h"
#include "core/store/TaskStore.h"

namespace {

void OnTaskDue(const QString& taskUid) {
    if (!TaskStore)
        return;
    TZB_Task* task = TaskStore->GetTaskByUID(taskUid);
    // A task deleted since scheduling is not found, and nothing happens.
    if (!task)
        return;
    task->SetLimits();
    emit TaskStore->NT_OnTaskLimit(task);
}

void ScheduleDue(const QString& taskUid, DateTime due) {
    if (!Crone)
        return;
    // One element per task: a moved planned completion replaces the old one.
    Crone->RemoveCronesOfSender(taskUid);
    NewOnceCrone(*Crone, due, OnTaskDue, taskUid);
}

void CancelDue(const QString& taskUid) {
    if (Crone)
        Crone->RemoveCronesOfSender(taskUid);
}

} // namespace

void InstallTaskDueCrones() {
    SetTaskDueHandler({ScheduleDue, CancelDue});
}

void UninstallTaskDueCrones() {
    SetTaskDueHandler({});
}
