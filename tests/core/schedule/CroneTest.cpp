/*
 * Tests the scheduler TQVL_Crone and the task due-time hooks on a fake clock that moves only when
 * a test jumps it to the next check an element wants and runs TimerTick. The first tests cover the
 * scheduler alone: the pace of checks as a due time nears, firing just after it, repeating minute
 * elements, removal from inside an action, sender lookup, disabled elements, a clock set back and
 * the day-change element that re-arms itself. TaskDueCroneTest points the global Crone and
 * TaskStore at the fixture's objects and installs the hooks. It then checks that a task's planned
 * completion keeps exactly one element, sender-keyed by the task's identifier, that fires
 * NT_OnTaskLimit once.
 */
#include "core/schedule/Crone.h"
#include "core/log/Log.h"
#include "core/schedule/TaskDueCrone.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/TestApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Both are in milliseconds, the unit of IntervalMs and NextCheckUtcMs.
constexpr int Second = 1000;
constexpr int Minute = 60 * Second;

// A scheduler on a fake clock; time moves only from one due check to the next.
class CroneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    DateTime Now() const { return CurrentClock().Now(); }

    // Moves the clock to the next check any element wants and runs the timer's handler; false
    // when no element waits.
    bool Step() {
        const std::optional<std::int64_t> next = crone.NextCheckUtcMs();
        if (!next)
            return false;
        // The fake clock moves by a delta, so the jump is the gap to the earliest wanted check;
        // TimerTick then runs as if the timer had fired at that moment.
        clock.AdvanceMs(*next - clock.NowUtcMs());
        crone.TimerTick();
        return true;
    }

    // Runs every check up to `until` and leaves the clock there.
    void RunUntil(DateTime until) {
        for (;;) {
            const std::optional<std::int64_t> next = crone.NextCheckUtcMs();
            // Gaps are compared rather than times: at 10:00 with `until` 10:10 and the next check
            // at 10:05, 5 min ≤ 10 min, so it steps; a check at 10:11 stops the loop.
            if (!next || *next - clock.NowUtcMs() > until.Ms() - Now().Ms())
                break;
            Step();
        }
        // The clock ends at `until` even when the last check came earlier, so the next RunUntil or
        // Now() starts from there.
        clock.SetNow(until);
    }

    TQVL_CroneElement* NewElement(TQVL_CroneType type, DateTime due, TQVL_CroneAction action,
                                  bool removeAfterAction, std::int32_t minutes = 5,
                                  const QString& sender = QString()) {
        // Only these fields are set; the rest keep their defaults, which the
        // DisabledElementNeverStarts test relies on for WhatType.
        TQVL_CroneSettings settings;
        settings.WhatType = type;
        settings.ctOnce_DT = due;
        settings.ctMin_Interval = minutes;
        settings.NT_Action = std::move(action);
        settings.RemoveAfterAction = removeAfterAction;
        settings.SenderID = sender;
        return crone.NewCrone(settings);
    }

    // Members are built in declaration order, so the clock exists before ScopedClock installs it
    // and before the crone is made; they are destroyed in reverse order, so the crone goes first.
    FakeClock clock{At(2024, 3, 15, 10, 0, 0)};
    ScopedClock useClock{clock};
    TQVL_Crone crone;
};

TEST_F(CroneTest, ChecksQuickenAsTheDueTimeNearsAndFireJustAfterIt) {
    const DateTime due = Now().AddMinutes(90);
    std::vector<DateTime> fired;
    TQVL_CroneElement* element = NewOnceCrone(crone, due, [&](const QString&) { fired.push_back(Now()); });

    struct Run {
        int intervalMs;
        int count;
    };
    std::vector<Run> runs;
    // The interval is read before each Step, and equal intervals in a row are grouped with a
    // count.
    while (fired.empty()) {
        const int interval = element->IntervalMs();
        if (runs.empty() || runs.back().intervalMs != interval)
            runs.push_back({interval, 0});
        ++runs.back().count;
        ASSERT_TRUE(Step());
    }

    // Checks at 0, 5 ... 75 min; 80 ... 87 min; 88, 88.5, 89 min; then each second from 89.5 min
    // up to and including the due time.
    const std::vector<Run> expected = {{5 * Minute, 16}, {Minute, 8}, {30 * Second, 3}, {Second, 31}};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runs[i].intervalMs, expected[i].intervalMs) << i;
        EXPECT_EQ(runs[i].count, expected[i].count) << i;
    }
    ASSERT_EQ(fired.size(), 1u);
    // The last one-second check falls on the due time itself, so the action runs on the following
    // tick, strictly after due and at most a second later.
    EXPECT_GT(fired[0], due);
    EXPECT_LE(fired[0], due.AddSeconds(1));
    EXPECT_EQ(crone.Count(), 0);
    EXPECT_FALSE(crone.NextCheckUtcMs().has_value());
}

TEST_F(CroneTest, DueTimeAlreadyBehindFiresWithinASecond) {
    // The lag ranges from half a second to three days, and each gives the same outcome.
    for (const std::int64_t behindMs : {std::int64_t{500}, std::int64_t{30} * Second,
                                        std::int64_t{2} * 60 * Minute, std::int64_t{3} * 24 * 60 * Minute}) {
        const DateTime start = Now();
        int fired = 0;
        TQVL_CroneElement* element =
            NewOnceCrone(crone, start.AddMs(-behindMs), [&](const QString&) { ++fired; });
        // A past-due element starts at the one-second pace however late it is.
        EXPECT_EQ(element->IntervalMs(), Second) << behindMs;
        ASSERT_TRUE(Step());
        EXPECT_EQ(fired, 1) << behindMs;
        EXPECT_LE(Now(), start.AddSeconds(1));
        // Each pass must leave the crone empty, so passes don't see each other's elements.
        EXPECT_EQ(crone.Count(), 0);
    }
}

TEST_F(CroneTest, MinuteElementRepeatsAndOutOfRangeIntervalsBecomeFive) {
    struct Case {
        std::int32_t given;
        std::int32_t used;
    };
    // Zero, negative and 1000 fall back to 5, while the bounds 1 and 999 are kept.
    for (const Case c : {Case{0, 5}, Case{1000, 5}, Case{-7, 5}, Case{1, 1}, Case{999, 999}}) {
        // A separate crone keeps these elements out of the fixture's checks.
        TQVL_Crone local;
        TQVL_CroneSettings settings;
        settings.WhatType = ctMinute;
        settings.ctMin_Interval = c.given;
        EXPECT_EQ(local.NewCrone(settings)->ctMin_Interval(), c.used) << c.given;
    }

    const DateTime start = Now();
    std::vector<DateTime> fired;
    TQVL_CroneElement* element = NewElement(
        ctMinute, DateTime(), [&](const QString&) { fired.push_back(Now()); }, false, 3);
    // A minute element ignores the given date: its first action is the start plus the interval,
    // here 10:03.
    EXPECT_EQ(element->DT_Action(), start.AddMinutes(3));
    while (fired.size() < 2)
        ASSERT_TRUE(Step());
    EXPECT_GT(fired[0], start.AddMinutes(3));
    EXPECT_LE(fired[0], start.AddMinutes(3).AddSeconds(1));
    // The next wait starts from the moment of the action.
    EXPECT_GT(fired[1], fired[0].AddMinutes(3));
    EXPECT_LE(fired[1], fired[0].AddMinutes(3).AddSeconds(1));
    // Unlike a once element, a minute element stays and remains active after it fires.
    EXPECT_EQ(crone.Count(), 1);
    EXPECT_TRUE(element->Active());
}

TEST_F(CroneTest, OnceElementWithoutRemovalStaysIdleAfterItsAction) {
    int fired = 0;
    TQVL_CroneElement* element = NewElement(
        ctOnce, Now().AddSeconds(20), [&](const QString&) { ++fired; }, false);
    RunUntil(Now().AddMinutes(10));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(crone.Count(), 1);
    EXPECT_FALSE(element->Active());
    EXPECT_FALSE(element->NowOnAction());
    EXPECT_FALSE(crone.NextCheckUtcMs().has_value());
}

// An action that removes its own element: a self-removing one is left to go after the action, any
// other is gone at once and must not start again.
TEST_F(CroneTest, ActionRemovingItsOwnElement) {
    for (const bool removeAfterAction : {true, false}) {
        int fired = 0;
        bool stillThereDuringAction = false;
        NewElement(
            ctMinute, DateTime(),
            [&](const QString& sender) {
                ++fired;
                // The action looks itself up by its sender "me" and removes that element while it
                // is still running.
                crone.RemoveCrone(crone.GetCroneBySender(sender));
                stillThereDuringAction = crone.GetCroneBySender(sender) != nullptr;
            },
            removeAfterAction, 1, u"me"_s);
        // Five minutes at a one-minute interval would give five firings; the single one shows the
        // removed element never ran again.
        RunUntil(Now().AddMinutes(5));
        EXPECT_EQ(fired, 1) << removeAfterAction;
        EXPECT_EQ(stillThereDuringAction, removeAfterAction);
        EXPECT_EQ(crone.Count(), 0);
    }
}

TEST_F(CroneTest, IdentifiersAreUniqueAndSenderLookupAnswersTheFirstCreated) {
    const DateTime due = Now().AddMinutes(60);
    TQVL_CroneElement* first = NewElement(ctOnce, due, {}, true, 5, u"task"_s);
    TQVL_CroneElement* second = NewElement(ctOnce, due, {}, true, 5, u"task"_s);
    NewElement(ctOnce, due, {}, true, 5, u"other"_s);
    EXPECT_TRUE(first->UID().startsWith(u"CRN"_s));
    EXPECT_NE(first->UID(), second->UID());
    // Lookup by sender answers the earliest of the two "task" elements.
    EXPECT_EQ(crone.GetCroneBySender(u"task"_s), first);
    EXPECT_EQ(crone.GetCroneBySender(u"none"_s), nullptr);

    // Both "task" elements go and "other" stays.
    crone.RemoveCronesOfSender(u"task"_s);
    EXPECT_EQ(crone.Count(), 1);
    // A null element is ignored.
    crone.RemoveCrone(nullptr);
    EXPECT_EQ(crone.Count(), 1);
}

TEST_F(CroneTest, DisabledElementNeverStarts) {
    TQVL_CroneSettings settings;
    settings.Enabled = false;
    settings.ctOnce_DT = Now().AddSeconds(5);
    // The action fails the test if it ever runs.
    settings.NT_Action = [](const QString&) { FAIL(); };
    EXPECT_FALSE(crone.NewCrone(settings)->Active());
    // A disabled element asks for no check at all, so Step has nothing to do.
    EXPECT_FALSE(Step());
}

// A clock set back must not hold the element for the length of the jump.
TEST_F(CroneTest, ClockSetBackStillChecksAtTheUsualPace) {
    TQVL_CroneElement* element = NewOnceCrone(crone, Now().AddMinutes(90), {});
    // The due time is 90 min ahead; after the hour-long jump back it lies 150 min ahead, yet the
    // next check is still the usual 5 min after this tick.
    clock.AdvanceMs(-60 * Minute);
    crone.TimerTick();
    EXPECT_EQ(element->NextCheckUtcMs(), clock.NowUtcMs() + 5 * Minute);
}

// The day change fires at 23:59:59 and re-arms itself from its own action for the next day.
TEST_F(CroneTest, DayChangeReArmsForTheFollowingDayOnly) {
    clock.SetNow(At(2024, 3, 15, 23, 50, 0));
    std::vector<DateTime> fired;
    // The std::function is named so that the lambda can capture it by reference and add a fresh
    // element from inside its own action.
    std::function<void(const QString&)> dayChange = [&](const QString&) {
        fired.push_back(Now());
        NewOnceCrone(crone, NextDayChangeDue(Now()), dayChange, u"main"_s);
    };
    NewOnceCrone(crone, NextDayChangeDue(Now()), dayChange, u"main"_s);

    // From 23:50 on the 15th to noon on the 17th, two day changes pass: 15→16 and 16→17.
    RunUntil(At(2024, 3, 17, 12, 0, 0));
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_GT(fired[0], At(2024, 3, 15, 23, 59, 59));
    EXPECT_LE(fired[0], At(2024, 3, 16, 0, 0, 0));
    EXPECT_GT(fired[1], At(2024, 3, 16, 23, 59, 59));
    EXPECT_LE(fired[1], At(2024, 3, 17, 0, 0, 0));
    ASSERT_EQ(crone.Count(), 1);
    // Only the element added by the second action, for the 17th, is left.
    EXPECT_EQ(crone.At(0)->DT_Action(), At(2024, 3, 17, 23, 59, 59));
}

TEST(NextDayChangeDueTest, TodayUntilItsMomentHasBegun) {
    EXPECT_EQ(NextDayChangeDue(At(2024, 2, 28, 0, 0, 0)), At(2024, 2, 28, 23, 59, 59));
    EXPECT_EQ(NextDayChangeDue(At(2024, 2, 28, 23, 59, 58, 999)), At(2024, 2, 28, 23, 59, 59));
    // Exactly at 23:59:59 the moment has begun, so the next one is the following day, here the
    // leap day.
    EXPECT_EQ(NextDayChangeDue(At(2024, 2, 28, 23, 59, 59)), At(2024, 2, 29, 23, 59, 59));
    // A year end rolls over into the new year.
    EXPECT_EQ(NextDayChangeDue(At(2024, 12, 31, 23, 59, 59, 400)), At(2025, 1, 1, 23, 59, 59));
}

// --- planned completion of tasks ---

class TaskDueCroneTest : public CroneTest {
protected:
    void SetUp() override {
        // The globals are set before the hooks are installed, and TearDown uninstalls before
        // clearing them, in the reverse order.
        Crone = &crone;
        TaskStore = &store;
        InstallTaskDueCrones();
        // An empty sink keeps log lines out of the test output.
        SetLogSink([](const QString&) {});
        // Every task the store flags is recorded, in order.
        QObject::connect(&store, &TZB_Main::NT_OnTaskLimit,
                         [this](TZB_Task* task) { limits.push_back(task); });
    }
    void TearDown() override {
        UninstallTaskDueCrones();
        SetLogSink({});
        TaskStore = nullptr;
        Crone = nullptr;
    }

    TZB_Task& AddTask(const QString& uid, DateTime plan) {
        auto task = std::make_unique<TZB_Task>();
        task->fUID = uid;
        task->fPlanToComplete = plan;
        // The task goes straight into fItems, so the identifier index is invalidated before
        // SetLimits, which the tests show creates the due element.
        store.fItems.push_back(std::move(task));
        store.InvalidateUidIndex();
        store.fItems.back()->SetLimits();
        return *store.fItems.back();
    }

    TZB_Main store;
    std::vector<TZB_Task*> limits;
};

TEST_F(TaskDueCroneTest, PlannedCompletionFiresOnceAndFlagsTheTask) {
    const DateTime plan = Now().AddMinutes(20);
    TZB_Task& task = AddTask(u"TSK1"_s, plan);
    ASSERT_EQ(crone.Count(), 1);
    EXPECT_EQ(crone.GetCroneBySender(u"TSK1"_s)->DT_Action(), plan);

    task.SetLimits(); // a second call keeps the one element
    EXPECT_EQ(crone.Count(), 1);

    // At the planned moment itself nothing has fired yet; within two seconds after it, it has.
    RunUntil(plan);
    EXPECT_TRUE(limits.empty());
    RunUntil(plan.AddSeconds(2));
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits[0], &task);
    EXPECT_TRUE(task.fLimitDTIsOver);
    EXPECT_FALSE(task.fHaveCrone);
    EXPECT_EQ(crone.Count(), 0);
}

TEST_F(TaskDueCroneTest, MovedPlannedCompletionFiresAtTheNewTimeOnly) {
    struct Case {
        int firstMinutes;
        int movedMinutes;
    };
    for (const Case c : {Case{10, 30}, Case{30, 10}}) {
        limits.clear();
        const DateTime start = Now();
        // The identifier carries the minutes because the first case's task stays in the store
        // while the second case runs.
        TZB_Task& task =
            AddTask(u"TSK-moved-"_s + QString::number(c.firstMinutes), start.AddMinutes(c.firstMinutes));
        task.fPlanToComplete = start.AddMinutes(c.movedMinutes);
        // A second SetLimits after the plan moves replaces the element instead of adding one.
        task.SetLimits();
        ASSERT_EQ(crone.Count(), 1);
        EXPECT_EQ(crone.At(0)->DT_Action(), start.AddMinutes(c.movedMinutes));

        RunUntil(start.AddMinutes(c.movedMinutes));
        EXPECT_TRUE(limits.empty()) << c.firstMinutes;
        RunUntil(start.AddMinutes(40));
        ASSERT_EQ(limits.size(), 1u) << c.firstMinutes;
        EXPECT_EQ(limits[0], &task);
        EXPECT_EQ(crone.Count(), 0);
    }
}

TEST_F(TaskDueCroneTest, DeletedTaskLeavesNoElement) {
    TZB_Task& gone = AddTask(u"TSK-gone"_s, Now().AddMinutes(5));
    AddTask(u"TSK-kept"_s, Now().AddMinutes(6));
    // Deleting a task cancels its element and leaves the other task's element.
    store.DeleteTasks({&gone});
    ASSERT_EQ(crone.Count(), 1);
    EXPECT_EQ(crone.At(0)->SenderID(), u"TSK-kept"_s);
}

// Should a task vanish without its element being cancelled, the element finds nothing to wake.
TEST_F(TaskDueCroneTest, ElementOfAVanishedTaskDoesNothing) {
    AddTask(u"TSK-vanished"_s, Now().AddMinutes(5));
    // The task is dropped without cancelling its element, so at five minutes the element finds no
    // task under its identifier, flags nothing and goes.
    store.fItems.clear();
    store.InvalidateUidIndex();
    RunUntil(Now().AddMinutes(10));
    EXPECT_TRUE(limits.empty());
    EXPECT_EQ(crone.Count(), 0);
}

TEST_F(TaskDueCroneTest, ReloadingTheDatabaseDropsTheOldTasksElements) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    store.SetDatabase(dir.filePath(u"zb_Tasks.xml"_s), false);
    store.LoadDatabase();
    AddTask(u"TSK-unsaved"_s, Now().AddMinutes(5));
    ASSERT_EQ(crone.Count(), 1);

    // The file holds no saved tasks, so reloading drops the unsaved task together with its
    // element.
    store.LoadDatabase();
    EXPECT_TRUE(store.fItems.empty());
    EXPECT_EQ(crone.Count(), 0);
}

// New tasks get their identifier after their values: their element must carry the final one.
TEST_F(TaskDueCroneTest, NewTaskElementCarriesItsFinalIdentifier) {
    TZB_TaskSettings values;
    values.PlanToComplete = TruncToMinutes(Now().AddMinutes(30));
    const TZB_Task* task = store.CreateNewTask(values);
    ASSERT_FALSE(task->fUID.isEmpty());
    ASSERT_EQ(crone.Count(), 1);
    EXPECT_EQ(crone.At(0)->SenderID(), task->fUID);
}

// Two rows with one identifier: the renamed task must not take the other's element with it.
TEST_F(TaskDueCroneTest, RepeatedIdentifiersInTheFileEachKeepTheirElement) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"zb_Tasks.xml"_s);
    {
        // The writer lives in its own scope, so it is gone before the fixture's store loads the
        // same file.
        TZB_Main writer;
        writer.SetDatabase(path, false);
        writer.LoadDatabase();
        for (const int minutes : {30, 50}) {
            TZB_TaskSettings values;
            values.UID = u"TSK-twice"_s;
            values.PlanToComplete = TruncToMinutes(Now().AddMinutes(minutes));
            writer.CreateNewTask(values);
        }
        writer.SaveAllTasks();
    }
    // The writer's tasks went through the installed hooks, so their elements sit in the fixture's
    // crone; removing them leaves only what loading creates.
    crone.RemoveCronesOfSender(u"TSK-twice"_s);

    store.SetDatabase(path, false);
    store.LoadDatabase();
    ASSERT_EQ(store.fItems.size(), 2u);
    // Loading gives one of the duplicate rows a different identifier.
    ASSERT_NE(store.fItems[0]->fUID, store.fItems[1]->fUID);
    ASSERT_EQ(crone.Count(), 2);
    for (const auto& task : store.fItems) {
        const TQVL_CroneElement* element = crone.GetCroneBySender(task->fUID);
        ASSERT_NE(element, nullptr) << task->fUID.toStdString();
        // Each task finds its own element, which carries its own planned time.
        EXPECT_EQ(element->DT_Action(), task->fPlanToComplete);
    }
}

} // namespace
