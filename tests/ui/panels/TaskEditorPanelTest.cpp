/*
 * Drives the task editor panel against a recording host, so that each request the editor makes of
 * its window shows up as one string in a list. The tests check what the panel's rows, edits, popup
 * menus and status bar show, and what they change on a task. The fixture builds a window holding
 * the panel, its status bar and a spare line edit. It connects the store's modification signal and
 * both link signals to the panel, and fixes the clock so that plan dates come out the same on
 * every run. Each test fills the panel with ShowFor, then acts through edits, key clicks, menu
 * actions or pointer clicks. It then compares the task's fields, the captions and the host's
 * recorded calls. Moving the focus to the spare edit is how a test makes a field lose focus, which
 * is when the title and link commit.
 */
#include "ui/panels/TaskEditorPanel.h"

#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "ui/panels/TaskEditorHost.h"
#include "ui/panels/TaskEditorStatusBar.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/DateAt.h"
#include "tests/support/TaskStoreFixture.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Records what the editor asks of the window.
class RecordingEditorHost : public TaskEditorHost {
public:
    // Every override the editor triggers appends one line here, a verb followed by the task's UID,
    // so a test can compare the whole sequence and its order with one equality check.
    QStringList calls;
    // TrelloCard returns this unchanged, and no test here sets it, so the editor never sees a
    // loaded card for any task.
    std::optional<EditorTrelloCard> card;

    // Returns the same store the tests delete tasks from and whose modification signal the fixture
    // connects to the panel.
    TZB_Main* Store() const override { return TaskStore; }
    std::optional<EditorTrelloCard> TrelloCard(const TZB_Task&) const override { return card; }
    void TaskChanged(TZB_Task& t) override { calls << u"changed "_s + t.fUID; }
    void MoveImportantToTop(TZB_Task& t) override { calls << u"top "_s + t.fUID; }
    void CheckRepeatingTasks() override { calls << u"repeat check"_s; }
    void QueueTrelloTitle(const TZB_Task& t, const QString& title) override {
        calls << u"trello title "_s + t.fUID + u' ' + title;
    }
    void QueueTrelloDue(const TZB_Task& t, DateTime) override { calls << u"trello due "_s + t.fUID; }
    void OpenChooser(TZB_Task& t, bool client) override {
        calls << (client ? u"client "_s : u"category "_s) + t.fUID;
    }
    void OpenNote(TZB_Task& t) override { calls << u"note "_s + t.fUID; }
    void ShowAttempts(TZB_Task& t) override { calls << u"attempts "_s + t.fUID; }
    void OpenLimitPage(TZB_Task& t) override { calls << u"limit page "_s + t.fUID; }
    void OpenLabelCallout(TZB_Task& t, QPoint) override { calls << u"label callout "_s + t.fUID; }
    void RemoveCardLabel(TZB_Task& t, int pill) override {
        calls << u"card label "_s + t.fUID + u' ' + QString::number(pill);
    }
    // Records the link and returns true, so the editor treats every open as succeeded.
    bool OpenLink(const QString& link) override {
        calls << u"open "_s + link;
        return true;
    }
    void ToggleCompleted(TZB_Task& t) override { calls << u"complete "_s + t.fUID; }
    void HideEditor() override { calls << u"hide"_s; }
    void AskDeleteTask(TZB_Task& t) override { calls << u"delete "_s + t.fUID; }
};

// The editor in a window of its own, with a second edit to move the focus to, wired as the
// window wires it: the store's task changes and the link tags reach the editor.
class TaskEditorPanelTest : public GuiApplicationFirst, public TaskStoreFixture {
protected:
    // The English texts are set before anything is built, because the expected captions such as
    // "Attempts count: 4" are the English ones.
    TaskEditorPanelTest() {
        SetAppTextsEn();
        auto* column = new QVBoxLayout(&window_);
        panel_ = new TaskEditorPanel(host_, &window_);
        bar_ = new TaskEditorStatusBar(&window_);
        elsewhere_ = new QLineEdit(&window_);
        column->addWidget(panel_);
        column->addWidget(bar_);
        column->addWidget(elsewhere_);
        panel_->Build();
        panel_->ApplyLanguage();
        panel_->AttachStatusBar(bar_);
        // Store modifications reach the panel here as they do in the window, so settings applied
        // to a task through the store refresh what the panel shows.
        QObject::connect(TaskStore, &TZB_Main::NT_OnTaskModified, panel_, &TaskEditorPanel::TaskModified);
        // The panel's own rows and the status bar both emit linkClicked with a tag. Routing both
        // to HandleLink lets a test open a menu either by calling HandleLink directly or by
        // clicking.
        QObject::connect(panel_, &SidePanel::linkClicked, panel_, &TaskEditorPanel::HandleLink);
        QObject::connect(bar_, &TaskEditorStatusBar::linkClicked, panel_, &TaskEditorPanel::HandleLink);
        // The geometry checks below, such as the note rectangle and the pill positions, assume
        // this window size.
        window_.resize(326, 900);
    }

    // SetText runs after the title is assigned; the tests also call it after changing other fields
    // directly, before the panel reads the task.
    TZB_Task& MakeTask(const QString& uid, const QString& title) {
        TZB_Task& task = AddTask(uid);
        task.fTitle = title;
        task.SetText();
        return task;
    }

    // Looks a caption up by its object name among the panel's descendants.
    QLabel* Caption(const char* name) const { return panel_->findChild<QLabel*>(QString::fromLatin1(name)); }

    // Focus is only honoured in a shown, active window. The ASSERTs stop the test if the window
    // could not be activated, since every focus-out check after this would otherwise mean nothing.
    void ShowWindowWithEditFocused(QLineEdit* edit) {
        ASSERT_TRUE(ShowActive(window_));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }

    FakeClock clock_{At(2024, 6, 14, 10, 0)};
    // Constructed from clock_ and destroyed before it, because members are destroyed in the
    // reverse order of their declaration.
    ScopedClock useClock_{clock_};
    // Declared before window_, so it is destroyed after window_ and therefore after the panel,
    // which window_ owns as a Qt child.
    RecordingEditorHost host_;
    // Parent of the panel, the bar and the spare edit. Destroying it deletes them, so the raw
    // pointers below are never deleted on their own.
    QWidget window_;
    TaskEditorPanel* panel_ = nullptr;
    TaskEditorStatusBar* bar_ = nullptr;
    QLineEdit* elsewhere_ = nullptr;
};

TEST_F(TaskEditorPanelTest, RowsShowTheTaskAndTheStatusBarItsStatus) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Write <b>report</b>"_s);
    task.fAttCount = 4;
    task.fDescription = u"<i>plain</i> note"_s;
    task.fTimeLimit = 90;
    panel_->ShowFor(&task);

    EXPECT_EQ(panel_->TitleEdit()->text(), u"Write <b>report</b>"_s);
    EXPECT_EQ(panel_->TitleEdit()->maxLength(), 150);
    EXPECT_EQ(panel_->LinkEdit()->text(), u"https://"_s);
    EXPECT_EQ(panel_->LinkEdit()->maxLength(), 999);
    EXPECT_EQ(Caption("f_pnl_LabelTaskAttCount")->text(), u"Attempts count: 4"_s);
    EXPECT_EQ(Caption("f_pnl_LabelTaskClient")->text(), u"Client not selected"_s);
    EXPECT_EQ(Caption("f_pnl_LabelTaskTimeLimit")->text(), u"Limit: 1:30 h."_s);
    EXPECT_EQ(Caption("f_pnl_LabelTaskRepeat")->text(), u"No repeat"_s);
    EXPECT_EQ(Caption("f_pnl_LabelTaskDop")->text(), u"Additionally"_s);
    QLabel* note = Caption("f_pnl_LabelTaskDesk");
    EXPECT_EQ(note->text(), u"<i>plain</i> note"_s);
    EXPECT_EQ(note->textFormat(), Qt::PlainText) << "titles and notes never render as markup";
    // These values assume the fixture's window size: the note sits at 52 across and 57 down inside
    // its block, and the block is 125 tall.
    EXPECT_EQ(note->geometry(), QRect(52, 57, 240, 60));
    EXPECT_EQ(panel_->NoteBlock()->height(), 125);
    EXPECT_EQ(bar_->StatusCaption()->text(), u"Task at work"_s);
    EXPECT_EQ(bar_->StatusEntry()->text(), u"Set completed"_s);
    EXPECT_EQ(bar_->height(), 64);
}

// Text that equals the title after trimming commits nothing and puts the trimmed text back. Text
// that differs commits once and marks the task for saving. Empty text becomes the title "No task
// name".
TEST_F(TaskEditorPanelTest, TheTitleCommitsOnFocusOutAndOnEnterOnlyWhenItsTrimmedTextDiffers) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Old"_s);
    panel_->ShowFor(&task);
    ShowWindowWithEditFocused(panel_->TitleEdit());

    panel_->TitleEdit()->setText(u"  Old  "_s);
    elsewhere_->setFocus();
    EXPECT_EQ(task.fTitle, u"Old"_s);
    EXPECT_TRUE(host_.calls.isEmpty()) << "blanks around the title apply nothing";
    EXPECT_EQ(panel_->TitleEdit()->text(), u"Old"_s);

    panel_->TitleEdit()->setFocus();
    panel_->TitleEdit()->setText(u" New "_s);
    elsewhere_->setFocus();
    EXPECT_EQ(task.fTitle, u"New"_s);
    EXPECT_TRUE(task.fNeedToSave);
    EXPECT_EQ(host_.calls, QStringList{u"changed TSK1"_s});

    host_.calls.clear();
    panel_->TitleEdit()->setFocus();
    panel_->TitleEdit()->setText(u"Newer"_s);
    // This uses Return; the link test uses the keypad Enter key and expects the same commit.
    QTest::keyClick(panel_->TitleEdit(), Qt::Key_Return);
    EXPECT_EQ(task.fTitle, u"Newer"_s);
    EXPECT_TRUE(panel_->TitleEdit()->hasFocus()) << "Enter commits and leaves the focus";
    elsewhere_->setFocus();
    EXPECT_EQ(host_.calls, QStringList{u"changed TSK1"_s})
        << "the focus-out after Enter applies nothing more";

    panel_->TitleEdit()->setFocus();
    panel_->TitleEdit()->clear();
    elsewhere_->setFocus();
    // An emptied title is never left empty: the panel stores and shows "No task name" in its
    // place.
    EXPECT_EQ(task.fTitle, u"No task name"_s);
    EXPECT_EQ(panel_->TitleEdit()->text(), u"No task name"_s);
}

TEST_F(TaskEditorPanelTest, TheLinkEditsPlaceholderNeverBecomesALinkAndALinkOpensSafely) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"No link"_s);
    panel_->ShowFor(&task);
    auto* open = panel_->LinkEdit()->findChild<QAction*>(u"acOpenTaskLink"_s);
    ASSERT_NE(open, nullptr);
    // With no link stored, the open action starts disabled.
    EXPECT_FALSE(open->isEnabled());
    ShowWindowWithEditFocused(panel_->LinkEdit());
    elsewhere_->setFocus();
    EXPECT_TRUE(task.fLink.isEmpty()) << "passing through the edit stores no \"https://\"";
    EXPECT_TRUE(host_.calls.isEmpty());

    panel_->LinkEdit()->setFocus();
    panel_->LinkEdit()->setText(u" example.org/page "_s);
    QTest::keyClick(panel_->LinkEdit(), Qt::Key_Enter);
    EXPECT_EQ(task.fLink, u"http://example.org/page"_s);
    EXPECT_TRUE(open->isEnabled());
    open->trigger();
    // The host records the link it was asked to open as its last call.
    EXPECT_EQ(host_.calls.last(), u"open http://example.org/page"_s);
}

TEST_F(TaskEditorPanelTest, TheLinksOpenArrowIsThereOnceThePanelShows) {
    // The arrow is looked up at the first show, not while the window is built.
    auto* open = panel_->LinkEdit()->findChild<QAction*>(u"acOpenTaskLink"_s);
    ASSERT_NE(open, nullptr);
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Linked"_s);
    task.fLink = u"http://example.org/"_s;
    panel_->ShowFor(&task);
    window_.show();
    EXPECT_FALSE(open->icon().isNull());
    // The field's trailing button is a QToolButton child of the line edit. Matching cache keys
    // show that it draws the very icon the action holds.
    auto* button = panel_->LinkEdit()->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->icon().cacheKey(), open->icon().cacheKey()) << "the field's button shows the arrow";
}

// A Trello task's link edit is read-only. A title that is unchanged after trimming is ignored, and
// a real change is queued for the card before the task-changed call, in that order.
TEST_F(TaskEditorPanelTest, ATrelloTasksNewTitleIsQueuedForItsCard) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Card"_s);
    task.fLink = u"https://trello.com/c/abc123/1-card"_s;
    // fLinkType is derived from the link here, because the test assigns the link directly and not
    // through the edit.
    task.fLinkType = LinkKindOf(task.fLink);
    task.fIsTrelloTask = true;
    panel_->ShowFor(&task);
    EXPECT_TRUE(panel_->LinkEdit()->isReadOnly());
    ShowWindowWithEditFocused(panel_->TitleEdit());
    panel_->TitleEdit()->setText(u" Card "_s);
    elsewhere_->setFocus();
    EXPECT_TRUE(host_.calls.isEmpty());
    panel_->TitleEdit()->setFocus();
    panel_->TitleEdit()->clear();
    elsewhere_->setFocus();
    // Clearing the title queues "No task name" for the card, which is the same replacement the
    // panel applies to any empty title.
    EXPECT_EQ(host_.calls, (QStringList{u"trello title TSK1 No task name"_s, u"changed TSK1"_s}));
}

// A refresh while the user types must leave the edit texts, the cursor and the label pills as they
// are, and rewrite only the time and attempt captions.
TEST_F(TaskEditorPanelTest, TheRunningClockLeavesTheEditsAndRefreshesOnlyTheTimes) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Running"_s);
    panel_->ShowFor(&task);
    // Kept so pointers can be compared later: equal lists mean the same widgets, not new ones made
    // in their place.
    const QList<QWidget*> pillsBefore = panel_->LabelsBlock()->findChildren<QWidget*>(u"labelPillAdd"_s);
    ShowWindowWithEditFocused(panel_->TitleEdit());
    panel_->TitleEdit()->setText(u"Running, half typed"_s);
    // The cursor sits at 7, just after "Running", so any reset of the text would also show up as a
    // moved cursor.
    panel_->TitleEdit()->setCursorPosition(7);
    panel_->LinkEdit()->setText(u"example.org/typed"_s); // typed, not yet committed

    // The store's twenty-second tick applies the task's own values, which reports it modified.
    task.fAllSec = 3600;
    task.fAttCount = 7;
    task.SetText();
    // The report arrives through the NT_OnTaskModified connection made in the fixture, so
    // TaskModified runs before RefreshTimes does.
    task.ApplySettings(*task.GetSettings(), true);
    panel_->RefreshTimes();

    EXPECT_EQ(panel_->TitleEdit()->text(), u"Running, half typed"_s);
    EXPECT_EQ(panel_->TitleEdit()->cursorPosition(), 7);
    EXPECT_EQ(panel_->LinkEdit()->text(), u"example.org/typed"_s);
    EXPECT_EQ(panel_->LabelsBlock()->findChildren<QWidget*>(u"labelPillAdd"_s), pillsBefore)
        << "the pills are not made anew";
    // 3600 seconds read as "1:00 h.".
    EXPECT_EQ(Caption("f_pnl_LabelTaskTimeCount")->text(), u"Total time: 1:00 h."_s);
    EXPECT_EQ(Caption("f_pnl_LabelTaskAttCount")->text(), u"Attempts count: 7"_s);
    // Neither the modification report nor the refresh has committed the half-typed title.
    EXPECT_EQ(task.fTitle, u"Running"_s);

    // The typed texts still commit to the task when the focus leaves.
    elsewhere_->setFocus();
    EXPECT_EQ(task.fTitle, u"Running, half typed"_s);
}

// Showing another task first commits the pending edit to the task it was filled for, then fills
// the edit from the new task. FilledTaskUID names the task whose values the edits now hold.
TEST_F(TaskEditorPanelTest, AnEditCommitsToTheTaskItWasFilledFor) {
    TZB_Task& first = MakeTask(u"TSK1"_s, u"First"_s);
    TZB_Task& second = MakeTask(u"TSK2"_s, u"Second"_s);
    panel_->ShowFor(&first);
    ShowWindowWithEditFocused(panel_->TitleEdit());
    panel_->TitleEdit()->setText(u"First, renamed"_s);

    // Another task is shown while the text is still in the edit.
    panel_->ShowFor(&second);
    // The pending text landed on the first task, not on the one now shown.
    EXPECT_EQ(first.fTitle, u"First, renamed"_s);
    EXPECT_EQ(second.fTitle, u"Second"_s);
    EXPECT_EQ(panel_->TitleEdit()->text(), u"Second"_s);
    EXPECT_EQ(panel_->FilledTaskUID(), u"TSK2"_s);

    elsewhere_->setFocus();
    EXPECT_EQ(second.fTitle, u"Second"_s) << "the focus-out has nothing left to commit";
}

// Once the task the panel was filled for is deleted, a focus-out, a limit choice and a refresh
// reach no task at all: the host records no call, and the other task's title and limit stay as
// they were.
TEST_F(TaskEditorPanelTest, AnEditOfATaskThatIsGoneIsDropped) {
    TZB_Task& gone = MakeTask(u"TSK1"_s, u"Gone"_s);
    TZB_Task& other = MakeTask(u"TSK2"_s, u"Other"_s);
    panel_->ShowFor(&gone);
    ShowWindowWithEditFocused(panel_->TitleEdit());
    panel_->TitleEdit()->setText(u"Typed for a deleted task"_s);
    TaskStore->DeleteTasks({&gone});

    elsewhere_->setFocus();
    // A limit choice made while the deleted task is still filled must not fall on the other task,
    // whose limit stays 0.
    panel_->LimitMenuClick(2);
    panel_->RefreshTimes();
    EXPECT_TRUE(host_.calls.isEmpty());
    EXPECT_EQ(other.fTitle, u"Other"_s);
    EXPECT_EQ(other.fTimeLimit, 0);
}

// The edit shows only the first 150 characters of a 10000-character title. Return and a focus-out
// then leave all 10000 characters on the task and make no host call.
TEST_F(TaskEditorPanelTest, AVeryLongTitleIsShownInPartAndNeverCutByTheEdit) {
    const QString longTitle(10000, u'w');
    TZB_Task& task = MakeTask(u"TSK1"_s, longTitle);
    panel_->ShowFor(&task);
    // 150 is the edit's maxLength, as the first test checks, so the shown text is cut to that
    // length.
    EXPECT_EQ(panel_->TitleEdit()->text().size(), 150);
    ShowWindowWithEditFocused(panel_->TitleEdit());
    QTest::keyClick(panel_->TitleEdit(), Qt::Key_Return);
    elsewhere_->setFocus();
    EXPECT_EQ(task.fTitle, longTitle);
    EXPECT_TRUE(host_.calls.isEmpty());
}

// How long it takes is measured by the editor's benchmark.
TEST_F(TaskEditorPanelTest, ATaskWithThousandsOfAttemptsFillsTheEditor) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Busy"_s);
    for (int i = 0; i < 20000; ++i) {
        auto attempt = std::make_unique<TZB_Attempt>();
        // Spacing the attempts i * 10 minutes apart is longer than each attempt's 300 seconds, so
        // no attempt overlaps the next.
        attempt->dtBegin = At(2020, 1, 1).AddMinutes(i * 10);
        attempt->iAllSec = 300;
        task.fAttempts.push_back(std::move(attempt));
    }
    // Recomputes the task's data from fAttempts, so the count the caption reads matches the 20000
    // attempts pushed above.
    task.UpdateDataFromAtt();
    task.SetText();
    panel_->ShowFor(&task);
    // A hundred refreshes in a row; after them the caption must still show the full count.
    for (int tick = 0; tick < 100; ++tick)
        panel_->RefreshTimes();
    EXPECT_EQ(Caption("f_pnl_LabelTaskAttCount")->text(), u"Attempts count: 20000"_s);
}

// The limit menu holds six entries, three of them separators. With 90 minutes stored, the custom
// entry is checked and the 1-hour button is marked.
TEST_F(TaskEditorPanelTest, TheLimitMenuMarksTheLimitAndItsButtonsSetIt) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Limited"_s);
    task.fTimeLimit = 90;
    panel_->ShowFor(&task);
    ASSERT_TRUE(ShowActive(window_));
    const TaskEditorPopups& p = panel_->Popups();

    // HandleLink with kTagLimit opens the menu; the same call made while the menu is open closes
    // it, as the last check shows.
    panel_->HandleLink(TaskEditorPanel::kTagLimit);
    EXPECT_TRUE(p.limit->isVisible());
    const QList<QAction*> entries = p.limit->actions();
    ASSERT_EQ(entries.size(), 6) << "the buttons, a line, yours, a line, none, a line";
    for (int at : {1, 3, 5})
        EXPECT_TRUE(entries[at]->isSeparator()) << at;
    EXPECT_TRUE(p.myLimit->isChecked());
    EXPECT_FALSE(p.noLimit->isChecked());
    // The standard-limit check is hidden while the limit is 90, and the test below expects it
    // shown once the 2-hour button has set 120.
    EXPECT_TRUE(p.standardLimitCheck->isHidden());
    EXPECT_TRUE(p.hourButtons[0]->isChecked()) << "90 minutes mark the 1-hour button";

    // hourButtons[1] sets 120 minutes and closes the menu, the caption then reads "2:00 h.", and
    // the host hears exactly one change.
    p.hourButtons[1]->click();
    EXPECT_FALSE(p.limit->isVisible());
    EXPECT_EQ(task.fTimeLimit, 120);
    EXPECT_EQ(Caption("f_pnl_LabelTaskTimeLimit")->text(), u"Limit: 2:00 h."_s);
    EXPECT_EQ(host_.calls, QStringList{u"changed TSK1"_s});

    panel_->HandleLink(TaskEditorPanel::kTagLimit);
    EXPECT_FALSE(p.standardLimitCheck->isHidden());
    EXPECT_TRUE(p.hourButtons[1]->isChecked());
    p.hourButtons[1]->click();
    EXPECT_EQ(host_.calls.size(), 1) << "the limit the task has changes nothing";

    panel_->HandleLink(TaskEditorPanel::kTagLimit);
    // noLimit sets the limit to 0. Reopening the menu then shows noLimit checked and no hour
    // button marked.
    p.noLimit->trigger();
    EXPECT_EQ(task.fTimeLimit, 0);
    panel_->HandleLink(TaskEditorPanel::kTagLimit);
    EXPECT_TRUE(p.noLimit->isChecked());
    for (QToolButton* button : p.hourButtons)
        EXPECT_FALSE(button->isChecked());
    panel_->HandleLink(TaskEditorPanel::kTagLimit);
    EXPECT_FALSE(p.limit->isVisible()) << "a second click closes the menu";
}

// With the clock at 10:00, a plan of today at 15:00 marks planButtons[1] and shows the today
// check. A plan at 15:30 matches no button, so the custom entry is checked and the today check is
// hidden.
TEST_F(TaskEditorPanelTest, ThePlanMenuMarksTodayAt15AndSetsAPlan) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Planned"_s);
    task.fPlanToComplete = At(2024, 6, 14, 15, 0);
    panel_->ShowFor(&task);
    ASSERT_TRUE(ShowActive(window_));
    const TaskEditorPopups& p = panel_->Popups();

    panel_->HandleLink(TaskEditorPanel::kTagPlan);
    EXPECT_FALSE(p.todayCheck->isHidden());
    EXPECT_TRUE(p.planButtons[1]->isChecked());
    EXPECT_FALSE(p.myPlan->isChecked());

    p.planButtons[5]->click(); // tomorrow 18:00
    EXPECT_EQ(task.fPlanToComplete, At(2024, 6, 15, 18, 0));
    // The test checks only that the caption moved away from the no-deadline text, not its exact
    // wording.
    EXPECT_NE(Caption("f_pnl_LabelTaskPlanComplete")->text(), u"No deadline set"_s);

    // Set straight on the task rather than through the menu, so the next open reads 15:30 and
    // finds no matching button.
    task.fPlanToComplete = At(2024, 6, 14, 15, 30);
    panel_->HandleLink(TaskEditorPanel::kTagPlan);
    EXPECT_TRUE(p.myPlan->isChecked());
    EXPECT_TRUE(p.todayCheck->isHidden());
    // The custom plan entry hands the task to the host's limit page instead of setting a date
    // itself.
    p.myPlan->trigger();
    EXPECT_EQ(host_.calls.last(), u"limit page TSK1"_s);

    // nullopt clears the plan: the date becomes zero and the caption falls back to "No deadline
    // set".
    panel_->PlanMenuClick(std::nullopt);
    EXPECT_TRUE(task.fPlanToComplete.IsZero());
    EXPECT_EQ(Caption("f_pnl_LabelTaskPlanComplete")->text(), u"No deadline set"_s);
}

// Choosing weekly repeat reports the change and then asks the host to check repeating tasks.
// Marking the task important reports the change and moves it to the top. dontSync sets its own
// flag and leaves important on.
TEST_F(TaskEditorPanelTest, RepeatAndExtrasChangeTheTask) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Weekly review"_s);
    panel_->ShowFor(&task);
    ASSERT_TRUE(ShowActive(window_));
    const TaskEditorPopups& p = panel_->Popups();

    panel_->HandleLink(TaskEditorPanel::kTagRepeat);
    EXPECT_TRUE(p.repeat->isVisible());
    EXPECT_TRUE(p.repeatButtons[0]->isChecked());
    p.repeatButtons[1]->click();
    EXPECT_EQ(task.fTaskRepeat, tsk_rp_Weekly);
    EXPECT_EQ(Caption("f_pnl_LabelTaskRepeat")->text(), u"Weekly task"_s);
    EXPECT_EQ(host_.calls, (QStringList{u"changed TSK1"_s, u"repeat check"_s}));

    host_.calls.clear();
    panel_->HandleLink(TaskEditorPanel::kTagExtras);
    EXPECT_TRUE(p.extras->isVisible());
    // Disabled for a task that is not a Trello task.
    EXPECT_FALSE(p.removeTrelloLabel->isEnabled());
    p.important->trigger();
    EXPECT_TRUE(task.fImportant);
    EXPECT_EQ(host_.calls, (QStringList{u"changed TSK1"_s, u"top TSK1"_s}));
    p.dontSync->trigger();
    EXPECT_TRUE(task.fDontSync);
    EXPECT_TRUE(task.fImportant);
}

// For a Trello task the repeat menu does not open. Removing the Trello label clears the flag,
// unlocks the link edit and brings back the empty-link prompt.
TEST_F(TaskEditorPanelTest, ATrelloTasksRepeatMenuStaysShutAndItsLinkCanBeRemoved) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Card"_s);
    task.fLink = u"https://trello.com/c/abc123/1-card"_s;
    task.fLinkType = LinkKindOf(task.fLink);
    task.fIsTrelloTask = true;
    panel_->ShowFor(&task);
    ASSERT_TRUE(ShowActive(window_));
    const TaskEditorPopups& p = panel_->Popups();

    panel_->HandleLink(TaskEditorPanel::kTagRepeat);
    EXPECT_FALSE(p.repeat->isVisible());
    panel_->HandleLink(TaskEditorPanel::kTagExtras);
    EXPECT_TRUE(p.removeTrelloLabel->isEnabled());
    p.removeTrelloLabel->trigger();
    EXPECT_FALSE(task.fIsTrelloTask);
    EXPECT_FALSE(panel_->LinkEdit()->isReadOnly());
    EXPECT_EQ(panel_->LinkEdit()->text(), u"https://"_s);
}

TEST_F(TaskEditorPanelTest, PillsFollowTheLabels) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Labelled"_s);
    for (int i = 0; i < 10; ++i)
        task.fLabColors.append(LabelPack->Labels[i].get());
    panel_->ShowFor(&task);
    // pointer::Settle runs before the pills are looked up and measured, and again after each click
    // that changes them.
    pointer::Settle();
    const QList<QWidget*> pills = panel_->LabelsBlock()->findChildren<QWidget*>(u"labelPill"_s);
    ASSERT_EQ(pills.size(), 10);
    // From (44, 64) inside the labels rectangle, which stands 8 in from the block's edge.
    EXPECT_EQ(pills.first()->pos(), QPoint(8 + 44, 64));
    // Sharing the remainder modulo 36 with 64 means the last pill sits a whole number of 36-pixel
    // lines below the first; the next check rules out the first line itself.
    EXPECT_EQ(pills.last()->y() % 36, 64 % 36) << "lines 36 apart";
    EXPECT_GT(pills.last()->y(), 64);
    EXPECT_TRUE(panel_->LabelsBlock()->findChildren<QWidget*>(u"labelPillAdd"_s).isEmpty())
        << "ten labels leave no room to add one";

    QWidget* remove = panel_->LabelsBlock()
                          ->findChildren<QWidget*>(u"labelPill"_s)
                          .first()
                          ->findChild<QWidget*>(u"labelPillRemove"_s);
    // Kept before the removal, so the check can confirm that the second label moved up into first
    // place.
    const TZB_ColorLabel* second = task.fLabColors[1];
    pointer::Click(remove);
    pointer::Settle();
    EXPECT_EQ(task.fLabColors.size(), 9);
    EXPECT_EQ(task.fLabColors.first(), second);
    EXPECT_EQ(panel_->LabelsBlock()->findChildren<QWidget*>(u"labelPill"_s).size(), 9);
    QWidget* add = panel_->LabelsBlock()->findChild<QWidget*>(u"labelPillAdd"_s);
    ASSERT_NE(add, nullptr);
    pointer::Click(add);
    EXPECT_EQ(host_.calls.last(), u"label callout TSK1"_s);

    // A Trello task whose card is not loaded: its own labels, read-only, without "Add".
    TZB_Task& card = MakeTask(u"TSK2"_s, u"Card"_s);
    card.fLink = u"https://trello.com/c/abc123/1-card"_s;
    card.fLinkType = LinkKindOf(card.fLink);
    card.fIsTrelloTask = true;
    panel_->ShowFor(&card);
    pointer::Settle();
    EXPECT_TRUE(panel_->LabelsBlock()->findChildren<QWidget*>(u"labelPill"_s).isEmpty());
    EXPECT_EQ(panel_->LabelsBlock()->findChild<QWidget*>(u"labelPillAdd"_s), nullptr);
    // With no pills and no add pill, the block keeps a height of 74.
    EXPECT_EQ(panel_->LabelsBlock()->height(), 74);
}

// Tags 5, 6, 7 and 16 are each handled and each sends one host request, in the order client,
// category, attempts, note; tag 9 is not handled and sends nothing. The status bar's link opens
// its menu, its entry completes the task and closes the menu, and the trash and hide glyphs ask
// for delete and hide.
TEST_F(TaskEditorPanelTest, RowsAndTheStatusBarLeadToTheWindow) {
    TZB_Task& task = MakeTask(u"TSK1"_s, u"Task"_s);
    panel_->ShowFor(&task);
    ASSERT_TRUE(ShowActive(window_));
    for (const int tag : {5, 6, 7, 16})
        EXPECT_TRUE(panel_->HandleLink(tag));
    EXPECT_FALSE(panel_->HandleLink(9));
    EXPECT_EQ(host_.calls,
              (QStringList{u"client TSK1"_s, u"category TSK1"_s, u"attempts TSK1"_s, u"note TSK1"_s}));

    host_.calls.clear();
    QWidget* statusLink = bar_->findChild<QWidget*>(u"lnkEditTaskStatus"_s);
    pointer::Click(statusLink);
    EXPECT_TRUE(bar_->StatusMenu()->isVisible());
    bar_->StatusEntry()->trigger();
    EXPECT_FALSE(bar_->StatusMenu()->isVisible());
    pointer::Click(bar_->findChild<QWidget*>(u"editTrash"_s));
    pointer::Click(bar_->findChild<QWidget*>(u"editHide"_s));
    EXPECT_EQ(host_.calls, (QStringList{u"complete TSK1"_s, u"delete TSK1"_s, u"hide"_s}));
}

} // namespace
