// The main window's Trello side: the Trello menu and the Trello bar's sync menu, the boards and
// excluded-cards pages, card creation from the selected tasks, check lists fetched from a card
// and the write-backs of edits to a card.
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "online/TrelloClient.h"
#include "online/TrelloJobs.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmWizard.h"
#include "ui/logic/notes/NoteDocument.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/trello/TrelloNotice.h"
#include "ui/logic/trello/TrelloTaskActions.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/ChoicePageControls.h"
#include "ui/panels/CheckListTab.h"
#include "ui/panels/SettingsPanel.h"
#include "ui/panels/SeveralTasksPanel.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/panels/TrelloPagesPanel.h"

#include <QComboBox>
#include <QMenu>

using namespace Qt::StringLiterals;

// What the Trello commands ask of the window.
class MainTrelloMenuHost final : public TrelloMenuHost {
public:
    // The window owns this host through trelloMenuHost_, so the stored reference stays valid for
    // as long as the host exists.
    explicit MainTrelloMenuHost(TfrmMain& window) : w_(window) {}

    bool TrelloConnected() const override { return w_.f_TrelloConnected(); }
    void CloseTrelloMenus() override {
        // Both menus are null until f_BuildTrelloMenus has run; only a menu that is open at the
        // moment gets closed.
        for (QMenu* menu : {w_.ppTrello, w_.ppTrelloDopSync}) {
            if (menu && menu->isVisible())
                menu->close();
        }
    }
    void OpenTrelloWizard() override {
        // The wizard's Trello mode holds the sign-in pages.
        if (frmWizard)
            frmWizard->dlg_Wizard(1);
    }
    // Every Trello question goes out with "Trello" as its second argument; delayConfirm is passed
    // on unchanged.
    void AskTrelloQuestion(int kind, const QString& text, bool delayConfirm) override {
        w_.f_AskQuestion(kind, u"Trello"_s, text, false, delayConfirm);
    }
    void ShowTrelloPage(TShowPanel page) override { w_.f_ShowPanel(page); }
    // Without a job queue the scan request is dropped; otherwise one non-silent board update is
    // queued.
    void QueueBoardScan() override {
        if (!w_.trelloJobs_)
            return;
        TTrelloTaskSettings scan;
        scan.TaskType = ttUpdateTrelloBoards;
        scan.Silent = false;
        w_.trelloJobs_->AddNewTask(scan);
    }
    void QueueTrelloSettingsSave() override { QueueSettingsSave(ssTrello); }
    void TrelloStateChanged() override { w_.f_ShowTrelloConnection(); }
    void ForgetTrelloKey() override { w_.ForgetTrelloConsumer(); }

private:
    TfrmMain& w_;
};

// Creates the host first, so commands from the new actions reach RunTrelloCommand. The actions
// start without text; f_ShowTrelloConnection sets their texts and icons each time a menu is about
// to show. Both the Trello menu and the sync bar's menu carry an action for TrelloCommand::Sync.
void TfrmMain::f_BuildTrelloMenus() {
    trelloMenuHost_ = std::make_unique<MainTrelloMenuHost>(*this);
    ppTrello = new QMenu(this);
    ppTrello->setObjectName(u"ppTrello"_s);
    // The command is captured by value, so each action keeps its own command after this lambda
    // returns.
    const auto add = [this](QMenu* menu, const char* name, TrelloCommand command) {
        QAction* action = menu->addAction(QString(), this, [this, command] { f_TrelloCommand(command); });
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    lblTrelloConnect = add(ppTrello, "lblTrelloConnect", TrelloCommand::ConnectOrDisconnect);
    lblTrelloForgetKey = add(ppTrello, "lblTrelloForgetKey", TrelloCommand::ForgetKey);
    ppTrello->addSeparator();
    lblTrelloBoards = add(ppTrello, "lblTrelloBoards", TrelloCommand::Boards);
    lblTrelloExcluded = add(ppTrello, "lblTrelloExcluded", TrelloCommand::ExcludedCards);
    lblTrelloNewTasks = add(ppTrello, "lblTrelloNewTasks", TrelloCommand::NewTasksFromCards);
    ppTrello->addSeparator();
    lblTrelloSync = add(ppTrello, "lblTrelloSync", TrelloCommand::Sync);
    ppTrelloDopSync = new QMenu(this);
    ppTrelloDopSync->setObjectName(u"ppTrelloDopSync"_s);
    lblTrelloDopSync = add(ppTrelloDopSync, "lblTrelloDopSync", TrelloCommand::Sync);
    // Each popup shows the state as it is when it opens.
    connect(ppTrello, &QMenu::aboutToShow, this, &TfrmMain::f_ShowTrelloConnection);
    connect(ppTrelloDopSync, &QMenu::aboutToShow, this, &TfrmMain::f_ShowTrelloConnection);
}

// False when no client exists, so every caller can test the connection before a client is built.
bool TfrmMain::f_TrelloConnected() const {
    return trelloClient_ && trelloClient_->Connected();
}

// Commands sent before f_BuildTrelloMenus has created the host are ignored.
void TfrmMain::f_TrelloCommand(TrelloCommand command) {
    if (trelloMenuHost_)
        RunTrelloCommand(command, *trelloMenuHost_);
}

// Builds one view from the connection, the user profile, st_CreateNewTasks and TrelloConsumerKept.
// It then pushes that view to the settings panel, the menu actions and the several-tasks panel.
// While disconnected, the settings panel gets an empty user.
void TfrmMain::f_ShowTrelloConnection() {
    const bool connected = f_TrelloConnected();
    const TrelloMenuView view =
        TrelloMenuViewFor(connected, trelloClient_ ? trelloClient_->UserProfile() : QString(),
                          st_CreateNewTasks, TrelloConsumerKept());
    if (SettingsPanel* settings = f_SettingsPanel())
        settings->SetTrelloUser(connected ? trelloClient_->UserProfile() : QString());
    // f_BuildTrelloMenus creates all of these actions together, so checking one of them covers the
    // rest.
    if (lblTrelloConnect) {
        lblTrelloConnect->setText(view.connectText);
        lblTrelloConnect->setIcon(ilBlue18.Icon(view.connectImage));
        lblTrelloForgetKey->setText(lng_frmMain_TrelloForgetKey);
        lblTrelloForgetKey->setEnabled(view.forgetKeyEnabled);
        lblTrelloNewTasks->setText(view.newTasksText);
        lblTrelloNewTasks->setIcon(ilBlue18.Icon(view.newTasksImage));
        lblTrelloBoards->setText(lng_frmMain_TrelloActiveBoards);
        lblTrelloExcluded->setText(lng_frmMain_TrelloExcludedCards);
        lblTrelloSync->setText(lng_frmMain_TrelloSync);
        lblTrelloDopSync->setText(lng_frmMain_TrelloSync);
        // The five command actions share one enabled flag from the view; the forget-key action
        // follows forgetKeyEnabled instead.
        for (QAction* action :
             {lblTrelloBoards, lblTrelloExcluded, lblTrelloNewTasks, lblTrelloSync, lblTrelloDopSync})
            action->setEnabled(view.commandsEnabled);
    }
    if (SeveralTasksPanel* several = f_MultiTasksPanel())
        several->SetTrelloEnabled(connected);
}

void TfrmMain::f_TrelloMirrorChanged() {
    // The tasks follow the mirror first, so the pages and labels show the result.
    f_NTUpdateTrello();
    f_ShowTrelloConnection();
    f_BuildTrelloPage(2);
    f_BuildTrelloPage(3);
    f_UpdateActiveTaskLabel();
}

TrelloPagesPanel* TfrmMain::f_TrelloPages() const {
    return sidePanels_ ? qobject_cast<TrelloPagesPanel*>(sidePanels_->Panel(spTrelloBoards)) : nullptr;
}

// nWhat selects the work. 0 shows the boards and 1 shows the excluded cards. 2 refreshes the
// excluded cards and 3 refreshes the boards, each only while its own panel is current. Any other
// value does nothing. For example, f_TrelloMirrorChanged asks for 2 and 3, so while the boards
// page is open only the boards list is redrawn.
void TfrmMain::f_BuildTrelloPage(int nWhat) {
    TrelloPagesPanel* page = f_TrelloPages();
    if (!page || !trelloClient_)
        return;
    const TQVL_Trello* client = trelloClient_.get();
    // The lookup captures the raw client pointer and is used only during this call.
    const TrelloCardLookup find = [client](const QString& link) { return client->FindCardByLink(link); };
    switch (nWhat) {
    case 0:
        page->ShowBoards(TrelloBoardRows(client->BoardsList()));
        break;
    case 1:
        page->ShowExcludedCards(TrelloExcludedRows(client->ExclTasks(), find));
        break;
    case 2:
        if (f_CurrentPanel() == spTrelloTasks)
            page->RefreshExcludedCards(TrelloExcludedRows(client->ExclTasks(), find));
        break;
    case 3:
        if (f_CurrentPanel() == spTrelloBoards)
            page->RefreshBoards(TrelloBoardRows(client->BoardsList()));
        break;
    default:
        break;
    }
}

// Nothing happens without a client; otherwise the board flag changes at once and a Trello settings
// save is queued.
void TfrmMain::f_TrelloBoardSwitch(const QString& boardId, bool on) {
    if (!trelloClient_)
        return;
    // The next scan reads or skips the board.
    trelloClient_->SetBoardActive(boardId, on);
    QueueSettingsSave(ssTrello);
}

// An empty list returns before any save. Each link is removed one by one, then a single save
// follows. The refresh with 2 redraws only while the Trello tasks panel is current.
void TfrmMain::f_RemoveExcludedCards(const QStringList& links) {
    if (!trelloClient_ || links.isEmpty())
        return;
    for (const QString& link : links)
        trelloClient_->RemoveTaskFromEx(link);
    QueueSettingsSave(ssTrello);
    f_BuildTrelloPage(2);
}

// OutdatedExcludedLinks picks its links from the excluded list using the card lookup. Going
// through f_RemoveExcludedCards means an empty pick saves nothing.
void TfrmMain::f_RemoveOutdatedCards() {
    if (!trelloClient_)
        return;
    const TQVL_Trello* client = trelloClient_.get();
    f_RemoveExcludedCards(OutdatedExcludedLinks(
        client->ExclTasks(), [client](const QString& link) { return client->FindCardByLink(link); }));
}

// Requires sidePanels_ to exist. The page's three signals feed the board switch and the two
// removal handlers above.
void TfrmMain::f_WireTrelloPages() {
    auto* page = new TrelloPagesPanel(sidePanels_);
    sidePanels_->SetPanel(spTrelloBoards, page);
    connect(page, &TrelloPagesPanel::boardSwitched, this, &TfrmMain::f_TrelloBoardSwitch);
    connect(page, &TrelloPagesPanel::removeLinks, this, &TfrmMain::f_RemoveExcludedCards);
    connect(page, &TrelloPagesPanel::removeOutdated, this, &TfrmMain::f_RemoveOutdatedCards);
}

// ---- cards from tasks ----

bool TfrmMain::f_CreateCardsOffered() const {
    // Decided from the current selection and the connection state, each time it is asked.
    return CreateCardsOffered(f_GetSelectedTasks(), f_TrelloConnected());
}

// Returns quietly unless the window is connected, has selected tasks and has frmForms. DialogKind
// and the cleared exclude list tell the shared two-combo dialog that its answer is for card
// creation.
void TfrmMain::f_TaskMenuWriteToTrello() {
    if (!f_TrelloConnected() || f_GetSelectedTasks().isEmpty() || !frmForms)
        return;
    trelloClient_->SetBlockTimer(true);
    DialogExcludeList.clear();
    DialogKind = DialogKinds::CreateCards;
    QComboBox* boards = frmForms->BoardBox();
    // Painting stays off while the box is filled, so it repaints once rather than once per board.
    boards->setUpdatesEnabled(false);
    boards->clear();
    for (const ChoiceItem& item : TrelloSyncBoardItems(trelloClient_->BoardsList()))
        ChoicePageControls::AddItem(boards, item.text, item.image, item.uid);
    boards->setUpdatesEnabled(true);
    frmForms->dlg_SetTwoComboBox(lng_frmDlg_TrelloCreateTitle, lng_frmRules_lblTrelloInBoard,
                                 lng_frmRules_lblTrelloLists);
}

// Called through the client's CardsCreated callback. For example, created 3 and failed 1 syncs the
// rules mirror, logs "1 of the selected tasks got no card" and refreshes every selected item. It
// also refreshes the edit panel if that panel is open, then shows the notice built from the failed
// count.
void TfrmMain::f_TrelloCardsCreated(int created, int failed) {
    // The new cards are the rules' to read.
    if (created > 0)
        f_SyncRulesMirror();
    if (failed > 0)
        LogIt(u"Trello: %1 of the selected tasks got no card"_s.arg(failed));
    for (TZB_Task* task : f_GetSelectedTasks())
        f_RefreshTaskItem(task);
    if (created > 0 && f_CurrentPanel() == spEditTask)
        f_UpdateTaskPanel();
    const TrelloNotice notice = TrelloCardsNotice(failed);
    CurrentNotifier().New_Simple(notice.title, notice.text, notice.icon);
}

// ---- check lists and write-backs ----

void TfrmMain::f_FetchTrelloCheckLists(const TZB_Task& task) {
    // Queues a non-full fetch for this one card. The task's uid goes both into TaskUID and as the
    // only entry of TaskUIDs.
    if (!trelloJobs_ || !f_TrelloConnected())
        return;
    TTrelloTaskSettings fetch;
    fetch.TaskType = ttTasksCheckList;
    fetch.Silent = false;
    fetch.FullScan = false;
    fetch.CardLink = task.fLink;
    fetch.TaskUID = task.fUID;
    fetch.TaskUIDs = {task.fUID};
    trelloJobs_->AddNewTask(fetch);
}

// The replies are dropped when there is no check list tab; otherwise they are converted and handed
// over for the given task.
void TfrmMain::f_ChkLst_UpdateFromTrello(const QString& taskUid, const QList<TrelloCheckListReply>& lists) {
    if (CheckListTab* tab = f_CheckListTab())
        tab->UpdateFromTrello(taskUid, CheckListsFromTrello(lists), true);
}

// Only tasks linked to Trello can have a card. std::as_const selects the const overload of
// FindCardByLink.
const TTrelloCard* TfrmMain::f_TrelloCardOf(const TZB_Task& task) const {
    if (!trelloClient_ || task.fLinkType != lnk_Trello)
        return nullptr;
    return std::as_const(*trelloClient_).FindCardByLink(task.fLink);
}

// A write with nothing in it never reaches the job queue.
void TfrmMain::f_QueueTrelloWrite(const TTrelloWrite& write) {
    if (trelloJobs_ && write.HasAnything())
        trelloJobs_->AddNewWriteTask(write);
}

// The card is null for unlinked or unknown tasks. PlanWriteBack returning no value means there is
// nothing to queue.
void TfrmMain::f_QueuePlanWriteBack(const TZB_Task& task) {
    if (const std::optional<TTrelloWrite> write = PlanWriteBack(task, f_TrelloCardOf(task)))
        f_QueueTrelloWrite(*write);
}

// An empty description stands for both "no card" and "card without description".
QString TfrmMain::f_CardDescription(const TZB_Task& task) const {
    const TTrelloCard* card = f_TrelloCardOf(task);
    return card ? card->Description : QString();
}

// Requires both trelloClient_ and trelloJobs_ to exist. The callbacks capture this, so the client
// and the job queue call back into this window.
void TfrmMain::f_WireTrelloClient() {
    TQVL_Trello* client = trelloClient_.get();
    client->NTOnUpdate = [this] { f_TrelloMirrorChanged(); };
    client->SelectedTaskUIDs = [this] {
        QStringList uids;
        for (const TZB_Task* task : f_GetSelectedTasks())
            uids.append(task->fUID);
        return uids;
    };
    // Reads the global TaskStore rather than the window, and passes null when there is no store.
    client->TaskDescription = [](const QString& taskUID) {
        return GetTaskDesk(TaskStore ? TaskStore->GetTaskByUID(taskUID) : nullptr);
    };
    client->CardsCreated = [this](int created, int failed) { f_TrelloCardsCreated(created, failed); };
    trelloJobs_->CheckListsFetched = [this](const QString& taskUID,
                                            const QList<TrelloCheckListReply>& lists) {
        f_ChkLst_UpdateFromTrello(taskUID, lists);
    };
}
