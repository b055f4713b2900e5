#include "reports/ReportPeriod.h"

#include "core/text/DateHelpers.h"
#include "lang/Clock.h"

#include <utility>

namespace {

// The first moment of the month `months` before the month of `now`, to the end of `now`'s month.
ReportPeriod MonthsUpToThisOne(DateTime now, int months) {
    DateTime first;
    DateTime last;
    MonthDayRange(now, first, last);
    // Months counted from the 1st, so no day of month is cut short on the way back.
    return {first.AddMonths(-months), last};
}

ReportPeriod YearOf(int year) {
    return {*DateTime::FromParts(year, 1, 1), *DateTime::FromParts(year, 12, 31, 23, 59, 59)};
}

} // namespace

ReportPeriod ReportPeriod::WholeDays(DateTime from, DateTime to) {
    if (to < from)
        std::swap(from, to);
    return {from.StartOfDay(), to.StartOfDay().AddDays(1).AddSeconds(-1)};
}

ReportPeriod QuickReportPeriod(QuickPeriod kind, DateTime now) {
    switch (kind) {
    case QuickPeriod::ThisMonth:
        return MonthsUpToThisOne(now, 0);
    case QuickPeriod::LastMonth: {
        DateTime first;
        DateTime last;
        MonthDayRange(now, first, last);
        // The month of the moment a day before this month began.
        MonthDayRange(first.AddDays(-1), first, last);
        return {first, last};
    }
    case QuickPeriod::ThreeMonths:
        return MonthsUpToThisOne(now, 2);
    case QuickPeriod::SixMonths:
        return MonthsUpToThisOne(now, 5);
    case QuickPeriod::TwelveMonths:
        return MonthsUpToThisOne(now, 11);
    case QuickPeriod::ThisYear:
        return YearOf(now.Year());
    case QuickPeriod::LastYear:
        return YearOf(now.Year() - 1);
    }
    return MonthsUpToThisOne(now, 0);
}

ReportPeriod QuickReportPeriod(QuickPeriod kind) {
    return QuickReportPeriod(kind, CurrentClock().Now());
}

bool CountsInPeriod(const TZB_Attempt& attempt, const ReportPeriod& period) {
    return !attempt.bDeleted && !attempt.IsEmpty() && period.Contains(attempt.dtBegin);
}

std::int64_t ReportedMinutes(std::int64_t seconds) {
    return seconds < 60 ? 0 : seconds / 60;
}
