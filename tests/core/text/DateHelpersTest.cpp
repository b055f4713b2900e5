/*
 * Checks the calendar-range and time-of-day helpers on DateTime values built with At, and the
 * conversion from local time to UTC. Each range test runs one table through two variants that
 * share the same start: a millisecond-precise variant and a second-precise variant. The
 * millisecond variant ends one millisecond before the next day, and the second variant ends at
 * 23:59:59. The local-to-UTC fixture pins TZ to a zone with summer time in SetUp and puts back the
 * caller's value in TearDown.
 */
#include "core/text/DateHelpers.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <ctime>

namespace {

TEST(DateHelpers, WeekRangeRunsMondayToSunday) {
    struct Case {
        DateTime value;
        DateTime monday;
    };
    const Case cases[] = {
        {At(2024, 12, 31, 15), At(2024, 12, 30)},       // across a year end
        {At(2025, 1, 5, 23, 59, 59), At(2024, 12, 30)}, // the Sunday belongs to the week before it
        {At(2024, 3, 11), At(2024, 3, 11)},             // Monday midnight starts its own week
        {At(2024, 3, 17, 12), At(2024, 3, 11)},
    };
    for (const Case& c : cases) {
        // Printing the case's milliseconds shows which row failed, since the loop itself gives no
        // case index.
        SCOPED_TRACE(c.value.Ms());
        DateTime first, last;
        WeekRange(c.value, first, last);
        EXPECT_EQ(first, c.monday);
        // For a Monday of 2024-12-30 this is Sunday 2025-01-05 at 23:59:59.999.
        EXPECT_EQ(last, c.monday.AddDays(6).AddMs(DateTime::MsPerDay - 1));
        WeekDayRange(c.value, first, last);
        EXPECT_EQ(first, c.monday);
        // 86399 is 24*3600 - 1, so the day variant stops at 23:59:59 with no milliseconds.
        EXPECT_EQ(last, c.monday.AddDays(6).AddSeconds(86399));
    }
}

TEST(DateHelpers, MonthRangeEndsOnTheMonthsLastDay) {
    struct Case {
        DateTime value;
        DateTime firstDay;
        DateTime lastDay;
    };
    const Case cases[] = {
        {At(2024, 12, 31, 23, 59, 59, 999), At(2024, 12, 1), At(2024, 12, 31)},
        {At(2024, 2, 10), At(2024, 2, 1), At(2024, 2, 29)},
        {At(2023, 2, 1), At(2023, 2, 1), At(2023, 2, 28)},
        {At(2024, 4, 30, 8), At(2024, 4, 1), At(2024, 4, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.Ms());
        DateTime first, last;
        MonthRange(c.value, first, last);
        EXPECT_EQ(first, c.firstDay);
        // February 2024 ends on the 29th because 2024 is a leap year, while 2023's row ends on the
        // 28th.
        EXPECT_EQ(last, c.lastDay.AddMs(DateTime::MsPerDay - 1));
        MonthDayRange(c.value, first, last);
        EXPECT_EQ(first, c.firstDay);
        EXPECT_EQ(last, c.lastDay.AddSeconds(86399));
    }
}

TEST(DateHelpers, TimeOfDayHelpers) {
    const DateTime v = At(2024, 3, 5, 14, 30, 15, 250);
    // The date comes from the first argument and the clock time from the second; the expected
    // value has no 250 ms, so milliseconds are dropped.
    EXPECT_EQ(CombineDateTime(At(2020, 1, 2, 8), v), At(2020, 1, 2, 14, 30, 15));
    EXPECT_EQ(SetTimeOfDay(v, 9, 5, 7), At(2024, 3, 5, 9, 5, 7));
    EXPECT_EQ(StartOfDayTime(v), At(2024, 3, 5));
    EXPECT_EQ(EndOfDayTime(v), At(2024, 3, 5, 23, 59, 59));
    EXPECT_EQ(TruncToMinutes(v), At(2024, 3, 5, 14, 30));
    EXPECT_EQ(TruncToSeconds(v), At(2024, 3, 5, 14, 30, 15));
    // Before the zero date the day still starts at its own midnight.
    EXPECT_EQ(TruncToSeconds(At(1899, 12, 29, 18, 0, 1, 500)), At(1899, 12, 29, 18, 0, 1));
}

TEST(DateHelpers, IsoTextIsWrittenUnconverted) {
    // The 999 ms are cut, not rounded up, and the Z is appended without shifting the value by any
    // offset.
    EXPECT_EQ(DateTimeToISO(At(2024, 3, 5, 4, 3, 2, 999)), u"2024-03-05T04:03:02Z");
    // Years below 1000 are padded to four digits.
    EXPECT_EQ(DateTimeToISO(At(999, 12, 31, 23, 59, 59)), u"0999-12-31T23:59:59Z");
}

// Runs with a fixed zone that has summer time, so the test does not depend on the machine.
class LocalToUtcTest : public testing::Test {
protected:
    void SetUp() override {
        // qgetenv gives an empty array both for an unset and for an empty TZ, so presence is kept
        // separately.
        savedTz_ = qgetenv("TZ");
        hadTz_ = qEnvironmentVariableIsSet("TZ");
        // POSIX TZ rule: one hour east of UTC, with summer time from the last Sunday of March to
        // the last Sunday of October at 03:00.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // tzset makes the C library reread TZ; without it, conversions could keep the zone read
        // earlier.
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            qputenv("TZ", savedTz_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray savedTz_;
    bool hadTz_ = false;
};

TEST_F(LocalToUtcTest, SubtractsTheOffsetThatHoldsAtThatMoment) {
    // In January standard time holds (+1 h), so 12:00 becomes 11:00, and the 250 ms pass through.
    EXPECT_EQ(LocalToUTC(At(2024, 1, 15, 12, 0, 0, 250)), At(2024, 1, 15, 11, 0, 0, 250));
    // In July summer time holds (+2 h), so 12:00 becomes 10:00.
    EXPECT_EQ(LocalToUTC(At(2024, 7, 15, 12)), At(2024, 7, 15, 10));
    // Subtracting the hour crosses midnight and the year end.
    EXPECT_EQ(LocalToUTC(At(2024, 1, 1, 0, 30)), At(2023, 12, 31, 23, 30));
}

} // namespace
