/*
 * Tests TZB_Main's stopwatch: starting and stopping tasks, the attempts a run leaves, the
 * active-task tick, the idle check, time limits, today's total, and runs across wall-clock steps
 * and daylight-saving changes, plus lookups by identifier, link and date range. The fixture points
 * the global TaskStore at its own store. It installs a fake clock, an idle source, a recording
 * notifier, a log sink and a settings-save handler, and counts the store's signals. The store's
 * timers never fire by themselves: RunTicks or direct calls to ActiveTaskTimer and IdleTimer stand
 * in for the event loop.
 */
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/IdleSource.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/text/DateHelpers.h"
#include "core/text/DateStamp.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include <QCoreApplication>

#include "tests/support/DateAt.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TimedAttempts.h"
#include "tests/support/Utf8Text.h"

#include "tests/support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// How often each store event fired.
struct EventCounts {
    int startStop = 0;
    int todayTime = 0;
    int currentTime = 0;
    int idle = 0;
    // The task carried by each NT_OnTaskLimit signal, in the order the signals came.
    std::vector<TZB_Task*> limits;
};

// Milliseconds, the unit that the fake clock, the idle source and RunTicks take.
constexpr std::int64_t Minute = 60 * 1000;

class StopwatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // The popup switches are process globals, so they are turned on again for every test; the
    // popup tests expect both popups. The store is made the global TaskStore before anything runs
    // that may read it.
    void SetUp() override {
        SetAppTextsEn();
        st_ntf_OnStart = true;
        st_ntf_OnStop = true;
        TaskStore = &store;
        store.SetIdleSource(&idle);
        SetCurrentNotifier(&notifier);
        SetLogSink([this](const QString& line) { logLines.push_back(line); });
        SetSettingsSaveHandler([this](TSaveSettings kind) { savesQueued.push_back(kind); });

        QObject::connect(&store, &TZB_Main::NT_OnStartStopTask, [this] { ++events.startStop; });
        QObject::connect(&store, &TZB_Main::NT_OnUpdateTodayTime, [this] { ++events.todayTime; });
        QObject::connect(&store, &TZB_Main::NT_OnUpdateCurrentTaskTime, [this] { ++events.currentTime; });
        QObject::connect(&store, &TZB_Main::NT_OnTaskIdle, [this] { ++events.idle; });
        QObject::connect(&store, &TZB_Main::NT_OnTaskLimit,
                         [this](TZB_Task* task) { events.limits.push_back(task); });
    }

    // The store is a fixture member and is destroyed with the fixture, so every global that refers
    // to it or to the fixture's helpers is cleared here.
    void TearDown() override {
        TaskStore = nullptr;
        SetCurrentNotifier(nullptr);
        SetLogSink({});
        SetSettingsSaveHandler({});
    }

    // Adds a task with a fixed title and creation time, then invalidates the uid index because the
    // task was pushed into fItems directly. Tests that need more than one task pass distinct
    // identifiers.
    TZB_Task* AddTask(const char* uid = "TSK202403120900001234") {
        auto task = std::make_unique<TZB_Task>();
        task->fUID = S(uid);
        task->fTitle = S("Write the report");
        task->fTXT_Title = task->fTitle;
        task->fDT_Created = At(2024, 3, 1, 9, 0, 0);
        store.fItems.push_back(std::move(task));
        store.InvalidateUidIndex();
        return store.fItems.back().get();
    }

    // Lets the running clock's timer fire, as the event loop would, for that much time.
    void RunTicks(std::int64_t ms) {
        // The interval is read again on each turn because the tick changes it from 1 s to 20 s.
        // The loop also ends once the timer stops, for example after a limit or a completed task
        // ends the run. Time left over that is shorter than one interval only moves the clock.
        // Example from a fresh start over 90 s: 61 one-second ticks, one 20 s tick at 81 s, then 9
        // s with no tick.
        while (store.fTimer_ActiveTask.isActive() && ms >= store.fTimer_ActiveTask.interval()) {
            const int interval = store.fTimer_ActiveTask.interval();
            clock.AdvanceMs(interval);
            ms -= interval;
            store.ActiveTaskTimer();
        }
        clock.AdvanceMs(ms);
    }

    // Counts the log lines saying that idle detection is off; the unknown-idle test expects
    // exactly one.
    int IdleOffLines() const {
        int count = 0;
        for (const QString& line : logLines)
            count += line.contains(S("Idle detection off")) ? 1 : 0;
        return count;
    }

    FakeClock clock{At(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock{clock};
    FakeIdleSource idle{0};
    RecordingNotifier notifier;
    std::vector<QString> logLines;
    std::vector<TSaveSettings> savesQueued;
    EventCounts events;
    // Declared last, so it is built after the clock, idle source and notifier it uses and
    // destroyed before them.
    TZB_Main store;
};

// The two-minute save-all timer runs from the store's construction on. The 1 s active-task timer
// and the 20 s idle timer run only while a task runs. DisableAllTimers also stops the save timer.
TEST_F(StopwatchTest, TimersFollowTheRunningTask) {
    EXPECT_TRUE(store.fTimer_SaveAllTasks.isActive());
    EXPECT_EQ(store.fTimer_SaveAllTasks.interval(), 120000);
    EXPECT_FALSE(store.fTimer_ActiveTask.isActive());
    EXPECT_FALSE(store.fTimer_Idle.isActive());

    TZB_Task* task = AddTask();
    store.StartTask(task);
    EXPECT_TRUE(store.fTimer_ActiveTask.isActive());
    EXPECT_EQ(store.fTimer_ActiveTask.interval(), 1000);
    EXPECT_TRUE(store.fTimer_Idle.isActive());
    EXPECT_EQ(store.fTimer_Idle.interval(), 20000);

    store.StopActiveTask(false);
    EXPECT_FALSE(store.fTimer_ActiveTask.isActive());
    EXPECT_FALSE(store.fTimer_Idle.isActive());

    store.DisableAllTimers();
    EXPECT_FALSE(store.fTimer_SaveAllTasks.isActive());
}

// An attempt shorter than 2 s is dropped at the stop. In the wall-clock case the start is at
// 10:00:00.700 and the begin is stored as 10:00:00. After 1.3 s the clock reads 10:00:02.000,
// which is 2 s from the stored second, so the attempt is kept.
TEST_F(StopwatchTest, ShortAttemptsAreDroppedAtTheStop) {
    struct Case {
        const char* name;
        int startMs;        // milliseconds of the wall clock at the start
        std::int64_t runMs; // real time until the stop
        bool kept;
        int seconds;
        const char* attemptText;
    };
    const Case cases[] = {
        {"one second", 0, 1000, false, 0, "Current attempt: 0 sec."},
        {"almost two seconds", 0, 1999, false, 0, "Current attempt: 0 sec."},
        {"two seconds", 0, 2000, true, 2, "Current attempt: 2 sec."},
        // The begin is stored in whole seconds; the length is counted from that same second.
        {"two seconds on the wall clock", 700, 1300, true, 2, "Current attempt: 2 sec."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the tasks, counters, popups and queued saves are reset
        // for each one.
        store.fItems.clear();
        events = {};
        notifier.popups.clear();
        savesQueued.clear();
        clock.SetNow(At(2024, 3, 12, 10, 0, 0, c.startMs));

        TZB_Task* task = AddTask();
        // Both fields start blank, so the check below can see that only a kept attempt fills them.
        task->fClient.clear();
        task->fCategory.clear();
        store.StartTask(task);
        ASSERT_EQ(store.ActiveTask(), task);
        ASSERT_NE(store.ActiveAtt(), nullptr);
        EXPECT_EQ(store.ActiveAtt()->dtBegin, At(2024, 3, 12, 10, 0, 0));
        EXPECT_EQ(store.fLastActiveTask, task->fUID);
        clock.AdvanceMs(c.runMs);
        store.StopActiveTask(false);

        EXPECT_EQ(store.ActiveTask(), nullptr);
        EXPECT_EQ(store.ActiveAtt(), nullptr);
        EXPECT_EQ(task->fAttempts.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(task->fAllSec, c.seconds);
        EXPECT_EQ(task->fAttCount, c.kept ? 1 : 0);
        // Today's total is signalled once at the stop, whether or not the attempt is kept.
        EXPECT_EQ(events.todayTime, 1) << "the total shown counted the run";
        EXPECT_EQ(events.startStop, 2);
        EXPECT_EQ(store.fTimeToday, c.seconds);
        // A kept attempt gives the task the blank client and category.
        EXPECT_EQ(task->fClient, c.kept ? S("CLG0") : QString());
        EXPECT_EQ(task->fCategory, c.kept ? S("CTG0") : QString());
        // A dropped attempt may have reached the disk while it ran: the task is saved either way.
        EXPECT_TRUE(task->fNeedToSave);
        EXPECT_TRUE(store.fNeedSaveTasks);
        // Each stop queues exactly one save of the last task's setting.
        EXPECT_EQ(savesQueued, std::vector<TSaveSettings>{ssLastTask});

        ASSERT_EQ(notifier.popups.size(), 2u);
        EXPECT_EQ(notifier.popups[0].title, S("Starting a task"));
        EXPECT_EQ(notifier.popups[0].text, S("Write the report\r\rTask tracking has started."));
        EXPECT_EQ(notifier.popups[0].icon, 6);
        EXPECT_EQ(notifier.popups[1].title, S("Stopping a task"));
        EXPECT_EQ(notifier.popups[1].text, S("The current task is stopped.\r\r") + S(c.attemptText) +
                                               S("\rTotal task time: ") + QString::number(c.seconds) +
                                               S(" sec."));
        EXPECT_EQ(notifier.popups[1].icon, 7);
    }
}

// With both popup switches off, no popup is shown, and the run is still counted.
TEST_F(StopwatchTest, PopupsFollowTheirSettings) {
    st_ntf_OnStart = false;
    st_ntf_OnStop = false;
    TZB_Task* task = AddTask();
    store.StartTask(task);
    clock.AdvanceSeconds(5);
    store.StopActiveTask(false);
    EXPECT_TRUE(notifier.popups.empty());
    EXPECT_EQ(task->fAllSec, 5);
}

// Starting the running task again closes the first attempt at 5 s and opens a second one at
// 10:00:05. Three start/stop signals come: the start, the stop and the new start.
TEST_F(StopwatchTest, StartingTheRunningTaskAgainOpensANewAttempt) {
    TZB_Task* task = AddTask();
    store.StartTask(task);
    clock.AdvanceSeconds(5);
    store.StartTask(task);

    ASSERT_EQ(task->fAttempts.size(), 2u);
    EXPECT_EQ(task->fAttempts[0]->iAllSec, 5);
    EXPECT_EQ(task->fAttempts[1]->dtBegin, At(2024, 3, 12, 10, 0, 5));
    EXPECT_EQ(store.ActiveAtt(), task->fAttempts[1].get());
    EXPECT_EQ(store.ActiveTask(), task);
    EXPECT_EQ(task->fAllSec, 5);
    EXPECT_EQ(events.startStop, 3);
}

// Starting a second task stops the first, which keeps its 30 s, and the last active task becomes
// the second one.
TEST_F(StopwatchTest, StartingAnotherTaskStopsTheRunningOne) {
    TZB_Task* first = AddTask("TSK202403120900001111");
    TZB_Task* second = AddTask("TSK202403120900002222");
    store.StartTask(first);
    clock.AdvanceSeconds(30);
    store.StartTask(second);
    EXPECT_EQ(store.ActiveTask(), second);
    EXPECT_EQ(first->fAllSec, 30);
    EXPECT_EQ(store.fLastActiveTask, second->fUID);
}

// Neither a completed task nor a null task starts a run, and neither emits a signal or shows a
// popup.
TEST_F(StopwatchTest, CompletedTaskDoesNotStart) {
    TZB_Task* task = AddTask();
    task->fCompleted = true;
    store.StartTask(task);
    store.StartTask(nullptr);
    EXPECT_EQ(store.ActiveTask(), nullptr);
    EXPECT_TRUE(task->fAttempts.empty());
    EXPECT_EQ(events.startStop, 0);
    EXPECT_TRUE(notifier.popups.empty());
}

// The tick checks whether the running task was completed in the meantime. If so, it stops the run,
// keeps the 10 s it measured and stops the timer, so two start/stop signals come in all.
TEST_F(StopwatchTest, TickNoticesThatTheRunningTaskWasCompleted) {
    TZB_Task* task = AddTask();
    store.StartTask(task);
    clock.AdvanceSeconds(10);
    task->fCompleted = true;
    store.ActiveTaskTimer();
    EXPECT_EQ(store.ActiveTask(), nullptr);
    EXPECT_EQ(store.ActiveAtt(), nullptr);
    EXPECT_FALSE(store.fTimer_ActiveTask.isActive());
    EXPECT_EQ(task->fAllSec, 10);
    EXPECT_EQ(events.startStop, 2);
}

// After n one-second ticks the running attempt measures n seconds. The interval stays 1 s through
// the 60th tick and becomes 20 s after the 61st. The current-time signal fires once at the start
// and once per tick, the today signal once per tick. fNeedSaveTasks is set from the 20th second
// on.
TEST_F(StopwatchTest, TickSlowsDownAfterTheFirstMinute) {
    TZB_Task* task = AddTask();
    store.StartTask(task);
    for (int second = 1; second <= 61; ++second) {
        SCOPED_TRACE(second);
        clock.AdvanceSeconds(1);
        store.ActiveTaskTimer();
        EXPECT_EQ(store.GetActiveAttSec(), second);
        EXPECT_EQ(store.fTimer_ActiveTask.interval(), second <= 60 ? 1000 : 20000);
        // The running attempt is marked for saving once 20 s of the run have passed (nothing saves
        // it here), and from the slow phase on at every tick.
        EXPECT_EQ(store.fNeedSaveTasks, second >= 20);
    }
    EXPECT_EQ(events.currentTime, 1 + 61);
    EXPECT_EQ(events.todayTime, 61);
    // The running attempt never counts in the task's total.
    EXPECT_EQ(task->fAllSec, 0);
}

// The limit may be crossed in the first minute, ticked every second, or later, when each tick
// also re-applies the task's values: both give the event once per start.
TEST_F(StopwatchTest, LimitEventComesOncePerStart) {
    struct Case {
        const char* name;
        int limitMinutes;
        int spentSeconds;
        std::int64_t quietMs; // running this long stays within the limit
        std::int64_t crossMs; // and this much more crosses it
    };
    // Reaching the limit exactly is not crossing it. With a 1 min limit and 50 s spent, 10 s of
    // running reach 60 s and one more second crosses. With 14 min and nothing spent, 14 min reach
    // 840 s and the next 20 s tick crosses. With 3 min and 100 s spent, 80 s reach 180 s and the
    // next 20 s tick crosses.
    const Case cases[] = {
        {"in the first minute", 1, 50, 10 * 1000, 1000},
        {"after the first minute", 14, 0, 14 * Minute, 20 * 1000},
        {"after the first minute, with time spent before", 3, 100, 80 * 1000, 20 * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops any run left by the previous case before its task is removed.
        store.StopActiveTask(false);
        store.fItems.clear();
        events = {};
        TZB_Task* task = AddTask();
        task->fTimeLimit = c.limitMinutes;
        if (c.spentSeconds > 0) {
            auto spent = std::make_unique<TZB_Attempt>();
            spent->dtBegin = At(2024, 3, 11, 9, 0, 0);
            spent->iAllSec = c.spentSeconds;
            task->fAttempts.push_back(std::move(spent));
        }
        // Recomputes the task's totals from its attempts, so the spent seconds are part of them
        // before SetLimits runs.
        task->UpdateDataFromAtt();
        task->SetLimits();
        ASSERT_FALSE(task->fLimitIsOver);

        store.StartTask(task);
        RunTicks(c.quietMs);
        EXPECT_TRUE(events.limits.empty()) << "reaching the limit is not crossing it";
        EXPECT_FALSE(task->fLimitIsOver);
        RunTicks(c.crossMs);
        ASSERT_EQ(events.limits.size(), 1u);
        EXPECT_EQ(events.limits[0], task);
        EXPECT_TRUE(task->fLimitIsOver);
        // Five more minutes over the limit bring no second event within the same start.
        RunTicks(5 * Minute);
        EXPECT_EQ(events.limits.size(), 1u);

        // Already over the limit at the start: no new event.
        store.StopActiveTask(false);
        // Clears the flag by hand; the new start finds the task already over its limit and must
        // not signal again.
        task->fLimitIsOver = false;
        store.StartTask(task);
        RunTicks(5 * Minute);
        EXPECT_EQ(events.limits.size(), 1u);
    }
}

// An idle stop cuts the idle minutes plus one countdown minute, 300 s when IdleTaskTime is 4. 600
// s leave 300 and 302 s leave 2, so both are kept. 301 s leave 1, below the 2 s minimum, and 270 s
// leave nothing, so both are dropped. A kept attempt's DefSeconds and DefBegin keep the uncut run,
// and ModifiedAt is the stop time.
TEST_F(StopwatchTest, IdleStopCutsTheIdleMinutesAndTheCountdown) {
    struct Case {
        const char* name;
        std::int64_t runSeconds;
        bool kept;
        int seconds;
    };
    // IdleTaskTime 4: four idle minutes and the countdown minute are cut.
    const Case cases[] = {
        {"ten minutes", 600, true, 300},
        {"two seconds left", 302, true, 2},
        {"one second left", 301, false, 0},
        {"four and a half minutes", 270, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.fItems.clear();
        events = {};
        clock.SetNow(At(2024, 3, 12, 10, 0, 0));

        TZB_Task* task = AddTask();
        store.StartTask(task);
        clock.AdvanceSeconds(c.runSeconds);
        store.StopActiveTask(true);

        ASSERT_EQ(task->fAttempts.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(task->fAllSec, c.seconds);
        EXPECT_EQ(events.todayTime, 1) << "the total shown counted the run";
        if (c.kept) {
            const TZB_Attempt& att = *task->fAttempts[0];
            EXPECT_EQ(att.iAllSec, c.seconds);
            EXPECT_EQ(att.DefSeconds(), c.runSeconds);
            EXPECT_EQ(att.DefBegin(), At(2024, 3, 12, 10, 0, 0));
            EXPECT_EQ(att.dtBegin, At(2024, 3, 12, 10, 0, 0));
            EXPECT_EQ(att.ModifiedAt(), At(2024, 3, 12, 10, 0, 0).AddSeconds(c.runSeconds));
        }
    }
}

// The idle source keeps reporting ten idle minutes. The first check fires, and checks within 75 s
// of the last event stay quiet. At 75 s nothing fires; at 76 s it fires again. A fresh start
// forgets the last event, so the next check fires at once.
TEST_F(StopwatchTest, IdleEventRepeatsAtMostEvery75Seconds) {
    TZB_Task* task = AddTask();
    store.StartTask(task);
    idle.SetIdleMs(10 * Minute);

    struct Step {
        int advanceSeconds;
        bool fires;
    };
    const Step steps[] = {
        {20, true}, {20, false}, {20, false}, {20, false}, {15, false}, // 75 s after the event
        {1, true},  {20, false}, {76, true},
    };
    int expected = 0;
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        clock.AdvanceSeconds(step.advanceSeconds);
        store.IdleTimer();
        expected += step.fires ? 1 : 0;
        EXPECT_EQ(events.idle, expected);
    }

    // A new start forgets the last idle event.
    store.StartTask(task);
    clock.AdvanceSeconds(20);
    store.IdleTimer();
    EXPECT_EQ(events.idle, expected + 1);
}

// Each case must stay quiet: idle time 1 ms under four minutes, detection off with IdleTaskTime 0,
// a task set to keep running when idle, and no task running. Idle time of exactly four minutes
// fires, so the threshold counts as reached.
TEST_F(StopwatchTest, IdleTimerStaysQuietWhenNotDue) {
    struct Case {
        const char* name;
        std::int64_t idleMs;
        int idleTaskTime;
        bool dontStopOnIdle;
        bool running;
    };
    const Case cases[] = {
        {"under the idle minutes", 4 * Minute - 1, 4, false, true},
        {"idle detection off", 60 * Minute, 0, false, true},
        {"task keeps running when idle", 60 * Minute, 4, true, true},
        {"no task runs", 60 * Minute, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.StopActiveTask(false);
        store.fItems.clear();
        events = {};
        TZB_Task* task = AddTask();
        task->fDontStopOnIdle = c.dontStopOnIdle;
        store.st_IdleTaskTime = c.idleTaskTime;
        if (c.running)
            store.StartTask(task);
        idle.SetIdleMs(c.idleMs);
        clock.AdvanceSeconds(20);
        store.IdleTimer();
        EXPECT_EQ(events.idle, 0);
    }
    // The same idle time at the threshold fires.
    store.st_IdleTaskTime = 4;
    store.StartTask(store.fItems.back().get());
    idle.SetIdleMs(4 * Minute);
    store.IdleTimer();
    EXPECT_EQ(events.idle, 1);
}

// An idle time the source cannot tell, and then no source at all, never count as idle. The task
// keeps running, and the log says once, across both phases, that idle detection is off.
TEST_F(StopwatchTest, UnknownIdleTimeNeverCountsAsIdle) {
    TZB_Task* task = AddTask();
    store.StartTask(task);
    idle.SetIdleMs(std::nullopt);
    for (int tick = 0; tick < 10; ++tick) {
        clock.AdvanceSeconds(20);
        store.IdleTimer();
    }
    store.SetIdleSource(nullptr);
    for (int tick = 0; tick < 10; ++tick) {
        clock.AdvanceSeconds(20);
        store.IdleTimer();
    }
    EXPECT_EQ(events.idle, 0);
    EXPECT_EQ(IdleOffLines(), 1);
    EXPECT_EQ(store.ActiveTask(), task);
}

// An attempt begun at 23:50 and run for 20 minutes crosses midnight but counts for the day it
// began, so the new day's total stays 0. A running attempt is left out of the total until its stop
// adds it.
TEST_F(StopwatchTest, TodayCountsAttemptsOnTheDayTheyBegan) {
    TZB_Task* task = AddTask();
    clock.SetNow(At(2024, 3, 11, 23, 50, 0));
    store.StartTask(task);
    clock.AdvanceSeconds(20 * 60);
    store.StopActiveTask(false);
    ASSERT_EQ(task->fAllSec, 20 * 60);
    EXPECT_EQ(store.fTimeToday, 0);

    store.StartTask(task);
    clock.AdvanceSeconds(5 * 60);
    store.UpdateTimeToday();
    EXPECT_EQ(store.fTimeToday, 0) << "the running attempt is not part of today's total";
    store.StopActiveTask(false);
    EXPECT_EQ(store.fTimeToday, 5 * 60);
}

// Today's total keeps each task's sum between calls: every change to the attempts, the running
// attempt and the day must still show, and the total must equal a walk over every attempt.
TEST_F(StopwatchTest, TodaysTotalFollowsEveryChangeOfTheAttempts) {
    // Adds an attempt without updating the task's totals; each step decides on its own whether to
    // tell the store.
    const auto addAttempt = [](TZB_Task& task, DateTime begin, std::int32_t seconds) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = begin;
        attempt->iAllSec = seconds;
        TZB_Attempt* added = attempt.get();
        task.fAttempts.push_back(std::move(attempt));
        return added;
    };
    // The reference total: every task's time between the start and end of the current day,
    // recomputed from scratch, which the cached fTimeToday must match after each step.
    const auto walkedTotal = [this] {
        const DateTime now = CurrentClock().Now();
        std::int64_t total = 0;
        for (const auto& task : store.fItems)
            total += task->GetTimeBetweenDT(StartOfDayTime(now), EndOfDayTime(now));
        return total;
    };

    // At the start, today holds only the morning's 1800 s. Yesterday's 7200 s and the 3600 s from
    // three days back fall outside today, and the 600 s attempt is marked deleted.
    clock.SetNow(At(2024, 3, 12, 12, 0, 0));
    TZB_Task* first = AddTask("TSK202403120900001111");
    TZB_Task* second = AddTask("TSK202403120900002222");
    TZB_Attempt* yesterday = addAttempt(*first, At(2024, 3, 11, 22, 0, 0), 7200);
    TZB_Attempt* morning = addAttempt(*first, At(2024, 3, 12, 9, 0, 0), 1800);
    TZB_Attempt* ignored = addAttempt(*second, At(2024, 3, 12, 10, 0, 0), 600);
    ignored->bDeleted = true;
    addAttempt(*second, At(2024, 3, 9, 10, 0, 0), 3600);
    first->UpdateDataFromAtt();
    second->UpdateDataFromAtt();
    TZB_Attempt* late = nullptr;

    struct Step {
        const char* name;
        std::function<void()> change;
        std::int64_t today;
    };
    // Trace: adding 900 s gives 2700. Counting the 600 s again gives 3300. Moving yesterday's 7200
    // s into today gives 10500. Cutting the morning from 1800 to 60 gives 8760. Moving the late
    // attempt between tasks keeps 8760. Deleting the second task drops its 600 s, giving 8160. The
    // running 300 s are left out until the stop, which gives 8460. The next day starts at 0, and
    // its first attempt gives 120.
    const Step steps[] = {
        {"as loaded", [] {}, 1800},
        {"asked again", [] {}, 1800},
        {"attempt added",
         [&] {
             late = addAttempt(*second, At(2024, 3, 12, 11, 0, 0), 900);
             store.ModifiedTask(second, clock.Now());
         },
         2700},
        {"ignored attempt counted again",
         [&] {
             ignored->bDeleted = false;
             store.ModifiedTask(second, clock.Now());
         },
         3300},
        {"yesterday's attempt moved to today",
         [&] {
             yesterday->dtBegin = At(2024, 3, 12, 8, 0, 0);
             store.ModifiedTask(first, clock.Now());
         },
         10500},
        {"length edited",
         [&] {
             morning->iAllSec = 60;
             store.ModifiedTask(first, clock.Now());
         },
         8760},
        {"attempt moved to the other task",
         [&] {
             auto& from = second->fAttempts;
             const auto found =
                 std::find_if(from.begin(), from.end(), [&](const auto& a) { return a.get() == late; });
             first->fAttempts.push_back(std::move(*found));
             from.erase(found);
             // Both tasks changed their attempts, so both are reported and each one's cached sum
             // is recomputed.
             store.ModifiedTask(second, clock.Now());
             store.ModifiedTask(first, clock.Now());
         },
         8760},
        {"task deleted", [&] { store.DeleteTasks({second}); }, 8160},
        {"a run in progress is left out",
         [&] {
             store.StartTask(first);
             clock.AdvanceSeconds(300);
         },
         8160},
        {"the run stopped", [&] { store.StopActiveTask(false); }, 8460},
        {"the next day", [&] { clock.SetNow(At(2024, 3, 13, 9, 0, 0)); }, 0},
        {"the next day's attempt",
         [&] {
             addAttempt(*first, At(2024, 3, 13, 8, 0, 0), 120);
             first->UpdateDataFromAtt();
         },
         120},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        store.UpdateTimeToday();
        EXPECT_EQ(store.fTimeToday, step.today);
        EXPECT_EQ(store.fTimeToday, walkedTotal());
    }
}

// The offset changes from one hour to two mid-run, so the wall clock jumps from 02:00 to 03:00.
// The attempt still measures the 120 s that really passed and keeps its wall-clock begin of 01:59.
TEST_F(StopwatchTest, DaylightSavingSwitchDoesNotChangeTheLength) {
    // Central Europe, 31 March 2024: clocks go from 02:00 to 03:00.
    FakeClock dstClock(At(2024, 3, 31, 1, 59, 0), 3600);
    ScopedClock useDst(dstClock);
    TZB_Task* task = AddTask();
    store.StartTask(task);
    dstClock.AdvanceSeconds(60);
    dstClock.SetUtcOffsetSeconds(7200);
    ASSERT_EQ(dstClock.Now(), At(2024, 3, 31, 3, 0, 0));
    dstClock.AdvanceSeconds(60);
    store.ActiveTaskTimer();
    EXPECT_EQ(store.GetActiveAttSec(), 120);
    store.StopActiveTask(false);

    ASSERT_EQ(task->fAttempts.size(), 1u);
    EXPECT_EQ(task->fAttempts[0]->iAllSec, 120);
    EXPECT_EQ(task->fAttempts[0]->dtBegin, At(2024, 3, 31, 1, 59, 0));
}

// The wall clock may be set by hand or by a time server while a task runs: the attempt keeps the
// time that really passed and a step of more than a minute is logged once. Its begin stays on the
// wall clock unless its end would then lie after now: a clock set back moves the begin back.
TEST_F(StopwatchTest, ClockStepDuringARunNeitherLosesNorAddsTime) {
    // The run lasts 55 min with a step after 50. A forward step leaves the begin at 10:00, because
    // 10:55 is still before now. After a step back of an hour the wall clock reads 09:55, so the
    // begin moves to 09:00 to end by now. A 60 s step is not logged as a clock step but 61 s is,
    // and every step back logs that the attempt moved.
    struct Case {
        const char* name;
        std::int64_t stepSeconds;
        int logLines;
        DateTime begin;
    };
    const Case cases[] = {
        {"set back an hour", -3600, 1, At(2024, 3, 12, 9, 0, 0)},
        {"set forward an hour", 3600, 1, At(2024, 3, 12, 10, 0, 0)},
        {"set forward a day", 24 * 3600, 1, At(2024, 3, 12, 10, 0, 0)},
        {"corrected by a minute", -60, 0, At(2024, 3, 12, 9, 59, 0)},
        {"corrected by a minute and a second", 61, 1, At(2024, 3, 12, 10, 0, 0)},
        {"set back past the begin", -2 * 3600, 1, At(2024, 3, 12, 8, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.fItems.clear();
        logLines.clear();
        clock.SetNow(At(2024, 3, 12, 10, 0, 0));
        TZB_Task* task = AddTask();
        store.StartTask(task);
        RunTicks(50 * Minute);
        clock.StepWallClock(c.stepSeconds * 1000);
        RunTicks(5 * Minute);
        EXPECT_EQ(store.GetActiveAttSec(), 55 * 60) << "as the last tick measured it";
        store.StopActiveTask(false);

        ASSERT_EQ(task->fAttempts.size(), 1u);
        const TZB_Attempt& attempt = *task->fAttempts[0];
        EXPECT_EQ(attempt.iAllSec, 55 * 60);
        EXPECT_EQ(attempt.dtBegin, c.begin);
        EXPECT_LE(attempt.dtBegin.AddSeconds(attempt.iAllSec), clock.Now());
        EXPECT_EQ(task->fAllSec, 55 * 60);
        const auto countLines = [this](const char* prefix) {
            return std::count_if(logLines.begin(), logLines.end(),
                                 [prefix](const QString& line) { return line.startsWith(S(prefix)); });
        };
        EXPECT_EQ(countLines("Clock step"), c.logLines);
        EXPECT_EQ(countLines("Attempt moved back"), c.stepSeconds < 0 ? 1 : 0);
    }
}

// A fall-back to winter time during a run, ended by the idle stop: the attempt ends by now, and
// what "I was working" would restore ends by now too.
TEST_F(StopwatchTest, AttemptAcrossAFallBackEndsByNow) {
    // Central Europe, 27 October 2024: clocks go from 03:00 back to 02:00.
    FakeClock dstClock(At(2024, 10, 27, 2, 30, 0), 7200);
    ScopedClock useDst(dstClock);
    store.st_IdleTaskTime = 4;
    struct Case {
        const char* name;
        bool idleStop;
        int seconds;
    };
    const Case cases[] = {{"stopped by the user", false, 3600}, {"stopped when idle", true, 3600 - 5 * 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.fItems.clear();
        dstClock.SetUtcOffsetSeconds(7200);
        dstClock.SetNow(At(2024, 10, 27, 2, 30, 0));
        TZB_Task* task = AddTask();
        store.StartTask(task);
        dstClock.AdvanceSeconds(30 * 60);
        dstClock.SetUtcOffsetSeconds(3600);
        dstClock.AdvanceSeconds(30 * 60);
        ASSERT_EQ(dstClock.Now(), At(2024, 10, 27, 2, 30, 0));
        store.StopActiveTask(c.idleStop);

        ASSERT_EQ(task->fAttempts.size(), 1u);
        const TZB_Attempt& attempt = *task->fAttempts[0];
        EXPECT_EQ(attempt.iAllSec, c.seconds);
        EXPECT_EQ(attempt.dtBegin, At(2024, 10, 27, 1, 30, 0));
        if (c.idleStop) {
            EXPECT_EQ(attempt.DefSeconds(), 3600);
            EXPECT_EQ(attempt.DefBegin(), At(2024, 10, 27, 1, 30, 0));
        }
    }
}

// A wall clock set during a run leaves the finished attempt beside the task's other attempts: it
// never overlaps or touches one (the attempt editor refuses both) and never ends after now, and it
// keeps as much of the 41 minutes that passed as fits there; after a fall-back it keeps them all.
TEST_F(StopwatchTest, ClockStepDuringARunNeverMakesTwoAttemptsOverlap) {
    struct Other {
        DateTime begin;
        int seconds;
        bool ignored = false;
    };
    using Others = std::vector<Other>;
    struct Case {
        const char* name;
        DateTime start;           // the wall clock at the start
        std::int64_t stepSeconds; // set by hand after 20 minutes, back when negative
        const char* zone;         // a daylight-saving fall-back after 20 minutes in place of the step
        Others others;            // the task's other attempts
        DateTime begin;           // where the attempt stands after the stop
        int seconds;              // what it keeps
    };
    constexpr int Measured = 41 * 60;
    const DateTime noon = At(2024, 3, 12, 12, 0, 0);
    // Central Europe, 27 October 2024: at 03:00 summer time the clocks go back to 02:00.
    const char* const fallBack = "Europe/Berlin";
    const DateTime beforeFallBack = At(2024, 10, 27, 2, 40, 0);
    // Example for "back an hour, an attempt within the hour": the run starts at 12:00 and is set
    // back after 20 min, so now is 11:41 after 21 more. The other attempt holds 11:10 to 11:20.
    // The run starts a second after it, at 11:20:01, and ends by now, keeping 20 min 59 s of its
    // 41 min.
    const Case cases[] = {
        {"back five minutes", noon, -300, nullptr, Others{}, At(2024, 3, 12, 11, 55, 0), Measured},
        {"back five minutes, an attempt ended two minutes before the start", noon, -300, nullptr,
         Others{Other{At(2024, 3, 12, 11, 50, 0), 8 * 60}}, At(2024, 3, 12, 11, 58, 1), 37 * 60 + 59},
        {"back an hour", noon, -3600, nullptr, Others{}, At(2024, 3, 12, 11, 0, 0), Measured},
        {"back an hour, an attempt within the hour", noon, -3600, nullptr,
         Others{Other{At(2024, 3, 12, 11, 10, 0), 10 * 60}}, At(2024, 3, 12, 11, 20, 1), 20 * 60 + 59},
        {"back an hour, an ignored attempt within the hour", noon, -3600, nullptr,
         Others{Other{At(2024, 3, 12, 11, 10, 0), 10 * 60, true}}, At(2024, 3, 12, 11, 20, 1), 20 * 60 + 59},
        // Now, 11:41, lies within the other attempt, which keeps its time.
        {"back an hour onto an attempt", noon, -3600, nullptr,
         Others{Other{At(2024, 3, 12, 11, 30, 0), 20 * 60}}, At(2024, 3, 12, 11, 0, 0), 29 * 60 + 59},
        // Of 11:00 to 11:41 the stretch between the two is the longest left.
        {"back an hour over two attempts", noon, -3600, nullptr,
         Others{Other{At(2024, 3, 12, 11, 5, 0), 5 * 60}, Other{At(2024, 3, 12, 11, 25, 0), 10 * 60}},
         At(2024, 3, 12, 11, 10, 1), 14 * 60 + 58},
        {"daylight-saving fall-back", beforeFallBack, 0, fallBack, Others{}, At(2024, 10, 27, 1, 40, 0),
         Measured},
        // No clock was set: the whole run stands before the attempt that holds part of its time.
        {"daylight-saving fall-back, an attempt within the hour", beforeFallBack, 0, fallBack,
         Others{Other{At(2024, 10, 27, 1, 50, 0), 10 * 60}}, At(2024, 10, 27, 1, 8, 59), Measured},
        {"forward an hour", noon, 3600, nullptr, Others{}, noon, Measured},
        // Begun on a clock an hour behind, which the step puts right: the run ends by now whole.
        {"forward an hour, begun before an attempt the clock had not reached", At(2024, 3, 12, 11, 0, 0),
         3600, nullptr, Others{Other{At(2024, 3, 12, 11, 10, 0), 10 * 60}}, noon, Measured},
    };
    const auto stamp = [](DateTime value) { return DateTimeToStamp(value).toStdString(); };
    const auto end = [](const TZB_Attempt& attempt) { return attempt.dtBegin.AddSeconds(attempt.iAllSec); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process's zone agrees with the fake clock's offsets, should anything on the way read it.
        std::optional<ScopedTimeZone> zone;
        if (c.zone)
            zone.emplace(c.zone);
        store.fItems.clear();
        // Set every case, because a fall-back case leaves the offset at one hour.
        clock.SetUtcOffsetSeconds(c.zone ? 7200 : 0);
        clock.SetNow(c.start);
        TZB_Task* task = AddTask();
        int othersCounted = 0;
        for (const Other& other : c.others) {
            auto held = std::make_unique<TZB_Attempt>();
            held->dtBegin = other.begin;
            held->iAllSec = other.seconds;
            held->bDeleted = other.ignored;
            task->fAttempts.push_back(std::move(held));
            othersCounted += other.ignored ? 0 : other.seconds;
        }
        task->UpdateDataFromAtt();
        store.StartTask(task);
        TZB_Attempt* attempt = store.fActiveAtt;
        RunTicks(20 * Minute);
        if (c.zone)
            clock.SetUtcOffsetSeconds(3600);
        else
            clock.StepWallClock(c.stepSeconds * 1000);
        RunTicks(21 * Minute);
        store.StopActiveTask(false);

        ASSERT_EQ(task->fAttempts.size(), c.others.size() + 1);
        EXPECT_EQ(stamp(attempt->dtBegin), stamp(c.begin));
        EXPECT_EQ(attempt->iAllSec, c.seconds);
        EXPECT_LE(end(*attempt), clock.Now());
        // The task's total is the kept run plus every other attempt that is not marked deleted.
        EXPECT_EQ(task->fAllSec, c.seconds + othersCounted);
        for (std::size_t i = 0; i < c.others.size(); ++i) {
            const TZB_Attempt& other = *task->fAttempts[i];
            EXPECT_EQ(stamp(other.dtBegin), stamp(c.others[i].begin)) << "the other attempt stays as it was";
            EXPECT_EQ(other.iAllSec, c.others[i].seconds);
            // Both comparisons are strict, so an attempt that ends on the very second another
            // begins also fails.
            EXPECT_TRUE(end(*attempt) < other.dtBegin || end(other) < attempt->dtBegin)
                << "neither overlaps nor touches " << stamp(other.dtBegin);
        }
    }
}

// A run whose time on the wall clock other attempts of its task already hold: in the hour that a
// fall-back night repeats no clock was set and the run keeps what it measured, moved to the
// nearest free stretch before it that day; a clock set back by hand during the run keeps what
// fits within the time it gave. Either way the user is told, and today's total on the screen
// follows what was kept, dropped runs included.
TEST_F(StopwatchTest, RunWhoseTimeOtherAttemptsHoldIsMovedOrToldLost) {
    // Central Europe, 25 October 2026: at 03:00 summer time the clocks go back to 02:00.
    ScopedTimeZone berlin("Europe/Berlin");
    st_ntf_OnStart = false;
    st_ntf_OnStop = false;
    // Filled by the listener below the way the window computes it. It checks that the total is
    // right at the moment the signal arrives, not only after the test recomputes it.
    std::int64_t shownToday = -1; // as the window shows it: today's total and the running attempt
    // Used as the connection's context object, so the lambda, which refers to the local
    // shownToday, is disconnected when the test body ends and the fixture's store outlives it.
    const QObject listening;
    QObject::connect(&store, &TZB_Main::NT_OnUpdateTodayTime, &listening, [this, &shownToday] {
        store.UpdateTimeToday();
        shownToday = store.fTimeToday + store.GetActiveAttSec();
    });
    struct Case {
        const char* name;
        DateTime start;                   // winter time
        std::int64_t firstSeconds;        // run before the step
        std::int64_t stepSeconds;         // the clock set by hand then; 0 for none
        std::int64_t restSeconds;         // run after it
        std::vector<TimedAttempt> others; // the task's attempts from before
        DateTime begin;                   // where the run stands after the stop, when kept
        int seconds;                      // what it keeps
        const char* notice;               // how the popup ends
    };
    // First case: the other attempt holds 02:10:00 to 02:20:00 and the run measures 180 s from
    // 02:11:55. The nearest free stretch before it ends at 02:09:59, so the run begins at
    // 02:06:59. Second case: the day is held up to 02:20, so only 02:20:01 to 02:25:00 is free,
    // which keeps 299 s of 600. Third case: the run ends inside the held stretch, so nothing free
    // lies before it and the run is dropped.
    const Case cases[] = {
        // 02:10 to 02:20 worked in summer time, then 3 minutes from 02:11:55 in winter time.
        {"an hour repeated, its time held",
         At(2026, 10, 25, 2, 11, 55),
         180,
         0,
         0,
         {{At(2026, 10, 25, 2, 10, 0), 600}},
         At(2026, 10, 25, 2, 6, 59),
         180,
         "The run was moved: it now begins at 02:06:59 and keeps 3 min. of the 3 min. measured."},
        // Held from midnight on, only the part after the other attempt is free.
        {"an hour repeated, the day held before the run",
         At(2026, 10, 25, 2, 15, 0),
         600,
         0,
         0,
         {{At(2026, 10, 25, 0, 0, 0), 2 * 3600 + 20 * 60}},
         At(2026, 10, 25, 2, 20, 1),
         299,
         "The run was moved: it now begins at 02:20:01 and keeps 4 min. of the 10 min. measured."},
        {"an hour repeated, the day held to now",
         At(2026, 10, 25, 2, 11, 55),
         180,
         0,
         0,
         {{At(2026, 10, 25, 0, 0, 0), 2 * 3600 + 20 * 60}},
         {},
         0,
         "The run of 3 min. was not kept."},
        {"set back an hour by hand",
         At(2026, 10, 25, 12, 0, 0),
         20 * 60,
         -3600,
         21 * 60,
         {{At(2026, 10, 25, 11, 10, 0), 600}},
         At(2026, 10, 25, 11, 20, 1),
         20 * 60 + 59,
         "The run was moved: it now begins at 11:20:01 and keeps 20 min. of the 41 min. measured."},
        {"set back an hour by hand, the hour held",
         At(2026, 10, 25, 12, 0, 0),
         20 * 60,
         -3600,
         21 * 60,
         {{At(2026, 10, 25, 10, 50, 0), 3600}},
         {},
         0,
         "The run of 41 min. was not kept."},
    };
    const auto stamp = [](DateTime value) { return DateTimeToStamp(value).toStdString(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.fItems.clear();
        notifier.popups.clear();
        logLines.clear();
        // The one-hour offset is winter time in the zone set above.
        clock.SetUtcOffsetSeconds(3600);
        clock.SetNow(c.start);
        TZB_Task* task = AddTask();
        AddTimedAttempts(*task, c.others);
        store.StartTask(task);
        TZB_Attempt* run = store.fActiveAtt;
        RunTicks(c.firstSeconds * 1000);
        clock.StepWallClock(c.stepSeconds * 1000);
        RunTicks(c.restSeconds * 1000);
        store.StopActiveTask(false);

        // A case expecting 0 s means the run is dropped: the task keeps only its old attempts and
        // one "Attempt not kept" line is logged.
        const bool kept = c.seconds > 0;
        ASSERT_EQ(task->fAttempts.size(), c.others.size() + (kept ? 1 : 0));
        if (kept) {
            EXPECT_EQ(stamp(run->dtBegin), stamp(c.begin));
            EXPECT_EQ(run->iAllSec, c.seconds);
        }
        ASSERT_EQ(notifier.popups.size(), 1u);
        EXPECT_EQ(notifier.popups[0].title, S("Stopping a task"));
        EXPECT_TRUE(notifier.popups[0].text.startsWith(S("Write the report\r\r")));
        EXPECT_TRUE(notifier.popups[0].text.endsWith(S(c.notice))) << notifier.popups[0].text.toStdString();
        EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                                [](const QString& line) { return line.startsWith(S("Attempt not kept")); }),
                  kept ? 0 : 1);
        // The expected total sums the task's attempts that begin on now's date, after the move or
        // drop.
        std::int64_t today = 0;
        for (const auto& attempt : task->fAttempts)
            today += attempt->dtBegin.Date() == clock.Now().Date() ? attempt->iAllSec : 0;
        EXPECT_EQ(store.fTimeToday, today);
        EXPECT_EQ(shownToday, today);
    }
}

// Lookup is exact: no trimming and case-sensitive, and an empty identifier finds nothing. Among
// duplicates the later entry wins. Once the last entry is popped, the earlier duplicate is found
// without an explicit invalidation. A changed identifier is found after InvalidateUidIndex, and
// the old one no longer is.
TEST_F(StopwatchTest, GetTaskByUIDFindsTheLastExactMatch) {
    TZB_Task* first = AddTask("TSK202403120900001111");
    TZB_Task* other = AddTask("TSK202403120900002222");
    TZB_Task* duplicate = AddTask("TSK202403120900001111");

    struct Case {
        const char* uid;
        TZB_Task* expected;
    };
    const Case cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {" TSK202403120900001111", nullptr},
        {"TSK202403120900001111 ", nullptr},
        {"tsk202403120900001111", nullptr},
        {"TSK202403120900009999", nullptr},
        {"TSK202403120900002222", other},
        {"TSK202403120900001111", duplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(store.GetTaskByUID(S(c.uid)), c.expected);
    }

    // The index follows the list.
    store.fItems.pop_back();
    EXPECT_EQ(store.GetTaskByUID(S("TSK202403120900001111")), first);
    other->fUID = S("TSK202403120900003333");
    store.InvalidateUidIndex();
    EXPECT_EQ(store.GetTaskByUID(S("TSK202403120900003333")), other);
    EXPECT_EQ(store.GetTaskByUID(S("TSK202403120900002222")), nullptr);
}

// The short link must match the whole remainder of a card address, case-sensitively. A prefix of
// it matches nothing and neither does the empty string, while a longer path matches only the task
// whose link has that path.
TEST_F(StopwatchTest, GetTaskByTrelloLinkMatchesTheWholeCardAddress) {
    TZB_Task* card = AddTask("TSK202403120900001111");
    card->fLink = S("https://trello.com/c/AbC123");
    TZB_Task* longer = AddTask("TSK202403120900002222");
    longer->fLink = S("https://trello.com/c/AbC123/7-some-title");

    struct Case {
        const char* shortLink;
        TZB_Task* expected;
    };
    const Case cases[] = {
        {"AbC123", card},
        {"abc123", nullptr},
        {"AbC12", nullptr},
        {"", nullptr},
        {"AbC123/7-some-title", longer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortLink);
        EXPECT_EQ(store.GetTaskByTrelloLink(S(c.shortLink)), c.expected);
    }
}

// Both range bounds are inclusive, so attempts at 00:00:00 and 23:59:59 count. Deleted attempts
// and those from the day before do not. A task with two attempts in range is listed once. A
// zero-length attempt makes its task count for GetTasksFromDates but not for
// GetTasksWithAttFromDates.
TEST_F(StopwatchTest, TasksFromDatesTakeUndeletedAttemptsWithinTheRange) {
    auto addAttempt = [](TZB_Task* task, DateTime begin, int seconds, bool deleted = false) {
        auto att = std::make_unique<TZB_Attempt>();
        att->dtBegin = begin;
        att->iAllSec = seconds;
        att->bDeleted = deleted;
        task->fAttempts.push_back(std::move(att));
        task->UpdateDataFromAtt();
    };
    TZB_Task* onFirstSecond = AddTask("TSK202403120900001111");
    addAttempt(onFirstSecond, At(2024, 3, 12, 0, 0, 0), 60);
    addAttempt(onFirstSecond, At(2024, 3, 12, 12, 0, 0), 60); // listed once only
    TZB_Task* onLastSecond = AddTask("TSK202403120900002222");
    addAttempt(onLastSecond, At(2024, 3, 12, 23, 59, 59), 60);
    TZB_Task* deletedOnly = AddTask("TSK202403120900003333");
    addAttempt(deletedOnly, At(2024, 3, 12, 10, 0, 0), 60, true);
    TZB_Task* dayBefore = AddTask("TSK202403120900004444");
    addAttempt(dayBefore, At(2024, 3, 11, 23, 59, 59), 60);
    TZB_Task* zeroLength = AddTask("TSK202403120900005555");
    addAttempt(zeroLength, At(2024, 3, 12, 10, 0, 0), 0);

    const DateTime begin = At(2024, 3, 12, 0, 0, 0);
    const DateTime end = At(2024, 3, 12, 23, 59, 59);
    QList<TZB_Task*> found;
    store.GetTasksFromDates(begin, end, found);
    EXPECT_EQ(found, (QList<TZB_Task*>{onFirstSecond, onLastSecond, zeroLength}));

    QList<TZB_Task*> withTime;
    store.GetTasksWithAttFromDates(begin, end, withTime);
    EXPECT_EQ(withTime, (QList<TZB_Task*>{onFirstSecond, onLastSecond}));
}

// The period runs from the start of the day of the earliest attempt begin to the end of the day of
// the latest attempt end, and a zero begin is skipped. With no tasks it falls back to the whole
// current day.
TEST_F(StopwatchTest, FullPeriodSpansAllAttemptsInWholeDays) {
    TZB_Task* old = AddTask("TSK202403120900001111");
    old->fDT_AttBegin = At(2023, 5, 4, 13, 20, 0);
    old->fDT_AttEnd = At(2023, 6, 1, 8, 0, 0);
    TZB_Task* future = AddTask("TSK202403120900002222");
    future->fDT_AttEnd = At(2024, 4, 2, 9, 30, 0); // its zero begin is ignored

    DateTime begin;
    DateTime end;
    store.GetFullPeriod(begin, end);
    EXPECT_EQ(begin, At(2023, 5, 4, 0, 0, 0));
    EXPECT_EQ(end, At(2024, 4, 2, 23, 59, 59));

    store.fItems.clear();
    store.GetFullPeriod(begin, end);
    EXPECT_EQ(begin, At(2024, 3, 12, 0, 0, 0));
    EXPECT_EQ(end, At(2024, 3, 12, 23, 59, 59));
}

} // namespace
