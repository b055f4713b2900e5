/*
 * Tests TZB_Filter::ShowThisTask with one task per shape against seven filters built as the
 * program's views would be on a fixed day. MakeViews sets each filter's switches and, for the plan
 * views, the end of the week or month through WeekDayRange and MonthDayRange. Each case then
 * lists, view by view, whether its task is shown.
 */
#include "core/tasks/TaskFilter.h"
#include "core/tasks/Task.h"
#include "core/text/DateHelpers.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// ViewCount comes after the last view, so it sizes the arrays and bounds the loop over views.
enum View { All, Active, Important, PlanWeek, PlanMonth, Trello, Completed, ViewCount };

// The six views as they stand on Wednesday 13 March 2024, with March as the completion period,
// and a filter with every switch off.
std::array<TZB_Filter, ViewCount> MakeViews() {
    const DateTime today = At(2024, 3, 13, 10, 0, 0);
    DateTime first;
    std::array<TZB_Filter, ViewCount> views{};
    views[Active].OnlyActive = true;
    views[Important].OnlyActive = true;
    views[Important].OnlyImportant = true;
    views[PlanWeek].OnlyActive = true;
    views[PlanWeek].OnlyPlanToPeriod = true;
    // Only the end of the range is kept and the first day it writes is discarded. The overdue case
    // shows that the plan views still include dates before the week.
    WeekDayRange(today, first, views[PlanWeek].PlanToEnd);
    views[PlanMonth].OnlyActive = true;
    views[PlanMonth].OnlyPlanToPeriod = true;
    MonthDayRange(today, first, views[PlanMonth].PlanToEnd);
    views[Trello].OnlyActive = true;
    views[Trello].OnlyTrello = true;
    views[Completed].OnlyCompleted = true;
    // The completion period spans all of March, with both ends included.
    views[Completed].DT_CompletedBegin = At(2024, 3, 1);
    views[Completed].DT_CompletedEnd = At(2024, 3, 31, 23, 59, 59);
    return views;
}

struct TaskShape {
    const char* name;
    bool completed;
    DateTime completedAt;
    bool important;
    DateTime plannedFor;
    TLinkType link;
};

struct Case {
    TaskShape shape;
    std::array<bool, ViewCount> shown; // All, Active, Important, PlanWeek, PlanMonth, Trello, Completed
};

TEST(TaskFilterTest, EachViewShowsItsTasks) {
    const auto views = MakeViews();
    // From Wednesday 13 March, the week ends at the last second of Sunday 17 March and the month
    // at the last second of 31 March.
    ASSERT_EQ(views[PlanWeek].PlanToEnd, At(2024, 3, 17, 23, 59, 59));
    ASSERT_EQ(views[PlanMonth].PlanToEnd, At(2024, 3, 31, 23, 59, 59));

    const DateTime none;
    // A plan date at the week's last second is included, and next Monday falls only within the
    // month. A completed task leaves every active view whatever else it has. Completion exactly at
    // either end of March counts, and a second outside does not.
    const Case cases[] = {
        {{"open", false, none, false, none, lnk_Invalid}, {1, 1, 0, 0, 0, 0, 0}},
        {{"open important", false, none, true, none, lnk_Invalid}, {1, 1, 1, 0, 0, 0, 0}},
        {{"overdue since last month", false, none, false, At(2024, 2, 10, 12, 0), lnk_Invalid},
         {1, 1, 0, 1, 1, 0, 0}},
        {{"due at the week's last second", false, none, false, At(2024, 3, 17, 23, 59, 59), lnk_Invalid},
         {1, 1, 0, 1, 1, 0, 0}},
        {{"due next Monday", false, none, false, At(2024, 3, 18), lnk_Invalid}, {1, 1, 0, 0, 1, 0, 0}},
        {{"due next month", false, none, false, At(2024, 4, 1), lnk_Invalid}, {1, 1, 0, 0, 0, 0, 0}},
        {{"open Trello card", false, none, false, none, lnk_Trello}, {1, 1, 0, 0, 0, 1, 0}},
        {{"open plain link", false, none, false, none, lnk_Valid}, {1, 1, 0, 0, 0, 0, 0}},
        {{"completed, all else set", true, At(2024, 3, 10), true, At(2024, 3, 14), lnk_Trello},
         {1, 0, 0, 0, 0, 0, 1}},
        {{"completed at the period's end", true, At(2024, 3, 31, 23, 59, 59), false, none, lnk_Invalid},
         {1, 0, 0, 0, 0, 0, 1}},
        {{"completed at the period's start", true, At(2024, 3, 1), false, none, lnk_Invalid},
         {1, 0, 0, 0, 0, 0, 1}},
        {{"completed a second after", true, At(2024, 4, 1), false, none, lnk_Invalid}, {1, 0, 0, 0, 0, 0, 0}},
        {{"completed a second before", true, At(2024, 2, 29, 23, 59, 59), false, none, lnk_Invalid},
         {1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TZB_Task task;
        task.fCompleted = c.shape.completed;
        task.fDT_Completed = c.shape.completedAt;
        task.fImportant = c.shape.important;
        task.fPlanToComplete = c.shape.plannedFor;
        task.fLinkType = c.shape.link;
        for (int view = 0; view < ViewCount; ++view)
            EXPECT_EQ(views[view].ShowThisTask(&task), c.shown[view]) << c.shape.name << ", view " << view;
    }
}

TEST(TaskFilterTest, NoTaskIsNeverShown) {
    // Every view, including the one with all switches off, returns false for a null task.
    for (const TZB_Filter& view : MakeViews())
        EXPECT_FALSE(view.ShowThisTask(nullptr));
}

} // namespace
