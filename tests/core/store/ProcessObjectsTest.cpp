/*
 * Checks the process-wide objects that CreateProcessObjects builds and DestroyProcessObjects tears
 * down: the TaskStore, the default group, the label pack and its per-colour pointers, the filter
 * views, the Crone scheduler, the start flags and a few settings. ScopedProcessObjects wraps that
 * pair for one scope, so each test gets a new set. Destruction sets every one of those pointers
 * back to null. A store that a test installed itself is replaced on creation and left alone on
 * destruction. The last test follows a task's planned completion through the scheduler and back to
 * the store's limit signal.
 */
#include "core/store/ProcessObjects.h"

#include "core/schedule/Crone.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Group.h"
#include "core/tasks/TaskFilter.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

class ProcessObjectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

// Each flag is first set against its start value, so the assertions below prove that creation
// resets it: AppStarting on, AppClosing off, st_ntf_OnStop on, st_Kanban off.
TEST_F(ProcessObjectsTest, StartStateRightAfterCreation) {
    // Leftovers of an earlier run must not survive into the new set.
    AppClosing = true;
    st_ntf_OnStop = false;
    st_Kanban = true;
    const ScopedProcessObjects objects;

    ASSERT_NE(TaskStore, nullptr);
    ASSERT_EQ(TaskStore->fGroups.size(), 1u);
    EXPECT_EQ(TaskStore->fGroups[0].get(), DefaultGroup);
    EXPECT_EQ(DefaultGroup->fUID, u"GRP0"_s);
    EXPECT_EQ(DefaultGroup->fColorString, u"blue"_s);
    EXPECT_TRUE(DefaultGroup->fTitle.isEmpty());
    EXPECT_FALSE(DefaultGroup->fClosedOnStart);

    EXPECT_EQ(CurrentFilter, FilterActive);
    EXPECT_NE(Crone, nullptr);
    EXPECT_TRUE(AppStarting);
    EXPECT_FALSE(AppClosing);
    EXPECT_TRUE(st_ntf_OnStop);
    EXPECT_FALSE(st_Kanban);
}

// The pack holds three runs of ten labels: base colours at 0–9, light shades at 10–19 and dark
// shades at 20–29. Every shade has the same ColorBlock as its base colour, so entries 0, 10 and 20
// match. Each named global points into the pack itself, and lcNone has no label.
TEST_F(ProcessObjectsTest, LabelPackHoldsThirtyLabelsInColourThenShadeOrder) {
    const ScopedProcessObjects objects;
    ASSERT_NE(LabelPack, nullptr);
    ASSERT_EQ(LabelPack->Labels.size(), 30u);

    struct Case {
        size_t index;
        TZB_ColorLabel* variable;
        TLabelColors color;
        std::uint32_t block;
    };
    const Case cases[] = {
        {0, ColorLabelYellow, lcYellow, 0xFFF2D600},
        {1, ColorLabelBlue, lcBlue, 0xFF0079BF},
        {9, ColorLabelPurple, lcPurple, 0xFFC377E0},
        {10, ColorLabelYellowLight, lcYellowLight, 0xFFF2D600},
        {18, ColorLabelGreenLight, lcGreenLight, 0xFF52AC41},
        {20, ColorLabelYellowDark, lcYellowDark, 0xFFF2D600},
        {29, ColorLabelPurpleDark, lcPurpleDark, 0xFFC377E0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const TZB_ColorLabel* label = LabelPack->Labels[c.index].get();
        EXPECT_EQ(label, c.variable);
        EXPECT_EQ(label->Color, c.color);
        EXPECT_EQ(label->ColorBlock, c.block);
        EXPECT_TRUE(label->Title.isEmpty());
    }
    EXPECT_EQ(ColorLabelOf(lcNone), nullptr);
}

// Every view except the completed one shows only active tasks. The other switches each belong to
// exactly one view; the week and month views share the plan switch.
TEST_F(ProcessObjectsTest, ViewsStartWithTheirOwnSwitches) {
    const ScopedProcessObjects objects;
    struct Case {
        const char* name;
        const TZB_Filter* view;
        bool active, completed, important, planToPeriod, trello;
    };
    const Case cases[] = {
        {"active", FilterActive, true, false, false, false, false},
        {"important", FilterImportant, true, false, true, false, false},
        {"week", FilterPlanWeek, true, false, false, true, false},
        {"month", FilterPlanMonth, true, false, false, true, false},
        {"trello", FilterTrello, true, false, false, false, true},
        {"completed", FilterCompleted, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.view, nullptr);
        EXPECT_EQ(c.view->OnlyActive, c.active);
        EXPECT_EQ(c.view->OnlyCompleted, c.completed);
        EXPECT_EQ(c.view->OnlyImportant, c.important);
        EXPECT_EQ(c.view->OnlyPlanToPeriod, c.planToPeriod);
        EXPECT_EQ(c.view->OnlyTrello, c.trello);
    }
}

// Each set is new: what one test does to the store, the pack or the scheduler is gone in the next.
TEST_F(ProcessObjectsTest, EachSetIsFreshAndDestroyLeavesNothingBehind) {
    {
        // Leaves a trace in each object of the set: an extra group, a label's user title, a
        // scheduled one-time job and a switched filter. All of it must be gone once the scope
        // ends.
        const ScopedProcessObjects objects;
        TZB_Group::CreateFast(QString(), u"Extra"_s, u"red"_s, false);
        ColorLabelRed->UserTitle = u"Urgent"_s;
        NewOnceCrone(*Crone, CurrentClock().Now().AddMinutes(5), {});
        CurrentFilter = FilterTrello;
        ASSERT_EQ(TaskStore->fGroups.size(), 2u);
    }
    // The set's destruction nulls every global, including the per-colour label pointers and the
    // current filter.
    EXPECT_EQ(TaskStore, nullptr);
    EXPECT_EQ(Crone, nullptr);
    EXPECT_EQ(LabelPack, nullptr);
    EXPECT_EQ(ColorLabelRed, nullptr);
    EXPECT_EQ(DefaultGroup, nullptr);
    EXPECT_EQ(CurrentFilter, nullptr);

    // A second set starts from defaults again: one group, no user title, no scheduled jobs and the
    // active view.
    const ScopedProcessObjects objects;
    EXPECT_EQ(TaskStore->fGroups.size(), 1u);
    EXPECT_TRUE(ColorLabelRed->UserTitle.isEmpty());
    EXPECT_EQ(Crone->Count(), 0);
    EXPECT_EQ(CurrentFilter, FilterActive);
}

// A task store a test installed on its own is not freed by the set it is replaced with.
TEST_F(ProcessObjectsTest, StoreOwnedElsewhereIsLeftToItsOwner) {
    // A store on the stack: creation replaces the TaskStore pointer with its own store. The test
    // points it back at `own` before destruction, and the destruction must leave it set. The reset
    // to null afterwards keeps later code from seeing a pointer to this local once it is gone.
    TZB_Main own;
    TaskStore = &own;
    CreateProcessObjects();
    EXPECT_NE(TaskStore, &own);
    TaskStore = &own;
    DestroyProcessObjects();
    EXPECT_EQ(TaskStore, &own);
    TaskStore = nullptr;
}

// The set joins the tasks' planned completion to the scheduler.
TEST_F(ProcessObjectsTest, PlannedCompletionReachesTheStoreThroughTheScheduler) {
    // With the clock at 09:00 and completion planned for 09:01, SetLimits must put exactly one job
    // on the scheduler. Draining the scheduler must then emit NT_OnTaskLimit once for this task
    // and set fLimitDTIsOver.
    FakeClock clock(At(2024, 5, 6, 9, 0, 0));
    const ScopedClock useClock(clock);
    const ScopedProcessObjects objects;
    std::vector<TZB_Task*> limits;
    QObject::connect(TaskStore, &TZB_Main::NT_OnTaskLimit, [&](TZB_Task* task) { limits.push_back(task); });

    auto owned = std::make_unique<TZB_Task>();
    TZB_Task* task = owned.get();
    task->fUID = u"TSK-plan"_s;
    task->fPlanToComplete = At(2024, 5, 6, 9, 1, 0);
    TaskStore->fItems.push_back(std::move(owned));
    // The task was pushed into fItems directly, so the uid index is invalidated to let lookups by
    // identifier find it.
    TaskStore->InvalidateUidIndex();
    task->SetLimits();
    ASSERT_EQ(Crone->Count(), 1);

    // Each turn jumps the fake clock exactly to the next due check and ticks. The loop ends when
    // the scheduler reports no further check.
    while (const std::optional<std::int64_t> next = Crone->NextCheckUtcMs()) {
        clock.AdvanceMs(*next - clock.NowUtcMs());
        Crone->TimerTick();
    }
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits[0], task);
    EXPECT_TRUE(task->fLimitDTIsOver);
}

} // namespace
