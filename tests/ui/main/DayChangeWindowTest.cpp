// The day change in the real window, on Sunday 31 March 2024 at 20:00 (a week's last evening):
// group Work holds Alpha, Beta and Gamma, the default group Delta, Epsilon and Zeta.
#include "core/rules/RulesSeam.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/Clock.h"
#include "ui/list/TaskListModel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/NTEvents.h"

#include "tests/ui/main/ChangesBetweenInputs.h"
#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/panels/SidePanelWindowFixture.h"

#include <QAction>
#include <QListView>
#include <QMenu>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Runs the side-panel window with no rules and a fake clock; scopedClock_ is declared after
// clock_, so the clock it is built from already exists when it is made.
class DayChangeWindowTest : public SidePanelWindowFixture {
public:
    DayChangeWindowTest() : SidePanelWindowFixture(rules_) {}

    // Walks the store's items in order and returns the first task whose title matches exactly, or
    // nullptr when none does; the pointer stays owned by the store.
    static TZB_Task* TaskByTitle(const char* title) {
        for (const auto& task : TaskStore->fItems)
            if (task->fTitle == QLatin1String(title))
                return task.get();
        return nullptr;
    }

    NoRules rules_;
    // Every time in the test, including the begin of Beta's attempt, comes from this clock, so
    // each run starts at the same moment.
    FakeClock clock_{*DateTime::FromParts(2024, 3, 31, 20, 0, 0)};
    ScopedClock scopedClock_{clock_};
};

// ---- a stop during the day change's pause ----

// How the user stops the running task Beta while the day change holds it between 23:59:59 and
// the new day.
enum class StopInPause { Nobody, MenuOpenedBefore, MenuOpenedInThePause, HeaderGlyph, DoubleClick };

// One parameter of the stop test: the name shown in the test's title and output, and the way the
// stop is made.
struct StopCase {
    const char* name;
    StopInPause how;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class StopInThePauseTest : public DayChangeWindowTest, public ::testing::WithParamInterface<StopCase> {
public:
    // Maps the task to its model row, then to the centre of that row's rectangle in the view's
    // viewport coordinates, where the mouse helpers send their events.
    QPoint RowCentre(const TZB_Task* task) const {
        const int row = Window().TaskList()->RowOfTask(task);
        return List()->visualRect(Window().TaskList()->index(row, 0)).center();
    }

    // A right click on the task's row; the menu's run entry.
    QAction* OpenRunEntry(const TZB_Task* task) const {
        // A right press and release on the row is what opens the task menu.
        Mouse(List()->viewport(), QEvent::MouseButtonPress, RowCentre(task), Qt::RightButton);
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, RowCentre(task), Qt::RightButton);
        auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
        // Returns nullptr when the menu did not open, so a caller's ASSERT_NE stops the test there
        // instead of reading a hidden menu's entry.
        return menu && menu->isVisible() ? menu->findChild<QAction*>(u"lbTaskRun"_s) : nullptr;
    }

    // Closes the menu before triggering, as happens when the user picks an entry, so the entry
    // acts with no menu open.
    void Pick(QAction* entry) const {
        Window().findChild<QMenu*>(u"ppTaskMain"_s)->close();
        entry->trigger();
    }

    // Sends the four events a real double click produces, press, release, double-click and
    // release, all at the same point.
    void DoubleClick(const TZB_Task* task) const {
        const QPoint at = RowCentre(task);
        Mouse(List()->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        Mouse(List()->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
};

// Beta runs from 20:00, the day change is held in its pause, the user stops Beta one of five ways,
// and then the pause ends. Only when nobody acts does Beta resume with a second attempt; every
// other way leaves it stopped with the old day's single attempt.
TEST_P(StopInThePauseTest, TheTaskStaysStoppedWithItsAttemptOfTheOldDay) {
    const StopCase& c = GetParam();
    TZB_Task* beta = TaskByTitle("Beta");
    TaskStore->StartTask(beta);
    // Truncated to whole seconds before it is compared with the attempt's stored begin below.
    const DateTime began = TruncToSeconds(clock_.Now());
    ChangesBetweenInputs changes(Window(), clock_);

    QAction* before = nullptr;
    if (c.how == StopInPause::MenuOpenedBefore) {
        // The menu is opened while Beta still runs, so its entry reads Stop; it is picked only
        // once the pause has begun.
        before = OpenRunEntry(beta);
        ASSERT_NE(before, nullptr);
        ASSERT_EQ(before->text(), lng_frmMain_TaskStop);
    }
    changes.DayChangeStop();
    // In the pause the day change is pending and no task is active, though the menu still offers
    // Stop for the held task.
    ASSERT_TRUE(NTEvents->DayChangePending());
    ASSERT_EQ(TaskStore->fActiveTask, nullptr);

    switch (c.how) {
    case StopInPause::Nobody:
        break;
    case StopInPause::MenuOpenedBefore:
        Pick(before);
        break;
    case StopInPause::MenuOpenedInThePause: {
        QAction* entry = OpenRunEntry(beta);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), lng_frmMain_TaskStop) << "the held task runs for the user";
        Pick(entry);
        break;
    }
    case StopInPause::HeaderGlyph:
        pointer::Click(Named("glyStartButton"));
        break;
    case StopInPause::DoubleClick:
        DoubleClick(beta);
        break;
    }
    changes.DayChangeContinue();

    // Only the untouched run resumes: the old attempt ends at the day's last second and a new one
    // begins, giving two attempts; any stop leaves one.
    const bool resumes = c.how == StopInPause::Nobody;
    EXPECT_EQ(TaskStore->fActiveTask, resumes ? beta : nullptr);
    ASSERT_EQ(beta->fAttempts.size(), resumes ? 2u : 1u);
    const TZB_Attempt& old = *beta->fAttempts[0];
    EXPECT_EQ(old.dtBegin, began);
    // Worked: the attempt began at 20:00:00, so iAllSec must be 14399 seconds (3 h 59 min 59 s)
    // for the sum to land on 23:59:59.
    EXPECT_EQ(old.dtBegin.AddSeconds(old.iAllSec), *DateTime::FromParts(2024, 3, 31, 23, 59, 59));
}

// Names each instance by its case name, so a failure reads as, for example,
// Ways/StopInThePauseTest.TheTaskStaysStoppedWithItsAttemptOfTheOldDay/Nobody.
INSTANTIATE_TEST_SUITE_P(Ways, StopInThePauseTest,
                         ::testing::Values(StopCase{"Nobody", StopInPause::Nobody},
                                           StopCase{"MenuOpenedBefore", StopInPause::MenuOpenedBefore},
                                           StopCase{"MenuOpenedInThePause",
                                                    StopInPause::MenuOpenedInThePause},
                                           StopCase{"HeaderGlyph", StopInPause::HeaderGlyph},
                                           StopCase{"DoubleClick", StopInPause::DoubleClick}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
