#pragma once

#include "lang/DateTime.h"

class TZB_Attempt;
class TZB_Task;

// Attempts entered or edited by hand, and moved between tasks. Each change marks the task for
// saving and brings its totals and texts up to date.

// Appends a hand-entered attempt beginning on `date` at the time of `time`, `seconds` long.
TZB_Attempt* AddManualAttempt(TZB_Task& task, DateTime date, DateTime time, int seconds, DateTime now);

// Gives `attempt` of `task` a new begin and length; false when both are as they were. The first
// edit keeps the begin and length the attempt had before it.
bool ChangeAttempt(TZB_Task& task, TZB_Attempt& attempt, DateTime date, DateTime time, int seconds,
                   DateTime now);

// Ignores `attempt` of `task`, or takes it into account again; its edit time becomes `now`.
void ToggleAttemptIgnored(TZB_Task& task, TZB_Attempt& attempt, DateTime now);

// Moves `attempt`, unchanged, from `from` to the end of `to`'s attempts; both tasks are marked
// modified at `now`. False (and nothing moves) when the attempt is not one of `from`'s, when it
// is running, or when both tasks are the same.
bool MoveAttempt(TZB_Task& from, TZB_Attempt* attempt, TZB_Task& to, DateTime now);
