#pragma once

#include "lang/DateTime.h"

#include <QString>

#include <functional>

// The one-shot element that wakes a task at its planned completion. The scheduler installs the
// handler at start-up; when the element fires it runs the task's SetLimits and then removes
// itself, so a cancel that arrives from inside that run must leave the firing element alone.
// Tasks are named by identifier, never by pointer, so a deleted task cannot be woken.
struct TaskDueHandler {
    std::function<void(const QString& taskUid, DateTime due)> schedule;
    std::function<void(const QString& taskUid)> cancel;
};

// Installs the handler; empty functions switch the elements off.
void SetTaskDueHandler(TaskDueHandler handler);

void ScheduleTaskDue(const QString& taskUid, DateTime due);
void CancelTaskDue(const QString& taskUid);
