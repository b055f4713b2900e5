#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/StoreTimersOnFakeClock.h"
#include "tests/support/TestApplication.h"

#include <QFileInfo>
#include <QTemporaryDir>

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
        TaskStore = &store;
        store.SetDatabase(path, false);
        store.LoadDatabase();
        TZB_TaskSettings request;
        request.Title = u"Write the report"_s;
        TZB_Task* task = store.CreateNewTask(request);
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

} // namespace
