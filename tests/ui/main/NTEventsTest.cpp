/*
 * Tests the event handler TQVL_NTEvents by wiring it to a window, notifier and version checker
 * that only record what they are asked, over a real task store in a temporary folder and a fake
 * clock. RunSchedulerUntil moves the clock from one planned scheduler check to the next and ticks
 * the scheduler. It stops as soon as the day change is pending, so a test can act during the pause
 * before calling DayRestartContinue itself. The tests also cover today's total, the idle
 * auto-stop, Trello popups, and version-check notices whose link callbacks are run later. State is
 * shared through process-wide settings such as st_LastUpdateCheck and st_AppBetaCheck, and through
 * a save handler that records each requested kind in `queued`.
 */
#include "ui/main/NTEvents.h"
#include "core/log/Log.h"
#include "core/schedule/Crone.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/Notifier.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "core/trello/TrelloJobResult.h"
#include "core/update/UpdateSeam.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "ui/logic/main/MainWindowEvents.h"
#include "ui/logic/main/UpdateNotices.h"

#include "tests/support/TestGuiApplication.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>

#include "tests/support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Dereferences the result of FromParts without a check, so every call must name a valid moment;
// At(2024, 3, 31) is the start of 31 March.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, ms);
}

// One ShowLinkNotice call as received; the click callback is kept so a test can run it afterwards
// and see what the link does.
struct LinkNotice {
    QString title;
    QString text;
    QString linkText;
    int icon;
    int linkIcon;
    std::function<void()> click;
};

// Records every call from the handler: counters count refreshes and page openings, and vectors
// keep arguments in call order for the tests to compare.
class RecordingWindow final : public MainWindowEvents {
public:
    void ShowTimeToday(const QString& text) override { todayTexts.push_back(text); }
    void RefreshRunningState() override { ++runningStateRefreshes; }
    void RefreshActiveTaskTime() override { ++activeTimeRefreshes; }
    void RefreshActiveTaskHeader() override { ++headerRefreshes; }
    void TaskModified(TZB_Task* task) override { modified.push_back(task); }
    void OpenIdlePage() override { ++idlePages; }
    void BringToFront() override { ++broughtToFront; }
    void ShowLinkNotice(const QString& title, const QString& text, const QString& linkText, int icon,
                        int linkIcon, std::function<void()> onClick) override {
        // The callback is moved into the record; running links[i].click() later is how the tests
        // trigger a notice's link.
        links.push_back({title, text, linkText, icon, linkIcon, std::move(onClick)});
    }
    void InstallUpdate(const QString& file) override { installed.push_back(file); }

    std::vector<QString> todayTexts;
    int runningStateRefreshes = 0;
    int activeTimeRefreshes = 0;
    int headerRefreshes = 0;
    std::vector<TZB_Task*> modified;
    int idlePages = 0;
    int broughtToFront = 0;
    std::vector<LinkNotice> links;
    std::vector<QString> installed;
};

// Each answer comes from a public field the test sets; Download only counts, which shows which
// item a clicked link downloaded.
class FakeUpdateItem final : public UpdateItemSeam {
public:
    bool UpdateAvailable() const override { return available; }
    QString NewVersionText() const override { return version; }
    DateTime NewVersionDate() const override { return date; }
    TQVL_Error DownloadError() const override { return error; }
    QString SaveTo() const override { return saveTo; }
    void Download() override { ++downloads; }

    bool available = false;
    QString version;
    DateTime date;
    TQVL_Error error = erNone;
    QString saveTo;
    int downloads = 0;
};

// CheckForUpdate starts nothing and only records its silent flag, so `checks` shows how many
// checks began and in which mode; the item getters return whatever the fixture points them at.
class FakeUpdateChecker final : public UpdateCheckerSeam {
public:
    TQVL_Error CheckError() const override { return error; }
    bool IsSetUp() const override { return setUp; }
    void CheckForUpdate(bool bSilence) override { checks.push_back(bSilence); }
    UpdateItemSeam* ItemApp() const override { return app; }
    UpdateItemSeam* ItemBeta() const override { return beta; }

    TQVL_Error error = erNone;
    bool setUp = true;
    UpdateItemSeam* app = nullptr;
    UpdateItemSeam* beta = nullptr;
    std::vector<bool> checks; // the silent flag of each check started
};

// The attempt is owned by the task through unique_ptr; UpdateDataFromAtt runs after the push so
// the task's derived data includes the new attempt.
void AddAttempt(TZB_Task& task, DateTime begin, std::int32_t seconds) {
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->dtBegin = begin;
    attempt->iAllSec = seconds;
    task.fAttempts.push_back(std::move(attempt));
    task.UpdateDataFromAtt();
}

// Builds the expected date with the default locale's short format, the same way the notice text is
// compared, so the test does not depend on one locale's format.
QString ShortDate(DateTime value) {
    return QLocale().toString(value.ToQDateTime().date(), QLocale::ShortFormat);
}

// The program's process objects, a store with a database in a temporary folder, a fake clock,
// and the event handler object wired to a recording window, notifier and version checker.
class NTEventsTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    // The temporary folder is checked first, because the database path below lies inside it.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetAppTextsEn();
        st_ntf_OnStart = false;
        st_ntf_OnStop = false;
        SetCurrentNotifier(&notifier);
        SetLogSink([](const QString&) {});
        // Save requests are captured instead of performed, so a test can assert that a check asked
        // for ssMain to be saved.
        SetSettingsSaveHandler([this](TSaveSettings kind) { queued.push_back(kind); });
        TaskStore->SetDatabase(dir_.filePath(u"zb_Tasks.xml"_s), false);
        TaskStore->LoadDatabase();
        // Counts tasks the store announces; the midnight test resets this after adding its own
        // tasks, so only renewed tasks are counted.
        QObject::connect(TaskStore, &TZB_Main::NT_AddTaskToList,
                         [this](TZB_RepeatTask*) { ++tasksAnnounced; });

        // The fake items are attached before the checker is handed to the handler, so ItemApp and
        // ItemBeta never return null during a test.
        checker.app = &appItem;
        checker.beta = &betaItem;
        events.SetMainWindow(&window);
        events.SetUpdateChecker(&checker);
    }

    // Unhooks the notifier, log sink and save handler, which refer to fixture members, before
    // those members are destroyed.
    void TearDown() override {
        SetCurrentNotifier(nullptr);
        SetLogSink({});
        SetSettingsSaveHandler({});
    }

    // The creation moment is set from the argument rather than from the clock; the returned task
    // is owned by the store.
    TZB_Task* AddTask(const QString& title, TTaskRepeat repeat, DateTime created) {
        TZB_TaskSettings request;
        request.Title = title;
        request.TaskRepeat = repeat;
        request.SetCreated = true;
        request.SetCreatedDT = created;
        return TaskStore->CreateNewTask(request);
    }

    // Finds the scheduler element registered under the day-change sender, or nullptr when none is
    // armed.
    static TQVL_CroneElement* DayChangeElement() {
        return Crone->GetCroneBySender(TQVL_NTEvents::DayChangeSender());
    }

    // Counts elements with that sender, so tests can prove that re-arming replaces the element
    // instead of adding a second one.
    static int DayChangeElementCount() {
        int count = 0;
        for (qsizetype i = 0; i < Crone->Count(); ++i)
            count += Crone->At(i)->SenderID() == TQVL_NTEvents::DayChangeSender() ? 1 : 0;
        return count;
    }

    // Moves the clock from check to check of the scheduler, as its timer would, until `until` or
    // until the day change has fired.
    void RunSchedulerUntil(DateTime until) {
        // Turns the local target into a UTC deadline by its distance from now: at 09:00 a target
        // of 23:00 puts the deadline 50,400,000 ms past the current UTC ms.
        const std::int64_t untilUtcMs = clock.NowUtcMs() + (until.Ms() - clock.Now().Ms());
        // The loop stops the moment the day change fires, leaving the clock at the firing time so
        // the test can act inside the pause.
        while (!events.DayChangePending()) {
            const std::optional<std::int64_t> next = Crone->NextCheckUtcMs();
            // No planned check, or the next one lies past the deadline: ticking stops.
            if (!next || *next > untilUtcMs)
                break;
            // The max keeps the clock from moving backward when a check is already overdue.
            clock.AdvanceMs(std::max<std::int64_t>(0, *next - clock.NowUtcMs()));
            Crone->TimerTick();
        }
        // The clock is carried on to the deadline only when nothing fired, because the time of a
        // pending pause must stay where it began.
        if (!events.DayChangePending() && clock.NowUtcMs() < untilUtcMs)
            clock.AdvanceMs(untilUtcMs - clock.NowUtcMs());
    }

    // Sunday 31 March 2024 at 09:00, a day whose midnight ends both a week and a month.
    FakeClock clock{At(2024, 3, 31, 9, 0, 0)};
    ScopedClock scopedClock{clock};
    ScopedProcessObjects objects;
    QTemporaryDir dir_;
    RecordingNotifier notifier;
    RecordingWindow window;
    FakeUpdateItem appItem;
    FakeUpdateItem betaItem;
    FakeUpdateChecker checker;
    std::vector<TSaveSettings> queued;
    int tasksAnnounced = 0;
    // Declared last, so it is built after, and destroyed before, the window, checker and clock it
    // points to.
    TQVL_NTEvents events;
};

// --- the day change ---

struct MidnightCase {
    const char* name;
    bool taskRunning;
    // Where the clock jumps before the scheduler's next check; empty: it ticks through midnight.
    std::optional<DateTime> wakeUp;
};

// gtest prints a parameter through this overload; only the case name is shown.
void PrintTo(const MidnightCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture with one MidnightCase per run.
class MidnightTest : public NTEventsTest, public ::testing::WithParamInterface<MidnightCase> {};

// Sunday 31 March 2024 ends a week and a month: the day change moves both view ends.
TEST_P(MidnightTest, DayChangeSplitsTheRunningAttemptAndRenewsTheDay) {
    const MidnightCase& c = GetParam();
    // Created on Monday 25 March, so this weekly task belongs to the week that ends at this
    // midnight.
    TZB_Task* weekly = AddTask(u"Weekly review"_s, tsk_rp_Weekly, At(2024, 3, 25, 9, 0));
    TZB_Task* work = AddTask(u"Write the report"_s, tsk_rp_None, At(2024, 3, 1));
    // Eleven days before today, which is past both the 3-day beta and the 7-day release limits for
    // the day-change check.
    st_LastUpdateCheck = At(2024, 3, 20);
    tasksAnnounced = 0;

    // The start-up call arms the day change for 23:59:59 today and sets the week and month view
    // ends to the same moment.
    events.NT_DayRestart();
    ASSERT_NE(DayChangeElement(), nullptr);
    EXPECT_EQ(DayChangeElement()->DT_Action(), At(2024, 3, 31, 23, 59, 59));
    EXPECT_EQ(FilterPlanWeek->PlanToEnd, At(2024, 3, 31, 23, 59, 59));
    EXPECT_EQ(FilterPlanMonth->PlanToEnd, At(2024, 3, 31, 23, 59, 59));
    EXPECT_EQ(window.runningStateRefreshes, 1);
    EXPECT_TRUE(checker.checks.empty()) << "start-up leaves the version check to its own rule";

    // The task starts at exactly 23:00, after the scheduler has run through the evening; the
    // second run stops at 23:59:58, one second short of the armed element.
    RunSchedulerUntil(At(2024, 3, 31, 23, 0, 0));
    if (c.taskRunning)
        TaskStore->StartTask(work);
    RunSchedulerUntil(At(2024, 3, 31, 23, 59, 58));
    ASSERT_FALSE(events.DayChangePending());
    EXPECT_EQ(TaskStore->ActiveTask(), c.taskRunning ? work : nullptr);

    // Jumping the clock without ticks mimics a sleeping machine: the 23:59:59 element is first
    // checked at 07:00 next morning.
    if (c.wakeUp)
        clock.SetNow(*c.wakeUp);
    RunSchedulerUntil(At(2024, 4, 1, 12, 0, 0));
    ASSERT_TRUE(events.DayChangePending());

    // During the pause: stopped, and nothing renewed yet.
    EXPECT_EQ(TaskStore->ActiveTask(), nullptr);
    EXPECT_EQ(window.runningStateRefreshes, 1);
    EXPECT_EQ(FilterPlanWeek->PlanToEnd, At(2024, 3, 31, 23, 59, 59));

    // The test ends the pause itself three seconds later; `continued` is the moment from which the
    // new attempt and the last-check stamp are expected.
    clock.AdvanceSeconds(3);
    const DateTime continued = clock.Now();
    events.DayRestartContinue();
    EXPECT_FALSE(events.DayChangePending());

    if (c.taskRunning) {
        // Running cases split into two attempts: the first starts at 23:00 and ends at 23:59:58 or
        // 23:59:59, even when the change fired at 07:00, and the second starts on 1 April at
        // `continued`, truncated to seconds.
        ASSERT_EQ(work->fAttempts.size(), 2u);
        const TZB_Attempt& before = *work->fAttempts[0];
        EXPECT_EQ(before.dtBegin, At(2024, 3, 31, 23, 0, 0));
        const DateTime end = before.dtBegin.AddSeconds(before.iAllSec);
        EXPECT_LE(end, At(2024, 3, 31, 23, 59, 59));
        EXPECT_GE(end, At(2024, 3, 31, 23, 59, 58));
        EXPECT_EQ(TaskStore->ActiveTask(), work);
        ASSERT_EQ(TaskStore->ActiveAtt(), work->fAttempts[1].get());
        EXPECT_EQ(TaskStore->ActiveAtt()->dtBegin, TruncToSeconds(continued));
        EXPECT_EQ(TaskStore->ActiveAtt()->dtBegin.Date(), At(2024, 4, 1));
    } else {
        EXPECT_TRUE(work->fAttempts.empty());
        EXPECT_EQ(TaskStore->ActiveTask(), nullptr);
    }

    ASSERT_NE(DayChangeElement(), nullptr);
    EXPECT_EQ(DayChangeElementCount(), 1);
    EXPECT_EQ(DayChangeElement()->DT_Action(), At(2024, 4, 1, 23, 59, 59));
    // The new week ends on Sunday 7 April and the month on 30 April, both at 23:59:59.
    EXPECT_EQ(FilterPlanWeek->PlanToEnd, At(2024, 4, 7, 23, 59, 59));
    EXPECT_EQ(FilterPlanMonth->PlanToEnd, At(2024, 4, 30, 23, 59, 59));
    EXPECT_EQ(window.runningStateRefreshes, 2);
    EXPECT_EQ(window.activeTimeRefreshes, 2);

    // The weekly task of the old week is completed, and exactly one task is announced for the new
    // week.
    EXPECT_TRUE(weekly->fCompleted);
    EXPECT_EQ(tasksAnnounced, 1) << "the weekly task is renewed once, for the new week";

    // The change ran one silent check, since the last check was 11 days old, stamped `continued`
    // and asked for ssMain to be saved.
    EXPECT_EQ(checker.checks, std::vector<bool>{true});
    EXPECT_EQ(st_LastUpdateCheck, continued);
    EXPECT_NE(std::find(queued.begin(), queued.end(), ssMain), queued.end());
}

// Each instantiated test is named after its case name.
INSTANTIATE_TEST_SUITE_P(
    NTEvents, MidnightTest,
    ::testing::Values(MidnightCase{"running_on_time", true, std::nullopt},
                      // The machine slept over midnight: the late change still ends the attempt on
                      // the day it began.
                      MidnightCase{"running_woken_next_morning", true, At(2024, 4, 1, 7, 0, 0)},
                      MidnightCase{"nothing_running", false, std::nullopt}),
    [](const ::testing::TestParamInfo<MidnightCase>& param) { return std::string(param.param.name); });

// The scheduler's timer counts elapsed time: after the wall clock is set forward across midnight
// it would hold the day change back until its next planned check, minutes into the new day. The
// running clock's next tick follows the clock; the run it restarts is not split again.
TEST_F(NTEventsTest, AClockSetForwardAcrossMidnightChangesTheDayAtTheNextTick) {
    // The task starts at 23:50 and runs to 23:56, and the next check is still over 30 seconds
    // away, so only the running task's timer can see midnight in time.
    TZB_Task* work = AddTask(u"Write the report"_s, tsk_rp_None, At(2024, 3, 1));
    events.NT_DayRestart();
    RunSchedulerUntil(At(2024, 3, 31, 23, 50, 0));
    TaskStore->StartTask(work);
    RunSchedulerUntil(At(2024, 3, 31, 23, 56, 0));
    ASSERT_FALSE(events.DayChangePending());
    ASSERT_GT(*Crone->NextCheckUtcMs() - clock.NowUtcMs(), 30000) << "the scheduler waits a while";

    // A five-minute step takes the wall clock from 23:56:00 to 00:01:00; one more second gives
    // 00:01:01 for the active task timer's tick.
    clock.StepWallClock(5 * 60 * 1000); // 00:01:00
    clock.AdvanceSeconds(1);
    TaskStore->ActiveTaskTimer();
    ASSERT_TRUE(events.DayChangePending());
    EXPECT_EQ(TaskStore->ActiveTask(), nullptr);

    clock.AdvanceSeconds(3);
    events.DayRestartContinue();
    ASSERT_EQ(work->fAttempts.size(), 2u);
    const TZB_Attempt& before = *work->fAttempts[0];
    EXPECT_EQ(before.dtBegin, At(2024, 3, 31, 23, 50, 0));
    EXPECT_LE(before.dtBegin.AddSeconds(before.iAllSec), At(2024, 3, 31, 23, 59, 59));
    ASSERT_EQ(TaskStore->ActiveAtt(), work->fAttempts[1].get());
    // 00:01:01 plus the three-second pause gives 00:01:04 as the start of the second attempt.
    EXPECT_EQ(TaskStore->ActiveAtt()->dtBegin, At(2024, 4, 1, 0, 1, 4));

    // The scheduler's own timer, when it comes, finds the next night's change and nothing to do.
    clock.AdvanceSeconds(60);
    // The later scheduler tick finds the element already re-armed for the next night and neither
    // fires nor splits the restarted run again.
    Crone->TimerTick();
    TaskStore->ActiveTaskTimer();
    EXPECT_FALSE(events.DayChangePending());
    EXPECT_EQ(DayChangeElementCount(), 1);
    EXPECT_EQ(DayChangeElement()->DT_Action(), At(2024, 4, 1, 23, 59, 59));
    EXPECT_EQ(TaskStore->ActiveAtt(), work->fAttempts[1].get());
    EXPECT_EQ(work->fAttempts.size(), 2u);
}

TEST_F(NTEventsTest, DayChangeRunsOncePerNight) {
    // Off the whole second, so the scheduler fires at 23:59:59.400, before midnight.
    clock.SetNow(At(2024, 3, 31, 9, 0, 0, 400));
    TZB_Task* task = AddTask(u"Task"_s, tsk_rp_None, At(2024, 3, 1));
    // A zero pause, so the change can finish inside processEvents without a manual
    // DayRestartContinue.
    events.SetDayChangeDelayMs(0);
    // Start-up may be repeated (after the wizard); it still leaves one element.
    events.NT_DayRestart();
    events.NT_DayRestart();
    EXPECT_EQ(DayChangeElementCount(), 1);
    // Each start-up call refreshes the running state once: two calls, two refreshes, still one
    // element.
    EXPECT_EQ(window.runningStateRefreshes, 2);

    RunSchedulerUntil(At(2024, 4, 1, 6, 0, 0));
    ASSERT_TRUE(events.DayChangePending());
    // Fires at 23:59:59.400, before midnight, because the start time carries 400 ms.
    EXPECT_LT(clock.Now(), At(2024, 4, 1));
    // A zero pause still goes back to the event loop first.
    for (int i = 0; i < 20 && events.DayChangePending(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(events.DayChangePending());
    EXPECT_EQ(window.runningStateRefreshes, 3);

    // Re-armed for the next night, not for the moment that just fired.
    ASSERT_EQ(DayChangeElementCount(), 1);
    // The element now points to 23:59:59 on 1 April, so ticking on to 06:00 that morning fires
    // nothing and adds no refresh.
    EXPECT_EQ(DayChangeElement()->DT_Action(), At(2024, 4, 1, 23, 59, 59));
    RunSchedulerUntil(At(2024, 4, 1, 6, 0, 0));
    EXPECT_FALSE(events.DayChangePending());
    EXPECT_EQ(window.runningStateRefreshes, 3);

    // A second midnight call during the pause neither restarts the pause nor forgets the task.
    events.SetDayChangeDelayMs(3000);
    TaskStore->StartTask(task);
    RunSchedulerUntil(At(2024, 4, 2, 6, 0, 0));
    ASSERT_TRUE(events.DayChangePending());
    // The repeated call keeps the held task, and the count goes from 3 to 4 only, so it adds no
    // day change of its own.
    events.NT_DayRestart(true);
    EXPECT_EQ(TaskStore->RunningOrHeldTask(), task);
    clock.AdvanceSeconds(3);
    events.DayRestartContinue();
    EXPECT_EQ(window.runningStateRefreshes, 4);
    EXPECT_EQ(TaskStore->ActiveTask(), task);
    EXPECT_EQ(DayChangeElementCount(), 1);
}

TEST_F(NTEventsTest, DayChangeRestartsOnlyATaskThatStillExistsWhenNothingElseRuns) {
    TZB_Task* first = AddTask(u"First"_s, tsk_rp_None, At(2024, 3, 1));
    TZB_Task* second = AddTask(u"Second"_s, tsk_rp_None, At(2024, 3, 1));
    // Armed at 23:00, so the change fires within the hour run to 01:00.
    clock.SetNow(At(2024, 3, 31, 23, 0, 0));
    events.NT_DayRestart();

    // The user starts another task during the pause: it keeps running.
    TaskStore->StartTask(first);
    RunSchedulerUntil(At(2024, 4, 1, 1, 0, 0));
    ASSERT_TRUE(events.DayChangePending());
    EXPECT_EQ(TaskStore->RunningOrHeldTask(), first);
    clock.AdvanceSeconds(1);
    // A task the user starts during the pause wins: it stays active, and the held one is dropped
    // rather than kept for later.
    TaskStore->StartTask(second);
    clock.AdvanceSeconds(2);
    events.DayRestartContinue();
    EXPECT_EQ(TaskStore->ActiveTask(), second);
    EXPECT_EQ(TaskStore->TakeTaskHeldOverDayChange(), nullptr) << "the change forgets what it stopped";

    // The stopped task is deleted during the pause: nothing starts.
    RunSchedulerUntil(At(2024, 4, 2, 1, 0, 0));
    ASSERT_TRUE(events.DayChangePending());
    EXPECT_EQ(TaskStore->RunningOrHeldTask(), second);
    TaskStore->DeleteTasks({second});
    clock.AdvanceSeconds(3);
    events.DayRestartContinue();
    EXPECT_EQ(TaskStore->ActiveTask(), nullptr);
}

// The day change holds the task it stopped until the pause ends. What ends or replaces that run
// meanwhile keeps it stopped, with the one attempt it had before midnight; a stop the user asks
// for lands in the store's stop even though nothing runs at that moment.
TEST_F(NTEventsTest, WhatEndsTheRunDuringThePauseKeepsTheTaskStopped) {
    struct Case {
        const char* name;
        std::function<void(TZB_Task& held, TZB_Task& other)> act;
        bool resumes;
    };
    // Only "nobody acts" resumes the held task; every other action ends that run during the pause.
    const Case cases[] = {
        {"nobody acts", [](TZB_Task&, TZB_Task&) {}, true},
        {"the user's stop", [](TZB_Task&, TZB_Task&) { TaskStore->StopActiveTask(false); }, false},
        {"another task started and stopped",
         [](TZB_Task&, TZB_Task& other) {
             TaskStore->StartTask(&other);
             TaskStore->StopActiveTask(false);
         },
         false},
        {"completed and reopened",
         [this](TZB_Task& held, TZB_Task&) {
             const std::unique_ptr<TZB_TaskSettings> request = held.GetSettings();
             request->SetCompleted = true;
             request->SetCompletedDT = TruncToSeconds(clock.Now());
             held.ApplySettings(*request, true);
             request->SetCompletedDT = DateTime();
             held.ApplySettings(*request, true);
         },
         false},
        {"the idle countdown's stop", [this](TZB_Task&, TZB_Task&) { events.NT_TaskAutoStop(); }, false},
    };
    // Each case uses its own night, starting at 23:00 on day `night` of April, so the cases'
    // attempts and elements never overlap.
    int night = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++night;
        TZB_Task* held = AddTask(u"Held"_s, tsk_rp_None, At(2024, 3, 1));
        TZB_Task* other = AddTask(u"Other"_s, tsk_rp_None, At(2024, 3, 1));
        clock.SetNow(At(2024, 4, night, 23, 0, 0));
        events.NT_DayRestart();
        TaskStore->StartTask(held);
        RunSchedulerUntil(At(2024, 4, night + 1, 1, 0, 0));
        ASSERT_TRUE(events.DayChangePending());
        ASSERT_EQ(TaskStore->ActiveTask(), nullptr);

        clock.AdvanceSeconds(1);
        c.act(*held, *other);
        clock.AdvanceSeconds(2);
        events.DayRestartContinue();

        // A resumed task gains a second attempt; a stopped one keeps only its pre-midnight
        // attempt, which ends at 23:59:58 or 23:59:59.
        EXPECT_EQ(TaskStore->ActiveTask(), c.resumes ? held : nullptr);
        EXPECT_EQ(held->fAttempts.size(), c.resumes ? 2u : 1u);
        if (!held->fAttempts.empty()) {
            const TZB_Attempt& before = *held->fAttempts[0];
            EXPECT_EQ(before.dtBegin, At(2024, 4, night, 23, 0, 0));
            EXPECT_GE(before.dtBegin.AddSeconds(before.iAllSec), At(2024, 4, night, 23, 59, 58));
            EXPECT_LE(before.dtBegin.AddSeconds(before.iAllSec), At(2024, 4, night, 23, 59, 59));
        }
        // The "completed and reopened" case ends not completed, like all the others.
        EXPECT_FALSE(held->fCompleted);

        // Stops and deletes both tasks, so the next case starts with nothing running and no held
        // task.
        TaskStore->StopActiveTask(false);
        TaskStore->DeleteTasks({held, other});
    }
}

// --- today's total ---

TEST_F(NTEventsTest, TimeTodayShowsFinishedTimeOfTodayPlusTheRunningAttempt) {
    struct Case {
        const char* name;
        std::int64_t runningSeconds; // -1: nothing runs
        const char* shown;
    };
    // Worked totals: today's finished 1800 s is 30 min; adding 300 s gives 2100 s, 35 min; adding
    // 4200 s gives 6000 s, 100 min, shown as 1:40 h.
    const Case cases[] = {
        {"finished only", -1, "30 min."},
        {"running five minutes", 300, "35 min."},
        {"running past the hour", 4200, "1:40 h."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task* task = AddTask(u"Task"_s, tsk_rp_None, At(2024, 3, 1));
        // Yesterday's attempt does not count, today's does.
        AddAttempt(*task, At(2024, 3, 30, 22, 0), 7200);
        AddAttempt(*task, At(2024, 3, 31, 9, 0), 1800);
        clock.SetNow(At(2024, 3, 31, 12, 0, 0));
        if (c.runningSeconds >= 0) {
            TaskStore->StartTask(task);
            clock.AdvanceSeconds(c.runningSeconds);
            TaskStore->ActiveTaskTimer();
        }

        window.todayTexts.clear();
        events.NT_UpdateTimeToday();
        EXPECT_EQ(window.todayTexts, std::vector<QString>{QString::fromUtf8(c.shown)});

        // Stops whatever runs and deletes the task, so each case begins from an empty store.
        TaskStore->StopActiveTask(false);
        TaskStore->DeleteTasks({task});
    }
}

// --- idleness ---

TEST_F(NTEventsTest, IdleHandsOverToThePageAndTheAutoStopCutsTheIdleTime) {
    // The idle time is four, which the expected figures below treat as minutes.
    TaskStore->st_IdleTaskTime = 4;
    TZB_Task* task = AddTask(u"Task"_s, tsk_rp_None, At(2024, 3, 1));
    clock.SetNow(At(2024, 3, 31, 10, 0, 0));
    TaskStore->StartTask(task);
    // Connects the store's idle signal to the handler and emits it directly; the handler opens the
    // idle page once.
    QObject::connect(TaskStore, &TZB_Main::NT_OnTaskIdle, &events, &TQVL_NTEvents::NT_TaskIdle);
    emit TaskStore->NT_OnTaskIdle();
    EXPECT_EQ(window.idlePages, 1);

    clock.AdvanceSeconds(10 * 60);
    events.NT_TaskAutoStop();
    EXPECT_EQ(TaskStore->ActiveTask(), nullptr);
    ASSERT_EQ(task->fAttempts.size(), 1u);
    // Ten minutes less the four idle minutes and the countdown's minute.
    EXPECT_EQ(task->fAttempts[0]->iAllSec, 5 * 60);
    EXPECT_EQ(task->fAttempts[0]->DefSeconds(), 10 * 60);
    EXPECT_EQ(window.modified, std::vector<TZB_Task*>{task});

    // Nothing running: nothing to tell the window.
    events.NT_TaskAutoStop();
    EXPECT_EQ(window.modified.size(), 1u);
}

// --- Trello ---

TEST_F(NTEventsTest, TrelloNoticeHasATextForEveryResult) {
    struct Case {
        TTrelloError error;
        const QString* text; // nullptr: empty
        int icon;
    };
    // The expected texts are English, loaded by SetAppTextsEn in SetUp; the icon numbers are only
    // compared.
    const Case cases[] = {
        {teNone, &lng_frmNotify_TrelloAllOk, 2},
        {teOnConnectToProfile, &lng_frmNotify_TrelloErrProfile, 3},
        {teOnGetData, &lng_frmNotify_TrelloErrData, 3},
        {teCardNotFound, &lng_frmNotify_TrelloErrCard, 3},
        // Without a text of their own these would show an empty popup.
        {teUnauthorized, &lng_frmNotify_TrelloErrProfile, 3},
        {teOnWriteData, &lng_frmNotify_TrelloWriteErr, 3},
        // A result this build does not know (a newer client, say).
        {static_cast<TTrelloError>(7), nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.error));
        notifier.popups.clear();
        // Each result is wrapped in a job of the same type, so only the error decides the popup.
        const TrelloJobResult job{ttUpdateTrelloBoards, c.error};
        events.NT_TrelloNotify(&job);
        ASSERT_EQ(notifier.popups.size(), 1u);
        EXPECT_EQ(notifier.popups[0].title, u"Trello"_s);
        EXPECT_EQ(notifier.popups[0].text, c.text ? *c.text : QString());
        EXPECT_EQ(notifier.popups[0].icon, c.icon);
        // Every listed text must be non-empty, so no known result shows a blank popup.
        if (c.text) {
            EXPECT_FALSE(c.text->isEmpty());
        }
    }
    EXPECT_EQ(lng_frmNotify_TrelloWriteErr, u"An error occurred while recording tasks in Trello."_s);

    notifier.popups.clear();
    // A null job is ignored and shows no popup.
    events.NT_TrelloNotify(nullptr);
    EXPECT_TRUE(notifier.popups.empty());
}

// --- versions ---

TEST_F(NTEventsTest, CheckNoticeOffersTheRightItemAndItsLinkActs) {
    appItem.version = u"2.13.0.1"_s;
    appItem.date = At(2024, 3, 28);
    betaItem.version = u"2.14"_s;
    betaItem.date = At(2024, 3, 29);
    enum class Expect { Error, App, Beta, Actual, NotSetUp };
    struct Case {
        const char* name;
        TQVL_Error error;
        bool appAvailable;
        bool betaAvailable;
        bool betaCheck;
        Expect expect;
        bool setUp = true;
    };
    // Order of choice: a failed check offers a retry; an available application beats beta; beta
    // counts only while beta checks are on; otherwise the version is actual, or the checker is not
    // set up.
    const Case cases[] = {
        {"check failed", erDownloadData, true, true, true, Expect::Error},
        {"application wins over beta", erNone, true, true, true, Expect::App},
        {"application without beta checks", erNone, true, false, false, Expect::App},
        {"beta while beta checks are on", erNone, false, true, true, Expect::Beta},
        {"beta while beta checks are off", erNone, false, true, false, Expect::Actual},
        {"nothing new", erNone, false, false, true, Expect::Actual},
        {"no index address", erNone, false, false, true, Expect::NotSetUp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.popups.clear();
        window.links.clear();
        checker.checks.clear();
        // Every record and setting is reset per case, and the last check is cleared so the retry's
        // new stamp can be seen.
        appItem.downloads = betaItem.downloads = 0;
        queued.clear();
        st_LastUpdateCheck = {};
        checker.error = c.error;
        checker.setUp = c.setUp;
        appItem.available = c.appAvailable;
        betaItem.available = c.betaAvailable;
        st_AppBetaCheck = c.betaCheck;

        events.NT_UpdateCheck();
        // Actual and not-set-up answers are plain popups with no link; the rest show one link
        // notice and no popup.
        if (c.expect == Expect::Actual || c.expect == Expect::NotSetUp) {
            EXPECT_TRUE(window.links.empty());
            ASSERT_EQ(notifier.popups.size(), 1u);
            EXPECT_EQ(notifier.popups[0].title, u"Update check"_s);
            EXPECT_EQ(notifier.popups[0].text, c.expect == Expect::Actual
                                                   ? u"The current version is actual."_s
                                                   : lib_lng_Update_NotSetUp);
            EXPECT_EQ(notifier.popups[0].icon, 4);
            continue;
        }
        EXPECT_TRUE(notifier.popups.empty());
        ASSERT_EQ(window.links.size(), 1u);
        const LinkNotice& notice = window.links[0];
        EXPECT_EQ(notice.title, u"Update check"_s);
        EXPECT_EQ(notice.icon, 4);
        // The link is clicked before the switch, so each branch checks that click's effect.
        notice.click();
        switch (c.expect) {
        case Expect::Error:
            EXPECT_EQ(notice.text, u"An error occurred during the check."_s);
            EXPECT_EQ(notice.linkText, u"Try again"_s);
            EXPECT_EQ(notice.linkIcon, 27);
            // The retry starts a check that is not silent, stamps the clock's time and queues
            // ssMain, as a normal check entry does.
            EXPECT_EQ(checker.checks, std::vector<bool>{false}) << "the retry reports its result";
            // ...and, as the check entry, stores the time of the last check.
            EXPECT_EQ(st_LastUpdateCheck, clock.Now());
            EXPECT_EQ(queued, std::vector<TSaveSettings>{ssMain});
            break;
        case Expect::App:
            EXPECT_EQ(notice.text,
                      FormatText(lib_lng_Update_NewVersion, {u"2.13.0.1"_s, ShortDate(appItem.date)}));
            EXPECT_EQ(notice.linkText, u"Download"_s);
            EXPECT_EQ(notice.linkIcon, 57);
            EXPECT_EQ(appItem.downloads, 1);
            EXPECT_EQ(betaItem.downloads, 0);
            break;
        case Expect::Beta:
            EXPECT_EQ(notice.text,
                      FormatText(lib_lng_Update_NewBetaVersion, {u"2.14"_s, ShortDate(betaItem.date)}));
            EXPECT_EQ(notice.linkIcon, 57);
            EXPECT_EQ(betaItem.downloads, 1);
            EXPECT_EQ(appItem.downloads, 0);
            break;
        case Expect::Actual:
        case Expect::NotSetUp:
            break;
        }
    }
}

TEST_F(NTEventsTest, DownloadNoticeInstallsOrRetries) {
    appItem.saveTo = dir_.filePath(u"Update/Quintavel_Zorbatik.exe"_s);

    appItem.error = erNone;
    // A successful download offers an install; its link passes the item's saveTo path to the
    // window.
    events.NT_UpdateDownComplete(&appItem);
    ASSERT_EQ(window.links.size(), 1u);
    EXPECT_EQ(window.links[0].text, u"Update downloaded, start install right now?"_s);
    EXPECT_EQ(window.links[0].linkText, u"Install!"_s);
    EXPECT_EQ(window.links[0].linkIcon, 58);
    window.links[0].click();
    EXPECT_EQ(window.installed, std::vector<QString>{appItem.saveTo});

    appItem.error = erDownloadFileSize;
    // A failed download offers a retry, whose link downloads the same item again.
    events.NT_UpdateDownComplete(&appItem);
    ASSERT_EQ(window.links.size(), 2u);
    EXPECT_EQ(window.links[1].text, u"An error occurred while downloading the update."_s);
    EXPECT_EQ(window.links[1].linkText, u"Try again"_s);
    EXPECT_EQ(window.links[1].linkIcon, 27);
    window.links[1].click();
    EXPECT_EQ(appItem.downloads, 1);

    // A link outliving its checker does nothing.
    events.SetUpdateChecker(nullptr);
    window.links[1].click();
    window.links[0].click();
    EXPECT_EQ(appItem.downloads, 1);
    EXPECT_EQ(window.installed.size(), 1u);
}

TEST_F(NTEventsTest, SilentCheckRunsWhenEnoughDaysHavePassed) {
    const DateTime now = At(2024, 3, 31, 12, 0, 0);
    struct Case {
        const char* name;
        DateTime lastCheck;
        bool betaCheck;
        bool dayChangeChecks;
        bool startUpChecks;
    };
    // Day-change checks are due from 3 days with beta checks on and from 7 without; start-up
    // checks from 6 days either way; never checked is always due.
    const Case cases[] = {
        {"never checked", DateTime(), false, true, true},
        {"beta, 2 days 23 hours", now.AddDays(-3).AddMinutes(1), true, false, false},
        {"beta, 3 days", now.AddDays(-3), true, true, false},
        {"release, 6 days", now.AddDays(-6), false, false, true},
        {"release, 7 days", now.AddDays(-7), false, true, true},
        {"5 days 23 hours", now.AddDays(-6).AddMinutes(1), true, true, false},
        {"6 days", now.AddDays(-6), true, true, true},
    };
    clock.SetNow(now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st_AppBetaCheck = c.betaCheck;
        // The two due rules are tested as pure functions first, then through the handler with the
        // same settings.
        EXPECT_EQ(AutoUpdateCheckDue(c.lastCheck, now, c.betaCheck), c.dayChangeChecks);
        EXPECT_EQ(StartUpUpdateCheckDue(c.lastCheck, now), c.startUpChecks);

        for (const bool atStartUp : {false, true}) {
            st_LastUpdateCheck = c.lastCheck;
            checker.checks.clear();
            queued.clear();
            // A due call starts one silent check, stamps now and queues ssMain; otherwise the
            // check, stamp and save queue stay unchanged.
            atStartUp ? events.StartUpUpdateCheck() : events.NT_AutoUpdateCheck();
            const bool due = atStartUp ? c.startUpChecks : c.dayChangeChecks;
            EXPECT_EQ(checker.checks, due ? std::vector<bool>{true} : std::vector<bool>{});
            EXPECT_EQ(st_LastUpdateCheck, due ? now : c.lastCheck);
            EXPECT_EQ(queued, due ? std::vector<TSaveSettings>{ssMain} : std::vector<TSaveSettings>{});
        }
    }

    // Without an index address, or without a version checker, nothing is checked and the last
    // check stays.
    checker.setUp = false;
    checker.checks.clear();
    queued.clear();
    for (const bool atStartUp : {false, true}) {
        st_LastUpdateCheck = DateTime();
        atStartUp ? events.StartUpUpdateCheck() : events.NT_AutoUpdateCheck();
        EXPECT_TRUE(st_LastUpdateCheck.IsZero());
    }
    EXPECT_TRUE(checker.checks.empty());
    EXPECT_TRUE(queued.empty());
    // With no checker at all, the day-change check also leaves the last check zero.
    events.SetUpdateChecker(nullptr);
    st_LastUpdateCheck = DateTime();
    events.NT_AutoUpdateCheck();
    EXPECT_TRUE(st_LastUpdateCheck.IsZero());
}

} // namespace
