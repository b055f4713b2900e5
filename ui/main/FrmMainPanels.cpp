// The side panels of the main window: which panel the right-hand column shows (the decisions are
// SidePanelRouting's), the numbered links of the panels, F2, F4 and the settings link.
#include "ui/main/FrmMain.h"

#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/rules/RulesEngineSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/LeftClick.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/rules/TaskRulesApply.h"
#include "ui/main/AttemptsPanelWindowHost.h"
#include "ui/main/CheckListTabWindowHost.h"
#include "ui/main/RulesEditorWindowHost.h"
#include "ui/main/TaskEditorWindowHost.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/CheckListTab.h"
#include "ui/panels/RulesEditorPanel.h"
#include "ui/panels/SettingsPanel.h"
#include "ui/panels/SeveralTasksPanel.h"
#include "ui/panels/SidePanel.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/panels/TaskEditorStatusBar.h"

#include <QAction>
#include <QCursor>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QSignalBlocker>

#include <utility>

using namespace Qt::StringLiterals;

// What the routing asks of the window.
class MainPanelHost final : public SidePanelHost {
public:
    // The window owns this host through panelHost_, and the host keeps only a reference to the
    // window.
    explicit MainPanelHost(TfrmMain& window) : w_(window) {}

    QList<TZB_Task*> SelectedTasks() const override { return w_.f_GetSelectedTasks(); }
    bool HasCurrentListBox() const override { return w_.f_CurrentListBox() != nullptr; }
    // Same test as PageOpen in the rebuild host and f_MultiPopupTasks: the dark dialog layer
    // exists and is visible.
    bool DialogOpen() const override { return w_.lyDialogBlack && !w_.lyDialogBlack->isHidden(); }
    bool BoardInUse() const override { return w_.f_BoardInUse(); }
    // The global flag, written with :: so it is not this method.
    bool AppClosing() const override { return ::AppClosing; }
    TZB_Task* TaskByUID(const QString& uid) const override {
        // Null when there is no store.
        return TaskStore ? TaskStore->GetTaskByUID(uid) : nullptr;
    }

    // Before the frame opens a panel, the panel's contents are prepared: the several-tasks panel's
    // rows, or the Trello page with 0 for boards and 1 for tasks.
    void OpenPanel(TShowPanel panel, TZB_Task* task) override {
        if (panel == spMultiTasks)
            w_.f_PrepareMultiTasksPanel();
        else if (panel == spTrelloBoards || panel == spTrelloTasks)
            w_.f_BuildTrelloPage(panel == spTrelloBoards ? 0 : 1);
        if (w_.sidePanels_)
            w_.sidePanels_->Open(panel, task);
    }
    void ClosePanels(bool keepColumn) override {
        // The side column goes first when the window is freed.
        if (w_.sidePanels_)
            w_.sidePanels_->CloseAll(keepColumn);
    }
    // Rules run through the window's Rules() seam with rulesHost_, so their moves come back
    // through MainRulesHost. A null task is ignored.
    void ApplyRulesToTask(TZB_Task* task) override {
        if (task)
            ::ApplyRulesToTask(*task, w_.Rules(), *w_.rulesHost_);
    }
    void ApplyRulesToAllTasks() override {
        // Does nothing without a store.
        if (TaskStore)
            ::ApplyRulesToAllTasks(*TaskStore, w_.Rules(), *w_.rulesHost_);
    }
    void ShowSeveralTasksCounts(const SeveralTasksCounts& counts) override {
        // Counts are dropped when the panel does not exist.
        if (auto* panel = w_.f_MultiTasksPanel())
            panel->ShowCounts(counts);
    }
    void ScrollBoardToGroupOf(TZB_Task* task) override {
        if (w_.kanban_)
            w_.kanban_->ShowColumnOfTask(task);
    }
    void OpenNote(TZB_Task* task) override { w_.f_OpenTaskNote(task); }
    // Returns f_KeepTaskSelected's answer: false when the list has no row for the task.
    bool KeepSelected(TZB_Task* task) override { return w_.f_KeepTaskSelected(task); }

private:
    TfrmMain& w_;
};

// The moves a rule's change asks of the list.
class MainRulesHost final : public TaskRulesHost {
public:
    // Lets rule changes move, lift and refresh list items through the window, which owns this host
    // as rulesHost_.
    explicit MainRulesHost(TfrmMain& window) : w_(window) {}

    void MoveTaskToGroup(TZB_Task& task, const QString& groupUID) override {
        w_.f_MoveTaskToGroup(&task, groupUID, true);
    }
    void MoveImportantToTop(TZB_Task& task) override { w_.f_MoveImportantToTop(&task); }
    void RefreshTask(TZB_Task& task) override { w_.f_RefreshTaskItem(&task); }

private:
    TfrmMain& w_;
};

namespace {

// The images of the mass replace pages' title.
constexpr int kMassClientImage = 18;
constexpr int kMassCategoryImage = 17;

// The status bar's glyphs: hide the editor, delete the task.
constexpr int kEditorHideIcon = 24;
constexpr int kEditorTrashIcon = 11;

} // namespace

// Order matters: routing_ takes panelHost_ by reference, and the panel host's rule calls
// dereference rulesHost_, so both hosts are made first.
void TfrmMain::f_WireSidePanels() {
    panelHost_ = std::make_unique<MainPanelHost>(*this);
    rulesHost_ = std::make_unique<MainRulesHost>(*this);
    routing_ = std::make_unique<SidePanelRouting>(*panelHost_);
    // A hide request from the frame passes no sender, so the routing sees PanelCloser::Other.
    connect(sidePanels_, &SidePanelFrame::hideRequested, this, [this] { f_HidePanel(nullptr); });
    connect(sidePanels_, &SidePanelFrame::linkClicked, this, &TfrmMain::f_PanelLinkClick);
    connect(sidePanels_, &SidePanelFrame::tabClicked, this, &TfrmMain::f_TaskTabClick);
    // Every build of the list replaces the selection model's rows, never the model itself.
    connect(lstBoxTasks->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // While rows are being dropped, selection changes are ignored, and f_ListRowsSettled skips
        // its late call too.
        if (droppingRows_)
            return;
        // A selected row reports its going while it is still going: the panel that closes then
        // runs its rules, whose moves change the rows, which must not happen inside that change.
        if (taskListModel_->ChangingRows()) {
            // The flag is picked up by f_ListRowsSettled once the model emits rowsSettled.
            selectionLate_ = true;
            return;
        }
        lbTasksChange(lstBoxTasks);
    });
    connect(taskListModel_, &TaskListModel::rowsSettled, this, &TfrmMain::f_ListRowsSettled);
    // Left links are matched by object name. A place whose name matches none of these gets no
    // click handler.
    for (QWidget* place : leftLinks_) {
        if (place->objectName() == QLatin1StringView("loSettings"))
            OnLeftClick(place, [this] { loSettingsClick(); });
        else if (place->objectName() == QLatin1StringView("loMemo"))
            OnLeftClick(place, [this] { f_OpenWorkingNote(); });
        else if (place->objectName() == QLatin1StringView("loReport"))
            OnLeftClick(place, [this] { f_OpenReport(); });
        else if (place->objectName() == QLatin1StringView("loCharts"))
            OnLeftClick(place, [this] { f_OpenCharts(); });
        else if (place->objectName() == QLatin1StringView("loSvod"))
            OnLeftClick(place, [this] { f_OpenSummary(); });
    }
}

void TfrmMain::f_BuildSidePanels() {
    // Each panel is built once, before the language is applied. The Trello panels keep empty
    // places until they come, as does the rules editor in a program without a rules engine.
    editorHost_ = std::make_unique<TaskEditorWindowHost>(*this);
    attemptsHost_ = std::make_unique<AttemptsPanelWindowHost>(*this);
    checkListHost_ = std::make_unique<CheckListTabWindowHost>();
    // The check list tab asks the window about Trello through these two callbacks.
    checkListHost_->trelloSignedIn = [this] { return f_TrelloConnected(); };
    checkListHost_->fetchTrelloCheckLists = [this](const TZB_Task& task) { f_FetchTrelloCheckLists(task); };

    auto* editor = new TaskEditorPanel(*editorHost_, sidePanels_);
    sidePanels_->SetPanel(spEditTask, editor);
    auto* statusBar = new TaskEditorStatusBar(sidePanels_);
    sidePanels_->SetEditorStatusBar(statusBar);
    editor->AttachStatusBar(statusBar);
    // The status bar's links take the same route as the panels' numbered links.
    connect(statusBar, &TaskEditorStatusBar::linkClicked, this, &TfrmMain::f_PanelLinkClick);

    sidePanels_->SetCheckListTab(new CheckListTab(*checkListHost_, sidePanels_));
    sidePanels_->SetPanel(spAttTask, new AttemptsPanel(sidePanels_, *attemptsHost_, ilBlue18));

    // The settings menus must exist before any settings link can open them through f_TogglePopup.
    f_BuildSettingsMenus();
    auto* settings = new SettingsPanel(sidePanels_);
    sidePanels_->SetPanel(spSettings, settings);
    f_WireSettingsPanel(settings);
    auto* several = new SeveralTasksPanel(sidePanels_);
    sidePanels_->SetPanel(spMultiTasks, several);
    f_WireMultiTasksPanel(several);
    // Without a rules engine the slot stays empty and f_RulesEditorPanel returns null.
    if (RulesEngine) {
        rulesEditorHost_ = std::make_unique<RulesEditorWindowHost>(*this);
        sidePanels_->SetPanel(spRulesEditor,
                              new RulesEditorPanel(sidePanels_, *RulesEngine, *rulesEditorHost_));
    }

    f_WireTrelloPages();
    f_BuildTrelloMenus();
    // Every panel starts closed; false does not keep the column.
    sidePanels_->CloseAll(false);
}

void TfrmMain::f_GiveSidePanelsImages() {
    sidePanels_->SetIcons(ilBlue18);
    if (TaskEditorStatusBar* statusBar = f_EditorStatusBar())
        statusBar->SetGlyphImages(ilBlue18, kEditorHideIcon, kEditorTrashIcon);
}

// Like the accessors below, this gives null when there is no frame or the slot holds another type.
TaskEditorPanel* TfrmMain::f_TaskEditor() const {
    return sidePanels_ ? qobject_cast<TaskEditorPanel*>(sidePanels_->Panel(spEditTask)) : nullptr;
}

TaskEditorStatusBar* TfrmMain::f_EditorStatusBar() const {
    return sidePanels_ ? qobject_cast<TaskEditorStatusBar*>(sidePanels_->EditorStatusBar()) : nullptr;
}

AttemptsPanel* TfrmMain::f_AttemptsPanel() const {
    return sidePanels_ ? qobject_cast<AttemptsPanel*>(sidePanels_->Panel(spAttTask)) : nullptr;
}

SettingsPanel* TfrmMain::f_SettingsPanel() const {
    return sidePanels_ ? qobject_cast<SettingsPanel*>(sidePanels_->Panel(spSettings)) : nullptr;
}

RulesEditorPanel* TfrmMain::f_RulesEditorPanel() const {
    return sidePanels_ ? qobject_cast<RulesEditorPanel*>(sidePanels_->Panel(spRulesEditor)) : nullptr;
}

CheckListTab* TfrmMain::f_CheckListTab() const {
    return sidePanels_ ? qobject_cast<CheckListTab*>(sidePanels_->CheckListTab()) : nullptr;
}

// ---- the editor, its check lists and the attempts ----

void TfrmMain::f_UpdateTaskPanel() {
    if (TaskEditorPanel* editor = f_TaskEditor())
        editor->UpdateFromTask();
    // Check lists are rebuilt after the editor, though f_BuildCheckLists fills them only while the
    // editor panel is current.
    f_BuildCheckLists();
}

void TfrmMain::f_ApplyTaskPanelEdits(QObject* Sender) {
    if (TaskEditorPanel* editor = f_TaskEditor())
        editor->ApplyEdits(Sender);
}

void TfrmMain::f_LimitMenuClick(int hours) {
    if (TaskEditorPanel* editor = f_TaskEditor())
        editor->LimitMenuClick(hours);
}

void TfrmMain::f_PlanMenuClick(std::optional<PlanButton> button) {
    if (TaskEditorPanel* editor = f_TaskEditor())
        editor->PlanMenuClick(button);
}

void TfrmMain::f_BuildAttemptsList(const TZB_Attempt* select) {
    if (AttemptsPanel* attempts = f_AttemptsPanel())
        attempts->f_BuildAttemptsList(select);
}

void TfrmMain::f_BuildCheckLists() {
    CheckListTab* checkLists = f_CheckListTab();
    // The tab is filled for the routing's shown task, which may be null.
    if (checkLists && f_CurrentPanel() == spEditTask)
        checkLists->ShowFor(f_ShownTask());
}

RulesSeam& TfrmMain::Rules() {
    // A seam set on seams_ always wins.
    if (seams_.rules)
        return *seams_.rules;
    // The program's seam is made once, on first need: the engine's seam if a RulesEngine exists
    // then, otherwise NoRules. An engine that appears later does not replace it.
    if (!programRules_) {
        if (RulesEngine)
            programRules_ = std::make_unique<RulesEngineSeam>(*RulesEngine);
        else
            programRules_ = std::make_unique<NoRules>();
    }
    return *programRules_;
}

// ---- state ----

TShowPanel TfrmMain::f_CurrentPanel() const {
    // These three have defaults before routing_ exists: spNone and null. The other routing calls
    // below dereference routing_ and need f_WireSidePanels to have run.
    return routing_ ? routing_->Panel() : spNone;
}

TZB_Task* TfrmMain::f_CurrentTask() const {
    return routing_ ? routing_->CurrentTask() : nullptr;
}

TZB_Task* TfrmMain::f_ShownTask() const {
    return routing_ ? routing_->ShownTask() : nullptr;
}

void TfrmMain::f_SetCurrentTask(TZB_Task* task) {
    routing_->SetCurrentTask(task);
}

void TfrmMain::f_TaskPressed(TZB_Task* task) {
    routing_->TaskPressed(task);
}

void TfrmMain::f_ViewChanged() {
    if (routing_)
        routing_->ViewChanged();
}

bool TfrmMain::f_KeepTaskSelected(TZB_Task* task) {
    // On the board the kanban view decides. In the list, a task with no row gives false.
    if (f_BoardInUse())
        return kanban_->View()->KeepSelected(task);
    const int row = taskListModel_->RowOfTask(task);
    if (row < 0)
        return false;
    f_SelectRows({row});
    // NoUpdate moves only the current index, leaving the selection as f_SelectRows set it.
    lstBoxTasks->selectionModel()->setCurrentIndex(taskListModel_->index(row, 0),
                                                   QItemSelectionModel::NoUpdate);
    return true;
}

// ---- the panel commands ----

void TfrmMain::f_ShowPanel(TShowPanel nWhatPanel) {
    routing_->ShowPanel(nWhatPanel);
}

void TfrmMain::f_HidePanel(QObject* Sender) {
    // Only the task list as sender counts as the list closing the panel.
    routing_->HidePanel(Sender && Sender == lstBoxTasks ? PanelCloser::TaskList : PanelCloser::Other);
}

void TfrmMain::f_ListRowsSettled() {
    // std::exchange always clears the flag, so a late change is dropped, not kept, when rows are
    // being dropped at settle time.
    if (std::exchange(selectionLate_, false) && !droppingRows_)
        lbTasksChange(lstBoxTasks);
}

void TfrmMain::lbTasksChange(QObject*) {
    // The sender is ignored; the routing reads the selection itself.
    routing_->SelectionChanged();
}

void TfrmMain::acEditTaskExecute() {
    routing_->EditTaskKey();
}

void TfrmMain::acOpenMemoExecute() {
    routing_->OpenNoteKey();
}

void TfrmMain::loSettingsClick() {
    routing_->SettingsLinkClicked();
}

void TfrmMain::f_TaskTabClick(QObject* sender) {
    sidePanels_->SelectTab(qobject_cast<QWidget*>(sender));
}

// ---- the numbered links ----

void TfrmMain::f_TogglePopup(QMenu* menu, int tag) {
    // A null menu is ignored. The active action is cleared so no entry stays highlighted, and the
    // menu opens under the link or at the cursor when the frame has no place for that tag.
    if (!menu)
        return;
    menu->setActiveAction(nullptr);
    if (menu->isVisible())
        menu->close();
    else
        menu->popup(sidePanels_->UnderLink(tag).value_or(QCursor::pos()));
}

void TfrmMain::f_PanelLinkClick(int tag) {
    switch (tag) {
    case TaskEditorPanel::kTagExtras:
    case TaskEditorPanel::kTagRepeat:
    case TaskEditorPanel::kTagLimit:
    case TaskEditorPanel::kTagPlan:
    case TaskEditorPanel::kTagStatus:
    case TaskEditorPanel::kTagClient:
    case TaskEditorPanel::kTagCategory:
    case TaskEditorPanel::kTagNote:
        // The editor's rows act on the task the editor shows.
        f_EditorMenuLink(tag);
        break;
    case TaskEditorPanel::kTagAttempts:
        f_ShowPanel(spAttTask);
        break;
    case SettingsPanel::kTagLanguage:
        f_TogglePopup(ppLang, tag);
        break;
    case SettingsPanel::kTagTrello:
        f_TogglePopup(ppTrello, tag);
        break;
    case SidePanelFrame::kTrelloBarLinkTag:
        f_TogglePopup(ppTrelloDopSync, tag);
        break;
    case SettingsPanel::kTagSaveAndRestore:
        f_TogglePopup(ppSaveAndArchive, tag);
        break;
    case SettingsPanel::kTagMakersLinks:
        // The maker's links menu has no content in this program.
        break;
    case SettingsPanel::kTagAppUpdate:
        // The beta tick is reloaded from the stored setting before each opening.
        if (chkAppUpdateBeta)
            chkAppUpdateBeta->setChecked(st_AppBetaCheck);
        f_TogglePopup(ppAppUpdate, tag);
        break;
    case SettingsPanel::kTagMassEditor:
        // This menu always opens, even when it is open already.
        ppMassEditor->setActiveAction(nullptr);
        ppMassEditor->popup(sidePanels_->UnderLink(tag).value_or(QCursor::pos()));
        break;
    case SettingsPanel::kTagClientEditor:
        f_OpenCatCli(DialogKinds::ClientEditor, nullptr);
        break;
    case SettingsPanel::kTagCategoryEditor:
        f_OpenCatCli(DialogKinds::CategoryEditor, nullptr);
        break;
    case SettingsPanel::kTagDatabaseService:
        f_AskQuestion(DialogKinds::DatabaseService, lng_frmDlg_DBServiceTitle, lng_frmDlg_DBServiceText,
                      false, true);
        break;
    case SettingsPanel::kTagNotifications:
        f_TogglePopup(ppSettNotify, tag);
        break;
    case SettingsPanel::kTagDisplayStyle: {
        // The tick shows the stored choice; only the user's click switches the view.
        const QSignalBlocker quiet(chkTaskStyleKanban);
        chkTaskStyleKanban->setChecked(st_Kanban);
        f_TogglePopup(ppTaskStyleDisplay, tag);
        break;
    }
    default:
        break;
    }
}

// ---- the settings panel ----

void TfrmMain::f_BuildSettingsMenus() {
    // The menus are parented to the window, and their actions start with empty text, which
    // aboutToShow fills in.
    ppTaskStyleDisplay = new QMenu(this);
    ppTaskStyleDisplay->setObjectName(u"ppTaskStyleDisplay"_s);
    chkTaskStyleKanban = ppTaskStyleDisplay->addAction(QString());
    chkTaskStyleKanban->setObjectName(u"chkTaskStyleKanban"_s);
    chkTaskStyleKanban->setCheckable(true);
    connect(chkTaskStyleKanban, &QAction::triggered, this, [this](bool checked) {
        // The menu closes before the style switch runs.
        ppTaskStyleDisplay->close();
        chkTaskStyleKanbanChange(checked);
    });

    ppMassEditor = new QMenu(this);
    ppMassEditor->setObjectName(u"ppMassEditor"_s);
    lblMassEditorClient = ppMassEditor->addAction(QString());
    lblMassEditorClient->setObjectName(u"lblMassEditorClient"_s);
    lblMassEditorCategory = ppMassEditor->addAction(QString());
    lblMassEditorCategory->setObjectName(u"lblMassEditorCategory"_s);
    for (QAction* entry : {lblMassEditorClient, lblMassEditorCategory}) {
        // One lambda serves both entries and tells them apart by the captured action. DialogKind
        // is set before the two-box page opens, so the answer is read as the right replacement.
        connect(entry, &QAction::triggered, this, [this, entry] {
            ppMassEditor->close();
            if (!frmForms)
                return;
            if (entry == lblMassEditorClient) {
                DialogKind = DialogKinds::MassReplaceClient;
                frmForms->dlg_SetTwoEditBox(lng_frmDlg_TitleReplaceClient, lng_frmDlg_ClientSource,
                                            lng_frmDlg_ClientNew, lng_frmDlg_ClientNoValue, kMassClientImage,
                                            false);
            } else {
                DialogKind = DialogKinds::MassReplaceCategory;
                frmForms->dlg_SetTwoEditBox(lng_frmDlg_TitleReplaceCategory, lng_frmDlg_CategorySource,
                                            lng_frmDlg_CategoryNew, lng_frmDlg_CategoryNoValue,
                                            kMassCategoryImage, false);
            }
        });
    }
    // Texts are set as each menu opens, so a language change never leaves a menu behind.
    connect(ppTaskStyleDisplay, &QMenu::aboutToShow, this,
            [this] { chkTaskStyleKanban->setText(lng_frmMain_TaskStyleKanban); });
    connect(ppMassEditor, &QMenu::aboutToShow, this, [this] {
        lblMassEditorClient->setText(lng_frmMain_MassClientChange);
        lblMassEditorCategory->setText(lng_frmMain_MassCategoryChange);
    });
}

void TfrmMain::f_WireSettingsPanel(SettingsPanel* panel) {
    // The settings panel's two editor signals open the rules editor panel or the forms window's
    // colour label names.
    connect(panel, &SettingsPanel::rulesEditorClicked, this, [this] { f_ShowPanel(spRulesEditor); });
    connect(panel, &SettingsPanel::labelEditorClicked, this, [] {
        if (frmForms)
            frmForms->dlg_SetColorLabelsName();
    });
}

void TfrmMain::f_EditorMenuLink(int tag) {
    if (TaskEditorPanel* editor = f_TaskEditor())
        editor->HandleLink(tag);
}

void TfrmMain::f_OpenTaskNote(TZB_Task* task) {
    // A null task or a missing rich view window opens nothing.
    if (!task || !frmRichView)
        return;
    DialogKind = DialogKinds::NoteEditor;
    frmRichView->dlg_TRichView(task);
}

void TfrmMain::f_OpenWorkingNote() {
    if (!frmRichView)
        return;
    // Zero marks the working note, which is not tied to a task.
    DialogKind = 0;
    frmRichView->dlg_WorkingNote();
}
