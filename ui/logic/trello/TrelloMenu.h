#pragma once

#include "ui/logic/panels/SidePanelRouting.h"

#include <QString>

// What the Trello menu, the settings panel's Trello row and the several-tasks panel's Trello row
// show for the connection as it stands.
struct TrelloMenuView {
    QString caption; // the settings panel's Trello row
    QString connectText;
    int connectImage = 0;
    QString newTasksText;
    int newTasksImage = 0;
    // Boards, excluded cards, new tasks from cards and both sync commands.
    bool commandsEnabled = false;
    // "Forget key and secret": while signed out, when a key or secret is kept (a signed-in
    // client's tokens belong to its key, so the member signs out first).
    bool forgetKeyEnabled = false;
};

inline constexpr int TrelloConnectImage = 35;
inline constexpr int TrelloDisconnectImage = 41;
inline constexpr int TrelloNewTasksImage = 7;
inline constexpr int TrelloNewTasksCancelImage = 8;

TrelloMenuView TrelloMenuViewFor(bool connected, const QString& userName, bool createNewTasks,
                                 bool consumerKept = false);

// The commands of the Trello menu and of the Trello bar's sync menu.
enum class TrelloCommand { ConnectOrDisconnect, ForgetKey, Boards, ExcludedCards, NewTasksFromCards, Sync };

// What the Trello commands ask of the window.
class TrelloMenuHost {
public:
    virtual ~TrelloMenuHost() = default;
    virtual bool TrelloConnected() const = 0;
    virtual void CloseTrelloMenus() = 0;
    // The first-run wizard for the Trello connection only.
    virtual void OpenTrelloWizard() = 0;
    // A yes/no question titled "Trello" whose "Yes" goes to the dispatcher with `kind`.
    virtual void AskTrelloQuestion(int kind, const QString& text, bool delayConfirm) = 0;
    virtual void ShowTrelloPage(TShowPanel page) = 0;
    // A board scan the user asked for: its end shows its result.
    virtual void QueueBoardScan() = 0;
    virtual void QueueTrelloSettingsSave() = 0;
    // The menu's texts follow a changed switch.
    virtual void TrelloStateChanged() = 0;
    // Forgets the API key and secret wherever they are kept.
    virtual void ForgetTrelloKey() = 0;
};

// Every command first closes the menus. Only connecting works while signed out.
void RunTrelloCommand(TrelloCommand command, TrelloMenuHost& host);
