#include "reports/ReportPeriod.h"

#include <gtest/gtest.h>

namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s);
}

TZB_Attempt AttemptAt(DateTime begin, int seconds, bool deleted = false) {
    TZB_Attempt attempt;
    attempt.dtBegin = begin;
    attempt.iAllSec = seconds;
    attempt.bDeleted = deleted;
    return attempt;
}

TEST(ReportPeriodTest, CoversWholeDaysInEitherOrder) {
    const ReportPeriod period = ReportPeriod::WholeDays(At(2026, 3, 9, 15, 30), At(2026, 3, 1, 8));
    EXPECT_EQ(period.first, At(2026, 3, 1));
    EXPECT_EQ(period.last, At(2026, 3, 9, 23, 59, 59));
}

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

TEST(ReportPeriodTest, TotalsUnderAMinuteAreLeftOutAndTheRestCutToMinutes) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {59, 0}, {60, 1}, {119, 1}, {3600, 60}, {10'000'000'000LL, 166'666'666LL}};
    for (const auto& [seconds, minutes] : cases)
        EXPECT_EQ(ReportedMinutes(seconds), minutes) << seconds;
}

} // namespace
