#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateStamp.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/StoreTimersOnFakeClock.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TimedAttempts.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RunningAttemptSaveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetAppTextsEn();
        SetLogSink([this](const QString& line) { log_.append(line); });
        NoSaveOnClose = false; // as at a start: an earlier test may have ended with a restore
    }
    void TearDown() override {
        SetLogSink({});
        TaskStore = nullptr;
    }

    // Seconds of the task in the file and its journal, read by a new store as the next start
    // after a crash reads them.
    std::int64_t SecondsOnTheDisk(const QString& path, const QString& uid, TZB_Main& running) {
        running.WaitForDatabaseWrites();
        TZB_Main reread;
        TaskStore = &reread;
        reread.SetDatabase(path, false);
        SetLogSink({}); // the start's replay of the journal is logged
        reread.LoadDatabase();
        SetLogSink([this](const QString& line) { log_.append(line); });
        const TZB_Task* task = reread.GetTaskByUID(uid);
        const std::int64_t seconds = task ? task->fAllSec : -1;
        TaskStore = &running;
        return seconds;
    }

    // Opens the database at `path` in `store`, the program's store, and adds a task to it.
    static TZB_Task* OpenWithNewTask(TZB_Main& store, const QString& path) {
        TaskStore = &store;
        store.SetDatabase(path, false);
        store.LoadDatabase();
        TZB_TaskSettings request;
        request.Title = u"Write the report"_s;
        return store.CreateNewTask(request);
    }

    QTemporaryDir dir_;
    FakeClock clock_{At(2024, 3, 14, 10, 20, 30)};
    ScopedClock useClock_{clock_};
    QStringList log_;
};

// A task runs while the store's own timers run, and the program ends without a stop or a close.
// Every 20 seconds of the run, the first minute's included, the tick marks the task for the early
// save, which appends the attempt to the journal a second later: the disk lacks 21 seconds of the
// run at most. The whole file is written by the two-minute timer alone, and the first minute's
// ticks, every second, are no write each.
TEST_F(RunningAttemptSaveTest, EachTwentySecondsOfARunReachTheDiskWithinASecond) {
    struct Case {
        int runSeconds;
        std::int64_t kept; // on the disk at the end
    };
    const Case cases[] = {
        {15, 0},    // shorter than the first mark
        {45, 41},   // within the first minute
        {106, 101}, // before the first whole write
        {235, 221}, // past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runSeconds);
        const QString path = dir_.filePath(u"run%1/zb_Tasks.xml"_s.arg(c.runSeconds));
        TZB_Main store;
        TZB_Task* task = OpenWithNewTask(store, path);
        ASSERT_TRUE(store.WaitForDatabaseWrites());
        int wholeWrites = 0;
        int appends = 0;
        QObject::connect(&store, &TZB_Main::DatabaseSaveDone, [&](bool ok, const QString&, bool whole) {
            EXPECT_TRUE(ok);
            ++(whole ? wholeWrites : appends);
        });

        StoreTimersOnFakeClock timers(store, clock_);
        timers.RunSeconds(1); // the new task's early save
        store.StartTask(task);
        timers.RunSeconds(c.runSeconds);

        EXPECT_EQ(SecondsOnTheDisk(path, task->fUID, store), c.kept);
        EXPECT_EQ(wholeWrites, c.runSeconds / 120);
        EXPECT_LE(appends, c.runSeconds / 20 + 1) << "about one append per 20 s of the run";
    }
    EXPECT_TRUE(log_.isEmpty()) << log_.join(u" / "_s).toStdString();
}

// A wall clock set while a task runs (or just before it starts, beside an attempt the clock has
// not yet reached again), and the program killed a minute later: what the saves left on the disk
// stands where a stop would have placed the run. The next start finds no attempt that ends after
// its now or overlaps another, moves nothing, and counts only the time that passed once.
TEST_F(RunningAttemptSaveTest, AKilledRunAfterAClockStepLeavesNoAttemptOutOfPlace) {
    struct Case {
        const char* name;
        std::int64_t stepBeforeSeconds; // set just before the start, back when negative
        std::int64_t stepDuringSeconds; // set 20 minutes into the run
        std::vector<TimedAttempt> others;
        std::vector<TimedAttempt> expected; // what the next start finds, oldest first
    };
    const DateTime noon = At(2024, 3, 12, 12, 0, 0);
    // The run starts at 12:00:01 and is killed at 21:00 of its run. Its last save came at 20:42,
    // a second after the tick that measured 1241 seconds, and wrote them ending at that save.
    const Case cases[] = {
        {"back five minutes", 0, -300, {}, {{At(2024, 3, 12, 11, 55, 2), 1241}}},
        {"back an hour", 0, -3600, {}, {{At(2024, 3, 12, 11, 0, 2), 1241}}},
        // The run from 11:00:01 reaches over 11:10 to 11:20. A clock set before the run looks like
        // the hour a fall-back repeats: the run keeps all it measured, before the attempt.
        {"back an hour before the run, beside an attempt",
         -3600,
         0,
         {{At(2024, 3, 12, 11, 10, 0), 600}},
         {{At(2024, 3, 12, 10, 49, 18), 1241}, {At(2024, 3, 12, 11, 10, 0), 600}}},
    };
    const auto stamp = [](DateTime value) { return DateTimeToStamp(value).toStdString(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        clock_.SetNow(noon);
        const QString path = dir_.filePath(u"%1/zb_Tasks.xml"_s.arg(QString::fromLatin1(c.name)));
        TZB_Main store;
        TZB_Task* task = OpenWithNewTask(store, path);
        AddTimedAttempts(*task, c.others);
        store.ModifiedTask(task, clock_.Now());

        StoreTimersOnFakeClock timers(store, clock_);
        timers.RunSeconds(1); // the task's early save
        clock_.StepWallClock(c.stepBeforeSeconds * 1000);
        store.StartTask(task);
        timers.RunSeconds(20 * 60);
        clock_.StepWallClock(c.stepDuringSeconds * 1000);
        timers.RunSeconds(60);
        ASSERT_EQ(store.fActiveTask, task) << "killed while it runs";
        store.WaitForDatabaseWrites();
        log_.clear(); // the step, logged by the running store

        TZB_Main next;
        TaskStore = &next;
        next.SetDatabase(path, false);
        QStringList nextLog;
        SetLogSink([&nextLog](const QString& line) {
            if (!line.startsWith(u"DB Journal"_s)) // the replay of the journal
                nextLog.append(line);
        });
        next.LoadDatabase();
        SetLogSink([this](const QString& line) { log_.append(line); });
        EXPECT_TRUE(nextLog.isEmpty()) << "the start moved nothing: " << nextLog.join(u" / "_s).toStdString();
        TZB_Task* found = next.GetTaskByUID(task->fUID);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->fAttempts.size(), c.expected.size());
        std::int64_t total = 0;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const TZB_Attempt& attempt = *found->fAttempts[i];
            EXPECT_EQ(stamp(attempt.dtBegin), stamp(c.expected[i].begin)) << i;
            EXPECT_EQ(attempt.iAllSec, c.expected[i].seconds) << i;
            EXPECT_LE(attempt.dtBegin.AddSeconds(attempt.iAllSec), clock_.Now()) << i;
            total += c.expected[i].seconds;
        }
        EXPECT_EQ(found->fAllSec, total);
        TaskStore = &store;
    }
}

} // namespace
