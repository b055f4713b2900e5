#pragma once

#include "core/Attempt.h"
#include "lang/DateTime.h"

#include <cstdint>

// The period of a report, the summary or the charts: whole calendar days, from 00:00:00 of the
// first to 23:59:59 of the last.
struct ReportPeriod {
    DateTime first; // 00:00:00 of the first day
    DateTime last;  // 23:59:59 of the last day

    // The whole days from the day of `from` to the day of `to`, in either order.
    static ReportPeriod WholeDays(DateTime from, DateTime to);

    bool Contains(DateTime moment) const { return first <= moment && moment <= last; }
};

// An attempt counts wholly for the day on which it began; a deleted one counts nowhere.
bool CountsInPeriod(const TZB_Attempt& attempt, const ReportPeriod& period);

// The whole minutes a time report shows for a total of seconds; 0 for a total under a minute,
// which the reports leave out.
std::int64_t ReportedMinutes(std::int64_t seconds);
