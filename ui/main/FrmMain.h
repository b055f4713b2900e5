#pragma once

#include "core/store/IdleSource.h"
#include "lang/QtOwnTexts.h"
#include "ui/controls/ImageList.h"
#include "ui/logic/list/KeptSubjects.h"
#include "ui/logic/main/BackupRestore.h"
#include "ui/logic/main/CloseSequence.h"
#include "ui/logic/main/MainWindowEvents.h"
#include "ui/logic/main/SaveFailureReport.h"
#include "ui/logic/main/StartupSequence.h"
#include "ui/logic/pages/PageSubjects.h"
#include "ui/logic/panels/SidePanelRouting.h"
#include "ui/logic/panels/TaskEditorMenus.h"
#include "ui/logic/search/TaskSearch.h"
#include "ui/logic/trello/TrelloMenu.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/notify/TrayIcon.h"
#include "ui/pages/DialogHostWindow.h"
#include "ui/search/SearchBarHost.h"

#include <QIcon>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Glyph;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class RulesSeam;
class RulesTrelloMirror;
class SearchBar;
class TQVL_Update;
class AttemptsPanel;
class AttemptsPanelWindowHost;
class CheckListTab;
class CheckListTabWindowHost;
class SidePanelFrame;
class SettingsPanel;
class RulesEditorPanel;
class RulesEditorWindowHost;
class SeveralTasksPanel;
enum class SeveralTasksEntry;
enum class SeveralTasksField;
class TaskEditorPanel;
class TaskEditorStatusBar;
class TaskEditorWindowHost;
class TQVL_ImgLink;
class TQVL_Trello;
class TrelloJobs;
class TrelloMenuHost;
class TrelloPagesPanel;
struct TrelloCheckListReply;
struct TTrelloCard;
struct TTrelloWrite;
class ListDragWiring;
struct ListDoubleClickTarget;
class TZB_Attempt;
class TZB_Group;
class TZB_RepeatTask;
class TZB_Task;
class TaskListModel;

// The main window: the header with the running task, the left column of views, the task list,
// the side panels and the dialog layer. Its creation handler starts the program (data folder,
// settings, database); closing it ends the program.
//
// Where the methods live:
//   FrmMain.cpp            the window's widgets, its Qt events
//   FrmMainStartup.cpp     creation, setting the application to work, first show, language
//   FrmMainHeader.cpp      the header, the tray and the event handler object's requests
//   FrmMainClose.cpp       the close query, the close timer and the close
//   FrmMainTasks.cpp       the task commands, selection and new-task entry
//   FrmMainMultiTasks.cpp  the several-tasks panel
//   FrmMainViews.cpp       the views, the left column, and what the search bar asks for
//   FrmMainDialogs.cpp     the dialog layer and its dispatcher
//   FrmMainDialogPages.cpp the forms that host the dialog pages, made when first opened
//   FrmMainCatCli.cpp      the client and category chooser, opened and answered
//   FrmMainReports.cpp     the report, summary and charts pages
//   FrmMainGroups.cpp      groups in the list, moving tasks between groups, dragging in the list
//   FrmMainBoard.cpp       the board view, its cards and their moves
//   FrmMainCommands.cpp    the header's commands: settings, version and language menus, backup,
//                          restore, reset, shortcuts
//   FrmMainKeyboard.cpp    the task menu from the keyboard, Tab in the task area
//   FrmMainPanels.cpp      the side panels: which one shows (SidePanelRouting), their links, F2, F4
//   FrmMainTrello.cpp      the Trello menus and pages, cards made from tasks, write-backs
//   FrmMainTrelloScan.cpp  a Trello scan's mirror applied to the tasks
// The search bar with its popups and the completed view's pager is a class of its own
// (ui/search/SearchBar.h) that tells the window what the user asked for (SearchBarHost).
class TfrmMain : public QMainWindow,
                 public MainWindowEvents,
                 public DialogHostWindow,
                 private StartupHost,
                 private CloseHost,
                 private SearchBarHost {
    Q_OBJECT
public:
    // Runs the creation handler: unless the data folder is empty, the application is set to
    // work before this returns. The settings store and the task store must exist.
    explicit TfrmMain(MainWindowSeams seams = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // --- start-up ---
    // Called by the creation handler, and by the wizard's finish with bAfterWizard true.
    void SetAppToWork(bool bAfterWizard, bool bNeedLoadSettings);
    // The first show; runs once. Showing the window queues it.
    void FormShow();
    bool f_NeedWizard() const { return startup_.f_NeedWizard(); }
    const StartupSequence& Startup() const { return startup_; }
    // The platform's language id as read at creation.
    const QString& SystemLanguageID() const { return systemLanguageId_; }
    // The folders the data folder is chosen from (the wizard's folder options).
    const DataFolderRoots& FolderRoots() const { return folderRoots_; }
    const QString& DataFolder() const { return dataFolder_; }
    // The wizard's finish: the data live in `folder` from now on, chosen in `placeFile`.
    void UseDataFolder(const QString& folder, const QString& placeFile);
    // The wizard's finish, before anything in `folder` is read, written or deleted: false when
    // another running program holds it. A folder not there yet passes (claim it again once made).
    bool ClaimDataFolder(const QString& folder);
    // Gives the Trello client the API key of the settings and the consumer secret (from the
    // settings file where no secret service took it, else from the secret service), then runs
    // `done` (later when the secret service is asked: it answers through the event loop).
    void ReadTrelloConsumer(std::function<void()> done);
    // A key and secret that Trello accepted: the key goes into the settings, the secret into
    // the secret service, or scrambled into the settings file where none takes it.
    void KeepTrelloConsumer(const QString& apiKey, const QString& secret);
    // A consumer secret the settings file still holds (no secret service took it in an earlier
    // run) goes into the secret service; the file lets go of it once the service has confirmed.
    void MoveTrelloConsumerFromFile();
    // Forgets the key and the secret wherever they are kept.
    void ForgetTrelloConsumer();
    // A key or secret is kept (the settings hold a key, or the client has both).
    bool TrelloConsumerKept() const;
    // Queues a full scan of the member's boards (the wizard after its sign-in).
    void QueueTrelloBoardScan();

    // --- language ---
    // Selects a language: a language file of the language folder when it loads, else the
    // built-in Russian or English texts. Redraws nothing.
    void f_SetNormalLang(const QString& nFilename, bool nIsLocal);
    // Re-applies the texts everywhere after a language change.
    void f_ChangeAllLang();
    void f_ApplyLanguage();
    void f_SetColorLabelTitles();

    // --- the list ---
    // Loads the database, repairs the main-list order, builds the current view and checks the
    // repeating tasks.
    void f_FullLoad();
    // Rebuilds the current view from scratch.
    void f_BuildFilter();
    // Rebuilds it for what the program did by itself (a scan made tasks): at once, or once the
    // open page or menu has closed, as they act on the selection the build empties.
    void f_RebuildWhenFree();
    // A view link was clicked (the link is the sender): switches to its view and rebuilds.
    void f_LeftPanelClick(QObject* sender);
    // Ctrl+F: opens the search bar, or closes it and resets the search.
    void acSearchExecute();
    TaskListModel* TaskList() const { return taskListModel_; }
    // The search bar's search as last applied (ui/search/SearchBar).
    TaskSearch& Search();

    // --- task commands ---
    // The task of the first selected task row, or null.
    TZB_Task* f_GetSelectedTask() const;
    // The tasks of all selected task rows, in list order.
    QList<TZB_Task*> f_GetSelectedTasks() const;
    TZB_Task* CurrentTask() const { return f_CurrentTask(); }
    // A press in the list: `row` -1 is the empty area. Applies the selection rules; the right
    // button opens the task menu over a task row.
    void lstBoxTasksMouseDown(int row, Qt::MouseButton button, bool ctrl);
    void lstBoxTasksMouseUp();
    // A double click: a task row runs or stops its task, a group header collapses or expands.
    void lstBoxTasksDblClick(int row);
    // A double click in the list, on the row its first press hit.
    void f_ListDoubleClick(const ListDoubleClickTarget& target);
    // Enter in the new-task field; the field's glyph acts the same.
    void f_NewTaskGlyphClick();
    // The task menu's commands, on the selected tasks.
    void f_TaskMenuSetCompleted();
    // Completes the tasks, or cancels their completion, as `complete` says; one repeating task
    // (`lead`) asks first, and the answer gives that task the same state.
    void f_SetTasksCompleted(const QList<TZB_Task*>& tasks, TZB_Task* lead, bool complete);
    void f_TaskMenuSetImportant();
    // Every task whose importance differs from `important` is toggled as by a click on its star.
    void f_SetTasksImportant(const QList<TZB_Task*>& tasks, bool important);
    // A click on the star of a row or card: the task's importance flips and is saved; a task
    // that became important moves to the top of its group.
    void f_TaskImageImpotantClick(TZB_Task* task);
    // The task's row in the list, or its card on the board, shows all its values again.
    void f_RefreshTaskItem(TZB_Task* task);
    void f_TaskMenuDelete();
    // Asks whether to delete the tasks; "Yes" deletes those that still exist, whatever the
    // selection has become meanwhile.
    void f_AskDeleteTasks(const QList<TZB_Task*>& tasks);
    // Opens the task's link (its Trello card or another address) in the browser.
    void f_TaskMenuOpenLink(const TZB_Task* task);
    // "Edit labels": the colour-label page over the selected tasks' base labels.
    void f_TaskMenuSetLabels();
    // The colour-label page over the tasks' base labels; its result goes to these tasks.
    void f_OpenLabelPage(const QList<TZB_Task*>& tasks);
    // The limit and plan page for one task ("Your limit value", "Your planned date").
    void f_OpenLimitPage(TZB_Task* task);
    // The task menu for the selection, at a point of the screen.
    void f_ShowTaskMenu(const QPoint& globalPos);

    // --- header and task store events ---
    void f_StartStopTask();
    void f_UpdateTimeActive();
    void f_UpdateActiveTaskLabel();
    void f_StartButtonClick();
    void f_NTOnTaskLimit(TZB_Task* task);
    void f_TaskModified(TZB_Task* task);
    void f_RemoveItemFromList(TZB_Task* task);
    void f_AddNewTaskToList(TZB_RepeatTask* pair);
    // A save of the database or the settings ended; a failure is told once (the reason and the
    // data folder), the timers and the close try again.
    void f_SaveDone(SaveFailureReport::File file, bool ok, const QString& reason);
    // Tries again the saves that failed last.
    void f_RetryFailedSaves();
    void f_DatabaseSaveDone(bool ok, const QString& reason, bool wholeFile);
    void f_SettingsSaveDone(bool ok, const QString& reason) {
        f_SaveDone(SaveFailureReport::File::SettingsFile, ok, reason);
    }
    // A click on the tray icon, or one the popups forward: shows the window.
    void f_TrayClick();
    void f_HideToTray();
    void f_ShowFromTray();
    // The tray menu's entries: the exit entry closes, the other hides or restores.
    void lblExitAppClick(QObject* sender);

    // --- closing ---
    // The close timer's tick (every 100 ms while a deferred close waits).
    void tmrCloseTimer();
    QTimer& tmrClose() { return tmrClose_; }
    const CloseSequence& Closing() const { return closing_; }
    // Closes at once whatever state the window is in (the application is quitting anyway).
    void CloseNow();
    // The desktop session is ending: saves the running attempt at once, then closes.
    void SessionEnding();

    // --- what the event handler object asks of the window ---
    void ShowTimeToday(const QString& text) override;
    void RefreshRunningState() override;
    void RefreshActiveTaskTime() override;
    void RefreshActiveTaskHeader() override;
    void TaskModified(TZB_Task* task) override;
    void OpenIdlePage() override;
    void BringToFront() override;
    void ShowLinkNotice(const QString& title, const QString& text, const QString& linkText, int icon,
                        int linkIcon, std::function<void()> onClick) override;
    void InstallUpdate(const QString& file) override;

    TTrayIcon* Tray() const { return f_Tray; }

    // --- the dialog layer (FrmMainDialogs.cpp) ---
    // Shows the layer; the pages the opener showed join it first if their forms still hold them.
    void ShowDialog(bool Fixed, int W, int H) override;
    void CloseDialog() override;
    // Hides every page layout; leaves the layer itself alone.
    void f_HideAllDialogs();
    // A click on the dimmed area: the open page's close glyph when it is enabled.
    void rctBlackClick();
    // The dialog page `name` in the layer, taken in (as it is, shown or hidden) if its form still
    // holds it (FrmMainDialogPages.cpp); nullptr for a name of no dialog page.
    QWidget* f_DialogPage(const QString& name);
    // Opens the question page for dialog `kind` (its "Yes" goes to the dispatcher); with
    // `delayConfirm` the "Yes" button is held back for five seconds.
    void f_AskQuestion(int kind, const QString& title, const QString& text, bool defaultYes,
                       bool delayConfirm);

    // --- groups (FrmMainGroups.cpp) ---
    // Moves the selected tasks (or `tasks` when given) to the end of the group's section.
    void f_MoveSelectedToGroup(const QString& groupUID, const QList<TZB_Task*>& tasks = {});
    // Moves one task to the top of a group; with onlyFromOtherGroup, nothing when it is there.
    void f_MoveTaskToGroup(TZB_Task* task, const QString& groupUID, bool onlyFromOtherGroup);
    void f_MoveImportantToTop(TZB_Task* task);
    // A new group, first in the list, made of the tasks the group page was opened for (the
    // selected ones); nothing when none of them is left.
    void f_CreateGroupFromSelection(const QString& title, const QString& colorName, bool closedOnStart);
    // A group just made by the store: its header goes to the top of the list.
    void f_AddGroupToList(TZB_Group* group);
    // The group's title or colours changed: repaints its header and its rows.
    void f_UpdateGroupView(TZB_Group* group);
    // Collapses or expands a section of view 1 (its header's double click or arrow).
    void f_GroupHeaderToggle(TZB_Group* group);
    // The group page: a new group (from the selection or empty), or `edited` changed.
    // `grouped`: the tasks a group made from the selection takes (a menu's, kept as it opened);
    // none given, those selected now.
    void f_OpenGroupPage(TZB_Group* edited, bool fromSelection, const QList<TZB_Task*>& grouped = {});
    // Replaces the page's question by an answer given at once (window tests without the dialog
    // pages); an empty answer cancels.
    using GroupTitleAsker = std::function<QString(QWidget* parent, const QString& current)>;
    void SetGroupTitleAsker(GroupTitleAsker asker) { askGroupTitle_ = std::move(asker); }
    // A title answered for the group page without the page.
    void f_ApplyGroupTitle(TZB_Group* edited, bool fromSelection, const QString& answer);
    // The group menu over a header row of view 1, and the menu of the list's empty area.
    void f_ShowGroupMenu(int headerRow, const QPoint& globalPos);
    void f_ShowEmptyListMenu(const QPoint& globalPos);
    // Every entry of the two group menus (the entry is the sender).
    void lblEmptyCreateNewFolderClick(QObject* sender);
    // The ungroup confirmation's buttons; closing it any way forgets the group.
    void btnUngroupApplyClick();
    void btnUngroupCancelClick();
    void f_UngroupGroup();
    TZB_Group* GroupToUngroup() const { return f_GroupToUngroup; }
    // The tasks the open page or question was opened for, those of them that still exist.
    QList<TZB_Task*> PageTasks() const { return f_PageTasks(); }
    // A drop of the row `sourceRow` on the row `targetRow` of view 1.
    void f_TaskDragDrop(int targetRow, int sourceRow);
    // The row as a drop sees it (selected as the list shows it), and the selected rows in order.
    ListItem f_ListItemAt(int row) const;
    QList<ListItem> f_SelectedListItems() const;
    // The new occurrence of a repeating task gets its row (its order place is the store's).
    void f_PlaceNextOccurrence(TZB_RepeatTask* pair);
    // The press-and-hold drag of the list (its timer is tmrMouseDown).
    ListDragWiring* ListDrag() const { return listDrag_; }

    // --- the board (FrmMainBoard.cpp) ---
    // Makes the board object and its widgets in the task list's place (hidden); runs once.
    void f_BuildBoard();
    // True while view 1 is shown as a board.
    bool f_BoardInUse() const;
    // The selected cards of the column last pressed, top to bottom.
    QList<TZB_Task*> f_BoardSelectedTasks() const;
    // Builds the board again from the main-list order (keeping each column's place) and selects
    // `tasks` in their column, which becomes the current one. For moves made outside the board.
    void f_BoardShowTasks(const QList<TZB_Task*>& tasks);
    // Selects `tasks` in their column of the board as it stands (no rebuild).
    void f_BoardSelectTasks(const QList<TZB_Task*>& tasks);
    // The board switch of the display menu.
    void chkTaskStyleKanbanChange(bool checked);

    // --- the completed view (FrmMainViews.cpp) ---
    // Enters the completed view: page 1, the remembered period from now, the search bar open.
    void f_EnterCompletedView();
    int CompletedPage() const;

    // --- the header's commands (FrmMainCommands.cpp) ---
    // The header's task title: scrolls the list to the running (else last active) task's row.
    void lblActiveTaskNameClick();
    // Ctrl+H: the tray menu's hide/restore entry.
    void acHideExecute();
    // F2, F5 and F4; true when the key was used.
    bool FormKeyDown(int key);
    void ppSettNotifyPopup();
    // The three notification switches (the clicked one flips).
    void chkNotifyRunClick(QObject* sender);
    // "Check for updates" and the beta switch (also the version-check error notice's retry).
    void lblAppUpdateCheckClick(QObject* sender);
    void ppLangPopup();
    // English, the system's Russian or a language file (the language page).
    void rbLangEnglishClick(QObject* sender);
    // Backup, restore and reset.
    void lblSARArchiveClick(QObject* sender);
    // The note editor's six actions with (or without) their shortcuts.
    void f_SetRVShortkeys(bool IsEnabled);
    // Whether the desktop has a notification area now (tests replace it).
    void SetTrayAvailability(std::function<bool()> available) { trayAvailable_ = std::move(available); }
    bool TrayAvailable() const;
    // The file a manual backup goes to; empty when the user cancels (tests replace it).
    std::function<QString(QWidget* parent, const QString& filter)> f_AskBackupFile;
    void acRefreshExecute();
    QMenu* SettNotifyMenu() const { return ppSettNotify; }
    QMenu* AppUpdateMenu() const { return ppAppUpdate; }
    QMenu* LangMenu() const { return ppLang; }
    QMenu* SaveAndArchiveMenu() const { return ppSaveAndArchive; }

    // --- the side panels (FrmMainPanels.cpp) ---
    // The panel on show, and the current task: a selected task or null, the task of the editor or
    // of the attempts panel, or the task last pressed in the list, so that F2 can open it.
    TShowPanel f_CurrentPanel() const;
    TZB_Task* f_CurrentTask() const;
    // The task the editor or the attempts panel shows; null while neither shows one.
    TZB_Task* f_ShownTask() const;
    void f_SetCurrentTask(TZB_Task* task);
    // A press on a task (null: a header or the empty area), once its selection is applied.
    void f_TaskPressed(TZB_Task* task);
    // The view was rebuilt or lost rows: the panel's task stays selected or its panel closes.
    void f_ViewChanged();
    // Selects the task's row or card alone, without the side panel following; false without one.
    bool f_KeepTaskSelected(TZB_Task* task);
    void f_ShowPanel(TShowPanel nWhatPanel);
    // The task list as sender means another panel follows at once: the column stays.
    void f_HidePanel(QObject* Sender);
    // The selection changed: chooses the panel (null sender: the counters are refreshed).
    void lbTasksChange(QObject* Sender);
    // A numbered link area of a panel or of the Trello bar.
    void f_PanelLinkClick(int tag);
    // F2 and F4.
    void acEditTaskExecute();
    void acOpenMemoExecute();
    // The settings link of the left column.
    void loSettingsClick();
    // One of the editor's tabs ("Task data", "Checklists") was clicked.
    void f_TaskTabClick(QObject* sender);
    // The column and its panels; the real panels are put in by f_BuildSidePanels.
    SidePanelFrame* SidePanels() const { return sidePanels_; }
    // The task editor, its check-list tab and the attempts panel.
    void f_UpdateTaskPanel();
    void f_ApplyTaskPanelEdits(QObject* Sender);
    void f_LimitMenuClick(int hours);
    void f_PlanMenuClick(std::optional<PlanButton> button);
    void f_BuildAttemptsList(const TZB_Attempt* select);
    void f_BuildCheckLists();
    // The client or category chooser of a dialog kind, with the task whose value is preselected.
    void f_OpenCatCli(int kind, TZB_Task* preselectFor);
    // The settings panel's display-style menu, its board switch and the mass operations menu.
    QMenu* TaskStyleMenu() const { return ppTaskStyleDisplay; }
    QMenu* MassEditorMenu() const { return ppMassEditor; }
    SettingsPanel* f_SettingsPanel() const;
    // The rules editor page; null while the program has no rules engine.
    RulesEditorPanel* f_RulesEditorPanel() const;

    // --- the several-tasks panel (FrmMainMultiTasks.cpp) ---
    SeveralTasksPanel* f_MultiTasksPanel() const;
    // A row of the panel, by its tag; the four entries of its two popups.
    void f_MultiTasksClick(int tag);
    void f_MultiTasksMenuClick(SeveralTasksEntry entry);
    // The limit and plan menus under the panel, and their page for several tasks.
    void f_MultiTasksLimitClick(int minutes);
    void f_MultiTasksPlanClick(std::optional<PlanButton> button);
    void f_MultiTasksPageClick(SeveralTasksField field);
    // The spreadsheet report of the selected tasks.
    void f_MultiTasksReport();
    // The file a report goes to; empty when the user cancels (tests replace it).
    std::function<QString(QWidget* parent, const QString& filter)> f_AskReportFile;
    // --- the client and category chooser (FrmMainCatCli.cpp) ---
    // Shows the chooser over the report and mass-replace pages with `current` chosen and
    // `excluded` left out; DialogKind (and DialogReturnMode) are set by the caller.
    void f_CatCli(bool isClient, const QString& current, const QStringList& excluded);
    // The chooser's client or category for the tasks it was opened for: the editor's task, or
    // those the several-tasks panel had selected.
    void f_SetTasksCatCli(bool isClient, const QString& uid);
    // The mass-replace page back after its chooser, with what was chosen.
    void f_ReturnToMassReplace(int returnMode, const QString& uid);
    // The mass-replace page opens the chooser through the window.
    void f_WireChooserCallers();
    // The note editor for a task's note (nothing without a task), and for the working note.
    void f_OpenTaskNote(TZB_Task* task);
    void f_OpenWorkingNote();
    // The left column's report, summary and charts links.
    void f_OpenReport();
    void f_OpenSummary();
    void f_OpenCharts();
    // The charts page in the dialog frame with its title, as opened or back from the chooser;
    // false without the forms.
    bool f_ShowChartsPage();

    // --- Trello (FrmMainTrelloScan.cpp) ---
    // The client's mirror changed (a scan ended, or sign-out): linked tasks take their cards'
    // values, tasks are made from the member's cards when that is switched on, the rules act.
    void f_NTUpdateTrello();

    // --- Trello (FrmMainTrello.cpp) ---
    bool f_TrelloConnected() const;
    // The commands of the Trello menu and of the Trello bar's sync menu.
    void f_TrelloCommand(TrelloCommand command);
    // The connection as it stands: the settings panel's Trello row, both menus and the
    // several-tasks panel's Trello row.
    void f_ShowTrelloConnection();
    // The client's mirror or connection changed (after a scan, a sign-in or a sign-out).
    void f_TrelloMirrorChanged();
    // The rules read the client's mirror as it stands while a client is signed in; none after.
    void f_SyncRulesMirror();
    // 0 builds the boards page, 1 the excluded-cards page; 2 refreshes the excluded-cards page and
    // 3 the boards page in place, each only while it is shown.
    void f_BuildTrelloPage(int nWhat);
    TrelloPagesPanel* f_TrelloPages() const;
    void f_TrelloBoardSwitch(const QString& boardId, bool on);
    // The links leave the excluded cards (the row glyph, the row menu).
    void f_RemoveExcludedCards(const QStringList& links);
    void f_RemoveOutdatedCards();
    // "Create tasks in Trello": the page that chooses the board and the list for the selection.
    bool f_CreateCardsOffered() const;
    void f_TaskMenuWriteToTrello();
    void f_TrelloCardsCreated(int created, int failed);
    // "Get checklists from Trello card", and the client's answer.
    void f_FetchTrelloCheckLists(const TZB_Task& task);
    void f_ChkLst_UpdateFromTrello(const QString& taskUid, const QList<TrelloCheckListReply>& lists);
    // The card of a task linked to Trello, when the client has it.
    const TTrelloCard* f_TrelloCardOf(const TZB_Task& task) const;
    // Write-backs of a task's edits to its card.
    void f_QueueTrelloWrite(const TTrelloWrite& write);
    void f_QueuePlanWriteBack(const TZB_Task& task);
    QString f_CardDescription(const TZB_Task& task) const;
    QMenu* TrelloMenu() const { return ppTrello; }
    QMenu* TrelloSyncMenu() const { return ppTrelloDopSync; }
    TQVL_Trello* TrelloClientOfWindow() const { return trelloClient_.get(); }
    TrelloJobs* TrelloJobsOfWindow() const { return trelloJobs_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go round the search field, the list (or the board) and the new-task field.
    bool focusNextPrevChild(bool next) override;

private:
    // Before the view's rows change: the attempts panel closes, and the selection is cleared
    // without its events, with no task current. The side panel settles after the change.
    void f_ClearSelectionForViewChange();

    // --- StartupHost ---
    void PrepareWindow() override;
    void ChooseDataFolder() override;
    bool DataFolderNeedsWizard() const override;
    void CreateTrelloClient() override;
    void CreateTrelloJobs();
    void SelectStoredLanguage() override;
    void BuildPanels() override;
    void ApplyLanguage() override;
    void ConfigurePopupsAndLinks() override;
    void BindNoteEditorActions() override;
    void CreateVersionChecker() override;
    void SetDataPaths() override;
    void RecoverInterruptedRestore() override;
    void TellInterruptedRestore() override;
    void TellJournalSetAside() override;
    void InstallIdleSource() override;
    void WireVersionChecker() override;
    void SetPopupCloseGlyph() override;
    void DayRestart() override;
    void WireNotifyManager() override;
    void WireTaskStoreEvents() override;
    void LoadSettings() override;
    void StartUpUpdateCheck() override;
    void FullLoad() override;
    void SetTrelloConnected() override;
    void ReadStoredTrelloSignIn() override;
    void ApplyTrelloSignIn(const TrelloSignIn& signIn) override;
    void SaveAllSettings() override;
    QString EmergencyCopyStamp() override;
    void OpenEmergencyRestore(const QString& stamp) override;
    void UnblockTrelloTimer() override;
    bool DatabaseUnreadable() const override;
    bool AskReplaceUnreadableDatabase() override;
    bool ReplaceUnreadableDatabase() override;
    void EndWithoutSaving() override;
    bool TerminationPending() const override;
    void CreateTrayIcon() override;
    void PrepareDialogPages() override;
    void ApplyRulesToOpenTasks() override;
    void ShowTodayAndActiveTask() override;
    void OpenWizard() override;
    void ShowMessagePage(const QString& title, const QString& text) override;

    // --- CloseHost ---
    void StopActiveTask() override;
    void HideWindow() override;
    void SetCloseTimerEnabled(bool enabled) override;
    void CloseWindowAgain() override;
    void TellLinksGoingDown() override;
    void ShutdownPopups() override;
    void FreeVersionCheckerAndScheduler() override;
    bool DatabaseFileVanished() const override;
    void MakeEmergencyCopy() override;
    bool SaveTasks() override;
    bool SaveSettings() override;
    bool AskRetrySave() override;
    // The folder a failed save is told about: the database's, else the data folder.
    QString SaveFolderShown() const;
    void StopStores() override;
    void FreeTray() override;
    void Log(const QString& text) override;

    // --- building the window ---
    void BuildWidgets();
    QWidget* BuildHeader();
    QWidget* BuildLeftColumn();
    QWidget* BuildTaskArea();
    QWidget* BuildRightColumn();
    void BuildDialogLayer(QWidget* central);
    // Hands ilBlue18 to the dialog pages' title and fields (once their form exists).
    void GiveDialogPagesImages();
    void f_BuildSidePanels();
    void f_BuildLeftPanel();
    // The pictures of the left column's tools (settings, reports, charts, summary, working note).
    void f_GiveToolLinksImages();
    void f_FreeLeftPanel();
    // The highlight plate of the view's link at `opacity`; the other views' plates are hidden.
    void f_HighlightView(int view, qreal opacity);
    void f_BuildMainList();
    // Presses and double clicks on the list, Enter and focus in the new-task field.
    bool f_TaskListEvent(QObject* watched, QEvent* event);
    void f_SelectRows(const std::vector<int>& rows);
    QWidget* BuildNewTaskBar(QWidget* parent);
    // The new-task glyph's picture, opacity and cursor as the field gains or loses the focus.
    void f_NewTaskFieldFocus(bool focused);
    // Stops the task when it runs, else starts it unless it is completed.
    void f_RunOrStop(TZB_Task* task);
    // Stops the task if `stop` and it runs; starts it if not `stop` and it neither runs nor is
    // completed; otherwise does nothing.
    void f_RunOrStop(TZB_Task* task, bool stop);
    // Keeps the today's-time block wide enough for its caption and a two-hour total.
    void FitTimeTodayBlock();

    MainWindowSeams seams_;
    ForwardTrelloJobs trelloJobsSeam_;          // the close path reaches the client's queue through it
    std::unique_ptr<TQVL_Trello> trelloClient_; // the global TrelloClient while the window lives
    // What the rules engine reads of the client's mirror while a client is signed in.
    std::unique_ptr<RulesTrelloMirror> rulesMirror_;
    std::unique_ptr<TQVL_Update> appUpdate_; // the version checker and its two items
    std::unique_ptr<TrelloJobs> trelloJobs_; // before the client goes, its queue goes
    QTimer tmrTrelloSync_;
    StartupSequence startup_;
    CloseSequence closing_;
    SaveFailureReport saveFailures_;
    QString systemLanguageId_;
    // Qt's own texts (file dialogs, message boxes) follow the language chosen.
    QtOwnTexts qtOwnTexts_;
    DataFolderRoots folderRoots_;
    QString dataFolder_;
    bool firstShowQueued_ = false;
    bool droppingRows_ = false;            // a drop's row changes choose no side panel until it ends
    std::optional<KeptRows> listDragRows_; // the rows selected when the list's drag started
    bool selectionLate_ = false;           // the list's selection changed while its rows were changing
    // The only selected row (or task row), pressed: the selection is cleared at the release
    // unless the press became a drag.
    QPersistentModelIndex unselectOnRelease_;
    std::unique_ptr<IdleSource> idleSource_;

    // State the documents name.
    QPointer<TTrayIcon> f_Tray;
    QPointer<TrayMenu> ppTrayMenu;
    QIcon f_TrayIcon;
    QIcon f_TrayIcon_Active;
    std::unique_ptr<TaskbarOverlay> f_TaskBar;
    QIcon f_TaskBarIcon;
    QTimer tmrClose_;
    QTimer tmrAutobackup_;
    QTimer* tmrSaveRetry_ = nullptr;        // a child, so tests find it by name
    InterruptedRestore interruptedRestore_; // what the start found, until the user is told
    ImageList ilStartButtons;
    ImageList ilBlue18;

    // Controls the documents name (object names as written here).
    QLabel* lblActiveTaskName = nullptr;
    QLabel* lblTimeActiveTask = nullptr;
    QWidget* lyTimeToday = nullptr;
    QLabel* lblTimeToday = nullptr;
    QLabel* lblTimeTodaySec = nullptr;
    QWidget* lyStartButton = nullptr;
    Glyph* glyStartButton = nullptr;
    SearchBar* lbSearchItem = nullptr; // with the completed view's pager, placed under the list
    QListView* lstBoxTasks = nullptr;
    TaskListModel* taskListModel_ = nullptr;
    QWidget* pnlNewTask = nullptr;
    QLineEdit* edNewTaskTitle = nullptr;
    Glyph* glyNewTask = nullptr;
    QLabel* lblAddTaskInfo = nullptr; // the new task is stored but the view hides it
    QMenu* ppTaskMain = nullptr;
    SidePanelFrame* sidePanels_ = nullptr;
    QWidget* pnlAllRight = nullptr;
    QWidget* pnlPopups = nullptr;
    QWidget* lyDialogBlack = nullptr;
    QWidget* lyRealDialog = nullptr;
    QList<QWidget*> leftLinks_; // the eleven places of the left column's links, in order

    // --- the dialog layer (FrmMainDialogs.cpp) ---
    friend class MainDialogEffects;
    class DialogLayer* dialogLayer_ = nullptr;
    // Takes into the layer the pages that are shown while their forms still hold them: a page
    // joins the layer the first time it opens, and stays (FrmMainDialogPages.cpp).
    void HostOpeningDialogPages();
    // Set while the start-up waits for the answer about an unreadable database.
    std::function<void(bool yes)> unreadableAnswered_;
    // The tasks or the attempt an open question or page was opened for, by identifier: its
    // answer acts on them even when the selection or the side panel moved on meanwhile, and never
    // on a task or an attempt that is gone.
    friend class AttemptsPanelWindowHost;
    void f_SetPageTasks(const QList<TZB_Task*>& tasks);
    QList<TZB_Task*> f_PageTasks() const;
    // `attempt` of `task`, or a new attempt of `task` when null.
    void f_SetPageAttempt(const TZB_Task& task, const TZB_Attempt* attempt);
    std::optional<PageSubjects::AttemptSubject> f_PageAttempt() const;
    // The state the question about completing a repeating task was asked for.
    std::optional<bool> f_PageCompletion() const;
    PageSubjects pageSubjects_;

    // --- groups (FrmMainGroups.cpp) ---
    // Called once the list exists: the drag wiring and the arrow clicks.
    void f_WireGroupsAndDrag();
    bool f_ListShowsSections() const;
    // View 1 follows the order after a change; rows that stay keep their selection.
    void f_SyncMainRows();
    void f_SelectTaskRows(const QList<TZB_Task*>& tasks);
    void f_BuildGroupMenus();
    TZB_Group* f_GroupToUngroup = nullptr;
    // The group the group menu was opened for (a header of the list or a column of the board),
    // by identifier: its entries act on it at the pick whatever a rebuild did meanwhile.
    QString groupMenuUid_;
    QMenu* ppGroupEdit = nullptr;
    QMenu* ppEmptyTaskList = nullptr;
    QWidget* ppGroupUngroup = nullptr;
    QLabel* lblGroupUngroupText = nullptr;
    QWidget* btnUngroupApply = nullptr;
    QWidget* btnUngroupCancel = nullptr;
    ListDragWiring* listDrag_ = nullptr;
    GroupTitleAsker askGroupTitle_;

    // --- the board (FrmMainBoard.cpp) ---
    // Shows the board or the list after every build of the list, and builds the board.
    void f_SyncBoardWithList();
    void f_BoardCardPressed(class BoardColumnWidget* column, int row, Qt::MouseButton button,
                            const QPoint& globalPos);
    void f_BoardGroupMenu(TZB_Group* group, const QPoint& globalPos);
    class TZB_Kanban* kanban_ = nullptr;

    // --- SearchBarHost (FrmMainViews.cpp) ---
    bool CompletedViewShown() const override;
    void SearchChanged() override;
    void PeriodChosen() override;
    void FocusListRequested() override;
    void PageChosen() override;
    void ChooseClientOrCategory(bool category, const QString& current) override;
    // The completed view's period from the bar's choice at the current time.
    void f_SetCompletedPeriod();

    // --- the side panels (FrmMainPanels.cpp) ---
    friend class MainPanelHost;
    friend class MainRulesHost;
    void f_WireSidePanels();
    // The list's rows stand still again: a selection change they made is answered now.
    void f_ListRowsSettled();
    void f_GiveSidePanelsImages();
    // Opens or closes a popup menu at the pointer.
    // Opens `menu` under the row of link `tag` (at the pointer when no such row shows), or
    // closes it when it is open.
    void f_TogglePopup(QMenu* menu, int tag);
    // The editor's menus (extras, repeat, limit, plan, status).
    void f_EditorMenuLink(int tag);
    // The settings panel's own menus and rows (display style, mass operations, rules, labels).
    void f_BuildSettingsMenus();
    void f_WireSettingsPanel(SettingsPanel* panel);
    void f_WireMultiTasksPanel(SeveralTasksPanel* panel);
    // The several-tasks panel's state when it opens: the Trello row and the group rows.
    void f_PrepareMultiTasksPanel();
    QMenu* ppTaskStyleDisplay = nullptr;
    class QAction* chkTaskStyleKanban = nullptr;
    QMenu* ppMassEditor = nullptr;
    class QAction* lblMassEditorClient = nullptr;
    class QAction* lblMassEditorCategory = nullptr;
    // The field the limit and plan page was opened for from the several-tasks panel.
    std::optional<SeveralTasksField> f_MultiPageField;
    // The tasks selected when the panel's popup opened: its entries and the page it opens act on
    // them. Without a popup opened, the selection.
    std::optional<KeptTasks> multiPopupTasks_;
    QList<TZB_Task*> f_MultiPopupTasks() const;
    RulesSeam& Rules();
    std::unique_ptr<SidePanelHost> panelHost_;
    std::unique_ptr<class TaskRulesHost> rulesHost_;
    std::unique_ptr<SidePanelRouting> routing_;
    // The rules engine behind the seam, or no rules where the program has no engine.
    std::unique_ptr<RulesSeam> programRules_;
    std::unique_ptr<TaskEditorWindowHost> editorHost_;
    std::unique_ptr<AttemptsPanelWindowHost> attemptsHost_;
    std::unique_ptr<RulesEditorWindowHost> rulesEditorHost_;
    std::unique_ptr<CheckListTabWindowHost> checkListHost_;
    // The panels in the column's places (null while a place holds something else).
    TaskEditorPanel* f_TaskEditor() const;
    TaskEditorStatusBar* f_EditorStatusBar() const;
    AttemptsPanel* f_AttemptsPanel() const;
    CheckListTab* f_CheckListTab() const;

    // --- builds that wait for the open page or menu (FrmMainRebuildWait.cpp) ---
    friend class MainRebuildHost;
    void f_WireRebuildWait();
    std::unique_ptr<class WaitingRebuildHost> rebuildHost_;
    std::unique_ptr<class WaitingRebuild> rebuildWait_;
    std::unique_ptr<class PopupCloseWatch> popupWatch_;

    // --- Trello (FrmMainTrello.cpp) ---
    friend class MainTrelloMenuHost;
    void f_BuildTrelloMenus();
    void f_WireTrelloPages();
    void f_WireTrelloClient();
    std::unique_ptr<TrelloMenuHost> trelloMenuHost_;
    QMenu* ppTrello = nullptr;
    class QAction* lblTrelloConnect = nullptr;
    class QAction* lblTrelloForgetKey = nullptr;
    class QAction* lblTrelloBoards = nullptr;
    class QAction* lblTrelloExcluded = nullptr;
    class QAction* lblTrelloNewTasks = nullptr;
    class QAction* lblTrelloSync = nullptr;
    QMenu* ppTrelloDopSync = nullptr;
    class QAction* lblTrelloDopSync = nullptr;

    // --- the keyboard in the task area (FrmMainKeyboard.cpp) ---
    void f_BuildTaskAreaKeys(QWidget* area);
    // The list box that holds the selection: the list, or the board's current column (null until
    // a column is pressed).
    QListView* f_CurrentListBox() const;
    // The menu key and Shift+F10: the task menu for the selected rows, at the focused row.
    void f_TaskMenuFromKeyboard();
    QList<QWidget*> f_TaskAreaTabStops() const;

    // --- the header's commands (FrmMainCommands.cpp) ---
    void f_BuildHeaderCommands();
    void f_SetCommandTexts();
    std::function<bool()> trayAvailable_;
    QMenu* ppSettNotify = nullptr;
    class QAction* chkNotifyRun = nullptr;
    class QAction* chkNotifyStop = nullptr;
    class QAction* chkNotifyTimeToComplete = nullptr;
    QMenu* ppAppUpdate = nullptr;
    class QAction* lblAppUpdateCheck = nullptr;
    class QAction* chkAppUpdateBeta = nullptr;
    QMenu* ppLang = nullptr;
    class QAction* rbLangEnglish = nullptr;
    class QAction* rbLangSystem = nullptr;
    class QAction* rbLangMy = nullptr;
    QMenu* ppSaveAndArchive = nullptr;
    class QAction* lblSARArchive = nullptr;
    class QAction* lblSARRestore = nullptr;
    class QAction* lblSARReset = nullptr;
    class QAction* acHide = nullptr;
    std::vector<class QAction*> rvActions_; // bold, italic, underline, save, save to file, select all
};

// The program's main window while it exists.
extern TfrmMain* frmMain;

// The left column's view links, in view order; null while no main window shows them.
extern TQVL_ImgLink* ViewLink1;
extern TQVL_ImgLink* ViewLink2;
extern TQVL_ImgLink* ViewLink3;
extern TQVL_ImgLink* ViewLink4;
extern TQVL_ImgLink* ViewLink5;
extern TQVL_ImgLink* ViewLink6;
