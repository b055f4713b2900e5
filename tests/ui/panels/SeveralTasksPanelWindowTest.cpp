/*
 * Tests the panel shown for several selected tasks, through the real main window and the dialog
 * pages AppForms builds with it. SetUp resets the global dialog state, shows the window over three
 * listed tasks under a fake clock, and replaces the URL opener with one that records paths. Each
 * test selects Alpha and Beta with a press and a ctrl-press, drives the panel by tag through
 * f_MultiTasksClick or opens the limits page through f_MultiTasksPageClick, and then checks that
 * only the selected tasks changed. Dialog state is reset again after the forms are destroyed,
 * since it is global and would otherwise carry over to the next test.
 */
#include "ui/main/FrmMain.h"

#include "core/settings/Settings.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "platform/ShellOpen.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/notify/Notify.h"
#include "ui/pages/LimitsPage.h"
#include "ui/panels/SeveralTasksPanel.h"

#include "tests/support/DateAt.h"
#include "tests/support/WindowTestBase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The real window and its dialog pages over three listed tasks, two of them selected.
class SeveralTasksPanelWindowTest : public WindowTestBase {
protected:
    SeveralTasksPanelWindowTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        // Reset before the window exists, so no state left by an earlier test reaches the new
        // pages.
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        // The forms own the main window; Window() returns it from forms_.
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        CurrentFilter = FilterActive;
        a_ = TestWindow::AddListedTask(u"Alpha"_s);
        b_ = TestWindow::AddListedTask(u"Beta"_s);
        c_ = TestWindow::AddListedTask(u"Gamma"_s);
        TestWindow::BuildList(Window());
        // Records the local path and reports success, so a report counts as opened without any
        // viewer starting.
        SetUrlOpener([this](const QUrl& url) {
            opened_.append(url.toLocalFile());
            return true;
        });
    }

    void TearDown() override {
        // The opener captures this, so it is cleared before the fixture goes away.
        SetUrlOpener({});
        forms_.reset();
        WindowTestBase::TearDown();
        ResetDialogState();
    }

    TfrmMain& Window() const { return forms_->Main(); }
    SeveralTasksPanel& Panel() const { return *Window().f_MultiTasksPanel(); }

    void Press(TZB_Task* task, bool ctrl = false) {
        // ctrl adds the pressed row to the selection instead of replacing it.
        Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(task), Qt::LeftButton, ctrl);
    }
    void SelectAlphaAndBeta() {
        Press(a_);
        // The plain press selects Alpha alone; the ctrl-press adds Beta, leaving Gamma unselected.
        Press(b_, true);
    }

    QString Text(const char* name) const {
        return Panel().findChild<QLabel*>(QLatin1StringView(name))->text();
    }
    QWidget* Link(int tag) const {
        for (QWidget* link : Panel().findChildren<QWidget*>())
            if (link->property("Tag").toInt() == tag)
                return link;
        return nullptr;
    }
    // Count of notices the notify manager holds; tests compare it before and after one action.
    int Notices() const { return int(NotifyManager->Items().size()); }

    // Members are built in declaration order, so the clock exists before useClock_ installs it.
    FakeClock clock_{At(2024, 6, 14, 10, 0, 7, 500)};
    ScopedClock useClock_{clock_};
    std::unique_ptr<AppForms> forms_;
    QStringList opened_;
    TZB_Task* a_ = nullptr;
    TZB_Task* b_ = nullptr;
    TZB_Task* c_ = nullptr;
};

TEST_F(SeveralTasksPanelWindowTest, SeveralSelectedTasksShowTheCountersAndTheRows) {
    SelectAlphaAndBeta();
    ASSERT_EQ(Window().f_CurrentPanel(), spMultiTasks);
    EXPECT_TRUE(Panel().isVisibleTo(&Window()));
    EXPECT_EQ(Text("f_pnl_MLT_Count"), u"Number of tasks: 2"_s);
    EXPECT_EQ(Text("f_pnl_MLT_Completed"), u"Completed: 0 of 2"_s);
    EXPECT_EQ(Text("f_pnl_MLT_Delete"), u"Delete tasks"_s);
    // The Trello row is disabled because no Trello client is signed in.
    EXPECT_FALSE(Link(SeveralTasksPanel::TagTrello)->isEnabled()) << "no Trello client is signed in";
    EXPECT_TRUE(Link(SeveralTasksPanel::TagMerge)->isEnabled()) << "the main view shows groups";
    EXPECT_TRUE(Link(SeveralTasksPanel::TagMove)->isEnabled());

    // A row of this panel never reaches the editor's link handler (tag 7 there is the attempts).
    Window().f_MultiTasksClick(SeveralTasksPanel::TagImportant);
    EXPECT_EQ(Window().f_CurrentPanel(), spMultiTasks);
    EXPECT_TRUE(Panel().ppMLT_Important->isVisible());
    // The action applies to the selection only: Alpha and Beta become important, Gamma does not.
    Panel().ppMLT_Important->findChild<QAction*>(u"glyMLT_Important"_s)->trigger();
    EXPECT_FALSE(Panel().ppMLT_Important->isVisible());
    EXPECT_TRUE(a_->fImportant);
    EXPECT_TRUE(b_->fImportant);
    EXPECT_FALSE(c_->fImportant);
}

TEST_F(SeveralTasksPanelWindowTest, SetCompletedCountsAllAsCompletedAndArmsTheBackup) {
    // Gamma is completed but not selected, so the counter must not include it.
    c_->fCompleted = true; // completed earlier, still listed
    SelectAlphaAndBeta();
    // Stopped first, so an active timer afterwards shows that the completion armed it.
    Settings->fTimerBackup.stop();
    Window().f_MultiTasksClick(SeveralTasksPanel::TagStatus);
    Panel().ppMLT_Complete->findChild<QAction*>(u"glyMLT_Complete"_s)->trigger();
    EXPECT_TRUE(a_->fCompleted);
    EXPECT_TRUE(b_->fCompleted);
    // The fake clock carries 500 ms; the stored completion time has none.
    EXPECT_EQ(a_->fDT_Completed, At(2024, 6, 14, 10, 0, 7));
    EXPECT_TRUE(Settings->fTimerBackup.isActive());
    // The panel may no longer be current once the tasks are completed, so the counter is read only
    // while it is.
    if (Window().f_CurrentPanel() == spMultiTasks) {
        EXPECT_EQ(Text("f_pnl_MLT_Completed"), u"Completed: 2 of 2"_s);
    }
}

TEST_F(SeveralTasksPanelWindowTest, TheLimitMenuOpensBlankAndThePageChangesOnlyItsField) {
    const DateTime plan = At(2024, 6, 20, 15, 0);
    // Both selected tasks share a 120-minute limit and the same plan.
    for (TZB_Task* task : {a_, b_}) {
        task->fTimeLimit = 120;
        task->fPlanToComplete = plan;
    }
    SelectAlphaAndBeta();
    Window().f_MultiTasksClick(SeveralTasksPanel::TagLimit);
    QMenu* limit = Panel().LimitMenu();
    ASSERT_TRUE(limit->isVisible());
    // The menu opens with nothing marked, even though every selected task has the same limit.
    for (QToolButton* button : limit->findChildren<QToolButton*>())
        EXPECT_FALSE(button->isChecked()) << "every task has 2 hours, yet nothing is marked";
    for (QAction* entry : limit->actions())
        EXPECT_FALSE(entry->isChecked());

    QToolButton* fourHours = nullptr;
    for (QToolButton* button : limit->findChildren<QToolButton*>())
        if (button->property("Tag").toInt() == 4)
            fourHours = button;
    ASSERT_NE(fourHours, nullptr);
    // The button tagged 4 sets 4 × 60 = 240 minutes on both tasks and leaves their plans as they
    // were.
    fourHours->click();
    EXPECT_EQ(a_->fTimeLimit, 240);
    EXPECT_EQ(b_->fTimeLimit, 240);
    EXPECT_EQ(a_->fPlanToComplete, plan);

    // "Your planned date": the page's limit box is left empty, and the limits stay.
    Window().f_MultiTasksPageClick(SeveralTasksField::Plan);
    ASSERT_EQ(DialogKind, DialogKinds::LimitsOfSelected);
    // Only the plan box is ticked, so the plan takes the date the page holds while the limit field
    // stays out of play.
    frmForms->LimitPage()->cbLimitPlanTo->setChecked(true);
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_EQ(a_->fPlanToComplete, At(2024, 6, 15, 12, 0));
    EXPECT_EQ(b_->fPlanToComplete, At(2024, 6, 15, 12, 0));
    EXPECT_EQ(a_->fTimeLimit, 240);
    EXPECT_EQ(b_->fTimeLimit, 240);
    // Gamma, unselected, keeps its empty plan.
    EXPECT_EQ(c_->fPlanToComplete, DateTime());
}

// Opened for one field, the page shows that field alone, so nothing typed on it goes unapplied;
// the task editor's page for one task still shows both.
TEST_F(SeveralTasksPanelWindowTest, TheLimitsPageShowsOnlyTheFieldItWasOpenedFor) {
    SelectAlphaAndBeta();
    // Each case gives the field the page is opened for (none for the one-task editor's page) and
    // whether the plan parts and the limit parts should be visible.
    const struct {
        const char* name;
        std::optional<SeveralTasksField> field;
        bool plan;
        bool limit;
    } cases[] = {
        {"plan", SeveralTasksField::Plan, true, false},
        {"limit", SeveralTasksField::Limit, false, true},
        {"one task", std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.field)
            Window().f_MultiTasksPageClick(*c.field);
        else
            frmForms->dlg_SetLimit(DateTime(), 0, false);
        LimitsPage* page = frmForms->LimitPage();
        // Visibility is measured against the page widget, so each check depends only on the page
        // itself.
        QWidget* shown = page->PageWidget();
        for (QWidget* part :
             {static_cast<QWidget*>(page->cbLimitPlanTo), static_cast<QWidget*>(page->deLimitPlanTo),
              static_cast<QWidget*>(page->teLimitPlanTo)})
            EXPECT_EQ(part->isVisibleTo(shown), c.plan) << part->objectName().toStdString();
        for (QWidget* part :
             {static_cast<QWidget*>(page->cbLimitTime), static_cast<QWidget*>(page->deLimitTime)})
            EXPECT_EQ(part->isVisibleTo(shown), c.limit) << part->objectName().toStdString();
        // btnTwo leaves the page; the checks below show that no case changed a plan or a limit.
        frmForms->btnOneClick(frmForms->btnTwo());
    }

    // The limit alone, applied: every selected task takes it, the plans stay.
    Window().f_MultiTasksPageClick(SeveralTasksField::Limit);
    frmForms->LimitPage()->cbLimitTime->setChecked(true);
    // "01:30" gives 1 × 60 + 30 = 90 minutes on each selected task.
    frmForms->LimitPage()->deLimitTime->setText(u"01:30"_s);
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_EQ(a_->fTimeLimit, 90);
    EXPECT_EQ(b_->fTimeLimit, 90);
    // Alpha's plan stays empty and Gamma's limit stays 0, so nothing outside the opened field or
    // the selection changed.
    EXPECT_EQ(a_->fPlanToComplete, DateTime());
    EXPECT_EQ(c_->fTimeLimit, 0);
}

TEST_F(SeveralTasksPanelWindowTest, MoveOffersTheOtherGroupsInStoreOrder) {
    // Created as Bees then Ants, so an alphabetical list would differ from the store's order.
    TZB_Group::CreateFast(u"GR-b"_s, u"Bees"_s, u"red"_s, false, TaskStore);
    TZB_Group::CreateFast(u"GR-a"_s, u"Ants"_s, u"red"_s, false, TaskStore);
    SelectAlphaAndBeta();
    Window().f_MultiTasksClick(SeveralTasksPanel::TagMove);
    ASSERT_EQ(DialogKind, DialogKinds::MoveToGroup);
    QStringList offered;
    for (int i = 0; i < DialogComboBox->count(); ++i)
        offered.append(DialogComboBox->itemText(i));
    QStringList expected;
    // The expected list is every group in store order except GRP0.
    for (const auto& group : TaskStore->fGroups)
        if (group->fUID != u"GRP0"_s)
            expected.append(group->fTitle);
    EXPECT_EQ(offered, expected) << "the default group of the first task is left out";
}

TEST_F(SeveralTasksPanelWindowTest, TheReportIsWrittenNoticedAndOpenedAndACancelDoesNothing) {
    SelectAlphaAndBeta();
    const QString target = dir_.filePath(u"selected.xlsx"_s);
    // A file where the report's folder should be: nothing can be written under it.
    QFile blocker(dir_.filePath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Each case gives the answer to the file question (empty means cancelled), whether the target
    // then exists, how many notices are added and which files are opened.
    const struct {
        const char* name;
        QString answer;
        bool written;
        int notices;
        QStringList opened;
    } cases[] = {
        {"cancelled", QString(), false, 0, {}},
        {"cannot be written", dir_.filePath(u"blocker/selected.xlsx"_s), false, 1, {}},
        {"written", target, true, 1, {target}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList filters;
        // Replaces the file question: it records the filter it was asked with and returns the
        // case's answer.
        Window().f_AskReportFile = [&](QWidget*, const QString& filter) {
            filters.append(filter);
            return c.answer;
        };
        opened_.clear();
        // Taken before each click, so a case counts only its own notices.
        const int before = Notices();
        Window().f_MultiTasksClick(SeveralTasksPanel::TagReport);
        // Exactly one question per click, even when the answer is a cancel.
        EXPECT_EQ(filters, QStringList{u"Excel files|*.xlsx|All files|*.*"_s});
        // The written case comes last, so the earlier cases find no target file.
        EXPECT_EQ(QFileInfo::exists(target), c.written);
        EXPECT_EQ(Notices() - before, c.notices);
        EXPECT_EQ(opened_, c.opened);
    }
}

} // namespace
