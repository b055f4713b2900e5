/*
 * Checks RunTrelloCommand, which turns a Trello menu command into calls on a TrelloMenuHost, and
 * TrelloMenuViewFor, which builds the menu's caption, texts, images and enabled states. The
 * recording host logs each call as a short word, so a whole call sequence can be compared with one
 * list. Every command first closes the menus; the account commands then act only while connected,
 * and forgetting the key only while signed out. The new-tasks command reads and changes the global
 * st_CreateNewTasks, asking first when it is off and saving and refreshing when it is on.
 */
#include "ui/logic/trello/TrelloMenu.h"

#include "core/settings/AppGlobals.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

class RecordingTrelloMenuHost final : public TrelloMenuHost {
public:
    bool connected = false;
    QStringList calls;

    bool TrelloConnected() const override { return connected; }
    void CloseTrelloMenus() override { calls.append(u"close"_s); }
    void OpenTrelloWizard() override { calls.append(u"wizard"_s); }
    // Logs the kind, the question text and whether confirmation is held back, as in "ask 20 <text>
    // delayed".
    void AskTrelloQuestion(int kind, const QString& text, bool delayConfirm) override {
        calls.append(u"ask %1 %2%3"_s.arg(kind).arg(text, delayConfirm ? u" delayed"_s : QString()));
    }
    void ShowTrelloPage(TShowPanel page) override {
        // Any page other than the two Trello pages logs "?", so an unexpected page fails the
        // comparison.
        calls.append(page == spTrelloBoards ? u"boards"_s : page == spTrelloTasks ? u"excluded"_s : u"?"_s);
    }
    void QueueBoardScan() override { calls.append(u"scan"_s); }
    void QueueTrelloSettingsSave() override { calls.append(u"save"_s); }
    void TrelloStateChanged() override { calls.append(u"refresh"_s); }
    void ForgetTrelloKey() override { calls.append(u"forget"_s); }
};

class TrelloMenuTest : public ::testing::Test {
protected:
    // The lng_ texts compared in these tests only have values once the English texts are set.
    TrelloMenuTest() { SetAppTextsEn(); }
    // st_CreateNewTasks is global and the commands change it, so it is reset to keep one case from
    // leaking into the next.
    ~TrelloMenuTest() override { st_CreateNewTasks = false; }
    RecordingTrelloMenuHost host;
};

struct CommandCase {
    const char* name;
    TrelloCommand command;
    bool connected;
    bool createNewTasks;
    QStringList calls;
    bool createNewTasksAfter;
};

// Lets gtest report a failing case by its name rather than by its bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class TrelloCommands : public TrelloMenuTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(TrelloCommands, EachCommandClosesTheMenusThenActsOnlyAsTheConnectionAllows) {
    const CommandCase& c = GetParam();
    host.connected = c.connected;
    // Set before the command runs, since the new-tasks command decides what to do by this value.
    st_CreateNewTasks = c.createNewTasks;
    RunTrelloCommand(c.command, host);
    // Swaps the translated question texts for fixed words, so the expected calls need no
    // translated text.
    host.calls.replaceInStrings(lng_frmDlg_lblTrelloExitConfirm, u"exit-confirm"_s);
    host.calls.replaceInStrings(lng_frmDlg_lblTrelloNewTask, u"new-task"_s);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(st_CreateNewTasks, c.createNewTasksAfter);
}

// The question texts are read when the case runs: the language's texts are set up after the cases.
const QString kSignOut = u"ask 20 exit-confirm delayed"_s;
const QString kNewTasks = u"ask 21 new-task"_s;

// Turning new tasks on is only asked for, not done, so the switch is unchanged after that case.
// Turning it off needs no question: it saves and refreshes. While signed out, only forgetting the
// key does more than close the menus, and the switch keeps its value.
INSTANTIATE_TEST_SUITE_P(
    Commands, TrelloCommands,
    ::testing::Values(
        CommandCase{"ConnectWhileSignedOutOpensTheWizard",
                    TrelloCommand::ConnectOrDisconnect,
                    false,
                    false,
                    {u"close"_s, u"wizard"_s},
                    false},
        CommandCase{"DisconnectAsksWithTheHeldBackButton",
                    TrelloCommand::ConnectOrDisconnect,
                    true,
                    false,
                    {u"close"_s, kSignOut},
                    false},
        CommandCase{"Boards", TrelloCommand::Boards, true, false, {u"close"_s, u"boards"_s}, false},
        CommandCase{
            "ExcludedCards", TrelloCommand::ExcludedCards, true, false, {u"close"_s, u"excluded"_s}, false},
        CommandCase{
            "SyncQueuesAScanTheUserSees", TrelloCommand::Sync, true, false, {u"close"_s, u"scan"_s}, false},
        CommandCase{"NewTasksOffAsksFirst",
                    TrelloCommand::NewTasksFromCards,
                    true,
                    false,
                    {u"close"_s, kNewTasks},
                    false},
        CommandCase{"NewTasksOnTurnsOffAndSaves",
                    TrelloCommand::NewTasksFromCards,
                    true,
                    true,
                    {u"close"_s, u"save"_s, u"refresh"_s},
                    false},
        CommandCase{"SignedOutForgetKeyForgetsIt",
                    TrelloCommand::ForgetKey,
                    false,
                    false,
                    {u"close"_s, u"forget"_s, u"refresh"_s},
                    false},
        CommandCase{
            "SignedInForgetKeyDoesNothing", TrelloCommand::ForgetKey, true, false, {u"close"_s}, false},
        CommandCase{"SignedOutBoardsDoNothing", TrelloCommand::Boards, false, false, {u"close"_s}, false},
        CommandCase{
            "SignedOutExcludedDoNothing", TrelloCommand::ExcludedCards, false, false, {u"close"_s}, false},
        CommandCase{"SignedOutSyncDoesNothing", TrelloCommand::Sync, false, false, {u"close"_s}, false},
        CommandCase{"SignedOutNewTasksKeepsTheSwitch",
                    TrelloCommand::NewTasksFromCards,
                    false,
                    true,
                    {u"close"_s},
                    true}));

TEST_F(TrelloMenuTest, TheViewFollowsTheConnectionAndTheNewTasksSwitch) {
    // Signed out, the caption says not connected, the user name is not shown and the commands are
    // disabled.
    const TrelloMenuView out = TrelloMenuViewFor(false, u"ann"_s, false);
    EXPECT_EQ(out.caption, lng_frmMain_TrelloNotConnected);
    EXPECT_EQ(out.connectText, lng_frmMain_TrelloConnect);
    EXPECT_EQ(out.connectImage, TrelloConnectImage);
    EXPECT_EQ(out.newTasksText, lng_frmMain_TrelloNewTasks);
    EXPECT_EQ(out.newTasksImage, TrelloNewTasksImage);
    EXPECT_FALSE(out.commandsEnabled);

    // Signed in, the name goes into the caption as given, markup included, after "@" in
    // parentheses.
    const TrelloMenuView in = TrelloMenuViewFor(true, u"<b>ann</b>"_s, true);
    EXPECT_EQ(in.caption, u"Trello - connected  (@<b>ann</b>)"_s);
    EXPECT_EQ(in.connectText, lng_frmMain_TrelloDisconnect);
    EXPECT_EQ(in.connectImage, TrelloDisconnectImage);
    EXPECT_EQ(in.newTasksText, lng_frmMain_TrelloNewTasksCancel);
    EXPECT_EQ(in.newTasksImage, TrelloNewTasksCancelImage);
    EXPECT_TRUE(in.commandsEnabled);

    // Forgetting the key and secret: only while signed out, and only when one is kept.
    EXPECT_FALSE(out.forgetKeyEnabled);
    // With three arguments no key counts as kept, which is why forgetting was disabled in the
    // signed-out view above.
    EXPECT_TRUE(TrelloMenuViewFor(false, QString(), false, true).forgetKeyEnabled);
    EXPECT_FALSE(TrelloMenuViewFor(true, QString(), false, true).forgetKeyEnabled);
}

} // namespace
