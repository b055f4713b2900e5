/*
 * Tests how Describe turns a task and a DisplayContext (the running task, the running attempt's
 * seconds and the row shape) into a TaskRowDisplay, and how UpdateTimeOnly and RowHeightOf use
 * that result. Each test builds a task with MakeTask, changes a few fields and compares the fields
 * of the result. Most tests are tables of cases, and SCOPED_TRACE names the failing case. A
 * ScopedLabelPack is kept in scope wherever a test reads labels from LabelPack, and SetAppTextsEn
 * runs first wherever a time text is compared with SecondsToString.
 */
#include "ui/logic/list/TaskRowDisplay.h"

#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/text/DurationText.h"
#include "lang/BuiltinLanguage.h"

#include "tests/support/ScopedLabelPack.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A task with its display texts filled in, as the store leaves them after SetText.
std::unique_ptr<TZB_Task> MakeTask() {
    // fAllSec (150) and fTXT_TotalTime ("2 min.") are set on their own and are not derived from
    // each other, so a test can tell whether a row shows the stored text or a time computed from
    // the seconds. The two block colours are what BlockColourFollowsRunningCompletedOpen expects
    // for open and completed tasks.
    auto task = std::make_unique<TZB_Task>();
    task->fUID = u"TSK1"_s;
    task->fTXT_Title = u"Write the quarterly report"_s;
    task->fTXT_TotalTime = u"2 min."_s;
    task->fAllSec = 150;
    task->fLeftBlockColor = 0xFF112233;
    task->fLeftBlockCompletedColor = 0xFF445566;
    return task;
}

// setUp changes the task, and every later field is an expected result. hasLimit and hasPlan only
// check whether the limit and plan texts are non-empty, not what they say.
struct MarksCase {
    const char* name;
    std::function<void(TZB_Task&)> setUp;
    QString checkList;
    bool memo;
    RowLinkMark link;
    bool repeats;
    bool hasLimit;
    bool hasPlan;
    bool warning;
};

TEST(TaskRowDisplay, MarksFollowTheTaskState) {
    // Each case changes a single thing from the plain task. Only the two cases that set
    // fLimitIsOver or fLimitDTIsOver expect a warning.
    const MarksCase cases[] = {
        {"plain task", [](TZB_Task&) {}, {}, false, RowLinkMark::None, false, false, false, false},
        {"check lists",
         [](TZB_Task& t) {
             // 3 completed of 5 in all gives the text "3/5".
             t.fChkLst_All = 5;
             t.fChkLst_Completed = 3;
         },
         u"3/5"_s, false, RowLinkMark::None, false, false, false, false},
        {"note",
         [](TZB_Task& t) { t.fHaveMemo = true; },
         {},
         true,
         RowLinkMark::None,
         false,
         false,
         false,
         false},
        {"web link",
         [](TZB_Task& t) { t.fLinkType = lnk_Valid; },
         {},
         false,
         RowLinkMark::Web,
         false,
         false,
         false,
         false},
        {"Trello link",
         [](TZB_Task& t) { t.fLinkType = lnk_Trello; },
         {},
         false,
         RowLinkMark::Trello,
         false,
         false,
         false,
         false},
        {"repeats",
         [](TZB_Task& t) { t.fTaskRepeat = tsk_rp_Monthly; },
         {},
         false,
         RowLinkMark::None,
         true,
         false,
         false,
         false},
        {"limit not reached",
         [](TZB_Task& t) {
             // A limit that is not over gives a limit text but no warning.
             t.fTimeLimit = 60;
             t.fTXT_TimeLimit = u"1:00 h."_s;
         },
         {},
         false,
         RowLinkMark::None,
         false,
         true,
         false,
         false},
        {"limit reached",
         [](TZB_Task& t) {
             // This differs from the case above only by fLimitIsOver, and that flag alone turns
             // the warning on.
             t.fTimeLimit = 1;
             t.fTXT_TimeLimit = u"1 min."_s;
             t.fLimitIsOver = true;
         },
         {},
         false,
         RowLinkMark::None,
         false,
         true,
         false,
         true},
        {"due date passed",
         [](TZB_Task& t) {
             // The date only has to exist; fLimitDTIsOver is what gives the warning.
             t.fPlanToComplete = DateTime::FromMs(DateTime::MsPerDay * 45000);
             t.fTXT_PlanToComplete = u"Mon 12:00"_s;
             t.fLimitDTIsOver = true;
         },
         {},
         false,
         RowLinkMark::None,
         false,
         false,
         true,
         true},
    };
    for (const MarksCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = MakeTask();
        c.setUp(*task);
        // An empty context has no running task, so every value comes from the task's stored
        // fields.
        const TaskRowDisplay d = Describe(*task, {});
        EXPECT_EQ(d.checkListText, c.checkList);
        EXPECT_EQ(d.hasMemo, c.memo);
        EXPECT_EQ(d.link, c.link);
        EXPECT_EQ(d.repeats, c.repeats);
        EXPECT_EQ(!d.limitText.isEmpty(), c.hasLimit);
        EXPECT_EQ(!d.planText.isEmpty(), c.hasPlan);
        // warning() is computed from the state and is not a stored flag.
        EXPECT_EQ(d.warning(), c.warning);
    }
}

TEST(TaskRowDisplay, SlimRowsCarryOnlyTitleAndTime) {
    const ScopedLabelPack labels;
    auto task = MakeTask();
    task->fHaveMemo = true;
    task->fImportant = true;
    task->fChkLst_All = 2;
    task->fLabColors = {ColorLabelBlue};
    // A slim row with no running task: memo, importance, check lists and a label are all set, yet
    // none of them may show.
    const TaskRowDisplay d = Describe(*task, {nullptr, 0, RowShape::SlimRow});
    EXPECT_EQ(d.title, task->fTXT_Title);
    EXPECT_EQ(d.timeText, task->fTXT_TotalTime);
    EXPECT_FALSE(d.hasMemo || d.important || d.pillCount > 0 || !d.checkListText.isEmpty());
}

TEST(TaskRowDisplay, RunningTaskTimeAddsTheRunningAttempt) {
    SetAppTextsEn();
    auto task = MakeTask();
    task->fAllSec = 3600;
    task->fTXT_TotalTime = u"1:00 h."_s;
    auto other = MakeTask();

    // The context names this task as running, with 1800 seconds in the current attempt.
    const DisplayContext running{task.get(), 1800, RowShape::Row};
    // 3600 stored seconds plus 1800 running seconds gives 5400 seconds, so the text is computed
    // from the sum and the stored "1:00 h." is ignored.
    EXPECT_EQ(Describe(*task, running).timeText, SecondsToString(5400, false));
    EXPECT_TRUE(Describe(*task, running).timeText.startsWith(u"1:30"));
    // Any other task shows its stored total, whatever the running attempt is.
    EXPECT_EQ(Describe(*other, running).timeText, other->fTXT_TotalTime);
}

TEST(TaskRowDisplay, AtMostTenPillsInLabelOrder) {
    const ScopedLabelPack labels;
    // The counts sit below, at and above the cap of ten that the test name gives.
    for (const int count : {0, 3, 10, 11, 30}) {
        SCOPED_TRACE(count);
        auto task = MakeTask();
        for (int i = 0; i < count; ++i)
            task->fLabColors.append(LabelPack->Labels[static_cast<std::size_t>(i)].get());
        const TaskRowDisplay d = Describe(*task, {});
        // With a cap of ten, 11 labels give 10 pills with 1 not shown, and 30 labels give 10 pills
        // with 20 not shown.
        EXPECT_EQ(d.pillCount, std::min(count, MaxLabelPills));
        EXPECT_EQ(d.labelsNotShown, std::max(0, count - MaxLabelPills));
        // Each shown pill takes the ColorBlock of the label at the same place in fLabColors.
        for (int i = 0; i < d.pillCount; ++i)
            EXPECT_EQ(d.pillColors[static_cast<std::size_t>(i)], task->fLabColors[i]->ColorBlock);
    }
}

TEST(TaskRowDisplay, BlockColourFollowsRunningCompletedOpen) {
    struct Case {
        const char* name;
        bool completed;
        bool running;
        RowBlockState state;
        std::uint32_t colour;
    };
    // A running task uses 0xFFFFFFFF instead of either of its own colours.
    const Case cases[] = {
        {"open", false, false, RowBlockState::Open, 0xFF112233},
        {"completed", true, false, RowBlockState::Completed, 0xFF445566},
        {"running", false, true, RowBlockState::Running, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = MakeTask();
        task->fCompleted = c.completed;
        // A task counts as running only when the context points at that very task.
        const TaskRowDisplay d = Describe(*task, {c.running ? task.get() : nullptr, 0, RowShape::Row});
        EXPECT_EQ(d.blockState, c.state);
        EXPECT_EQ(d.blockColor, c.colour);
        EXPECT_EQ(d.running, c.running);
    }
}

TEST(TaskRowDisplay, UpdateTimeOnlyAnswersWhetherTheTextChanged) {
    SetAppTextsEn();
    auto task = MakeTask();
    task->fAllSec = 60;
    // The starting time is 60 stored seconds plus 5 running seconds, 65 seconds in all.
    DisplayContext context{task.get(), 5, RowShape::Row};
    TaskRowDisplay d = Describe(*task, context);
    // Keeping a copy shows that a false answer leaves the row unchanged.
    const TaskRowDisplay before = d;

    // Seconds go by inside the same minute: the text reads the same, nothing to repaint.
    context.runningAttemptSeconds = 30;
    EXPECT_FALSE(UpdateTimeOnly(d, *task, context));
    EXPECT_EQ(d, before);

    context.runningAttemptSeconds = 65;
    // 60 plus 65 gives 125 seconds, which is a new text.
    EXPECT_TRUE(UpdateTimeOnly(d, *task, context));
    EXPECT_EQ(d.timeText, SecondsToString(125, false));
    // Asked again with the same seconds, the text already matches, so the answer is false.
    EXPECT_FALSE(UpdateTimeOnly(d, *task, context));

    // A task that is not running follows its stored text only.
    auto idle = MakeTask();
    // The context still names the other task, so this row shows the stored "2 min.".
    TaskRowDisplay idleRow = Describe(*idle, context);
    EXPECT_FALSE(UpdateTimeOnly(idleRow, *idle, context));
    idle->fTXT_TotalTime = u"3 min."_s;
    // A change to the stored text alone is enough for a true answer.
    EXPECT_TRUE(UpdateTimeOnly(idleRow, *idle, context));
}

TEST(TaskRowDisplay, HeightsPerShape) {
    const ScopedLabelPack labels;
    struct Case {
        const char* name;
        RowShape shape;
        int labels;
        bool memo;
        int height;
    };
    // Labels add 21 to a row (76 to 97), and a slim row stays at 56 whatever it holds. On a card,
    // the marks add 24 (102 to 126), the first line of pills adds 8 more (134), and a second line
    // adds 24 more (158).
    const Case cases[] = {
        {"row", RowShape::Row, 0, false, 76},
        {"row with labels", RowShape::Row, 3, false, 97},
        {"slim row", RowShape::SlimRow, 3, true, 56},
        {"bare card", RowShape::Card, 0, false, 102},
        {"card with marks", RowShape::Card, 0, true, 126},
        {"card with marks and pills", RowShape::Card, 2, true, 134},
        {"card with two lines of pills", RowShape::Card, 6, true, 158},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = MakeTask();
        task->fHaveMemo = c.memo;
        for (int i = 0; i < c.labels; ++i)
            task->fLabColors.append(LabelPack->Labels[static_cast<std::size_t>(i)].get());
        // Every height is measured with no running task and zero running seconds.
        EXPECT_EQ(RowHeightOf(Describe(*task, {nullptr, 0, c.shape})), c.height);
    }
}

} // namespace
