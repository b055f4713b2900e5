#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "core/text/DateHelpers.h"
#include "core/text/DateStamp.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/main/MainWindowEvents.h"
#include "ui/logic/pages/AttemptCheck.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/NTEvents.h"
#include "ui/pages/IdlePage.h"
#include "ui/pages/LimitsPage.h"

#include "tests/support/TempStoreFixture.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/TimedAttempts.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace {

class ModifiedTasksWindow final : public MainWindowEvents {
public:
    void ShowTimeToday(const QString&) override {}
    void RefreshRunningState() override {}
    void RefreshActiveTaskTime() override {}
    void RefreshActiveTaskHeader() override {}
    void TaskModified(TZB_Task* task) override { modified.push_back(task); }
    void OpenIdlePage() override {}
    void BringToFront() override {}
    void ShowLinkNotice(const QString&, const QString&, const QString&, int, int,
                        std::function<void()>) override {}
    void InstallUpdate(const QString&) override {}

    std::vector<TZB_Task*> modified;
};

// A real store on a fake clock with one task; the idle page's timer is driven tick by tick.
class IdleCountdownTest : public GuiApplicationFirst, public TempStoreFixture {
protected:
    // Widgets need the GUI application before anything makes a plain one.
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    void SetUp() override {
        TempStoreFixture::SetUp();
        SetCommonTextsEn();
        ResetDialogState();
        events_.SetMainWindow(&window_);
        NTEvents = &events_;
        store_.st_IdleTaskTime = 4;
        auto task = std::make_unique<TZB_Task>();
        task->fUID = QStringLiteral("T1");
        task->fTitle = QStringLiteral("Report");
        task_ = task.get();
        store_.fItems.push_back(std::move(task));
        store_.InvalidateUidIndex();
    }

    void TearDown() override {
        NTEvents = nullptr;
        TempStoreFixture::TearDown();
    }

    IdlePage& Page() { return *forms_.IdleCountdownPage(); }
    bool PageOpen() { return forms_.VisiblePage() == forms_.IdleCountdownPage(); }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMs(500);
            Page().tmrInactiveTimer();
        }
    }

    // Starts the task at `start`, lets ten idle minutes pass, opens the idle page and lets the
    // countdown run out. The attempt is then 660 seconds long and cut to 360.
    TZB_Attempt* RunUntilIdleStop(DateTime start) {
        clock_.SetNow(start);
        store_.StartTask(task_);
        TZB_Attempt* attempt = store_.fActiveAtt;
        clock_.AdvanceSeconds(10 * 60);
        forms_.dlg_Inactive();
        Ticks(IdleCountdown::kTicks);
        return attempt;
    }

    // The attempt editor takes every attempt of the task as it stands.
    void EditorTakesEveryAttempt() {
        for (const auto& held : task_->fAttempts) {
            const TZB_Attempt& attempt = *held;
            const AttemptCheckResult check =
                CheckAttempt(*task_, &attempt, attempt.dtBegin, SecondsOfDay(attempt.dtBegin),
                             attempt.iAllSec, clock_.Now());
            EXPECT_EQ(static_cast<int>(check.problem), static_cast<int>(AttemptProblem::None))
                << AttemptProblemText(check).toStdString();
        }
    }

    TfrmForms forms_;
    ModifiedTasksWindow window_;
    TQVL_NTEvents events_;
    TZB_Task* task_ = nullptr;
};

TEST_F(IdleCountdownTest, CountsDownHalfASecondATimeAndStopsTheTaskAtZero) {
    clock_.SetNow(At(2024, 3, 14, 10, 0, 0));
    store_.StartTask(task_);
    const DateTime begin = store_.fActiveAtt->dtBegin;
    clock_.AdvanceSeconds(10 * 60);

    forms_.dlg_Inactive();
    ASSERT_TRUE(PageOpen());
    EXPECT_EQ(DialogKind, 28);
    EXPECT_EQ(Page().lblInactiveTimer->text(), QStringLiteral("60"));
    EXPECT_EQ(forms_.btnOne()->text(), lib_lng_btn_Cancel);
    EXPECT_TRUE(forms_.btnTwo()->isHidden());
    EXPECT_TRUE(Page().Timer().isActive());

    Ticks(1);
    EXPECT_EQ(Page().lblInactiveTimer->text(), QStringLiteral("59"));
    Ticks(IdleCountdown::kTicks - 2);
    EXPECT_EQ(Page().lblInactiveTimer->text(), QStringLiteral("0"));
    EXPECT_EQ(store_.fActiveTask, task_) << "still running in the last half second";

    Ticks(1);
    EXPECT_EQ(store_.fActiveTask, nullptr);
    EXPECT_FALSE(Page().Timer().isActive());
    EXPECT_EQ(Page().fAttDTAutoStop, begin);
    EXPECT_EQ(Page().lblInactiveText->text(), lng_frmNotify_TaskAutoStopped);
    EXPECT_EQ(forms_.btnOne()->text(), lng_frmDlg_btnWorking);
    EXPECT_FALSE(forms_.btnTwo()->isHidden());
    EXPECT_EQ(forms_.btnTwo()->text(), lib_lng_btn_Close);
    ASSERT_EQ(task_->fAttempts.size(), 1u);
    EXPECT_EQ(task_->fAttempts[0]->iAllSec, 660 - 4 * 60 - 60);
    EXPECT_EQ(window_.modified, std::vector<TZB_Task*>{task_});
}

TEST_F(IdleCountdownTest, CancelKeepsTheTaskRunningAndStopsTheCountdown) {
    clock_.SetNow(At(2024, 3, 14, 10, 0, 0));
    store_.StartTask(task_);
    forms_.dlg_Inactive();
    Ticks(30);
    forms_.btnOneClick(forms_.btnOne());
    EXPECT_FALSE(PageOpen());
    EXPECT_FALSE(Page().Timer().isActive());
    // A tick already queued finds the page closed and does nothing.
    Ticks(IdleCountdown::kTicks);
    EXPECT_EQ(store_.fActiveTask, task_);
}

TEST_F(IdleCountdownTest, AnotherPageReplacingItStopsTheCountdown) {
    clock_.SetNow(At(2024, 3, 14, 10, 0, 0));
    store_.StartTask(task_);
    forms_.dlg_Inactive();
    Ticks(10);
    forms_.dlg_SetLimit(DateTime(), 0, false);
    EXPECT_FALSE(Page().Timer().isActive());
    Ticks(IdleCountdown::kTicks);
    EXPECT_EQ(store_.fActiveTask, task_);
    EXPECT_EQ(forms_.VisiblePage(), forms_.LimitPage());
}

enum class Answer { Working, Close };

struct AnswerCase {
    const char* name;
    DateTime start;
    Answer answer;
    int answerAfterStopSec;
    int restartAfterStopSec; // the task started again before the answer; -1 for not
    int expectedSeconds;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class IdleAnswers : public IdleCountdownTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(IdleAnswers, AfterTheStop) {
    const AnswerCase& c = GetParam();
    TZB_Attempt* attempt = RunUntilIdleStop(c.start);
    ASSERT_EQ(store_.fActiveTask, nullptr);
    const DateTime cutAt = attempt->ModifiedAt();
    if (c.restartAfterStopSec >= 0) {
        clock_.AdvanceSeconds(c.restartAfterStopSec);
        store_.StartTask(task_);
        clock_.AdvanceSeconds(c.answerAfterStopSec - c.restartAfterStopSec);
    } else {
        clock_.AdvanceSeconds(c.answerAfterStopSec);
    }

    forms_.btnOneClick(c.answer == Answer::Working ? forms_.btnOne() : forms_.btnTwo());
    EXPECT_FALSE(PageOpen());
    EXPECT_EQ(attempt->iAllSec, c.expectedSeconds);
    EXPECT_EQ(attempt->dtBegin, c.start);
    EXPECT_EQ(store_.fActiveTask != nullptr, c.restartAfterStopSec >= 0) << "never started by the page";
    if (c.answer == Answer::Working) {
        EXPECT_EQ(attempt->DefSeconds(), 360);
        EXPECT_EQ(attempt->DefBegin(), c.start);
        EXPECT_EQ(attempt->ModifiedAt(), TruncToSeconds(clock_.Now()));
        EXPECT_EQ(window_.modified.size(), 2u);
    } else {
        EXPECT_EQ(attempt->ModifiedAt(), cutAt);
        EXPECT_EQ(window_.modified.size(), 1u);
    }
}

const AnswerCase kAnswers[] = {
    {"close keeps the cut", At(2024, 3, 14, 10, 0, 0), Answer::Close, 300, -1, 360},
    {"working gives the time back up to the answer", At(2024, 3, 14, 10, 0, 0), Answer::Working, 300, -1,
     960},
    // Stopped at 23:51:00, answered at 00:30:00: the attempt ends at 23:59:59 of its own day.
    {"working after midnight ends at the day's last second", At(2024, 3, 14, 23, 40, 0), Answer::Working,
     39 * 60, -1, 20 * 60 - 1},
    // Started again two minutes after the stop: the restored attempt ends a second before.
    {"working never runs into a newer attempt", At(2024, 3, 14, 10, 0, 0), Answer::Working, 300, 120,
     660 + 120 - 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, IdleAnswers, ::testing::ValuesIn(kAnswers));

// The wall clock went back during the run: the stop keeps the time that passed and moves the
// attempt's begin back by the step, or to a second after an earlier attempt of the task that the
// step reaches (before it, whole, after a fall-back), and "I was working" still finds that attempt and gives
// it the cut time back, as it does without a step. The attempt editor takes every attempt as it then stands.
TEST_F(IdleCountdownTest, WorkingRestoresTheAttemptAfterTheClockWentBackDuringTheRun) {
    struct Case {
        const char* name;
        std::int64_t stepBackSeconds;
        bool daylightSaving; // the offset changes rather than the clock being set
        DateTime earlier;    // an earlier attempt of three minutes; zero for none
        DateTime begin;      // the attempt's begin after the stop
        int cutSeconds;      // its length after the idle cut
        int restoredSeconds; // its length after "I was working", five minutes after the stop
    };
    // 660 seconds pass, cut by five minutes: 360, and 960 once restored.
    const DateTime start = At(2024, 10, 27, 10, 0, 0);
    const Case cases[] = {
        {"no step", 0, false, {}, start, 360, 960},
        {"daylight-saving fall-back", 3600, true, {}, At(2024, 10, 27, 9, 0, 0), 360, 960},
        {"clock set back an hour", 3600, false, {}, At(2024, 10, 27, 9, 0, 0), 360, 960},
        {"clock set back five minutes", 300, false, {}, At(2024, 10, 27, 9, 55, 0), 360, 960},
        // Stopped at 09:11:00, with no clock set: the 660 seconds stand whole before the earlier
        // attempt, which also ends what "I was working" gives back.
        {"daylight-saving fall-back after an attempt", 3600, true, At(2024, 10, 27, 9, 2, 0),
         At(2024, 10, 27, 8, 50, 59), 360, 660},
        // Stopped at 09:11:00: the attempt keeps 09:05:01 to 09:11:00 of the 660 seconds.
        {"clock set back an hour after an attempt", 3600, false, At(2024, 10, 27, 9, 2, 0),
         At(2024, 10, 27, 9, 5, 1), 359 - 300, 659},
        // Stopped at 10:06:00: the attempt keeps 09:59:01 to 10:06:00.
        {"clock set back five minutes after an attempt", 300, false, At(2024, 10, 27, 9, 56, 0),
         At(2024, 10, 27, 9, 59, 1), 419 - 300, 719},
    };
    const auto stamp = [](DateTime value) { return DateTimeToStamp(value).toStdString(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_.modified.clear();
        task_->fAttempts.clear();
        clock_.SetUtcOffsetSeconds(0);
        if (!c.earlier.IsZero()) {
            auto earlier = std::make_unique<TZB_Attempt>();
            earlier->dtBegin = c.earlier;
            earlier->iAllSec = 180;
            task_->fAttempts.push_back(std::move(earlier));
        }
        clock_.SetNow(start);
        store_.StartTask(task_);
        TZB_Attempt* attempt = store_.fActiveAtt;
        clock_.AdvanceSeconds(5 * 60);
        if (c.daylightSaving)
            clock_.SetUtcOffsetSeconds(static_cast<int>(-c.stepBackSeconds));
        else
            clock_.StepWallClock(-c.stepBackSeconds * 1000);
        clock_.AdvanceSeconds(5 * 60);
        forms_.dlg_Inactive();
        Ticks(IdleCountdown::kTicks);
        ASSERT_EQ(store_.fActiveTask, nullptr);
        ASSERT_EQ(task_->fAttempts.size(), c.earlier.IsZero() ? 1u : 2u);
        ASSERT_EQ(task_->fAttempts.back().get(), attempt);
        EXPECT_EQ(attempt->iAllSec, c.cutSeconds);
        EXPECT_EQ(stamp(attempt->dtBegin), stamp(c.begin));
        EditorTakesEveryAttempt();

        clock_.AdvanceSeconds(300);
        forms_.btnOneClick(forms_.btnOne());
        EXPECT_FALSE(PageOpen());
        EXPECT_EQ(attempt->iAllSec, c.restoredSeconds);
        EXPECT_EQ(stamp(attempt->dtBegin), stamp(c.begin));
        EXPECT_EQ(attempt->DefSeconds(), c.cutSeconds);
        EXPECT_EQ(attempt->ModifiedAt(), TruncToSeconds(clock_.Now()));
        EXPECT_EQ(window_.modified.size(), 2u);
        EditorTakesEveryAttempt();
    }
}

// The wall clock went back during the run, onto earlier attempts of the task: the stop keeps a
// stretch of the run shorter than the idle cut, which erases it. "I was working" still gives back
// what the placement kept, up to the answer or the next attempt, as it does without a step.
TEST_F(IdleCountdownTest, WorkingRestoresARunTheStepLeftShorterThanTheCut) {
    struct Case {
        const char* name;
        int idleMinutes;
        std::vector<TimedAttempt> earlier;
        DateTime start;
        int stepAfterSeconds; // into the run
        int stepBackSeconds;
        int idleAfterSeconds; // into the run, when the idle page opens
        DateTime begin;       // the restored attempt's
        int restoredSeconds;  // ten seconds after the stop
    };
    const Case cases[] = {
        // Stopped at 10:00:50 after 140 s: the run keeps 09:59:23 to 10:00:50, 87 s.
        {"set back 90 s beside an attempt",
         1,
         {{At(2024, 10, 27, 9, 55, 0), 262}},
         At(2024, 10, 27, 10, 0, 0),
         30,
         90,
         80,
         At(2024, 10, 27, 9, 59, 23),
         97},
        // Stopped at 11:43 after 43 minutes: the run keeps 11:10:01 to 11:24:59 between the two.
        {"set back an hour over two attempts",
         15,
         {{At(2024, 10, 27, 11, 5, 0), 300}, {At(2024, 10, 27, 11, 25, 0), 600}},
         At(2024, 10, 27, 12, 0, 0),
         20 * 60,
         3600,
         42 * 60,
         At(2024, 10, 27, 11, 10, 1),
         898},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_.modified.clear();
        task_->fAttempts.clear();
        store_.st_IdleTaskTime = c.idleMinutes;
        AddTimedAttempts(*task_, c.earlier);
        clock_.SetNow(c.start);
        store_.StartTask(task_);
        clock_.AdvanceSeconds(c.stepAfterSeconds);
        clock_.StepWallClock(-std::int64_t{c.stepBackSeconds} * 1000);
        clock_.AdvanceSeconds(c.idleAfterSeconds - c.stepAfterSeconds);
        forms_.dlg_Inactive();
        Ticks(IdleCountdown::kTicks);
        ASSERT_EQ(store_.fActiveTask, nullptr);
        ASSERT_EQ(task_->fAttempts.size(), c.earlier.size()) << "the cut erased the run";

        clock_.AdvanceSeconds(10);
        forms_.btnOneClick(forms_.btnOne());
        EXPECT_FALSE(PageOpen());
        ASSERT_EQ(task_->fAttempts.size(), c.earlier.size() + 1);
        const auto restored = std::find_if(task_->fAttempts.begin(), task_->fAttempts.end(),
                                           [&c](const auto& attempt) { return attempt->dtBegin == c.begin; });
        ASSERT_NE(restored, task_->fAttempts.end())
            << DateTimeToStamp(task_->fAttempts.back()->dtBegin).toStdString();
        EXPECT_EQ((*restored)->iAllSec, c.restoredSeconds);
        EXPECT_EQ((*restored)->DefSeconds(), 0) << "the cut left nothing";
        EXPECT_EQ((*restored)->DefBegin(), c.begin);
        EXPECT_EQ((*restored)->ModifiedAt(), TruncToSeconds(clock_.Now()));
        EXPECT_EQ(
            task_->fAllSec, c.restoredSeconds + [&c] {
                int seconds = 0;
                for (const TimedAttempt& earlier : c.earlier)
                    seconds += earlier.seconds;
                return seconds;
            }());
        EXPECT_EQ(window_.modified.size(), 2u);
        EditorTakesEveryAttempt();
    }
}

TEST_F(IdleCountdownTest, WorkingChangesNothingWhenTheCutDroppedTheAttempt) {
    clock_.SetNow(At(2024, 3, 14, 10, 0, 0));
    store_.StartTask(task_);
    clock_.AdvanceSeconds(4 * 60); // cut to nothing: the attempt is dropped
    forms_.dlg_Inactive();
    Ticks(IdleCountdown::kTicks);
    ASSERT_TRUE(task_->fAttempts.empty());
    clock_.AdvanceSeconds(60);
    forms_.btnOneClick(forms_.btnOne());
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(task_->fAttempts.empty());
    EXPECT_EQ(window_.modified.size(), 1u);
}

} // namespace
