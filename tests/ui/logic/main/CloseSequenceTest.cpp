/*
 * Drives CloseSequence through fake hosts that record each call by name, so each test compares the
 * recorded steps or the fake's counters with what a close should do. A close request goes to
 * FormCloseQuery, which either allows the close at once or refuses it, hides the window and starts
 * a timer. CloseTimerTick then waits for a running Trello job, aborting it after MaxTrelloWaitMs,
 * and asks the host to close the window again. FormClose runs the shutdown itself once: popups,
 * optional saves with retries, stores and tray. The globals NoSaveOnClose, RestartOnClose and
 * AppClosing steer it and are reset around each test.
 */
#include "ui/logic/main/CloseSequence.h"

#include "core/settings/AppGlobals.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Host fake: each action appends its name to steps and each query answers from a public field. The
// two saves and the retry question count their fields down, so a test chooses how many calls fail.
class RecordingCloseHost final : public CloseHost {
public:
    QStringList steps;
    bool databaseVanished = false;
    bool timerEnabled = false;
    int tasksFailures = 0;    // saves of the tasks that fail before one succeeds
    int settingsFailures = 0; // the same for the settings
    int retries = 0;          // how often the user asks to try again

    void StopActiveTask() override { steps.append(u"StopActiveTask"_s); }
    void HideWindow() override { steps.append(u"HideWindow"_s); }
    void SetCloseTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    void CloseWindowAgain() override { steps.append(u"CloseWindowAgain"_s); }
    void TellLinksGoingDown() override { steps.append(u"TellLinksGoingDown"_s); }
    void ShutdownPopups() override {
        // The flag is up before the popups go, so nothing reacts to their closing.
        steps.append(AppClosing ? u"ShutdownPopups"_s : u"ShutdownPopups before AppClosing"_s);
    }
    void FreeVersionCheckerAndScheduler() override { steps.append(u"FreeVersionCheckerAndScheduler"_s); }
    bool DatabaseFileVanished() const override { return databaseVanished; }
    void MakeEmergencyCopy() override { steps.append(u"MakeEmergencyCopy"_s); }
    bool SaveTasks() override {
        steps.append(u"SaveTasks"_s);
        // Post-decrement compares the count before lowering it: with tasksFailures = 1 the first
        // call tests 1 <= 0 and fails, and the second tests 0 <= 0 and succeeds; with 0 every call
        // succeeds.
        return tasksFailures-- <= 0;
    }
    bool SaveSettings() override {
        steps.append(u"SaveSettings"_s);
        return settingsFailures-- <= 0;
    }
    bool AskRetrySave() override {
        steps.append(u"AskRetrySave"_s);
        // With retries = 2 the answers are yes, yes, then no (0 > 0 is false), so a save that
        // keeps failing runs three times in all.
        return retries-- > 0;
    }
    void StopStores() override { steps.append(u"StopStores"_s); }
    void FreeTray() override { steps.append(u"FreeTray"_s); }
    // Prefixed with "Log " so logged text sits in the same step list as the calls, as in "Log App
    // closed".
    void Log(const QString& text) override { steps.append(u"Log "_s + text); }
};

// Job queue fake. RunNextTask marks a job running, so a later close request sees it running and
// starts nothing more; AbortAll clears the running flag.
class FakeTrelloJobs final : public TrelloJobQueue {
public:
    bool queued = false;
    bool running = false;
    int runNextCalls = 0;
    int abortCalls = 0;

    bool HasQueuedJobs() const override { return queued; }
    bool JobRunning() const override { return running; }
    void RunNextTask() override {
        ++runNextCalls;
        running = true;
    }
    void AbortAll() override {
        ++abortCalls;
        running = false;
    }
};

// The close flags are globals outside the fixture, so they are cleared before and after each test
// to keep one test's values from reaching the next.
class CloseSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFlags(); }
    void TearDown() override { ResetFlags(); }
    static void ResetFlags() {
        NoSaveOnClose = false;
        RestartOnClose = false;
        AppClosing = false;
    }

    RecordingCloseHost host;
    FakeTrelloJobs jobs;
    // Declared after host and jobs, so both are constructed before closing is built from them
    // (members initialise in declaration order).
    CloseSequence closing{host, jobs};
};

TEST_F(CloseSequenceTest, CloseIsDeferredOneTickAndTheTaskStopsFirst) {
    // False means the close is refused for now: the task stops first, the window hides and the
    // timer runs until the next tick.
    EXPECT_FALSE(closing.FormCloseQuery(0));
    EXPECT_EQ(host.steps, (QStringList{u"StopActiveTask"_s, u"HideWindow"_s}));
    EXPECT_TRUE(host.timerEnabled);
    EXPECT_TRUE(closing.Waiting());

    // With no job running, one tick is enough: the timer goes off, the close is allowed and the
    // host is asked to close the window again.
    closing.CloseTimerTick(100);
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_TRUE(closing.f_NowAllowClose());
    EXPECT_EQ(host.steps.last(), u"CloseWindowAgain"_s);

    // The second request, from the tick, is allowed; the task is stopped again (a no-op then).
    host.steps.clear();
    EXPECT_TRUE(closing.FormCloseQuery(100));
    EXPECT_EQ(host.steps, QStringList{u"StopActiveTask"_s});
}

TEST_F(CloseSequenceTest, ResetAndRestoreCloseAtOnceAfterStoppingTheTask) {
    // Each flag gets a fresh host and sequence, since steps accumulate and a sequence keeps its
    // state. Either flag alone makes the first request close at once, with no timer.
    for (bool* flag : {&NoSaveOnClose, &RestartOnClose}) {
        ResetFlags();
        RecordingCloseHost caseHost;
        CloseSequence caseClosing(caseHost, jobs);
        *flag = true;
        EXPECT_TRUE(caseClosing.FormCloseQuery(0));
        EXPECT_EQ(caseHost.steps, QStringList{u"StopActiveTask"_s});
        EXPECT_FALSE(caseHost.timerEnabled);
    }
}

TEST_F(CloseSequenceTest, WaitsForARunningTrelloJobThenClosesOnTheNextTick) {
    jobs.running = true;
    EXPECT_FALSE(closing.FormCloseQuery(0));
    // Fifty ticks, up to 5000 ms after the request at 0. None of them aborts the job, so all fall
    // within the wait limit, and the close stays refused while the job runs.
    for (std::int64_t now = 100; now <= 5000; now += 100)
        closing.CloseTimerTick(now);
    EXPECT_FALSE(closing.f_NowAllowClose());
    EXPECT_FALSE(host.steps.contains(u"CloseWindowAgain"_s));

    jobs.running = false;
    // Once the job ends, the next tick allows the close without aborting anything.
    closing.CloseTimerTick(5100);
    EXPECT_TRUE(closing.f_NowAllowClose());
    EXPECT_EQ(jobs.abortCalls, 0);
}

TEST_F(CloseSequenceTest, AHungTrelloJobIsAbortedAfterThirtySeconds) {
    jobs.running = true;
    // The wait is measured from this request at 1000.
    closing.FormCloseQuery(1000);

    // One millisecond short of the limit, the job is still waited for.
    closing.CloseTimerTick(1000 + CloseSequence::MaxTrelloWaitMs - 1);
    EXPECT_FALSE(closing.f_NowAllowClose());
    // A close request while waiting (the tray menu) must not start the wait anew.
    EXPECT_FALSE(closing.FormCloseQuery(20000));
    // Exactly MaxTrelloWaitMs after the first request the job is aborted. Had the request at 20000
    // restarted the wait, this tick would fall short of the limit and no abort would happen.
    closing.CloseTimerTick(1000 + CloseSequence::MaxTrelloWaitMs);

    EXPECT_EQ(jobs.abortCalls, 1);
    EXPECT_TRUE(closing.f_NowAllowClose());
    EXPECT_EQ(host.steps.last(), u"CloseWindowAgain"_s);
}

TEST_F(CloseSequenceTest, AQueuedJobIsStartedWhenNoneRuns) {
    jobs.queued = true;
    // Queued and nothing running: the request starts the next job once, and the fake now reports
    // it running.
    closing.FormCloseQuery(0);
    EXPECT_EQ(jobs.runNextCalls, 1);

    // Already running: not started twice.
    closing.FormCloseQuery(50);
    EXPECT_EQ(jobs.runNextCalls, 1);
}

TEST_F(CloseSequenceTest, CloseRunsItsStepsInOrder) {
    struct Case {
        const char* name;
        bool vanished;
        bool noSave;
        QStringList expected;
    };
    // Steps every close runs before the saves and after them; the cases differ only in between.
    const QStringList head = {u"TellLinksGoingDown"_s, u"ShutdownPopups"_s,
                              u"FreeVersionCheckerAndScheduler"_s};
    const QStringList tail = {u"StopStores"_s, u"FreeTray"_s, u"Log App closed"_s};
    // The emergency copy depends only on the vanished database, and the saves only on
    // NoSaveOnClose, so the last case makes the copy but saves nothing.
    const Case cases[] = {
        {"normal", false, false, head + QStringList{u"SaveTasks"_s, u"SaveSettings"_s} + tail},
        {"after a reset: nothing saved", false, true, head + tail},
        {"database gone", true, false,
         head + QStringList{u"MakeEmergencyCopy"_s, u"SaveTasks"_s, u"SaveSettings"_s} + tail},
        {"reset with the database deleted: the copy still made", true, true,
         head + QStringList{u"MakeEmergencyCopy"_s} + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFlags();
        RecordingCloseHost caseHost;
        FakeTrelloJobs caseJobs;
        // A running job makes the close abort it, checked below as one AbortAll per case.
        caseJobs.running = true;
        CloseSequence caseClosing(caseHost, caseJobs);
        caseHost.databaseVanished = c.vanished;
        NoSaveOnClose = c.noSave;

        // FormClose is called directly, with no close query before it.
        caseClosing.FormClose();

        EXPECT_EQ(caseHost.steps, c.expected);
        EXPECT_TRUE(AppClosing);
        EXPECT_EQ(caseJobs.abortCalls, 1);
    }
}

// A close whose save failed says so before the program ends, and saves again for as long as the
// user asks to try again.
TEST_F(CloseSequenceTest, AFailedSaveAtCloseIsToldAndTriedAgainOnRequest) {
    // The log line carries the fake's "Log " prefix.
    const QString failed = u"Log Close: the data could not be saved"_s;
    const QStringList saves = {u"SaveTasks"_s, u"SaveSettings"_s};
    struct Case {
        const char* name;
        int tasksFailures;
        int settingsFailures;
        int retries;
        QStringList expected;
    };
    // Both saves run in every round, even when the tasks fail first, and the user is asked once
    // per failed round. In the last case nine task failures outlast two retries: three rounds, the
    // third answered no.
    const Case cases[] = {
        {"both saved: nothing asked", 0, 0, 5, saves},
        {"tasks fail, the user closes", 1, 0, 0, saves + QStringList{failed, u"AskRetrySave"_s}},
        {"settings fail, the user closes", 0, 1, 0, saves + QStringList{failed, u"AskRetrySave"_s}},
        {"the second try saves both", 1, 1, 1, saves + QStringList{failed, u"AskRetrySave"_s} + saves},
        {"fails for good, two tries asked", 9, 0, 2,
         saves + QStringList{failed, u"AskRetrySave"_s} + saves + QStringList{failed, u"AskRetrySave"_s} +
             saves + QStringList{failed, u"AskRetrySave"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFlags();
        RecordingCloseHost caseHost;
        caseHost.tasksFailures = c.tasksFailures;
        caseHost.settingsFailures = c.settingsFailures;
        caseHost.retries = c.retries;
        CloseSequence caseClosing(caseHost, jobs);
        caseClosing.FormClose();
        // Only the part from the first save up to StopStores is compared, which leaves out the
        // steps every close shares.
        const qsizetype from = caseHost.steps.indexOf(u"SaveTasks"_s);
        const qsizetype to = caseHost.steps.indexOf(u"StopStores"_s);
        EXPECT_EQ(caseHost.steps.mid(from, to - from), c.expected);
    }
}

TEST_F(CloseSequenceTest, CloseRunsOnce) {
    closing.FormClose();
    const qsizetype steps = host.steps.size();
    // A second FormClose records nothing more.
    closing.FormClose();
    EXPECT_EQ(host.steps.size(), steps);
    EXPECT_TRUE(closing.Closed());
}

} // namespace
