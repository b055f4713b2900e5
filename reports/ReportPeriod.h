#pragma once

#include "core/tasks/Attempt.h"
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

// The periods the report, summary and charts pages offer with one click.
enum class QuickPeriod {
    ThisMonth,
    LastMonth,
    ThreeMonths,  // this month and the two before it
    SixMonths,    // this month and the five before it
    TwelveMonths, // this month and the eleven before it
    ThisYear,
    LastYear,
};

// The quick period around `now`, whole days from 00:00:00 of the first to 23:59:59 of the last.
ReportPeriod QuickReportPeriod(QuickPeriod kind, DateTime now);
// The same around the program's clock.
ReportPeriod QuickReportPeriod(QuickPeriod kind);

// An attempt counts wholly for the day on which it began; a deleted one counts nowhere.
bool CountsInPeriod(const TZB_Attempt& attempt, const ReportPeriod& period);

// The whole minutes a time report shows for a total of seconds; 0 for a total under a minute,
// which the reports leave out.
std::int64_t ReportedMinutes(std::int64_t seconds);
