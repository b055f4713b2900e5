/*
 * Drives the main window against a fake Trello server on loopback and checks what the user is
 * shown after each exchange. SetUp gives the fake server and the window's client the same key,
 * consumer secret and token pair, points the window's Trello addresses at the server, and seeds
 * the mirror with board b1, list l1 and card c1 (short link aaa). It then adds one task linked to
 * that card and one plain task. Each test sets the server's routes before starting a window
 * command or the sync timer's tick, runs the event loop until no Trello job runs, and then checks
 * the last recorded notice, the tasks and the shown panels.
 */
#include "core/settings/AppGlobals.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "online/TrelloClient.h"
#include "online/TrelloJobs.h"
#include "ui/controls/DurationEdit.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/panels/TaskEditorFill.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/AttemptPage.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/panels/TrelloPagesPanel.h"

#include "tests/support/FakeTrelloServer.h"
#include "tests/support/RunEventLoopUntil.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/trello/TrelloWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The program's window whose Trello client talks to a fake Trello on loopback, signed in, with
// one board ("b1", list "l1") holding the card "aaa", and one task linked to that card.
class TrelloServerWindowTest : public TrelloWindowFixture, protected FakeTrelloMember {
protected:
    TrelloServerWindowTest() : TrelloWindowFixture(Options{.uiObjects = true}) {}

    // Order matters: the base SetUp resets the dialog state and installs the recording notifier
    // before the window opens, and the server must know the token before the client uses it.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TrelloWindowFixture::SetUp());
        // The same token and secret go to the client below, so the server accepts the client's
        // requests.
        server_.KnowToken(QString::fromLatin1(kToken), QString::fromLatin1(kTokenSecret));
        MainWindowSeams seams = Seams();
        // The window's Trello requests go to the fake server's addresses instead of the public
        // service.
        seams.trelloAddresses = server_.Addresses();
        OpenForms(std::move(seams));
        TQVL_Trello& client = Client();
        client.SetConsumer(QString::fromLatin1(kKey), QString::fromLatin1(kConsumerSecret));
        client.SetSettings(QString::fromLatin1(kToken), QString::fromLatin1(kTokenSecret), u"Ann"_s, u"ann"_s,
                           u"m1"_s);
        TrelloBoardRecord board;
        board.id = u"b1"_s;
        board.title = u"Work"_s;
        board.activeSync = true;
        board.lists = {{u"l1"_s, u"To do"_s}};
        board.cards = {{u"c1"_s, u"b1"_s, u"Card"_s, u"aaa"_s, u"l1"_s, {}, {}, false, {}}};
        client.AppendBoard(board);
        // Without this the window's pages and menus would not reflect the board appended just
        // above.
        Window().f_TrelloMirrorChanged();
        linked_ = TestWindow::AddListedTask(u"Linked"_s);
        // The link goes through the settings path rather than a direct field write, so the task
        // takes it the way an edit would.
        std::unique_ptr<TZB_TaskSettings> change = linked_->GetSettings();
        change->Link = u"https://trello.com/c/aaa"_s;
        linked_->ApplySettings(*change, false);
        plain_ = TestWindow::AddListedTask(u"Plain"_s);
        // Rebuilding the list gives both tasks rows, which the tests need for RowOfTask.
        TestWindow::BuildList(Window());
    }

    // Dereferences without a check, so it is only valid once SetUp has opened the window.
    TrelloJobs& Jobs() const { return *Window().TrelloJobsOfWindow(); }

    // Runs the event loop until no Trello job runs.
    bool RunUntilIdle() {
        // Tests pass the result to ASSERT_TRUE, so a loop that stops while a job still runs fails
        // the test instead of checking half-done state.
        return RunEventLoopUntil([this] { return !Jobs().JobRunning(); });
    }

    // Gives an empty string when no notice was recorded; the loops clear the popups first so a
    // notice left by an earlier case cannot match.
    QString LastNotice() const { return notifier_.popups.empty() ? QString() : notifier_.popups.back().text; }

    // Built with the same key and consumer secret the client gets in SetUp.
    FakeTrelloServer server_{QString::fromLatin1(kKey), QString::fromLatin1(kConsumerSecret)};
    // Both set in SetUp: linked_ points at card aaa, plain_ has no link.
    TZB_Task* linked_ = nullptr;
    TZB_Task* plain_ = nullptr;
};

// "Get checklists from Trello card": the card's lists replace the task's, and the notice says so.
// A fetch that brought nothing leaves the task's lists as they were and says the data did not
// come, whatever Trello answered; a refused token says so on its own.
TEST_F(TrelloServerWindowTest, TheCardsCheckListsReplaceTheTasksAndAFailedFetchSaysSo) {
    using B = FakeTrelloServer::Behaviour;
    using R = FakeTrelloServer::Route;
    struct Case {
        const char* name;
        R reply;
        QString notice;
    };
    const Case failures[] = {
        {"400", R{400, "invalid id", B::Reply}, lng_frmNotify_TrelloErrData},
        {"401", R{401, "invalid token", B::Reply}, lng_frmNotify_TrelloErrProfile},
        {"404", R{404, "not found", B::Reply}, lng_frmNotify_TrelloErrData},
        {"429", R{429, "later", B::Reply}, lng_frmNotify_TrelloErrData},
        {"500", R{500, "oops", B::Reply}, lng_frmNotify_TrelloErrData},
        {"503", R{503, "busy", B::Reply}, lng_frmNotify_TrelloErrData},
        {"unreadable reply", R{200, "{}", B::Reply}, lng_frmNotify_TrelloErrData},
        {"cut reply", R{200, "[", B::CloseMidReply}, lng_frmNotify_TrelloErrData},
    };
    // A sentinel list with an empty ID: if a failed fetch replaced the task's lists, either the
    // count or the empty ID would change.
    linked_->fCheckLists.push_back(std::make_unique<TZB_CheckList>());
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        // Each case replaces the same route, so only one failure is active per pass; c1 is the
        // card behind the task's link aaa.
        server_.SetRoute("GET", "/1/cards/c1/checklists", c.reply);
        notifier_.popups.clear();
        Window().f_FetchTrelloCheckLists(*linked_);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(LastNotice(), c.notice);
        // The task still holds exactly the one sentinel list.
        ASSERT_EQ(linked_->fCheckLists.size(), 1u) << "the task keeps its lists";
        EXPECT_TRUE(linked_->fCheckLists[0]->ID.isEmpty());
    }

    // The name carries markup to show the title is kept as written, not rendered or stripped.
    server_.SetRoute(
        "GET", "/1/cards/c1/checklists", 200,
        R"([{"id":"k1","name":"<b>Steps</b>","checkItems":[{"id":"i1","name":"One","state":"complete"}]}])");
    Window().f_FetchTrelloCheckLists(*linked_);
    ASSERT_TRUE(RunUntilIdle());
    // Success gives the all-OK notice; the failure cases above got either the data error or, for
    // 401, the profile error.
    EXPECT_EQ(LastNotice(), lng_frmNotify_TrelloAllOk);
    ASSERT_EQ(linked_->fCheckLists.size(), 1u);
    EXPECT_EQ(linked_->fCheckLists[0]->Title(), u"<b>Steps</b>"_s);
    ASSERT_EQ(linked_->fCheckLists[0]->Items.size(), 1u);
    // The item's "complete" state in the reply becomes a checked item.
    EXPECT_TRUE(linked_->fCheckLists[0]->Items[0]->IsChecked);
}

TEST_F(TrelloServerWindowTest, ThePageCreatesCardsInTheChosenListOnlyForUnlinkedTasks) {
    // The reply's shortUrl is what the created task must end up linked to.
    server_.SetRoute("POST", "/1/cards", 200,
                     R"({"id":"c9","shortLink":"Nw9","shortUrl":"https://trello.com/c/Nw9"})");
    Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(linked_), Qt::LeftButton, false);
    // The third argument true adds the plain task to the selection, so both tasks are selected, as
    // the count of 2 checks.
    Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(plain_), Qt::LeftButton, true);
    ASSERT_EQ(Window().f_GetSelectedTasks().size(), 2);

    Window().f_TaskMenuWriteToTrello();
    ASSERT_EQ(DialogKind, DialogKinds::CreateCards);
    // Picks the only board, which fills the second combo with that board's lists.
    DialogComboBox1->setCurrentIndex(0);
    QComboBox* lists = Window().findChild<QComboBox*>(u"cbTwoCombo2"_s);
    ASSERT_NE(lists, nullptr);
    // Board b1 has the single list l1, so exactly one entry.
    ASSERT_EQ(lists->count(), 1);
    lists->setCurrentIndex(0);
    frmForms->btnOneClick(frmForms->btnOne());

    // Only the plain task was posted; the task already linked to card aaa is skipped.
    ASSERT_EQ(server_.Requests().size(), 1) << "the linked task sends nothing";
    EXPECT_EQ(plain_->fLink, u"https://trello.com/c/Nw9"_s);
    EXPECT_EQ(linked_->fLink, u"https://trello.com/c/aaa"_s);
    EXPECT_EQ(LastNotice(), u"Dedicated tasks are created in Trello."_s);
    // The create-cards page blocks the sync timer while open, and confirming it must release it.
    EXPECT_FALSE(Client().BlockTimer()) << "the page gives the sync timer back";
}

TEST_F(TrelloServerWindowTest, SyncScansAndTheShownBoardsPageFollows) {
    server_.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"b1","name":"Renamed"}])");
    server_.SetRoute("GET", "/1/boards/b1/labels", 200, "[]");
    server_.SetRoute("GET", "/1/boards/b1/cards", 200, R"([{"id":"c1","shortLink":"aaa","name":"Card"}])");
    server_.SetRoute("GET", "/1/boards/b1/lists", 200, "[]");
    // The boards page is opened before the sync so the check below shows the page refreshing on
    // its own.
    Window().f_TrelloCommand(TrelloCommand::Boards);
    // RowKeys holds the board ids in row order.
    ASSERT_EQ(Window().f_TrelloPages()->RowKeys(), QStringList{u"b1"_s});

    Window().f_TrelloCommand(TrelloCommand::Sync);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(LastNotice(), u"Synchronization completed successfully."_s);
    QListWidget* rows = Window().f_TrelloPages()->List();
    ASSERT_EQ(rows->count(), 1);
    // The title is read from the label inside the row's widget, found by its object name.
    const QLabel* title = rows->itemWidget(rows->item(0))->findChild<QLabel*>(u"LabelTitle"_s);
    ASSERT_NE(title, nullptr);
    // The name from the members route replaced the mirror's "Work".
    EXPECT_EQ(title->text(), u"Renamed"_s);
}

// The notice of a sync the user asked for. A step answered with another status than 200 is
// skipped and the mirror keeps that part, so the notice says the data did not come; a refused
// token says so on its own.
TEST_F(TrelloServerWindowTest, TheSyncNoticeTellsWhetherTheDataCame) {
    using B = FakeTrelloServer::Behaviour;
    using R = FakeTrelloServer::Route;
    // Every request the sync makes, used to fail them all or just the lists step.
    const QByteArray every[] = {"/1/members/me/boards", "/1/boards/b1/labels", "/1/boards/b1/cards",
                                "/1/boards/b1/lists"};
    struct Case {
        const char* name;
        std::optional<FakeTrelloServer::Route> failure;
        // The 503 case shows a partial sync: the cards step succeeds, so the card is renamed while
        // the notice still reports missing data.
        bool listsOnly; // only the last step fails; else every request of the sync
        QString notice;
        QString cardTitle; // the mirror's card afterwards
    };
    const Case cases[] = {
        {"401", R{401, "invalid token", B::Reply}, false, lng_frmNotify_TrelloErrProfile, u"Card"_s},
        {"404", R{404, "not found", B::Reply}, false, lng_frmNotify_TrelloErrData, u"Card"_s},
        {"429", R{429, "later", B::Reply}, false, lng_frmNotify_TrelloErrData, u"Card"_s},
        {"500", R{500, "oops", B::Reply}, false, lng_frmNotify_TrelloErrData, u"Card"_s},
        {"503 on the lists", R{503, "busy", B::Reply}, true, lng_frmNotify_TrelloErrData, u"New"_s},
        {"cut reply", R{200, "[", B::CloseMidReply}, false, lng_frmNotify_TrelloErrData, u"Card"_s},
        {"unreadable reply", R{200, "<html>", B::Reply}, false, lng_frmNotify_TrelloErrData, u"Card"_s},
        {"200", std::nullopt, false, lng_frmNotify_TrelloAllOk, u"New"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four routes are reset each pass, because the previous case overwrote some of them
        // with failures.
        server_.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"b1","name":"Work"}])");
        server_.SetRoute("GET", "/1/boards/b1/labels", 200, "[]");
        server_.SetRoute("GET", "/1/boards/b1/cards", 200, R"([{"id":"c1","shortLink":"aaa","name":"New"}])");
        server_.SetRoute("GET", "/1/boards/b1/lists", 200, R"([{"id":"l1","name":"To do"}])");
        for (const QByteArray& path : every) {
            // With listsOnly only the path ending in /lists gets the failure; otherwise every path
            // does. With no failure the sync runs on the good routes and the notice is all-OK.
            if (c.failure && (!c.listsOnly || path.endsWith("/lists")))
                server_.SetRoute("GET", path, *c.failure);
        }
        // Puts the mirror's title back to "Card" so a pass where the cards step succeeded shows as
        // "New", whatever the previous case left.
        Client().FindCardByLink(u"https://trello.com/c/aaa"_s)->Title = u"Card"_s;
        notifier_.popups.clear();

        Window().f_TrelloCommand(TrelloCommand::Sync);
        ASSERT_TRUE(RunUntilIdle());

        EXPECT_EQ(LastNotice(), c.notice);
        const TTrelloCard* card = Client().FindCardByLink(u"https://trello.com/c/aaa"_s);
        ASSERT_NE(card, nullptr);
        // Card title stays "Card" for each case where the cards step failed, and becomes "New" for
        // the 503-on-lists and 200 cases.
        EXPECT_EQ(card->Title, c.cardTitle);
    }
}

// The sync timer's scan makes a task from a card while the attempt editor is open on Beta's only
// attempt with 00:03:00 typed: the answer changes that attempt, and whatever side panel shows Beta
// shows its new total.
TEST_F(TrelloServerWindowTest, AnAttemptEditedWhileAScanMakesATaskIsChangedNotAdded) {
    server_.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"b1","name":"Work"}])");
    server_.SetRoute("GET", "/1/boards/b1/labels", 200, "[]");
    server_.SetRoute("GET", "/1/boards/b1/cards", 200,
                     R"([{"id":"c1","shortLink":"aaa","name":"Linked"},)"
                     R"({"id":"c2","shortLink":"New2","name":"Made by the scan","idMembers":["m1"]}])");
    server_.SetRoute("GET", "/1/boards/b1/lists", 200, R"([{"id":"l1","name":"To do"}])");
    // The guard restores the global at scope exit, even when an ASSERT returns early.
    st_CreateNewTasks = true;
    const struct Reset {
        ~Reset() { st_CreateNewTasks = false; }
    } reset;
    TZB_Task* beta = TestWindow::AddListedTask(u"Beta"_s);
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->dtBegin = *DateTime::FromParts(2024, 3, 12, 9, 0, 0);
    // Beta starts with a single 5-minute attempt; UpdateDataFromAtt derives the task's totals from
    // its attempts.
    attempt->iAllSec = 5 * 60;
    beta->fAttempts.push_back(std::move(attempt));
    beta->UpdateDataFromAtt();
    TestWindow::BuildList(Window());

    Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(beta), Qt::LeftButton, false);
    // Selecting the task shows the task editor panel, from which the attempts link is clicked.
    ASSERT_EQ(Window().f_CurrentPanel(), spEditTask);
    auto* editor = Window().findChild<TaskEditorPanel*>(u"pnlTaskEdit"_s);
    ASSERT_NE(editor, nullptr);
    pointer::Click(TestWindow::EditorLink(*editor, TaskEditorPanel::kTagAttempts));
    ASSERT_EQ(Window().f_CurrentPanel(), spAttTask);
    auto* panel = Window().findChild<AttemptsPanel*>();
    // Lays out the items now so visualRect gives a real position for the attempt's row.
    panel->List()->doItemsLayout();
    const QPoint at =
        panel->List()
            ->visualRect(panel->Model()->index(panel->Model()->RowOfAttempt(beta->fAttempts[0].get())))
            .center();
    QWidget* viewport = panel->List()->viewport();
    // Press, release, double click, release, as a real double click arrives, so the view opens the
    // attempt editor on that row.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
    AttemptPage* page = frmForms->AttemptEditor();
    ASSERT_TRUE(page->PageWidget()->isVisible());
    // Types 3 minutes over the attempt's 5, not yet confirmed.
    page->teAttValue->SetSeconds(3 * 60);

    // Unblocks the timer so the tick below runs a sync.
    Client().SetBlockTimer(false);
    Jobs().TimerSyncTimer(); // the sync timer's tick
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_NE(TaskStore->GetTaskByTrelloLink(u"New2"_s), nullptr) << "the scan made its task";
    // The scan's answer must not close the open attempt editor.
    ASSERT_TRUE(page->PageWidget()->isVisible());
    frmForms->btnOneClick(frmForms->btnOne());
    pointer::Settle();

    // Had the edit been added instead of changing the attempt, Beta would have two.
    ASSERT_EQ(beta->fAttempts.size(), 1u) << "the edit was added as a second attempt";
    EXPECT_EQ(beta->fAttempts[0]->iAllSec, 3 * 60);
    // The task's total follows the changed attempt: 180 seconds, not 300 or 480.
    EXPECT_EQ(beta->fAllSec, 3 * 60);
    // The panel shown after confirming is not fixed, so each possible one is checked only when it
    // is current.
    if (Window().f_CurrentPanel() == spAttTask) {
        EXPECT_EQ(panel->Task(), beta);
        EXPECT_EQ(panel->Model()->RowOfAttempt(beta->fAttempts[0].get()) >= 0, true);
    }
    if (Window().f_CurrentPanel() == spEditTask) {
        EXPECT_EQ(editor->FilledTaskUID(), beta->fUID);
        EXPECT_EQ(editor->Shown().totalTime,
                  EditorTotalTimeText(*beta, TaskEditorContext{TaskStore, nullptr, 0, std::nullopt}));
    }
    // The new task gets a row once the page has closed.
    EXPECT_GE(Window().TaskList()->RowOfTask(TaskStore->GetTaskByTrelloLink(u"New2"_s)), 0)
        << "the build that waited for the page shows the new task";
}

} // namespace
