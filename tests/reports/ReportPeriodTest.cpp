/*
 * Tests the period rules of reports: WholeDays stretches two moments to whole days, CountsInPeriod
 * decides by an attempt's start, ReportedMinutes cuts seconds to whole minutes, and
 * QuickReportPeriod turns a named period and a moment into a first and last second. Each quick
 * period is computed once from an explicit moment and once from the clock, which a FakeClock
 * replaces for as long as the ScopedClock lives.
 */
#include "reports/ReportPeriod.h"

#include "lang/Clock.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the FromParts result without a check, so it is only called here with valid dates.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s);
}

// Sets only start, length and the deleted flag; all other fields keep their defaults.
TZB_Attempt AttemptAt(DateTime begin, int seconds, bool deleted = false) {
    TZB_Attempt attempt;
    attempt.dtBegin = begin;
    attempt.iAllSec = seconds;
    attempt.bDeleted = deleted;
    return attempt;
}

TEST(ReportPeriodTest, CoversWholeDaysInEitherOrder) {
    // The later moment is given first: the period still starts at midnight of the earlier day and
    // ends at 23:59:59 of the later one.
    const ReportPeriod period = ReportPeriod::WholeDays(At(2026, 3, 9, 15, 30), At(2026, 3, 1, 8));
    EXPECT_EQ(period.first, At(2026, 3, 1));
    EXPECT_EQ(period.last, At(2026, 3, 9, 23, 59, 59));
}

// Only the start decides: an attempt begun in the last second counts in full, one begun the day
// before does not even if it ends inside; deleted attempts and a default attempt never count.
TEST(ReportPeriodTest, AnAttemptCountsForTheDayItBegan) {
    const ReportPeriod march = ReportPeriod::WholeDays(At(2026, 3, 1), At(2026, 3, 31));
    struct Case {
        const char* what;
        TZB_Attempt attempt;
        bool counts;
    } cases[] = {
        {"first second", AttemptAt(At(2026, 3, 1), 600), true},
        {"last second, running past midnight", AttemptAt(At(2026, 3, 31, 23, 59, 59), 7200), true},
        {"begun the day before, ending inside", AttemptAt(At(2026, 2, 28, 23, 0), 7200), false},
        {"the day after", AttemptAt(At(2026, 4, 1), 60), false},
        {"deleted", AttemptAt(At(2026, 3, 10, 9), 600, true), false},
        {"empty", TZB_Attempt{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountsInPeriod(c.attempt, march), c.counts) << c.what;
}

// Whole minutes come from dropping the seconds: 119 gives 1 and 59 gives 0; the ten-billion case
// needs 64-bit values and gives 166666666.
TEST(ReportPeriodTest, TotalsUnderAMinuteAreLeftOutAndTheRestCutToMinutes) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {59, 0}, {60, 1}, {119, 1}, {3600, 60}, {10'000'000'000LL, 166'666'666LL}};
    for (const auto& [seconds, minutes] : cases)
        EXPECT_EQ(ReportedMinutes(seconds), minutes) << seconds;
}

TEST(ReportPeriodTest, QuickPeriodsFollowTheClockAcrossMonthAndYearBoundaries) {
    using enum QuickPeriod;
    struct Case {
        DateTime now;
        QuickPeriod kind;
        DateTime first;
        DateTime lastDay;
    };
    // ThreeMonths, SixMonths and TwelveMonths end with the month of now and start on the first of
    // the month two, five and eleven months before; ThisYear and LastYear cover whole calendar
    // years.
    const Case cases[] = {
        // A leap day.
        {At(2024, 2, 29, 12), ThisMonth, At(2024, 2, 1), At(2024, 2, 29)},
        {At(2024, 2, 29, 12), LastMonth, At(2024, 1, 1), At(2024, 1, 31)},
        {At(2024, 2, 29, 12), ThreeMonths, At(2023, 12, 1), At(2024, 2, 29)},
        {At(2024, 2, 29, 12), SixMonths, At(2023, 9, 1), At(2024, 2, 29)},
        {At(2024, 2, 29, 12), TwelveMonths, At(2023, 3, 1), At(2024, 2, 29)},
        {At(2024, 2, 29, 12), ThisYear, At(2024, 1, 1), At(2024, 12, 31)},
        {At(2024, 2, 29, 12), LastYear, At(2023, 1, 1), At(2023, 12, 31)},
        // The first moment of a year and the last moment of the one before.
        {At(2024, 1, 1), LastMonth, At(2023, 12, 1), At(2023, 12, 31)},
        {At(2024, 1, 1), TwelveMonths, At(2023, 2, 1), At(2024, 1, 31)},
        {At(2024, 1, 1), LastYear, At(2023, 1, 1), At(2023, 12, 31)},
        {At(2023, 12, 31, 23, 59, 59), ThisMonth, At(2023, 12, 1), At(2023, 12, 31)},
        {At(2023, 12, 31, 23, 59, 59), LastMonth, At(2023, 11, 1), At(2023, 11, 30)},
        {At(2023, 12, 31, 23, 59, 59), ThisYear, At(2023, 1, 1), At(2023, 12, 31)},
        // The month after February of a leap year, on the day the clocks go forward.
        {At(2024, 3, 31, 23, 59, 59), LastMonth, At(2024, 2, 1), At(2024, 2, 29)},
        {At(2024, 3, 31, 2, 30), ThreeMonths, At(2024, 1, 1), At(2024, 3, 31)},
        {At(2023, 3, 1), LastMonth, At(2023, 2, 1), At(2023, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now.Year() << "-" << c.now.Month() << "-" << c.now.Day()
                                        << " kind " << static_cast<int>(c.kind));
        const ReportPeriod period = QuickReportPeriod(c.kind, c.now);
        EXPECT_EQ(period.first, c.first);
        // The expected last moment is the last day plus one day minus one second, which is
        // 23:59:59 of that day.
        EXPECT_EQ(period.last, c.lastDay.AddDays(1).AddSeconds(-1));
        // The clock is faked only within this iteration, so the overload without a moment must
        // give the same period as the explicit one.
        FakeClock clock(c.now);
        ScopedClock useClock(clock);
        const ReportPeriod fromClock = QuickReportPeriod(c.kind);
        EXPECT_EQ(fromClock.first, period.first);
        EXPECT_EQ(fromClock.last, period.last);
    }
}

} // namespace
