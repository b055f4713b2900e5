#include "reports/ReportPeriod.h"

#include <utility>

ReportPeriod ReportPeriod::WholeDays(DateTime from, DateTime to) {
    if (to < from)
        std::swap(from, to);
    return {from.StartOfDay(), to.StartOfDay().AddDays(1).AddSeconds(-1)};
}

bool CountsInPeriod(const TZB_Attempt& attempt, const ReportPeriod& period) {
    return !attempt.bDeleted && !attempt.IsEmpty() && period.Contains(attempt.dtBegin);
}

std::int64_t ReportedMinutes(std::int64_t seconds) {
    return seconds < 60 ? 0 : seconds / 60;
}
