#pragma once

#include "lang/DateTime.h"

#include <QString>

class TZB_Attempt;
class TZB_Task;

// Why an attempt entered in the attempt editor cannot stand; the numbers are the editor's codes.
enum class AttemptProblem { None = 0, NextDay = 1, SameStart = 2, Overlap = 3, Future = 4 };

struct AttemptCheckResult {
    AttemptProblem problem = AttemptProblem::None;
    const TZB_Attempt* other = nullptr; // the attempt it collides with (SameStart, Overlap)
};

// Whether an attempt of `lengthSec` seconds starting `startSec` seconds into the day of `date`
// fits among the attempts of `task`. It must end by midnight (exactly 24:00:00 is fine; an edited
// attempt that already ran past midnight is spared that rule while its length stays), must not
// end after `now` (ending at it is fine), must not start at the second another attempt of that day
// starts, and must not touch or overlap one.
// `edited`, the attempt being changed (null for a new one), is never compared with itself;
// attempts of other days are never compared at all.
AttemptCheckResult CheckAttempt(const TZB_Task& task, const TZB_Attempt* edited, DateTime date, int startSec,
                                int lengthSec, DateTime now);

// Whole seconds since the start of the day of `value`.
int SecondsOfDay(DateTime value);
// "hh:nn:ss - hh:nn:ss" of a start and a length; the end's clock wraps after midnight.
QString AttemptRangeText(int startSec, int lengthSec);
// The editor's line with the attempt's start and end.
QString AttemptWhatTimeText(int startSec, int lengthSec);
// The reason a check failed; empty for None.
QString AttemptProblemText(const AttemptCheckResult& result);
// The edit history of `attempt`: when and how long it was before its first edit, or that it was
// never changed by hand (also for a new attempt, null).
QString AttemptHistoryText(const TZB_Attempt* attempt, bool shortDayNames);
