/*
 * Tests the window's Trello menus, pages, notices and write-backs with no server: the client's
 * state is set directly and read back. SetUp opens the window signed out with board b1 holding
 * card aaa (due 2 January 2030, one green label) and the task Alpha; SignIn sets the client's
 * profile and calls f_TrelloMirrorChanged so menus, captions and pages catch up. Checks read the
 * client's pending writes and exclusion list, the menu actions' text and enabled state, the dialog
 * kind and the recorded popups. TearDown switches st_CreateNewTasks back off, since a test turns
 * the global on.
 */
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "online/TrelloClient.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/panels/RulesEditorPanel.h"
#include "ui/panels/SettingsPanel.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/panels/TrelloPagesPanel.h"

#include "tests/support/DateAt.h"
#include "tests/ui/trello/TrelloWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Matches card aaa in the mirror, so a row with this link has card data.
const QString kKnownLink = u"https://trello.com/c/aaa"_s;
// Matches no card, so it counts as outdated and shows no card data.
const QString kGoneLink = u"https://trello.com/c/gone"_s;

// The program's window with its dialog pages and its own Trello client, signed out, with one
// board of one card ("aaa", due on 2 January 2030) and one task.
class TrelloWindowTest : public TrelloWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TrelloWindowFixture::SetUp());
        OpenForms(Seams());
        TrelloBoardRecord board;
        board.id = u"b1"_s;
        // Markup in the title checks that board titles are shown as plain text.
        board.title = u"<b>Work</b>"_s;
        board.activeSync = true;
        board.lists = {{u"l1"_s, u"To do"_s}};
        board.labels = {{u"lg"_s, u"Go & see"_s, u"green"_s}};
        board.cards = {
            {u"c1"_s, u"b1"_s, u"Known card"_s, u"aaa"_s, u"l1"_s, At(2030, 1, 2, 10, 0), {}, false, {}}};
        Client().AppendBoard(board);
        task_ = TestWindow::AddListedTask(u"Alpha"_s);
        TestWindow::BuildList(Window());
    }

    // The global is reset after the base TearDown, whichever test switched it on.
    void TearDown() override {
        TrelloWindowFixture::TearDown();
        st_CreateNewTasks = false;
    }

    TrelloPagesPanel& Pages() const { return *Window().f_TrelloPages(); }
    // Looks the action up by object name on the Trello menu; callers dereference it, so a missing
    // name crashes the test.
    QAction* MenuAction(const char* name) const {
        return Window().TrelloMenu()->findChild<QAction*>(QLatin1StringView(name));
    }
    QString SettingsCaption() const {
        return Window().f_SettingsPanel()->findChild<QLabel*>(u"f_pnl_LabelTrello"_s)->text();
    }
    // Without f_TrelloMirrorChanged the menu and the settings caption would still show the
    // signed-out state.
    void SignIn() {
        Client().SetSettings(u"tk"_s, u"tks"_s, u"Ann"_s, u"ann"_s, u"m1"_s);
        Window().f_TrelloMirrorChanged();
    }
    // The false argument replaces the selection with this task alone.
    void Select(TZB_Task* task) {
        Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(task), Qt::LeftButton, false);
    }
    QStringList Titles() const {
        QStringList titles;
        // Sorted, because findChildren gives no row order; RowKeys is used where order matters.
        for (QLabel* label : Pages().List()->findChildren<QLabel*>(u"LabelTitle"_s))
            titles.append(label->text());
        titles.sort();
        return titles;
    }

    TZB_Task* task_ = nullptr;
};

TEST_F(TrelloWindowTest, TheMenuAndTheSettingsRowFollowTheConnection) {
    Window().f_ShowTrelloConnection();
    EXPECT_EQ(SettingsCaption(), u"Trello - not connected"_s);
    EXPECT_EQ(MenuAction("lblTrelloConnect")->text(), u"Connect to Trello"_s);
    for (const char* name : {"lblTrelloBoards", "lblTrelloExcluded", "lblTrelloNewTasks", "lblTrelloSync"})
        EXPECT_FALSE(MenuAction(name)->isEnabled()) << name;
    // The first action of the Trello bar's sync menu is disabled while signed out too.
    EXPECT_FALSE(Window().TrelloSyncMenu()->actions().first()->isEnabled());

    // The settings row and the Trello bar open their menus.
    Window().f_PanelLinkClick(SettingsPanel::kTagTrello);
    // The same settings link opens the menu and, clicked again, closes it.
    EXPECT_TRUE(Window().TrelloMenu()->isVisible());
    Window().f_PanelLinkClick(SettingsPanel::kTagTrello);
    EXPECT_FALSE(Window().TrelloMenu()->isVisible());
    Window().f_PanelLinkClick(SidePanelFrame::kTrelloBarLinkTag);
    EXPECT_TRUE(Window().TrelloSyncMenu()->isVisible());
    // Closed so the open popup does not stay over the checks that follow.
    Window().TrelloSyncMenu()->close();

    SignIn();
    // The connected caption has two spaces before the user name.
    EXPECT_EQ(SettingsCaption(), u"Trello - connected  (@ann)"_s);
    EXPECT_EQ(MenuAction("lblTrelloConnect")->text(), u"Disconnect from Trello"_s);
    EXPECT_EQ(MenuAction("lblTrelloNewTasks")->text(), u"Create tasks from my cards"_s);
    for (const char* name : {"lblTrelloBoards", "lblTrelloExcluded", "lblTrelloNewTasks", "lblTrelloSync"})
        EXPECT_TRUE(MenuAction(name)->isEnabled()) << name;
}

TEST_F(TrelloWindowTest, SignOutAsksWithTheHeldBackButtonThenForgetsTheProfile) {
    SignIn();
    Window().f_TrelloCommand(TrelloCommand::ConnectOrDisconnect);
    EXPECT_EQ(DialogKind, DialogKinds::TrelloSignOut);
    // The confirm button starts disabled and five timer ticks enable it, one per second.
    EXPECT_FALSE(frmForms->btnOne()->isEnabled());
    for (int second = 0; second < 5; ++second)
        frmForms->tmrButtonTimer();
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_FALSE(Client().Connected());
    EXPECT_TRUE(Client().BoardsList().isEmpty());
    EXPECT_EQ(SettingsCaption(), u"Trello - not connected"_s);
    EXPECT_FALSE(MenuAction("lblTrelloBoards")->isEnabled());
}

TEST_F(TrelloWindowTest, TasksFromCardsAreSwitchedOnOnlyAfterYesAndOffAtOnce) {
    SignIn();
    Window().f_TrelloCommand(TrelloCommand::NewTasksFromCards);
    EXPECT_EQ(DialogKind, DialogKinds::TrelloNewTasks);
    // The switch turns on only through the confirm button; turning it off below needs no dialog.
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_TRUE(st_CreateNewTasks);
    EXPECT_EQ(MenuAction("lblTrelloNewTasks")->text(), u"Stop creating tasks from my cards"_s);
    Window().f_TrelloCommand(TrelloCommand::NewTasksFromCards);
    EXPECT_FALSE(st_CreateNewTasks);
    EXPECT_EQ(MenuAction("lblTrelloNewTasks")->text(), u"Create tasks from my cards"_s);
}

TEST_F(TrelloWindowTest, TheBoardsPageSwitchesSyncAndTakesNewBoardsInPlace) {
    SignIn();
    TrelloBoardRecord other;
    other.id = u"b2"_s;
    other.title = u"Home"_s;
    Client().AppendBoard(other);
    Window().f_TrelloCommand(TrelloCommand::Boards);
    ASSERT_EQ(Window().f_CurrentPanel(), spTrelloBoards);
    EXPECT_EQ(Pages().RowKeys(), (QStringList{u"b1"_s, u"b2"_s}));
    EXPECT_EQ(Titles(), (QStringList{u"<b>Work</b>"_s, u"Home"_s}));
    // Plain text format keeps the <b> in "<b>Work</b>" from being rendered.
    for (QLabel* label : Pages().List()->findChildren<QLabel*>(u"LabelTitle"_s))
        EXPECT_EQ(label->textFormat(), Qt::PlainText);

    const QList<QCheckBox*> switches = Pages().List()->findChildren<QCheckBox*>();
    ASSERT_EQ(switches.size(), 2);
    // Row 1 is board b2, per the RowKeys order above, and it starts with sync off.
    QCheckBox* homeSwitch = Pages().List()->itemWidget(Pages().List()->item(1))->findChild<QCheckBox*>();
    EXPECT_FALSE(homeSwitch->isChecked());
    homeSwitch->setChecked(true);
    EXPECT_TRUE(Client().Board(u"b2"_s)->ActiveSync);

    TrelloBoardRecord third;
    third.id = u"b0"_s;
    // Id b0 would sort first, but the page appends new boards after the rows it already shows.
    Client().AppendBoard(third);
    Window().f_TrelloMirrorChanged();
    EXPECT_EQ(Pages().RowKeys(), (QStringList{u"b1"_s, u"b2"_s, u"b0"_s}));
}

TEST_F(TrelloWindowTest, TheExcludedCardsPageRemovesSelectedAndOutdatedLinks) {
    SignIn();
    const QString other = u"https://trello.com/c/old"_s;
    Client().AddTaskToEx(kGoneLink);
    Client().AddTaskToEx(kKnownLink);
    Client().AddTaskToEx(other);
    Window().f_TrelloCommand(TrelloCommand::ExcludedCards);
    ASSERT_EQ(Window().f_CurrentPanel(), spTrelloTasks);
    // Rows follow the order the links were excluded, not sorted.
    EXPECT_EQ(Pages().RowKeys(), (QStringList{kGoneLink, kKnownLink, other}));
    // Only the link to card aaa has card data; the other two show the no-data text.
    EXPECT_EQ(Titles(),
              (QStringList{u"Known card"_s, u"No data for this card"_s, u"No data for this card"_s}));

    // Outside the rows the menu cannot remove a selection.
    Pages().OpenRowMenu(-1, QPoint(5, 5));
    EXPECT_FALSE(Pages().RemoveSelectedAction()->isEnabled());
    Pages().RowMenu()->close();
    // Row 2 is the third excluded link, "old", which the trigger below removes.
    Pages().OpenRowMenu(2, QPoint(5, 5));
    ASSERT_TRUE(Pages().RemoveSelectedAction()->isEnabled());
    Pages().RemoveSelectedAction()->trigger();
    EXPECT_EQ(Client().ExclTasks(), (QStringList{kGoneLink, kKnownLink}));
    EXPECT_EQ(Pages().RowKeys(), (QStringList{kGoneLink, kKnownLink}));

    // A row's remove glyph takes its own link off.
    QWidget* glyph =
        Pages().List()->itemWidget(Pages().List()->item(0))->findChild<QWidget*>(u"TrelloTasksRemove"_s);
    ASSERT_NE(glyph, nullptr);
    // Row 0 is kGoneLink at this point, so its glyph removes that link alone.
    QTest::mouseClick(glyph, Qt::LeftButton);
    EXPECT_EQ(Client().ExclTasks(), QStringList{kKnownLink});
    EXPECT_EQ(Pages().RowKeys(), QStringList{kKnownLink});
    // Re-added so the outdated cleanup below has a link without card data to drop.
    Client().AddTaskToEx(kGoneLink);

    Pages().RemoveOutdatedAction()->trigger();
    // The cleanup keeps kKnownLink because card aaa exists in the mirror.
    EXPECT_EQ(Client().ExclTasks(), QStringList{kKnownLink});
    EXPECT_EQ(Pages().RowKeys(), QStringList{kKnownLink});
}

TEST_F(TrelloWindowTest, CreatingCardsOffersTheSyncedBoardsAndReportsFailureAsAnError) {
    Select(task_);
    Window().f_TaskMenuWriteToTrello();
    EXPECT_NE(DialogKind, DialogKinds::CreateCards) << "nothing opens while signed out";
    // While signed out the window does not offer card creation at all.
    EXPECT_FALSE(Window().f_CreateCardsOffered());

    SignIn();
    ASSERT_EQ(Window().f_GetSelectedTasks(), QList<TZB_Task*>{task_});
    EXPECT_TRUE(Window().f_CreateCardsOffered());
    Window().f_TaskMenuWriteToTrello();
    EXPECT_EQ(DialogKind, DialogKinds::CreateCards);
    // The combo lists the board with sync on, with its title as given.
    ASSERT_EQ(DialogComboBox1->count(), 1);
    EXPECT_EQ(DialogComboBox1->itemText(0), u"<b>Work</b>"_s);
    // The open page blocks the sync timer.
    EXPECT_TRUE(Client().BlockTimer());
    Window().CloseDialog();

    // With (1, 1) the notice is the error text; with (0, 0) it is the success text.
    Window().f_TrelloCardsCreated(1, 1);
    ASSERT_EQ(notifier_.popups.size(), 1u);
    EXPECT_EQ(notifier_.popups.back().text, u"An error occurred while recording tasks in Trello."_s);
    Window().f_TrelloCardsCreated(0, 0);
    EXPECT_EQ(notifier_.popups.back().text, u"Dedicated tasks are created in Trello."_s);
}

TEST_F(TrelloWindowTest, ANewPlanDateOfALinkedTaskIsWrittenBackToItsCard) {
    SignIn();
    std::unique_ptr<TZB_TaskSettings> change = task_->GetSettings();
    change->Link = kKnownLink;
    // A plan date that differs from the card's due date of 2 January 2030.
    change->PlanToComplete = At(2030, 3, 3, 12, 0);
    task_->ApplySettings(*change, false);
    ASSERT_EQ(task_->fLinkType, lnk_Trello);
    Select(task_);
    // Clearing the plan date: the card's due date differs, so it is cleared too.
    Window().f_MultiTasksPlanClick(std::nullopt);
    ASSERT_EQ(Client().PendingWrites().size(), 1);
    const TTrelloWrite& write = Client().PendingWrites().first();
    EXPECT_EQ(write.CardUID, kKnownLink);
    EXPECT_TRUE(write.PlanToCompleteSet);
    // A zero date with the set flag means the card's due date is to be cleared.
    EXPECT_TRUE(write.PlanToCompleteDT.IsZero());
}

TEST_F(TrelloWindowTest, TheEditorsPlanMenuWritesTheClearedDateBackToTheLoadedCard) {
    SignIn();
    std::unique_ptr<TZB_TaskSettings> change = task_->GetSettings();
    change->Link = kKnownLink;
    change->PlanToComplete = At(2030, 3, 3, 12, 0);
    task_->ApplySettings(*change, false);
    Select(task_);
    Window().f_ShowPanel(spEditTask);
    ASSERT_EQ(Window().f_CurrentTask(), task_);
    Window().f_PlanMenuClick(std::nullopt);
    // The editor's plan menu clears the task's own date too, not just the card's.
    EXPECT_TRUE(task_->fPlanToComplete.IsZero());
    ASSERT_EQ(Client().PendingWrites().size(), 1);
    EXPECT_TRUE(Client().PendingWrites().first().PlanToCompleteSet);
    EXPECT_TRUE(Client().PendingWrites().first().PlanToCompleteDT.IsZero());
}

TEST_F(TrelloWindowTest, TheEditorsLabelCalloutPutsABoardLabelOnTheCardOfATrelloTask) {
    SignIn();
    std::unique_ptr<TZB_TaskSettings> change = task_->GetSettings();
    change->Link = kKnownLink;
    change->SetIsTrelloTask = true;
    task_->ApplySettings(*change, false);
    Select(task_);
    Window().f_ShowPanel(spEditTask);
    QLabel* add = nullptr;
    // The visible "Add" pill is found by its text among the side panels' labels, and only a card
    // without labels shows it.
    for (QLabel* label : Window().SidePanels()->findChildren<QLabel*>()) {
        if (label->text() == lib_lng_btn_Add && label->isVisible())
            add = label;
    }
    ASSERT_NE(add, nullptr) << "a card without labels offers the Add pill";
    ASSERT_TRUE(task_->fIsTrelloTask);
    QTest::mouseClick(add, Qt::LeftButton);
    auto* callout = Window().findChild<QWidget*>(u"ppColorLabelAdd"_s);
    ASSERT_NE(callout, nullptr);
    QList<QWidget*> boxes;
    // Counts only visible boxes among CL1 to CL10, so hidden boxes for labels the board lacks are
    // not counted.
    for (int n = 1; n <= 10; ++n) {
        if (QWidget* box = callout->findChild<QWidget*>(u"CL%1"_s.arg(n)); box && box->isVisible())
            boxes.append(box);
    }
    ASSERT_EQ(boxes.size(), 1) << "only the board's one label";
    // The test expects the box named CL9 for the board's green label.
    EXPECT_EQ(boxes.first()->objectName(), u"CL9"_s) << "green";
    EXPECT_EQ(boxes.first()->findChild<QLabel*>()->text(), u"Go & see"_s);
    QTest::mouseClick(boxes.first(), Qt::LeftButton);

    // One click updates three places: the mirror card's label ids, the task's colour labels and a
    // queued label write.
    EXPECT_EQ(Client().FindCardByLink(kKnownLink)->Labels, QStringList{u"lg"_s});
    ASSERT_EQ(task_->fLabColors.size(), 1);
    EXPECT_EQ(task_->fLabColors.first()->Color, lcGreen);
    ASSERT_EQ(Client().PendingWrites().size(), 1);
    EXPECT_TRUE(Client().PendingWrites().first().SetLabels);
    EXPECT_EQ(Client().PendingWrites().first().LabelIDs, QStringList{u"lg"_s});
}

TEST_F(TrelloWindowTest, CheckListsFromTheCardReplaceTheTasksLists) {
    // A sentinel list the update must replace; the result's ID cl1 shows it did.
    task_->fCheckLists.push_back(std::make_unique<TZB_CheckList>());
    Window().f_ChkLst_UpdateFromTrello(task_->fUID, {{u"cl1"_s, u"Steps"_s, {{u"i1"_s, u"One"_s, true}}}});
    ASSERT_EQ(task_->fCheckLists.size(), 1u);
    EXPECT_EQ(task_->fCheckLists[0]->ID, u"cl1"_s);
    ASSERT_EQ(task_->fCheckLists[0]->Items.size(), 1u);
    EXPECT_TRUE(task_->fCheckLists[0]->Items[0]->IsChecked);
}

// A language change brings the linked tasks up to the mirror, as a scan's end does.
TEST_F(TrelloWindowTest, ALanguageChangeAppliesTheMirrorToLinkedTasks) {
    SignIn();
    TZB_Task* linked = TestWindow::AddListedTask(u"Old title"_s);
    // The link is set directly, bypassing ApplySettings, so only the language change brings the
    // mirror's title onto the task.
    linked->fLink = kKnownLink;
    linked->fLinkType = lnk_Trello;
    Window().f_ChangeAllLang();
    EXPECT_EQ(linked->fTitle, u"Known card"_s);
}

// The rules editor asks the window's client: the Trello triggers come with the sign-in.
TEST_F(TrelloWindowTest, TheRulesEditorOffersTrelloTriggersOnlyWhileSignedIn) {
    ASSERT_NE(RulesEngine, nullptr);
    // Adds a rule so the editor has one to open its trigger menu on.
    RulesEngine->RuleList.push_back(
        std::make_unique<TRules>(u"R1"_s, QString(), trImportantTask, RulesEngine));
    Window().loSettingsClick();
    emit Window().f_SettingsPanel()->rulesEditorClicked();
    RulesEditorPanel* page = Window().f_RulesEditorPanel();
    ASSERT_NE(page, nullptr);
    page->Logic().SetPopupRule(RulesEngine->RuleList.back().get());

    // Before sign-in the trigger menu has no Trello board trigger; after it, the same editor
    // offers one.
    EXPECT_FALSE(page->Logic().AddTriggerMenu().contains(TriggerEntry::TrelloBoard));
    SignIn();
    EXPECT_TRUE(page->Logic().AddTriggerMenu().contains(TriggerEntry::TrelloBoard));
}

} // namespace
