// The task editor inside the real window, as the stopwatch and the list drive it.
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "ui/list/TaskListModel.h"
#include "ui/panels/SidePanelFrame.h"

#include "tests/support/DateAt.h"
#include "tests/support/WindowTestBase.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the real window, adds a task named Running to the list and builds the list, so the editor
// is reached by clicking the task's row.
class TaskEditorShowsWindowTest : public WindowTestBase {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        OpenWindow();
        // CurrentFilter is set before BuildList builds the rows the tests click.
        CurrentFilter = FilterActive;
        task_ = TestWindow::AddListedTask(u"Running"_s);
        TestWindow::BuildList(*window_);
    }

    // Returns an empty string when no label has the name, so a missing caption fails the
    // comparison instead of being dereferenced.
    QString Caption(const char* name) const {
        auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    FakeClock clock_{At(2024, 3, 31, 9, 0, 0)};
    ScopedClock scopedClock_{clock_};
    TZB_Task* task_ = nullptr;
};

// After a 30-second tick, the total caption reads those 30 seconds as formatted by
// SecondsToString, and the attempt caption still matches fAttCount.
TEST_F(TaskEditorShowsWindowTest, TheEditorsTotalFollowsTheRunningClock) {
    window_->lstBoxTasksMouseDown(window_->TaskList()->RowOfTask(task_), Qt::LeftButton, false);
    ASSERT_EQ(window_->f_CurrentPanel(), spEditTask);
    TaskStore->StartTask(task_);
    const QString started = Caption("f_pnl_LabelTaskTimeCount");

    // The ticks of the first minute, which touch nothing but the clocks.
    clock_.AdvanceSeconds(30);
    // One tick of the store's timer, run by hand after the clock has moved 30 seconds.
    TaskStore->ActiveTaskTimer();
    EXPECT_NE(Caption("f_pnl_LabelTaskTimeCount"), started);
    EXPECT_EQ(Caption("f_pnl_LabelTaskTimeCount"), u"Total time: "_s + TZB_Main::SecondsToString(30, false));
    EXPECT_EQ(Caption("f_pnl_LabelTaskAttCount"), u"Attempts count: %1"_s.arg(task_->fAttCount));
}

// Clicking the add pill opens the callout inside the window with boxes CL1 to CL10. Nine of them
// show, because yellow is already on the task. Clicking CL3 closes the callout and appends a red
// label, marking the task for saving.
TEST_F(TaskEditorShowsWindowTest, TheAddPillOpensOneBoxPerLabelTheTaskLacksAndABoxPutsItsLabelOn) {
    task_->fLabColors.append(ColorLabelOf(lcYellow));
    window_->show();
    window_->lstBoxTasksMouseDown(window_->TaskList()->RowOfTask(task_), Qt::LeftButton, false);
    ASSERT_EQ(window_->f_CurrentPanel(), spEditTask);
    QWidget* add = window_->SidePanels()->findChild<QWidget*>(u"labelPillAdd"_s);
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);

    auto* callout = window_->findChild<QWidget*>(u"ppColorLabelAdd"_s);
    ASSERT_NE(callout, nullptr);
    EXPECT_TRUE(callout->isVisible());
    // The pill stands near the window's right edge; the callout stays inside the window.
    const QRect windowArea(window_->mapToGlobal(QPoint(0, 0)), window_->size());
    EXPECT_TRUE(windowArea.contains(callout->frameGeometry()))
        << "callout " << callout->frameGeometry().x() << "+" << callout->frameGeometry().width()
        << ", window " << windowArea.x() << "+" << windowArea.width();
    ASSERT_NE(callout->findChild<QWidget*>(u"cpColorLabelAdd"_s), nullptr);
    QStringList shown;
    for (int n = 1; n <= 10; ++n) {
        QWidget* box = callout->findChild<QWidget*>(u"CL%1"_s.arg(n));
        ASSERT_NE(box, nullptr) << n;
        // Only shown boxes are counted; the box for the label the task already carries stays
        // hidden.
        if (box->isVisible())
            shown.append(box->findChild<QLabel*>()->text());
    }
    EXPECT_EQ(shown.size(), 9) << "every label but the yellow one the task carries";
    EXPECT_FALSE(shown.contains(ColorLabelOf(lcYellow)->Title));

    QTest::mouseClick(callout->findChild<QWidget*>(u"CL3"_s), Qt::LeftButton);
    EXPECT_FALSE(callout->isVisible());
    ASSERT_EQ(task_->fLabColors.size(), 2);
    EXPECT_EQ(task_->fLabColors.last()->Color, lcRed);
    EXPECT_TRUE(task_->fNeedToSave);
}

} // namespace
