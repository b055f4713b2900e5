// The several-tasks panel: its rows, its two small popups, its limit and plan menus and the report
// of the selected tasks. The changes themselves are SeveralTasksOps'.
#include "ui/main/FrmMain.h"

#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "platform/ShellOpen.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"
#include "ui/controls/FileDialogs.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/notify/Notify.h"
#include "ui/pages/ChoicePageControls.h"
#include "ui/panels/SeveralTasksPanel.h"
#include "ui/panels/SidePanelFrame.h"

#include <QComboBox>
#include <QDate>
#include <QListView>

using namespace Qt::StringLiterals;

namespace {

// Image index shown beside each group in the move-to-group choice box.
constexpr int kGroupImage = 51;
// Icon indexes for the report notices, and the last argument passed to the success notice.
constexpr int kReportOkIcon = 5;
constexpr int kReportLinkIcon = 44;
constexpr int kReportErrorIcon = 3;
constexpr int kReportNoticeSeconds = 8;

// Default for f_AskReportFile, which f_WireMultiTasksPanel installs only when no other function
// was set. It asks for a save name with xlsx as the default extension and suggests one built from
// the report's title and a period.
QString AskReportFile(QWidget* parent, const QString& filter) {
    // Named after the report and the day it is made.
    const DateTime today = CurrentClock().Now();
    // Only the date part of the clock's now is kept, and it is passed as both ends of the period,
    // so the suggested name covers a single day.
    const QDate day(today.Year(), today.Month(), today.Day());
    return AskSaveFileName(
        parent, filter, u"xlsx"_s,
        SuggestedFileName({lng_frmReport_repTaskReport, PeriodForFileName(day, day)}, u"xlsx"_s));
}

} // namespace

// Null when there is no side frame or the spMultiTasks slot holds something that is not a
// SeveralTasksPanel (qobject_cast gives null on a type mismatch), so every caller checks for null.
SeveralTasksPanel* TfrmMain::f_MultiTasksPanel() const {
    return sidePanels_ ? qobject_cast<SeveralTasksPanel*>(sidePanels_->Panel(spMultiTasks)) : nullptr;
}

void TfrmMain::f_WireMultiTasksPanel(SeveralTasksPanel* panel) {
    // A function set before wiring is kept, so the report file question can be replaced.
    if (!f_AskReportFile)
        f_AskReportFile = AskReportFile;
    // The panel's tags are its own: they do not go to the editor's and settings' link handler.
    disconnect(panel, &SidePanel::linkClicked, sidePanels_, &SidePanelFrame::linkClicked);
    // From here the panel's own tags reach f_MultiTasksClick. Its popup picks and page requests
    // come through the four signals below.
    connect(panel, &SidePanel::linkClicked, this, &TfrmMain::f_MultiTasksClick);
    connect(panel, &SeveralTasksPanel::entryClicked, this, &TfrmMain::f_MultiTasksMenuClick);
    connect(panel, &SeveralTasksPanel::limitChosen, this, &TfrmMain::f_MultiTasksLimitClick);
    connect(panel, &SeveralTasksPanel::planChosen, this, &TfrmMain::f_MultiTasksPlanClick);
    connect(panel, &SeveralTasksPanel::pageAsked, this, &TfrmMain::f_MultiTasksPageClick);
}

// OpenPanel calls this before the frame opens the panel. The Trello row follows the connection,
// and the group rows are usable only in the All view, matching the checks in TagMerge and TagMove.
void TfrmMain::f_PrepareMultiTasksPanel() {
    SeveralTasksPanel* panel = f_MultiTasksPanel();
    if (!panel)
        return;
    panel->SetTrelloEnabled(f_TrelloConnected());
    panel->SetGroupRowsEnabled(ViewOf(CurrentFilter) == TaskView::All);
}

void TfrmMain::f_MultiTasksClick(int tag) {
    SeveralTasksPanel* panel = f_MultiTasksPanel();
    // Every tag needs both the panel and the store; without either, a click does nothing.
    if (!panel || !TaskStore)
        return;
    switch (tag) {
    case SeveralTasksPanel::TagDelete:
        f_TaskMenuDelete();
        break;
    case SeveralTasksPanel::TagClient:
        f_OpenCatCli(DialogKinds::SelectedTasksClient, nullptr);
        break;
    case SeveralTasksPanel::TagCategory:
        f_OpenCatCli(DialogKinds::SelectedTasksCategory, nullptr);
        break;
    case SeveralTasksPanel::TagLabels:
        f_TaskMenuSetLabels();
        break;
    case SeveralTasksPanel::TagMerge:
        // Groups are the main view's only.
        if (ViewOf(CurrentFilter) == TaskView::All)
            f_OpenGroupPage(nullptr, true);
        break;
    case SeveralTasksPanel::TagMove: {
        const QList<TZB_Task*> tasks = TasksHeldBy(*TaskStore, f_GetSelectedTasks());
        // A move needs at least one task, the forms page and the All view; otherwise the click is
        // ignored.
        if (tasks.isEmpty() || !frmForms || ViewOf(CurrentFilter) != TaskView::All)
            break;
        // The chosen group takes these tasks, whatever the selection is by then.
        f_SetPageTasks(tasks);
        // DialogKind tells the page's answer that it is a move to a group.
        DialogKind = DialogKinds::MoveToGroup;
        QComboBox* box = frmForms->ChoiceBox();
        // Updates are held off while the box is cleared and refilled, so it is repainted once
        // rather than per item.
        box->setUpdatesEnabled(false);
        box->clear();
        // The offered groups come from MoveTargetGroups for the first task alone, even when
        // several are selected.
        for (TZB_Group* group : MoveTargetGroups(*TaskStore, *tasks.first())) {
            // An untitled group shows the default group text, while its id is still built from the
            // group's own UID and empty title.
            const QString title = group->fTitle.isEmpty() ? lng_Group_DefaultGroup : group->fTitle;
            ChoicePageControls::AddItem(box, title, kGroupImage,
                                        TZB_SimpleUID::CreateFast(group->fUID, group->fTitle));
        }
        box->setUpdatesEnabled(true);
        frmForms->dlg_SetComboBox(lng_frmDlg_MoveTasksToGroup, lng_frmRules_txtGroupMoveGroup);
        break;
    }
    case SeveralTasksPanel::TagReport:
        f_MultiTasksReport();
        break;
    case SeveralTasksPanel::TagTrello:
        f_TaskMenuWriteToTrello();
        break;
    case SeveralTasksPanel::TagStatus:
    case SeveralTasksPanel::TagImportant:
    case SeveralTasksPanel::TagPlan:
    case SeveralTasksPanel::TagLimit:
        // A scan, a rule or the day change may rebuild the view and empty the selection before
        // the pick: the popup acts on the tasks selected as it opened.
        multiPopupTasks_ = KeptTasks(f_GetSelectedTasks());
        panel->TogglePopup(tag);
        break;
    default:
        break;
    }
}

// Resolves the tasks a popup pick or page applies to: the set kept when the popup opened, read
// against the store, or the live selection when nothing was kept.
QList<TZB_Task*> TfrmMain::f_MultiPopupTasks() const {
    // A page that came up under the popup (the idle countdown) keeps its answer: a pick still on
    // its way acts on nothing.
    if (!TaskStore || (lyDialogBlack && !lyDialogBlack->isHidden()))
        return {};
    // multiPopupTasks_ is set only by the popup tags in f_MultiTasksClick. Without it, the current
    // selection stands in.
    return multiPopupTasks_ ? multiPopupTasks_->In(*TaskStore) : f_GetSelectedTasks();
}

void TfrmMain::f_MultiTasksMenuClick(SeveralTasksEntry entry) {
    // Popups close first, so they go away even when the pick is then ignored.
    if (SeveralTasksPanel* panel = f_MultiTasksPanel())
        panel->ClosePopups();
    if (!f_CurrentListBox() || !TaskStore)
        return;
    const QList<TZB_Task*> tasks = f_MultiPopupTasks();
    QList<TZB_Task*> changed;
    switch (entry) {
    case SeveralTasksEntry::Complete:
        // Completion is stamped with the clock's current moment.
        changed = CompleteTasks(*TaskStore, tasks, CurrentClock().Now());
        break;
    case SeveralTasksEntry::Reopen:
        changed = ReopenTasks(*TaskStore, tasks);
        // AddTask runs only when at least one task was actually reopened.
        if (!changed.isEmpty() && Settings)
            Settings->AddTask(ssMainList);
        break;
    case SeveralTasksEntry::Important:
        changed = MarkTasksImportant(*TaskStore, tasks, true);
        break;
    case SeveralTasksEntry::NotImportant:
        changed = MarkTasksImportant(*TaskStore, tasks, false);
        break;
    }
    // Only tasks the operation reports as changed are refreshed. For Important, each one is also
    // moved to the top.
    for (TZB_Task* task : changed) {
        f_RefreshTaskItem(task);
        if (entry == SeveralTasksEntry::Important)
            f_MoveImportantToTop(task);
    }
    // A change of completion is worth a backup, as when one task is completed.
    const bool completion = entry == SeveralTasksEntry::Complete || entry == SeveralTasksEntry::Reopen;
    if (completion && !changed.isEmpty() && Settings)
        Settings->SaveBackup();
    // With the several-tasks panel on show, the routing handles the selection again, as after a
    // selection change.
    if (f_CurrentPanel() == spMultiTasks)
        lbTasksChange(nullptr);
}

void TfrmMain::f_MultiTasksLimitClick(int minutes) {
    if (SeveralTasksPanel* panel = f_MultiTasksPanel())
        panel->ClosePopups();
    if (!TaskStore)
        return;
    // The minutes go unchanged to LimitTasks, and only the tasks it returns are refreshed.
    for (TZB_Task* task : LimitTasks(*TaskStore, f_MultiPopupTasks(), minutes))
        f_RefreshTaskItem(task);
}

void TfrmMain::f_MultiTasksPlanClick(std::optional<PlanButton> button) {
    if (SeveralTasksPanel* panel = f_MultiTasksPanel())
        panel->ClosePopups();
    if (!TaskStore)
        return;
    // No button gives a default-constructed DateTime. A button gives PlanButtonMoment relative to
    // now, for example a button counted from the current clock value.
    const DateTime plan = button ? PlanButtonMoment(*button, CurrentClock().Now()) : DateTime();
    for (TZB_Task* task : PlanTasks(*TaskStore, f_MultiPopupTasks(), plan)) {
        f_RefreshTaskItem(task);
        // Each changed task is refreshed in the list and also queued for the plan write-back.
        f_QueuePlanWriteBack(*task);
    }
}

void TfrmMain::f_MultiTasksPageClick(SeveralTasksField field) {
    if (SeveralTasksPanel* panel = f_MultiTasksPanel())
        panel->ClosePopups();
    // Popups close before the tasks are read, and an empty set or a missing forms window opens no
    // page.
    const QList<TZB_Task*> tasks = f_MultiPopupTasks();
    if (!frmForms || tasks.isEmpty())
        return;
    // The field is kept on the window along with the page tasks before the page opens.
    f_MultiPageField = field;
    f_SetPageTasks(tasks);
    frmForms->dlg_SetLimit(DateTime(), 0, true, field);
}

void TfrmMain::f_MultiTasksReport() {
    if (!TaskStore || !f_AskReportFile)
        return;
    // The report uses the live selection, not the popup's kept tasks, and does nothing for an
    // empty selection.
    const QList<TZB_Task*> tasks = TasksHeldBy(*TaskStore, f_GetSelectedTasks());
    if (tasks.isEmpty())
        return;
    // The filter joins the xlsx mask and the all-files mask with a bar. An empty answer means the
    // dialog was cancelled.
    const QString file = f_AskReportFile(this, lib_lng_FileMask_Xlsx + u'|' + lib_lng_FileMask_All);
    if (file.isEmpty())
        return;
    std::vector<ReportTask> rows;
    rows.reserve(std::size_t(tasks.size()));
    // Rows are snapshots taken after the file was chosen, so they hold the tasks' values at
    // writing time.
    for (const TZB_Task* task : tasks)
        rows.push_back(ReportSnapshot::TaskOf(*task));
    QString error;
    // On failure the error text goes to the log and a simple notice is shown when a notify manager
    // exists; nothing is opened.
    if (!rpt_TasksSelected(rows, file, &error)) {
        LogIt(u"Selected tasks report not written"_s, error);
        if (NotifyManager)
            NotifyManager->New_Simple(lng_frmNotify_Report, lng_frmNotify_ReportError, kReportErrorIcon);
        return;
    }
    if (NotifyManager)
        NotifyManager->New_WithLink(
            lng_frmNotify_Report, lng_frmNotify_ReportOk, lng_frmNotify_OpenReport, kReportOkIcon,
            kReportLinkIcon, [file](QObject*) { OpenURL(file); }, this, QString(), kReportNoticeSeconds);
    // The file is also opened right away. A failed open is only logged, and the notice has already
    // been queued.
    if (!OpenURL(file))
        LogIt(u"Selected tasks report not opened"_s);
}
