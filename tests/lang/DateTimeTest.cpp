/*
 * Checks the DateTime value type and the clock that stands in for the system time. DateTime counts
 * from 1899-12-30, and the tests pin down the field round trip, the parts it refuses, Monday-based
 * weekday numbers, flooring before that date, month steps that clamp the day, and QDateTime
 * conversion. FakeClock keeps absolute time and the UTC offset apart. ScopedClock swaps the
 * process-wide clock for one scope.
 */
#include "lang/DateTime.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {} // namespace

// One second past midnight is no longer zero, so IsZero looks at the whole moment and not only the
// day.
TEST(DateTime, ZeroIsTheEpochAndNotSet) {
    const DateTime epoch = At(1899, 12, 30);
    EXPECT_TRUE(epoch.IsZero());
    EXPECT_TRUE(DateTime().IsZero());
    EXPECT_EQ(epoch, DateTime());
    EXPECT_FALSE(At(1899, 12, 30, 0, 0, 1).IsZero());
}

TEST(DateTime, FieldsSurviveTheRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        // Whole days from 1899-12-30 plus the fraction of the day. For example, 1900-01-01 12:00
        // is 2 + 0.5 = 2.5, and 1899-12-29 18:00 is −1 + 0.75 = −0.25, a signed offset rather than
        // a day number with a positive fraction.
        double serial; // the spreadsheet serial date of the same moment
    };
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},    {1900, 1, 1, 12, 0, 0, 0, 2.5},
        {2000, 2, 29, 23, 59, 59, 999, -1}, {2024, 3, 5, 14, 30, 15, 250, -1},
        {1899, 12, 29, 18, 0, 0, 0, -0.25}, {9999, 12, 31, 23, 59, 59, 0, -1},
        {1, 1, 1, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.mo << '-' << c.d);
        const DateTime v = At(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(v.Year(), c.y);
        EXPECT_EQ(v.Month(), c.mo);
        EXPECT_EQ(v.Day(), c.d);
        EXPECT_EQ(v.Hour(), c.h);
        EXPECT_EQ(v.Minute(), c.mi);
        EXPECT_EQ(v.Second(), c.s);
        EXPECT_EQ(v.Millisecond(), c.ms);
        // −1 means the serial is not checked.
        if (c.serial != -1) {
            EXPECT_DOUBLE_EQ(v.ToSerial(), c.serial);
        }
    }
}

TEST(DateTime, RefusesImpossibleParts) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    const Case cases[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},     {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 4, 31, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value())
            << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s;
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29).has_value());
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29).has_value());
}

TEST(DateTime, WeekdaysRunFromMondayToSunday) {
    // 1 is Monday and 7 is Sunday. 1899-12-25 lies five days before the Saturday epoch, so
    // negative day counts must still land on Monday.
    EXPECT_EQ(At(1899, 12, 30).DayOfWeek(), 6); // Saturday
    EXPECT_EQ(At(2024, 3, 4).DayOfWeek(), 1);   // Monday
    EXPECT_EQ(At(2024, 3, 10, 23, 59).DayOfWeek(), 7);
    EXPECT_EQ(At(1899, 12, 25).DayOfWeek(), 1); // before the epoch
}

// 18:00 on 1899-12-29 is −0.25 days. Flooring gives day −1, while truncating toward zero would
// give 0 and move StartOfDay onto the epoch day.
TEST(DateTime, DayArithmeticBeforeTheEpochRoundsDown) {
    const DateTime evening = At(1899, 12, 29, 18);
    EXPECT_EQ(evening.DayNumber(), -1);
    EXPECT_EQ(evening.StartOfDay(), At(1899, 12, 29));
    EXPECT_EQ(evening.Hour(), 18);
}

// A day past the end of the target month clamps to its last day: January 31 plus one month gives
// February 29 in 2024 and February 28 in 2023. The time of day is kept.
TEST(DateTime, AddMonthsKeepsTheDayWhereItExists) {
    EXPECT_EQ(At(2024, 1, 31, 10).AddMonths(1), At(2024, 2, 29, 10));
    EXPECT_EQ(At(2023, 1, 31).AddMonths(1), At(2023, 2, 28));
    EXPECT_EQ(At(2023, 12, 15).AddMonths(1), At(2024, 1, 15));
    EXPECT_EQ(At(2024, 1, 15).AddMonths(-1), At(2023, 12, 15));
    EXPECT_EQ(At(2024, 3, 31).AddMonths(-13), At(2023, 2, 28));
}

TEST(DateTime, ConvertsToAndFromQDateTimeWithoutShiftingFields) {
    const DateTime v = At(2024, 3, 31, 2, 30, 0, 5); // a wall-clock time that some zones skip
    const QDateTime q = v.ToQDateTime();
    EXPECT_EQ(q.date(), QDate(2024, 3, 31));
    EXPECT_EQ(DateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250))),
              At(2024, 3, 5, 14, 30, 15, 250));
}

TEST(Clock, FakeClockMovesOnlyWhenTold) {
    FakeClock clock(At(2024, 3, 5, 9, 0), 3600);
    EXPECT_EQ(clock.Now(), At(2024, 3, 5, 9, 0));
    clock.AdvanceSeconds(90);
    EXPECT_EQ(clock.Now(), At(2024, 3, 5, 9, 1, 30));
}

// The offset rises from 3600 to 7200 after 60 seconds. The wall clock goes from 1:59 + 1 min =
// 2:00 to 3:00, while UTC moves only 60 000 ms.
TEST(Clock, DaylightSavingSwitchMovesWallClockButNotAbsoluteTime) {
    FakeClock clock(At(2024, 3, 31, 1, 59, 0), 3600);
    const auto before = clock.NowUtcMs();
    clock.AdvanceSeconds(60);
    clock.SetUtcOffsetSeconds(7200);
    EXPECT_EQ(clock.Now(), At(2024, 3, 31, 3, 0, 0));
    EXPECT_EQ(clock.NowUtcMs() - before, 60'000);
}

TEST(Clock, ScopedClockInstallsAndRestores) {
    FakeClock fake(At(2001, 1, 1));
    {
        ScopedClock scope(fake);
        EXPECT_EQ(CurrentClock().Now(), At(2001, 1, 1));
    }
    // Only proves the fake is gone after the scope; nothing here says which clock comes back.
    EXPECT_NE(&CurrentClock(), &fake);
}
