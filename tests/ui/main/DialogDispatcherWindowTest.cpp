/*
 * Drives the real main window with all its forms, built as AppForms over the fixture's folder
 * dir_, through its dialog pages: the client chooser, the mass-replace page, the delete and
 * completion questions, the rules-cap message, the group page, restore and reset results, and the
 * start-up question on an unreadable database. Each test opens the forms with Open or OpenAndShow.
 * It reaches a page through the window's own openers, or by setting DialogKind and
 * DialogResultText before CloseDialog. It then answers with buttons, keys or clicks and checks the
 * store, the data files and the recorded exit codes.
 */
#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsLimits.h"
#include "core/store/Notifier.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/GroupPage.h"
#include "ui/pages/TwoEditPage.h"
#include "ui/panels/RulesEditorPanel.h"
#include "ui/panels/SettingsPanel.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/ChooserRowClick.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The real window with all its forms: questions are answered on the question page, not by a seam.
class DialogDispatcherWindowTest : public WindowTestBase {
protected:
    // Dialog state is cleared before the base's SetUp so nothing an earlier test left reaches this
    // one; ASSERT_NO_FATAL_FAILURE makes a fatal failure inside the base's SetUp stop this test
    // too.
    void SetUp() override {
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
    }

    // The forms are released before the base's TearDown. Afterwards the dialog state and the three
    // close flags, which the reset path sets, go back to their defaults for the next test.
    void TearDown() override {
        forms_.reset();
        WindowTestBase::TearDown();
        ResetDialogState();
        NoSaveOnClose = false;
        RestartOnClose = false;
        AppClosing = false;
    }

    // Ends with a slash so DatabasePath and the reset test can append a file name directly.
    QString DataFolder() const { return dir_.filePath(u"appdata/Quintavel Zorbatik/"_s); }
    QString DatabasePath() const { return DataFolder() + u"zb_Tasks.xml"_s; }

    // Quitting only appends the exit code to exitCodes_, so paths that would end the program leave
    // the test running and checkable. Open does not show the window; the unreadable-database test
    // relies on that to queue its answer before FormShow starts.
    void Open() {
        MainWindowSeams seams = Seams();
        seams.quitProgram = [this](int code) { exitCodes_.append(code); };
        forms_ = std::make_unique<AppForms>(std::move(seams));
    }

    void OpenAndShow() {
        Open();
        Window().FormShow();
        CurrentFilter = FilterActive;
    }

    TfrmMain& Window() const { return forms_->Main(); }
    QWidget* Find(const QString& name) const { return Window().findChild<QWidget*>(name); }
    // The dim layer's visibility is how these tests tell whether a page is open.
    bool LayerOpen() const { return Find(u"lyDialogBlack"_s)->isVisible(); }

    static TZB_Task* AddListed(const QString& title) { return TestWindow::AddListedTask(title); }

    // Rebuilds the list so a newly added task has a row. A left press on that row with the last
    // argument false then selects it alone; the group test passes true to add a second row to the
    // selection.
    void BuildAndSelect(const TZB_Task* task) {
        TestWindow::BuildList(Window());
        Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(task), Qt::LeftButton, false);
    }

    std::unique_ptr<AppForms> forms_;
    QList<int> exitCodes_;
};

// The task editor's client row opens the chooser with the task's client; the chosen one becomes
// the task's, and the client editor only closes.
TEST_F(DialogDispatcherWindowTest, ChooserGivesTheShownTaskItsClient) {
    OpenAndShow();
    Window().show();
    TZB_Category* folder = TaskStore->CreateCategory(QString(), u"Acme"_s, QString(), true);
    TZB_Category* alice = TaskStore->CreateCategory(QString(), u"Alice"_s, folder->fUID, true);
    TZB_Task* task = AddListed(u"Report"_s);
    BuildAndSelect(task);

    // Opened for this task, the chooser lists the folder and its child; the row is found by the
    // entry it stands for, not by its position.
    Window().f_OpenCatCli(DialogKinds::ClientChooser, task);
    ASSERT_TRUE(LayerOpen());
    ASSERT_TRUE(frmCatCli->PageShown());
    QListWidget* list = frmCatCli->List();
    QListWidgetItem* aliceRow = nullptr;
    for (int i = 0; i < list->count(); ++i)
        if (TfrmCatCli::EntryOf(list->item(i)) == alice)
            aliceRow = list->item(i);
    ASSERT_NE(aliceRow, nullptr);
    // Each row is a widget holding a radio named rb; clicking it ticks the entry before Apply.
    list->itemWidget(aliceRow)->findChild<QRadioButton*>(u"rb"_s)->click();
    frmCatCli->ApplyButton()->click();
    EXPECT_FALSE(LayerOpen());
    EXPECT_EQ(task->fClient, alice->fUID);

    // Opened as an editor with no task, the same page hides Apply, so Cancel is its way out and
    // cannot change the task's client.
    Window().f_OpenCatCli(DialogKinds::ClientEditor, nullptr);
    ASSERT_TRUE(LayerOpen());
    EXPECT_TRUE(frmCatCli->ApplyButton()->isHidden());
    frmCatCli->CancelButton()->click();
    EXPECT_FALSE(LayerOpen());
    EXPECT_EQ(task->fClient, alice->fUID);
}

// From the task editor's client row, a click on another item's row right of its short title
// chooses that item: the row highlighted is the row ticked, and the task gets it.
TEST_F(DialogDispatcherWindowTest, AClickRightOfAnItemsTitleGivesTheTaskThatItem) {
    OpenAndShow();
    Window().show();
    TZB_Category* folder = TaskStore->CreateCategory(QString(), u"Home"_s, QString(), true);
    TZB_Category* bob = TaskStore->CreateCategory(QString(), u"Bob"_s, folder->fUID, true);
    TZB_Category* const blank = TaskStore->GetBlankCategory(false, true);
    TZB_Task* task = AddListed(u"Report"_s);
    BuildAndSelect(task);
    auto* editor = Window().findChild<TaskEditorPanel*>(u"pnlTaskEdit"_s);
    ASSERT_NE(editor, nullptr);
    QWidget* clientLink = TestWindow::EditorLink(*editor, TaskEditorPanel::kTagClient);
    ASSERT_NE(clientLink, nullptr);

    // Runs twice, clicking the blank entry and then Bob; each round first ticks the other entry,
    // so the click must move both the highlight and the tick.
    for (TZB_Category* clicked : {blank, bob}) {
        SCOPED_TRACE(clicked->fTitle.toStdString());
        TZB_Category* const ticked = clicked == blank ? bob : blank;
        // Set directly so the chooser opens with this entry ticked.
        task->fClient = ticked->fUID;
        pointer::Click(clientLink);
        ASSERT_TRUE(frmCatCli->PageShown());
        ASSERT_TRUE(ChooserRows::RadioOf(*frmCatCli, ticked)->isChecked());

        // ClickRightOfTitle reports whether the click landed on the row.
        EXPECT_TRUE(ChooserRows::ClickRightOfTitle(*frmCatCli, clicked));
        EXPECT_EQ(TfrmCatCli::EntryOf(frmCatCli->List()->currentItem()), clicked);
        EXPECT_TRUE(ChooserRows::RadioOf(*frmCatCli, clicked)->isChecked());
        EXPECT_FALSE(ChooserRows::RadioOf(*frmCatCli, ticked)->isChecked());
        QTest::mouseClick(frmCatCli->ApplyButton(), Qt::LeftButton);
        EXPECT_FALSE(LayerOpen());
        EXPECT_EQ(task->fClient, clicked->fUID);
    }
}

// Closing the chooser without its buttons (Esc, a click on the dim, the close glyph) is its
// Cancel: an unfinished in-place edit ends unsaved and the search bar closes with its text, so
// the next opening shows the whole tree.
TEST_F(DialogDispatcherWindowTest, ClosingTheChooserAnyWayEndsItsEditAndItsSearch) {
    OpenAndShow();
    Window().show();
    TZB_Category* folder = TaskStore->CreateCategory(QString(), u"Acme"_s, QString(), true);
    TZB_Category* alice = TaskStore->CreateCategory(QString(), u"Alice"_s, folder->fUID, true);
    TaskStore->CreateCategory(QString(), u"Bob"_s, folder->fUID, true);
    // Finds a row in the current, possibly filtered, list by the entry it shows; nullptr when that
    // entry is not listed.
    const auto rowOf = [](const TZB_Category* entry) -> QListWidgetItem* {
        QListWidget* list = frmCatCli->List();
        for (int i = 0; i < list->count(); ++i)
            if (TfrmCatCli::EntryOf(list->item(i)) == entry)
                return list->item(i);
        return nullptr;
    };
    // The three ways to close without the page's buttons; the dim is clicked a few pixels in from
    // its corner, away from the page.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Esc", [] { QTest::keyClick(frmCatCli->List(), Qt::Key_Escape); }},
        {"the dim", [this] { QTest::mouseClick(Find(u"rctBlack"_s), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"the close glyph", [] { QTest::mouseClick(frmForms->glyCloseDialog(), Qt::LeftButton); }},
    };
    // The whole tree is counted once on an unfiltered opening and then closed with Cancel, giving
    // the baseline each round compares against.
    Window().f_OpenCatCli(DialogKinds::ClientEditor, nullptr);
    const int wholeTree = frmCatCli->List()->count();
    QTest::mouseClick(frmCatCli->CancelButton(), Qt::LeftButton);
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Window().f_OpenCatCli(DialogKinds::ClientEditor, nullptr);
        ASSERT_TRUE(LayerOpen());
        // Opens the search bar and filters by "ali", so Alice's row must still be listed.
        frmCatCli->acSearchExecute();
        QTest::keyClicks(frmCatCli->FilterField(), u"ali"_s);
        QTest::keyClick(frmCatCli->FilterField(), Qt::Key_Return);
        ASSERT_NE(rowOf(alice), nullptr);
        // Starts an in-place rename of Alice from her row's menu and types a new title without
        // confirming it.
        frmCatCli->PrepareMenu(rowOf(alice));
        frmCatCli->lbRenameClick();
        ASSERT_NE(frmCatCli->InPlaceEdit(), nullptr);
        frmCatCli->InPlaceEdit()->setText(u"Alicia"_s);
        // The focus goes back to the list, so the Esc way reaches the list while the edit stays
        // open and unconfirmed.
        frmCatCli->List()->setFocus();

        close();
        EXPECT_FALSE(LayerOpen());
        EXPECT_EQ(frmCatCli->InPlaceEdit(), nullptr);
        EXPECT_EQ(alice->fTitle, u"Alice"_s);
        EXPECT_TRUE(frmCatCli->FilterField()->text().isEmpty());
        EXPECT_FALSE(frmCatCli->FilterField()->isVisibleTo(frmCatCli->PageWidget()));

        // Reopened, the list has as many rows as the unfiltered baseline, so no filter outlived
        // the close.
        Window().f_OpenCatCli(DialogKinds::ClientEditor, nullptr);
        EXPECT_EQ(frmCatCli->List()->count(), wholeTree);
        QTest::mouseClick(frmCatCli->CancelButton(), Qt::LeftButton);
        ASSERT_FALSE(LayerOpen());
    }
}

// The mass-replace page's side glyph opens the chooser without the other side's item; the chosen
// one shows on the reopened page.
TEST_F(DialogDispatcherWindowTest, MassReplaceChooserComesBackToThePage) {
    OpenAndShow();
    Window().show();
    TZB_Category* alice = TaskStore->CreateCategory(QString(), u"Alice"_s, QString(u"CLF0"_s), true);
    // The kind is set before the page is filled, so the two-edit page acts as the client mass
    // replace.
    DialogKind = DialogKinds::MassReplaceClient;
    frmForms->dlg_SetTwoEditBox(u"Replace client"_s, u"From"_s, u"To"_s, lng_frmDlg_ClientNoValue, 18, false);
    // Choosing the source side hands over to the chooser; DialogReturnMode of 2 marks a chooser
    // that came from this page.
    frmForms->twoEditPage()->ChooseSide(MassReplaceChoice::Side::Source);
    ASSERT_TRUE(frmCatCli->PageShown());
    EXPECT_EQ(DialogReturnMode, 2);
    QListWidget* list = frmCatCli->List();
    for (int i = 0; i < list->count(); ++i)
        if (TfrmCatCli::EntryOf(list->item(i)) == alice)
            list->itemWidget(list->item(i))->findChild<QRadioButton*>(u"rb"_s)->click();
    // Apply goes back to the two-edit page rather than closing the layer: the layer stays, the
    // chooser hides, the kind still names the mass replace, the return mode is back to 0, and the
    // source side holds Alice's UID and shows her title.
    frmCatCli->ApplyButton()->click();

    EXPECT_TRUE(LayerOpen());
    EXPECT_FALSE(frmCatCli->PageShown());
    EXPECT_EQ(DialogKind, DialogKinds::MassReplaceClient);
    EXPECT_EQ(DialogReturnMode, 0);
    EXPECT_EQ(frmForms->twoEditPage()->Choice().fMassClient1, alice->fUID);
    EXPECT_EQ(frmForms->twoEditPage()->edTwoEdit1->text(), u"Alice"_s);
}

// The program makes the dialog pages' form after the main window; the pages still get the
// window's pictures once they join it.
TEST_F(DialogDispatcherWindowTest, PagesMadeAfterTheWindowGetItsPictures) {
    OpenAndShow();
    // A non-empty picture set on the title glyph is the sign that the pages got the window's
    // pictures.
    EXPECT_FALSE(frmForms->glyTitle()->Images().IsEmpty());
}

// F5 while a page is open rebuilds nothing: the page still acts on the selection it asked about.
TEST_F(DialogDispatcherWindowTest, RefreshWhileTheDeleteQuestionIsOpenKeepsItsTasks) {
    OpenAndShow();
    ASSERT_TRUE(ShowActive(Window()));
    TZB_Task* doomed = AddListed(u"Doomed"_s);
    AddListed(u"Kept"_s);
    BuildAndSelect(doomed);
    // A right press selects the row the menu will act on; the menu is then shown at a fixed point.
    Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(doomed), Qt::RightButton, false);
    Window().f_ShowTaskMenu(QPoint(100, 100));
    auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
    ASSERT_NE(menu, nullptr);
    QAction* remove = menu->findChild<QAction*>(u"lbTaskSetToDelete"_s);
    ASSERT_NE(remove, nullptr);
    // Triggering the delete entry opens the question; the menu is then closed by hand.
    remove->trigger();
    menu->close();
    ASSERT_TRUE(LayerOpen());

    // F5 goes to whichever widget holds the focus, or to the window if none does, as a key press
    // from the user would.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Window(), Qt::Key_F5);
    // Five ticks of the button timer enable Yes; the next test shows that four are not enough.
    for (int second = 1; second <= 5; ++second)
        frmForms->tmrButtonTimer();
    // btnOneClick takes the clicked button, here Yes, so the answer applies to Doomed, selected
    // before F5, and Kept survives.
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_FALSE(LayerOpen());
    ASSERT_EQ(TaskStore->fItems.size(), 1u);
    EXPECT_EQ(TaskStore->fItems.front()->fTitle, u"Kept"_s);
}

TEST_F(DialogDispatcherWindowTest, DeleteQuestionHoldsYesBackThenDeletesOnYesOnly) {
    OpenAndShow();
    Window().show();
    TZB_Task* doomed = AddListed(u"Doomed"_s);
    AddListed(u"Kept"_s);
    BuildAndSelect(doomed);

    Window().f_TaskMenuDelete();
    // 32 is the kind the delete question sets; its Yes starts disabled.
    EXPECT_EQ(DialogKind, 32);
    ASSERT_TRUE(LayerOpen());
    EXPECT_TRUE(Find(u"lyTextDialog"_s)->isVisible());
    EXPECT_FALSE(frmForms->btnOne()->isEnabled());

    // A click on the dim area cancels: nothing is deleted.
    Window().rctBlackClick();
    EXPECT_FALSE(LayerOpen());
    EXPECT_EQ(TaskStore->fItems.size(), 2u);

    Window().f_TaskMenuDelete();
    // Four ticks leave Yes disabled, so the click that follows does nothing; the fifth tick
    // enables it.
    for (int second = 1; second < 5; ++second)
        frmForms->tmrButtonTimer();
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_EQ(TaskStore->fItems.size(), 2u) << "Yes is held back for five seconds";
    frmForms->tmrButtonTimer();
    ASSERT_TRUE(frmForms->btnOne()->isEnabled());
    frmForms->btnOneClick(frmForms->btnOne());

    EXPECT_FALSE(LayerOpen());
    ASSERT_EQ(TaskStore->fItems.size(), 1u);
    EXPECT_EQ(TaskStore->fItems[0]->fTitle, u"Kept"_s);
    // The removed task has no row left: RowOfTask returns -1.
    EXPECT_EQ(Window().TaskList()->RowOfTask(doomed), -1);
}

TEST_F(DialogDispatcherWindowTest, RepeatingTaskCompletesOnlyAfterYes) {
    OpenAndShow();
    TZB_Task* weekly = AddListed(u"Weekly"_s);
    weekly->fTaskRepeat = tsk_rp_Weekly;
    BuildAndSelect(weekly);

    Window().f_TaskMenuSetCompleted();
    // 33 is the kind this question sets, and unlike the delete question its Yes is enabled at
    // once.
    EXPECT_EQ(DialogKind, 33);
    EXPECT_TRUE(frmForms->btnOne()->isEnabled()) << "no delay for this question";
    // The handler is called with btnTwo, which answers No: the task stays open and keeps its
    // weekly repeat.
    frmForms->btnOneClick(frmForms->btnTwo());
    EXPECT_FALSE(weekly->fCompleted);
    EXPECT_EQ(weekly->fTaskRepeat, tsk_rp_Weekly);

    Window().f_TaskMenuSetCompleted();
    frmForms->btnOneClick(frmForms->btnOne());
    EXPECT_TRUE(weekly->fCompleted);
    // Yes completes the task and clears its repeat to tsk_rp_None.
    EXPECT_EQ(weekly->fTaskRepeat, tsk_rp_None);
    EXPECT_FALSE(LayerOpen());
}

TEST_F(DialogDispatcherWindowTest, RestoreFromABadArchiveChangesNothingAndSaysSo) {
    OpenAndShow();
    // The notifier collects popups so the test can read them afterwards.
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    const QString notAnArchive = dir_.filePath(u"backup.zip"_s);
    {
        QFile file(notAnArchive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a zip archive");
    }
    // The database's bytes are read before the attempts so they can be compared byte for byte
    // afterwards.
    QFile database(DatabasePath());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    const QByteArray before = database.readAll();
    database.close();

    // Each path is fed to the result handling as kind 31 with the path as result text: first the
    // missing file, then the file that is no archive.
    for (const QString& path : {dir_.filePath(u"missing.zip"_s), notAnArchive}) {
        DialogKind = 31;
        DialogResultText = path;
        Window().CloseDialog();
    }

    // Uninstalled before any assertion, since an ASSERT that returned early would otherwise leave
    // the global pointing at this local notifier once it is destroyed.
    SetCurrentNotifier(nullptr);
    // Only the non-archive gives a popup, and neither attempt sets NoSaveOnClose, quits or changes
    // the database.
    ASSERT_EQ(notifier.popups.size(), 1u) << "a missing file is no restore at all";
    EXPECT_EQ(notifier.popups[0].title, lib_lng_RestoreBackup_frmTitleRestore);
    EXPECT_EQ(notifier.popups[0].text, lib_lng_RestoreBackup_txtErrorRestore);
    EXPECT_EQ(notifier.popups[0].icon, 3);
    EXPECT_FALSE(NoSaveOnClose);
    EXPECT_TRUE(exitCodes_.isEmpty());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_EQ(database.readAll(), before);
}

// At the cap on rules the editor's new-rule menu adds nothing; the message page says why.
TEST_F(DialogDispatcherWindowTest, RulesEditorAtTheCapSaysSoInsteadOfAddingARule) {
    // Fills the rule list to exactly kMaxRules before the window opens, so the editor starts at
    // the cap.
    for (qsizetype n = 0; n < kMaxRules; ++n)
        RulesEngine->RuleList.push_back(
            std::make_unique<TRules>(QString(), u"x%1"_s.arg(n), trLabelColor, nullptr));
    OpenAndShow();
    Window().show();
    // The settings panel's signal is emitted directly to open the rules editor.
    Window().loSettingsClick();
    emit Window().f_SettingsPanel()->rulesEditorClicked();
    RulesEditorPanel* page = Window().f_RulesEditorPanel();
    ASSERT_TRUE(page && page->isVisibleTo(&Window()));

    QListWidget* list = page->List();
    // A left press on the last row opens the new-rule menu, and a colour square would add a rule;
    // at the cap it opens the warning page instead.
    page->lstBoxRulesMouseDown(list->visualItemRect(list->item(list->count() - 1)).center(), Qt::LeftButton);
    ASSERT_TRUE(page->NewRuleMenu()->isVisible());
    pointer::Click(page->ColourSquare(3));

    EXPECT_EQ(qsizetype(RulesEngine->RuleList.size()), kMaxRules);
    ASSERT_TRUE(LayerOpen());
    EXPECT_EQ(frmForms->lblTitle()->text(), lib_lng_Dlg_Title_Warning);
    EXPECT_EQ(
        Find(u"lyTextDialog"_s)->findChild<QLabel*>(u"txtDialog"_s)->text(),
        u"There are %1 rules, as many as the program keeps. Remove a rule to add another."_s.arg(kMaxRules));
    // Closing the warning leaves the count at the cap.
    frmForms->btnOne()->click();
    EXPECT_FALSE(LayerOpen());
    EXPECT_EQ(qsizetype(RulesEngine->RuleList.size()), kMaxRules);
}

TEST_F(DialogDispatcherWindowTest, ResetDeletesTheDataFilesAndCloses) {
    OpenAndShow();
    ASSERT_TRUE(QFile::exists(DatabasePath()));

    // Kind 23 answered with DialogYes runs the reset: saving on close is switched off, the
    // database and the ini file are removed, and quit is asked for with code 0.
    DialogKind = 23;
    DialogResultText = DialogYes;
    Window().CloseDialog();

    EXPECT_TRUE(NoSaveOnClose);
    EXPECT_FALSE(QFile::exists(DatabasePath()));
    EXPECT_FALSE(QFile::exists(DataFolder() + u"Zorbatik.ini"_s));
    EXPECT_EQ(exitCodes_, QList<int>{0});
}

// Runs the start-up test once answering Yes and once answering No.
class UnreadableDatabaseOnThePage : public DialogDispatcherWindowTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(UnreadableDatabaseOnThePage, StartWaitsForTheAnswer) {
    const bool yes = GetParam();
    // Bytes that are not a task database, written over the database file before the forms are
    // built.
    const QByteArray damaged = "no task database here\n";
    {
        QFile file(DatabasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    Open();
    // The answer comes from the page once the start waits for it; a page that never shows ends
    // the wait unanswered instead of hanging.
    QTimer::singleShot(0, &Window(), [yes] {
        ASSERT_EQ(DialogKind, 24);
        frmForms->btnOneClick(yes ? frmForms->btnOne() : frmForms->btnTwo());
    });
    // If no page ever answers, giveUp ends the waiting loop with code 1 after five seconds; it is
    // stopped once FormShow returns.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(5000);

    Window().FormShow();
    giveUp.stop();

    // Files named after the database with an unreadable- suffix are the copies set aside.
    const QStringList aside = QDir(DataFolder()).entryList({u"zb_Tasks.xml.unreadable-*"_s}, QDir::Files);
    // Yes means no quit, a readable store and one copy set aside; No means quit with 0, nothing
    // set aside, and the damaged bytes left in place.
    if (yes) {
        EXPECT_TRUE(exitCodes_.isEmpty());
        EXPECT_FALSE(TaskStore->DatabaseUnreadable());
        EXPECT_EQ(aside.size(), 1) << "the damaged file is kept aside";
    } else {
        EXPECT_EQ(exitCodes_, QList<int>{0});
        EXPECT_TRUE(aside.isEmpty());
        QFile file(DatabasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UnreadableDatabaseOnThePage, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Yes" : "No"; });

// Making a group from the selection opens the group page; a blank title is refused there, and
// the confirmed page makes the group of the selected tasks with its colour and flag.
TEST_F(DialogDispatcherWindowTest, GroupFromTheSelectionTakesItsValuesFromThePage) {
    OpenAndShow();
    Window().show();
    TZB_Task* first = AddListed(u"First"_s);
    TZB_Task* second = AddListed(u"Second"_s);
    BuildAndSelect(first);
    // True here adds Second to the selection, so both tasks go into the new group.
    Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(second), Qt::LeftButton, true);
    const std::size_t groupsBefore = TaskStore->fGroups.size();

    // Opened with no group and true, the page makes a group from the selection.
    Window().f_OpenGroupPage(nullptr, true);
    ASSERT_TRUE(LayerOpen());
    GroupPage* page = frmForms->GroupEditPage();
    ASSERT_EQ(frmForms->VisiblePage(), page);
    // A title of spaces only is refused: the page stays open and no group is added.
    page->edGroupEditTitle->setText(u"   "_s);
    frmForms->btnOne()->click();
    EXPECT_TRUE(LayerOpen()) << "a blank title is refused";
    EXPECT_EQ(TaskStore->fGroups.size(), groupsBefore);

    page->edGroupEditTitle->setText(u"Sprint"_s);
    // Colour index 5 is stored as "sky", as checked below.
    page->f_SelectGroupColor(5);
    page->swGroupEditClosed->setChecked(true);
    frmForms->btnOne()->click();
    EXPECT_FALSE(LayerOpen());
    ASSERT_EQ(TaskStore->fGroups.size(), groupsBefore + 1);
    // The new group is found through the first task; the second must belong to the same group
    // object.
    const TZB_Group* made = TaskStore->GroupOf(*first);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->fTitle, u"Sprint"_s);
    EXPECT_EQ(made->fColorString, u"sky"_s);
    EXPECT_TRUE(made->fClosedOnStart);
    EXPECT_EQ(TaskStore->GroupOf(*second), made);
}

// Editing a group changes its title, colour and flag; a cancelled page leaves it as it was.
TEST_F(DialogDispatcherWindowTest, EditedGroupTakesThePagesValuesOnlyWhenConfirmed) {
    OpenAndShow();
    Window().show();
    // Made directly in the store with "red", which the page shows as colour index 2.
    TZB_Group* group = TZB_Group::CreateFast(u"GRP7"_s, u"Errands"_s, u"red"_s, false, TaskStore);
    ASSERT_NE(group, nullptr);
    const std::size_t groups = TaskStore->fGroups.size();
    GroupPage* page = frmForms->GroupEditPage();

    Window().f_OpenGroupPage(group, false);
    ASSERT_TRUE(LayerOpen());
    EXPECT_EQ(page->ChosenColor(), 2);
    page->edGroupEditTitle->setText(u"Chores"_s);
    page->f_SelectGroupColor(8);
    // The dim click cancels, and the title and colour edits are dropped.
    Window().rctBlackClick();
    EXPECT_FALSE(LayerOpen());
    EXPECT_EQ(group->fTitle, u"Errands"_s);
    EXPECT_EQ(group->fColorString, u"red"_s);

    Window().f_OpenGroupPage(group, false);
    // Reopened, the page shows the stored title, not the cancelled edit.
    EXPECT_EQ(page->edGroupEditTitle->text(), u"Errands"_s);
    page->edGroupEditTitle->setText(u"Chores"_s);
    page->f_SelectGroupColor(8);
    page->swGroupEditClosed->setChecked(true);
    frmForms->btnOne()->click();
    EXPECT_FALSE(LayerOpen());
    EXPECT_EQ(group->fTitle, u"Chores"_s);
    // Colour index 8 is stored as "green"; the group count is unchanged, so editing made no new
    // group.
    EXPECT_EQ(group->fColorString, u"green"_s);
    EXPECT_TRUE(group->fClosedOnStart);
    EXPECT_EQ(TaskStore->fGroups.size(), groups);
}

TEST_F(DialogDispatcherWindowTest, PageStandsOnTheDialogBackground) {
    OpenAndShow();
    Window().show();
    frmForms->dlg_Ok(u"Title"_s, u"Text"_s);
    QWidget* page = Find(u"lyTextDialog"_s);
    ASSERT_TRUE(page->isVisible());
    // The message fills only the top of its page: the lower left corner shows the background.
    const QImage shown = page->parentWidget()->grab().toImage();
    const QPoint corner = page->geometry().bottomLeft() + QPoint(8, -8);
    ASSERT_TRUE(shown.rect().contains(corner));
    EXPECT_EQ(QColor(shown.pixel(corner)).name(), u"#4b5a62"_s);
}

} // namespace
