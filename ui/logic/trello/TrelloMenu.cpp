/*
 * Builds the Trello menu's texts and images from the connection state and runs its commands
 * through the host. Each command closes the menus, reads the connection once and then acts;
 * commands that need a connection do nothing while signed out, and forgetting the key does nothing
 * while signed in.
 */
#include "ui/logic/trello/TrelloMenu.h"

#include "core/settings/AppGlobals.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "ui/logic/pages/DialogState.h"

TrelloMenuView TrelloMenuViewFor(bool connected, const QString& userName, bool createNewTasks,
                                 bool consumerKept) {
    TrelloMenuView view;
    view.caption =
        connected ? FormatText(lng_frmMain_TrelloConnected, {userName}) : lng_frmMain_TrelloNotConnected;
    view.connectText = connected ? lng_frmMain_TrelloDisconnect : lng_frmMain_TrelloConnect;
    view.connectImage = connected ? TrelloDisconnectImage : TrelloConnectImage;
    view.newTasksText = createNewTasks ? lng_frmMain_TrelloNewTasksCancel : lng_frmMain_TrelloNewTasks;
    view.newTasksImage = createNewTasks ? TrelloNewTasksCancelImage : TrelloNewTasksImage;
    view.commandsEnabled = connected;
    // Disabled while connected even when a key is kept, and while signed out with nothing kept.
    view.forgetKeyEnabled = !connected && consumerKept;
    return view;
}

void RunTrelloCommand(TrelloCommand command, TrelloMenuHost& host) {
    host.CloseTrelloMenus();
    const bool connected = host.TrelloConnected();
    switch (command) {
    case TrelloCommand::ConnectOrDisconnect:
        // Signing out asks with a delayed confirm; the new-tasks question further down does not.
        if (connected)
            host.AskTrelloQuestion(DialogKinds::TrelloSignOut, lng_frmDlg_lblTrelloExitConfirm, true);
        else
            host.OpenTrelloWizard();
        return;
    case TrelloCommand::ForgetKey:
        if (!connected) {
            // TrelloStateChanged follows so the menu can be rebuilt and the forget entry disabled
            // once nothing is kept.
            host.ForgetTrelloKey();
            host.TrelloStateChanged();
        }
        return;
    case TrelloCommand::Boards:
        if (connected)
            host.ShowTrelloPage(spTrelloBoards);
        return;
    case TrelloCommand::ExcludedCards:
        if (connected)
            host.ShowTrelloPage(spTrelloTasks);
        return;
    case TrelloCommand::NewTasksFromCards:
        if (!connected)
            return;
        // Turning the switch off needs no question: it is cleared, a save is queued and the texts
        // follow. Turning it on only asks; st_CreateNewTasks stays unchanged here.
        if (st_CreateNewTasks) {
            st_CreateNewTasks = false;
            host.QueueTrelloSettingsSave();
            host.TrelloStateChanged();
        } else {
            host.AskTrelloQuestion(DialogKinds::TrelloNewTasks, lng_frmDlg_lblTrelloNewTask, false);
        }
        return;
    case TrelloCommand::Sync:
        if (connected)
            host.QueueBoardScan();
        return;
    }
}
