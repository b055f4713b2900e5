/*
 * Checks how CompletedPeriodAt turns a period choice and a moment into a span of whole days, how
 * CompletedPeriodText writes a span, and how CurrentCompletedPeriod reads the installed clock and
 * the task store. Each span begins at midnight of its first day and ends at 23:59:59 of its last.
 * Weeks run Monday to Sunday, and six months are the current month plus the five before it, so 12
 * March 2024 gives 1 October 2023 to 31 March 2024. The Full choice reaches back to the day of the
 * store's attempt start and ends with today.
 */
#include "ui/logic/search/CompletedPeriod.h"

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/TestGuiApplication.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct PeriodCase {
    const char* name;
    CompletedPeriodChoice choice;
    DateTime now;
    DateTime begin;
    DateTime end;
};

TEST(CompletedPeriodTest, EachChoiceCoversItsWholeDaysAroundNow) {
    const PeriodCase cases[] = {
        {"today", CompletedPeriodChoice::Day, At(2024, 3, 12, 10, 30), At(2024, 3, 12),
         At(2024, 3, 12, 23, 59, 59)},
        {"week Tuesday", CompletedPeriodChoice::Week, At(2024, 3, 12, 10), At(2024, 3, 11),
         At(2024, 3, 17, 23, 59, 59)},
        {"week over a month boundary", CompletedPeriodChoice::Week, At(2024, 3, 1, 8), At(2024, 2, 26),
         At(2024, 3, 3, 23, 59, 59)},
        {"week on Sunday", CompletedPeriodChoice::Week, At(2024, 3, 17, 23, 59, 59), At(2024, 3, 11),
         At(2024, 3, 17, 23, 59, 59)},
        {"month of a leap February", CompletedPeriodChoice::Month, At(2024, 2, 29, 12), At(2024, 2, 1),
         At(2024, 2, 29, 23, 59, 59)},
        {"month at its last second", CompletedPeriodChoice::Month, At(2024, 1, 31, 23, 59, 59),
         At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59)},
        {"month at its first moment", CompletedPeriodChoice::Month, At(2024, 4, 1), At(2024, 4, 1),
         At(2024, 4, 30, 23, 59, 59)},
        {"six months across a year change", CompletedPeriodChoice::SixMonths, At(2024, 3, 12, 10),
         At(2023, 10, 1), At(2024, 3, 31, 23, 59, 59)},
        {"six months on the 31st", CompletedPeriodChoice::SixMonths, At(2024, 8, 31, 10), At(2024, 3, 1),
         At(2024, 8, 31, 23, 59, 59)},
        {"six months in January", CompletedPeriodChoice::SixMonths, At(2025, 1, 5), At(2024, 8, 1),
         At(2025, 1, 31, 23, 59, 59)},
        {"this year", CompletedPeriodChoice::Year, At(2024, 7, 4, 9), At(2024, 1, 1),
         At(2024, 12, 31, 23, 59, 59)},
    };
    // None of the expected spans takes its dates from this argument; its days lie outside every
    // one of them.
    const CompletedPeriod unused{At(2000, 1, 1), At(2000, 1, 2)};
    for (const PeriodCase& c : cases) {
        // Puts the case name into the message of any failing check in the loop.
        SCOPED_TRACE(c.name);
        const CompletedPeriod period = CompletedPeriodAt(c.choice, c.now, unused);
        EXPECT_EQ(period.begin, c.begin);
        EXPECT_EQ(period.end, c.end);
    }
}

TEST(CompletedPeriodTest, DatesAreWrittenDayFirstWithLeadingZeros) {
    // Each date is written day first with dots and two-digit day and month, and the two dates are
    // separated by one space.
    EXPECT_EQ(CompletedPeriodText({At(2023, 10, 1), At(2024, 3, 31, 23, 59, 59)}),
              u"01.10.2023 31.03.2024"_s);
}

// The choices read the installed clock; "all the time" is the span of the store's attempts.
class CurrentCompletedPeriodTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    // Today for this fixture is 12 March 2024, so spans that end today end at 23:59:59 on that
    // day.
    FakeClock clock_{At(2024, 3, 12, 10)};
    // Declared after clock_, so it is built after the clock and torn down before it.
    ScopedClock scoped_{clock_};
    // Provides TaskStore, which the test fills directly.
    ScopedProcessObjects objects_;
};

TEST_F(CurrentCompletedPeriodTest, FollowsTheClockAndTheStore) {
    auto task = std::make_unique<TZB_Task>();
    task->fUID = u"T1"_s;
    task->fDT_AttBegin = At(2022, 5, 3, 14);
    task->fDT_AttEnd = At(2022, 6, 1, 9);
    // This attempt, 3 May to 1 June 2022, is the only one in the store, so Full begins at midnight
    // of 3 May 2022.
    TaskStore->fItems.push_back(std::move(task));

    CompletedPeriod period = CurrentCompletedPeriod(CompletedPeriodChoice::Full, *TaskStore);
    EXPECT_EQ(period.begin, At(2022, 5, 3));
    EXPECT_EQ(period.end, At(2024, 3, 12, 23, 59, 59));

    // A month later the same choice moves with the clock.
    clock_.SetNow(At(2024, 4, 2, 8));
    // 2 April 2024 lies in April, so the month is 1 to 30 April.
    period = CurrentCompletedPeriod(CompletedPeriodChoice::Month, *TaskStore);
    EXPECT_EQ(period.begin, At(2024, 4, 1));
    EXPECT_EQ(period.end, At(2024, 4, 30, 23, 59, 59));
}

} // namespace
