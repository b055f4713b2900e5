#pragma once

#include "lang/DateTime.h"

#include <QString>

#include <cstdint>

class TaskAttempts;
class TZB_Attempt;

// An attempt shorter than this is a slip of the hand, not work.
constexpr std::int32_t ShortestKeptAttemptSeconds = 2;

// Where a finished run of the stopwatch stands among its task's attempts.
struct FinishedAttemptPlace {
    DateTime begin;
    std::int32_t seconds = 0;
    // Other attempts held time the clocks gave the run: it was moved to free time or kept less
    // than it measured, which the user is told.
    bool displaced = false;

    bool operator==(const FinishedAttemptPlace&) const = default;
};

// The place of `finished`, a run that began at `wallBegin` as the wall clock then read, lasted
// `measuredSec` seconds on the monotonic clock and stopped at `now` (whole seconds). Every other
// attempt of `attempts` counts, ignored ones too. `wallClockSet` tells that the wall clock was set
// during the run (by hand or by a time server), as the monotonic clock shows.
//
// The run stays where the wall clock of its start put it when it then ends by now and overlaps no
// other attempt (touching one is fine: a run started as another stops begins at that second).
// Otherwise the wall clock was set, or repeated an hour of a daylight-saving fall-back, during or
// before the run, and it takes only time a clock gave it: the measured length ending at now, and
// the one from `wallBegin` too when that ends by now. Where other attempts already hold part of
// that time, it keeps the longest stretch left, the later one of two as long, a second away from
// its neighbours, since the attempt editor takes no touching attempts.
//
// Where that keeps less than was measured and no clock was set during the run, the time really
// passed and only its stamps repeat: the run keeps its measured length in the nearest free stretch
// before now on the day it began, when one is long enough. A run with no time left keeps 0 seconds.
FinishedAttemptPlace PlaceFinishedAttempt(const TaskAttempts& attempts, const TZB_Attempt& finished,
                                          DateTime wallBegin, std::int32_t measuredSec, DateTime now,
                                          bool wallClockSet);

// Logs that an attempt of task `taskUid`, `measuredSec` long from `wallBegin`, was given the
// place `place` by `now`; nothing when it stands where it was.
void LogAttemptPlace(const QString& taskUid, DateTime wallBegin, std::int32_t measuredSec,
                     const FinishedAttemptPlace& place, DateTime now);

// Tells the user, through the notifier, where a displaced run of the task titled `taskTitle`
// went, or that it was not kept; nothing for a run that was not displaced or too short to keep.
void TellAttemptPlace(const QString& taskTitle, std::int32_t measuredSec, const FinishedAttemptPlace& place);
