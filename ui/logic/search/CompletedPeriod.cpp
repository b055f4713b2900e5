/*
 * Turns a period choice into begin and end times around a given moment and formats the pair as day
 * text. Week and month bounds come from the date helpers; the wrapper at the current clock asks
 * the store for its span only for the full choice, the one case that reads it.
 */
#include "ui/logic/search/CompletedPeriod.h"

#include "core/store/TaskStore.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"

namespace {

// The months before this one that "six months" reaches back to.
constexpr int kSixMonthsBack = 5;

// Zero-padded parts: day 5 of month 3 gives "05.03." followed by the four-digit year.
QString DayText(DateTime value) {
    return QStringLiteral("%1.%2.%3")
        .arg(value.Day(), 2, 10, QLatin1Char('0'))
        .arg(value.Month(), 2, 10, QLatin1Char('0'))
        .arg(value.Year(), 4, 10, QLatin1Char('0'));
}

} // namespace

CompletedPeriod CompletedPeriodAt(CompletedPeriodChoice choice, DateTime now, CompletedPeriod full) {
    CompletedPeriod period;
    switch (choice) {
    case CompletedPeriodChoice::Day:
        period = {StartOfDayTime(now), EndOfDayTime(now)};
        break;
    case CompletedPeriodChoice::Week:
        WeekDayRange(now, period.begin, period.end);
        break;
    case CompletedPeriodChoice::Month:
        MonthDayRange(now, period.begin, period.end);
        break;
    // Six months include the current one: in month 8, moving the first of the month back five
    // months starts the period on the first of month 3, and it still ends with the current month.
    case CompletedPeriodChoice::SixMonths: {
        MonthDayRange(now, period.begin, period.end);
        // The first of this month moved back keeps day 1, so no month-length clipping occurs.
        period.begin = period.begin.AddMonths(-kSixMonthsBack);
        break;
    }
    case CompletedPeriodChoice::Year: {
        const int year = now.Year();
        period.begin = *DateTime::FromParts(year, 1, 1);
        period.end = *DateTime::FromParts(year, 12, 31, 23, 59, 59);
        break;
    }
    // The given span is returned as it is, with no clipping to the clock.
    case CompletedPeriodChoice::Full:
        period = full;
        break;
    }
    return period;
}

CompletedPeriod CurrentCompletedPeriod(CompletedPeriodChoice choice, const TZB_Main& store) {
    CompletedPeriod full;
    // Left default for every other choice, which never reads it.
    if (choice == CompletedPeriodChoice::Full)
        store.GetFullPeriod(full.begin, full.end);
    return CompletedPeriodAt(choice, CurrentClock().Now(), full);
}

QString CompletedPeriodText(const CompletedPeriod& period) {
    return DayText(period.begin) + QLatin1Char(' ') + DayText(period.end);
}
