/*
 * Tests drive the attempts panel inside the real main window and its dialog pages. Each test
 * builds the forms, makes a task current with a left press on its row in the task list, and shows
 * that task's attempts in the panel. It then opens the attempt editor or the move page through the
 * panel's menu or a double click, and confirms with the dialog's first button. Afterwards it
 * checks the attempt and task data, the save flag and the panel's selection. The shared dialog
 * state is reset both before setup and after teardown, so no test sees the dialog kind or combo
 * box left by another.
 */
#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/DurationEdit.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/AttemptsPanelWindowHost.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/AttemptPage.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptsPanel.h"

#include "tests/support/DateAt.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The attempts panel in the real window with its dialog pages: the editor and the move page
// open from the panel's menu, and the dialog dispatcher acts on the attempt selected in it.
class AttemptsPanelWindowTest : public WindowTestBase {
protected:
    void SetUp() override {
        // Runs before the base setup, so nothing built there can see a dialog kind or combo box
        // left over from an earlier test.
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        forms_ = std::make_unique<AppForms>(Seams());
        Window().FormShow();
        Window().show();
        // Sets the shared list filter before any test builds the task list.
        CurrentFilter = FilterActive;
        host_ = std::make_unique<AttemptsPanelWindowHost>(Window());
        // Where the frame puts it: inside the window, which finds it there.
        panel_ = new AttemptsPanel(&Window(), *host_, PaintedBlueIcons());
        panel_->Build();
        panel_->ApplyLanguage();
        // A real size gives the list rows visual rectangles, which SendToRow needs in order to aim
        // its mouse events.
        panel_->resize(326, 600);
    }

    void TearDown() override {
        // The forms go first, which also takes the panel with them; the host built on the window
        // goes after.
        forms_.reset();
        host_.reset();
        WindowTestBase::TearDown();
        ResetDialogState();
    }

    TfrmMain& Window() const { return forms_->Main(); }

    // Appends the attempt to the task, which owns it, and recomputes the task's totals from all
    // its attempts. For example, 600 and 300 seconds give the task 900. The returned pointer stays
    // valid while the task keeps the attempt.
    TZB_Attempt* AddAttempt(TZB_Task& task, DateTime begin, int seconds) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = begin;
        attempt->iAllSec = seconds;
        task.fAttempts.push_back(std::move(attempt));
        task.UpdateDataFromAtt();
        return task.fAttempts.back().get();
    }

    // The task becomes the window's current one and the panel shows it.
    void ShowPanelFor(TZB_Task* task) {
        TestWindow::BuildList(Window());
        // Selects the task the way a user does, so the window's own press handler makes it
        // current; the assertion below checks that it did.
        Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(task), Qt::LeftButton, false);
        ASSERT_EQ(Window().CurrentTask(), task);
        panel_->ShowFor(task);
        // Forces the list to lay out its items now, so that visualRect is valid before any mouse
        // event is sent to a row.
        panel_->List()->doItemsLayout();
    }

    void MenuOn(const TZB_Attempt* attempt, AttemptMenuEntry entry) {
        // The right press selects the attempt's row first, so the menu entry then acts on that
        // attempt.
        SendToRow(attempt, QEvent::MouseButtonPress, Qt::RightButton);
        pointer::Click(panel_->MenuButton(entry));
    }

    // Sends the same press, release and double-click sequence the platform delivers, so the view
    // reacts as it would to a real double click.
    void DoubleClickOn(const TZB_Attempt* attempt) {
        SendToRow(attempt, QEvent::MouseButtonPress, Qt::LeftButton);
        SendToRow(attempt, QEvent::MouseButtonRelease, Qt::LeftButton);
        SendToRow(attempt, QEvent::MouseButtonDblClick, Qt::LeftButton);
    }

    void SendToRow(const TZB_Attempt* attempt, QEvent::Type type, Qt::MouseButton button) {
        QWidget* viewport = panel_->List()->viewport();
        const QPoint at = panel_->List()
                              ->visualRect(panel_->Model()->index(panel_->Model()->RowOfAttempt(attempt)))
                              .center();
        // A release reports no buttons still held; a press or a double click holds the button that
        // caused it.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // The local point is in viewport coordinates; the global one is mapped from it, so both
        // describe the same spot.
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }

    std::unique_ptr<AppForms> forms_;
    std::unique_ptr<AttemptsPanelWindowHost> host_;
    AttemptsPanel* panel_ = nullptr;
};

// Editing a 5-minute attempt to 20 minutes leaves the other 10-minute one alone, so the task total
// becomes 600 + 1200 = 1800 seconds.
TEST_F(AttemptsPanelWindowTest, EditorChangesTheSelectedAttemptAndTheListSelectsItAgain) {
    TZB_Task* task = TestWindow::AddListedTask(u"Work"_s);
    AddAttempt(*task, At(2024, 3, 10, 8, 0), 600);
    TZB_Attempt* edited = AddAttempt(*task, At(2024, 3, 11, 9, 0), 300);
    ShowPanelFor(task);

    MenuOn(edited, AttemptMenuEntry::EditData);
    EXPECT_EQ(DialogKind, DialogKinds::Attempt);
    AttemptPage* page = frmForms->AttemptEditor();
    ASSERT_TRUE(page->PageWidget()->isVisible());
    EXPECT_EQ(page->teAttValue->Seconds(), 5 * 60);
    page->teAttValue->SetSeconds(20 * 60);
    // The dialog's first button confirms the page.
    frmForms->btnOneClick(frmForms->btnOne());

    EXPECT_EQ(edited->iAllSec, 1200);
    EXPECT_EQ(edited->DefSeconds(), 300) << "the length before the first edit";
    EXPECT_EQ(task->fAttempts.size(), 2u) << "changed, not added";
    EXPECT_EQ(task->fAllSec, 1800);
    EXPECT_TRUE(task->fNeedToSave);
    EXPECT_EQ(panel_->SelectedAttempt(), edited);
}

// An attempt kept whole over a night's sleep applies as it is, and its start may be mended; a new
// length must end by midnight, or its start day would count more than a day.
TEST_F(AttemptsPanelWindowTest, EditorKeepsAnAttemptPastMidnightOnlyAtItsLength) {
    // A 30-hour attempt starting 08:00 runs past midnight and keeps going for a whole day.
    TZB_Task* task = TestWindow::AddListedTask(u"Work"_s);
    TZB_Attempt* slept = AddAttempt(*task, At(2024, 12, 20, 8, 0), 30 * 3600);
    ShowPanelFor(task);

    DoubleClickOn(slept);
    ASSERT_EQ(DialogKind, DialogKinds::Attempt);
    AttemptPage* page = frmForms->AttemptEditor();
    ASSERT_TRUE(page->PageWidget()->isVisible());
    EXPECT_EQ(page->teAttValue->text(), u"30:00:00"_s);
    struct Case {
        const char* name;
        QTime start;
        int length;
    };
    // Both new lengths are refused: 25 hours from 08:00 is a changed length, and 20:00 plus 5
    // hours ends at 01:00 the next day. The page stays open with the over-time message, and the
    // attempt is left unchanged.
    for (const Case& c :
         {Case{"25 hours", QTime(8, 0), 25 * 3600}, Case{"20:00 for 5 hours", QTime(20, 0), 5 * 3600}}) {
        SCOPED_TRACE(c.name);
        page->teAttTime->setTime(c.start);
        page->teAttValue->SetSeconds(c.length);
        frmForms->btnOneClick(frmForms->btnOne());
        EXPECT_TRUE(page->PageWidget()->isVisible()) << "refused";
        EXPECT_EQ(page->lblAttNotMod->text(), lng_frmDlg_AttEditorErrOverTime);
        EXPECT_EQ(slept->iAllSec, 30 * 3600);
    }

    // Putting back the original 30 hours and moving the start to 09:00 is accepted, because the
    // length is the one the attempt already had.
    page->teAttValue->SetSeconds(30 * 3600);
    page->teAttTime->setTime(QTime(9, 0));
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_FALSE(page->PageWidget()->isVisible());
    EXPECT_EQ(slept->iAllSec, 30 * 3600);
    EXPECT_EQ(slept->dtBegin, At(2024, 12, 20, 9, 0));
    EXPECT_EQ(task->fAttempts.size(), 1u) << "changed, not added";
}

// AddNew adds even though a row is selected. Confirming the editor's defaults appends a manually
// added attempt, and the panel then selects the new one.
TEST_F(AttemptsPanelWindowTest, EditorAddsWhenNoAttemptIsSelected) {
    TZB_Task* task = TestWindow::AddListedTask(u"Work"_s);
    TZB_Attempt* existing = AddAttempt(*task, At(2024, 3, 10, 8, 0), 600);
    ShowPanelFor(task);
    panel_->f_BuildAttemptsList(existing);

    MenuOn(existing, AttemptMenuEntry::AddNew);
    ASSERT_TRUE(frmForms->AttemptEditor()->PageWidget()->isVisible());
    frmForms->btnOneClick(frmForms->btnOne());

    ASSERT_EQ(task->fAttempts.size(), 2u);
    TZB_Attempt* added = task->fAttempts.back().get();
    EXPECT_TRUE(added->bManualAdd);
    EXPECT_EQ(existing->iAllSec, 600) << "the one selected before stays as it was";
    EXPECT_EQ(panel_->SelectedAttempt(), added);
}

TEST_F(AttemptsPanelWindowTest, MoveOffersOpenTasksAndMovesTheSelectedAttempt) {
    TZB_Task* task = TestWindow::AddListedTask(u"From"_s);
    TZB_Task* target = TestWindow::AddListedTask(u"To"_s);
    TZB_Task* done = TestWindow::AddListedTask(u"Done"_s);
    // A completed task must not be offered as a place to move to.
    done->fCompleted = true;
    TaskStore->RebuildTasksText();
    AddAttempt(*task, At(2024, 3, 10, 8, 0), 600);
    TZB_Attempt* moving = AddAttempt(*task, At(2024, 3, 11, 9, 0), 300);
    ShowPanelFor(task);

    MenuOn(moving, AttemptMenuEntry::MoveTo);
    EXPECT_EQ(DialogKind, DialogKinds::MoveAttempt);
    ASSERT_NE(DialogComboBox, nullptr);
    ASSERT_TRUE(DialogComboBox->isVisible());
    // Only "To" is offered, because the source task and the completed task are both left out.
    ASSERT_EQ(DialogComboBox->count(), 1) << "neither the task itself nor a completed one";
    EXPECT_EQ(DialogComboBox->itemText(0), u"To"_s);
    DialogComboBox->setCurrentIndex(0);
    frmForms->btnOneClick(frmForms->btnOne());

    EXPECT_EQ(task->fAttempts.size(), 1u);
    ASSERT_EQ(target->fAttempts.size(), 1u);
    // The same attempt object moves to the target task, and both tasks' totals are recomputed: 300
    // moves away and 600 stays behind.
    EXPECT_EQ(target->fAttempts[0].get(), moving);
    EXPECT_EQ(target->fAllSec, 300);
    EXPECT_EQ(task->fAllSec, 600);
    EXPECT_EQ(panel_->Model()->RowOfAttempt(moving), -1) << "its row is gone";
    // Besides its attempt rows, the model keeps AttemptBucketCount rows, so the one remaining
    // attempt gives AttemptBucketCount + 1 rows.
    EXPECT_EQ(panel_->Model()->rowCount(), AttemptBucketCount + 1);
}

} // namespace
