#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateStamp.h"
#include "lang/BuiltinLanguage.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/NTEvents.h"
#include "ui/pages/IdlePage.h"

#include "tests/support/StoreTimersOnFakeClock.h"
#include "tests/support/TempStoreFixture.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/TimedAttempts.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The ways a stop drops the run it ends, after the saves of the run wrote it.
enum class Way {
    IdleCutThenClose,   // the countdown runs out, its cut takes the whole run, "Close"
    IdleCutThenWorking, // the same, then "I was working", which finds nothing to give back
    SlipStoppedByHand,  // started right after a change and stopped a second later
    SlipStoppedByDayChange,
    ClockSetIntoAnotherAttempt, // set back just before the stop, onto time another attempt holds
};

struct WayCase {
    const char* name;
    Way way;
    std::size_t attemptsShown; // after the stop
};

void PrintTo(const WayCase& c, std::ostream* out) {
    *out << c.name;
}

// A task on a store with its database in a temporary folder, whose timers run on the fake clock;
// the window's event handler object and the idle page stop runs as the program does.
class StoppedRunOnDiskTest : public GuiApplicationFirst,
                             public TempStoreFixture,
                             public ::testing::WithParamInterface<WayCase> {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    void SetUp() override {
        TempStoreFixture::SetUp();
        SetCommonTextsEn();
        ResetDialogState();
        NTEvents = &events_;
        st_ntf_OnStart = false;
        st_ntf_OnStop = false;
        store_.LoadDatabase();
    }

    void TearDown() override {
        NTEvents = nullptr;
        TempStoreFixture::TearDown();
    }

    // A new task, written at once and marked for the early save, as the new-task entry makes one.
    TZB_Task* NewTask() {
        TZB_TaskSettings request;
        request.Title = u"Write the report"_s;
        task_ = store_.CreateNewTask(request);
        return task_;
    }

    // Ends a run the way `way` does; the store's saves run meanwhile.
    void EndRun(Way way) {
        switch (way) {
        case Way::IdleCutThenClose:
        case Way::IdleCutThenWorking:
            // One idle minute and one of countdown are cut from 105 s; the last save wrote 101 s.
            store_.st_IdleTaskTime = 1;
            clock_.SetNow(At(2024, 3, 14, 10, 0, 0));
            store_.StartTask(NewTask());
            timers_.RunSeconds(45);
            forms_.dlg_Inactive();
            for (int tick = 0; tick < IdleCountdown::kTicks; tick += 2) {
                timers_.RunSeconds(1);
                forms_.IdleCountdownPage()->tmrInactiveTimer();
                forms_.IdleCountdownPage()->tmrInactiveTimer();
            }
            timers_.RunSeconds(5);
            forms_.btnOneClick(way == Way::IdleCutThenWorking ? forms_.btnOne() : forms_.btnTwo());
            break;
        case Way::SlipStoppedByHand:
            clock_.SetNow(At(2024, 3, 14, 10, 0, 0));
            store_.StartTask(NewTask());
            timers_.RunSeconds(1); // the task's early save writes the run too
            store_.StopActiveTask(false);
            break;
        case Way::SlipStoppedByDayChange:
            clock_.SetNow(At(2024, 3, 14, 23, 59, 58));
            store_.StartTask(NewTask());
            timers_.RunSeconds(1);
            events_.NT_DayRestart(true);
            break;
        case Way::ClockSetIntoAnotherAttempt:
            clock_.SetNow(At(2024, 3, 14, 12, 0, 0));
            AddTimedAttempts(*NewTask(), {{At(2024, 3, 14, 10, 0, 0), 3600}});
            store_.StartTask(task_);
            timers_.RunSeconds(1205); // last written at 1202 s, the tick's 1201
            // Back to 10:20:05: what was measured lies within the earlier attempt.
            clock_.StepWallClock(-2 * 3600 * 1000);
            store_.StopActiveTask(false);
            break;
        }
    }

    // The task's attempts, oldest first, and its total.
    static std::string Attempts(const TZB_Task* task) {
        if (!task)
            return "no task";
        std::vector<const TZB_Attempt*> attempts;
        for (const auto& held : task->fAttempts)
            attempts.push_back(held.get());
        std::sort(attempts.begin(), attempts.end(),
                  [](const TZB_Attempt* a, const TZB_Attempt* b) { return a->dtBegin < b->dtBegin; });
        std::string text;
        for (const TZB_Attempt* attempt : attempts)
            text += DateTimeToStamp(attempt->dtBegin).toStdString() + " " + std::to_string(attempt->iAllSec) +
                    " s; ";
        return text + "total " + std::to_string(task->fAllSec) + " s";
    }

    std::string AttemptsOnDisk() {
        const std::unique_ptr<TZB_Main> next = Reloaded();
        return Attempts(next->GetTaskByUID(task_->fUID));
    }

    StoreTimersOnFakeClock timers_{store_, clock_};
    TfrmForms forms_;
    TQVL_NTEvents events_;
    TZB_Task* task_ = nullptr;
};

// What the window shows after the stop is what the next start reads, from the journal of the
// early save and from the whole file that takes it in.
TEST_P(StoppedRunOnDiskTest, TheDiskKeepsWhatTheStopLeft) {
    const WayCase& c = GetParam();
    EndRun(c.way);
    ASSERT_EQ(store_.fActiveTask, nullptr);
    ASSERT_EQ(task_->fAttempts.size(), c.attemptsShown) << "the stop dropped the run";
    const std::string shown = Attempts(task_);

    timers_.RunSeconds(1);
    EXPECT_EQ(AttemptsOnDisk(), shown) << "after the early save";
    store_.SaveAllTasks();
    EXPECT_EQ(AttemptsOnDisk(), shown) << "after a whole write";
}

const WayCase kWays[] = {
    {"IdleCutThenClose", Way::IdleCutThenClose, 0},
    {"IdleCutThenWorking", Way::IdleCutThenWorking, 0},
    {"SlipStoppedByHand", Way::SlipStoppedByHand, 0},
    {"SlipStoppedByDayChange", Way::SlipStoppedByDayChange, 0},
    {"ClockSetIntoAnotherAttempt", Way::ClockSetIntoAnotherAttempt, 1},
};

INSTANTIATE_TEST_SUITE_P(Ways, StoppedRunOnDiskTest, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<WayCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
