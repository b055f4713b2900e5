#pragma once

#include "core/tasks/TaskEnums.h"
#include "lang/DateTime.h"

// Repeating tasks. A weekly or monthly task stands for the week or month it was created in; when
// that period is over it is completed, and completing it creates the task for the next period.
// The period check and the renewal are task-store routines (TZB_Main::CheckTasksForRepeat,
// TZB_Main::RenewTask).

// Monday 00:00 of the week, or the first of the month 00:00, holding `value`; zero without
// repetition.
DateTime RepeatPeriodStart(TTaskRepeat repeat, DateTime value);

// From now on, completing a repeating task of the program's task store renews it. The task store
// installs this when it is created.
void InstallTaskRepetition();
