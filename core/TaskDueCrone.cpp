/*
 * Connects task due times to Crone. Installing registers a schedule step, which swaps any pending
 * one-shot element of the task for a new one at its due time, and a cancel step, which removes it.
 * When the element fires, the task still in TaskStore gets SetLimits and NT_OnTaskLimit.
 */
#include "core/TaskDueCrone.h"

#include "core/Crone.h"
#include "core/TaskDueSchedule.h"
#include "core/TaskStore.h"

namespace {

void OnTaskDue(const QString& taskUid) {
    if (!TaskStore)
        return;
    TZB_Task* task = TaskStore->GetTaskByUID(taskUid);
    // A task removed before its time came makes the callback do nothing.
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
