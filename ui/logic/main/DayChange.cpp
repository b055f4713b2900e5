/*
 * Derives the plan views' new ends from the week and month day ranges, and cuts an attempt's
 * seconds at the end of its day.
 */
#include "ui/logic/main/DayChange.h"

#include "core/text/DateHelpers.h"

#include <algorithm>

DateTime PlanWeekEnd(DateTime now) {
    DateTime first;
    DateTime last;
    WeekDayRange(now, first, last);
    return last;
}

DateTime PlanMonthEnd(DateTime now) {
    DateTime first;
    DateTime last;
    MonthDayRange(now, first, last);
    return last;
}

std::int32_t SecondsWithinItsDay(DateTime begin, std::int32_t seconds) {
    // Clamped at zero, so the result is never negative.
    const std::int64_t untilDayEnd = std::max<std::int64_t>(0, SecondsBetween(begin, EndOfDayTime(begin)));
    return static_cast<std::int32_t>(std::min<std::int64_t>(seconds, untilDayEnd));
}
