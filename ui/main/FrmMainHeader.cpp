#include "ui/main/FrmMain.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/TaskEditorPanel.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "platform/ShellOpen.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/main/TrayToggle.h"
#include "ui/main/NTEvents.h"
#include "ui/notify/Notify.h"
#include "ui/notify/TrayIcon.h"

#include <QApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>

namespace {

constexpr int kTaskLimitIcon = 0;

TZB_Task* LastActiveTask() {
    return TaskStore ? TaskStore->GetTaskByUID(TaskStore->fLastActiveTask) : nullptr;
}

} // namespace

// ---- header ----

void TfrmMain::f_StartStopTask() {
    if (Settings)
        Settings->SaveBackup();
    RefreshRunningState();
    // A stop, from wherever it came, changes the task's total and attempts: the editor and an
    // open attempts list show them at once (the running attempt is never listed).
    if (TaskEditorPanel* editor = f_TaskEditor(); editor && f_CurrentPanel() == spEditTask)
        editor->UpdateFromTask();
    AttemptsPanel* attempts = f_AttemptsPanel();
    if (attempts && f_CurrentPanel() == spAttTask)
        attempts->Refresh();
}

void TfrmMain::RefreshRunningState() {
    const bool running = TaskStore && TaskStore->fActiveTask;
    if (f_Tray)
        f_Tray->SetNewIcon(running ? f_TrayIcon_Active : f_TrayIcon);
    if (f_TaskBar) {
        if (running)
            f_TaskBar->SetOverlayIcon(f_TaskBarIcon);
        else
            f_TaskBar->ClearOverlay();
    }
    // The autobackup's 30 minutes start anew at every start.
    if (running && !tmrAutobackup_.isActive())
        tmrAutobackup_.start();
    else if (!running)
        tmrAutobackup_.stop();
    glyStartButton->SetImageIndex(running ? 0 : 1);
    const qreal opacity = running ? 1.0 : 0.6;
    if (!qFuzzyCompare(WidgetOpacity(lblTimeActiveTask), opacity))
        SetWidgetOpacity(lblTimeActiveTask, opacity);
    f_UpdateActiveTaskLabel();
}

void TfrmMain::f_UpdateActiveTaskLabel() {
    TZB_Task* task = LastActiveTask();
    if (!task || task->fCompleted) {
        lblActiveTaskName->setText(lng_frmMain_NoActiveTask);
        SetWidgetOpacity(lblActiveTaskName, 0.6);
        glyStartButton->SetOpacity(0.6);
        return;
    }
    // The display title: a repeating task shows its period, as its row does.
    lblActiveTaskName->setText(task->fTXT_Title.isEmpty() ? lng_frmMain_TaskNoname : task->fTXT_Title);
    const bool running = TaskStore->fActiveTask == task;
    SetWidgetOpacity(lblActiveTaskName, running ? 1.0 : 0.6);
}

void TfrmMain::f_UpdateTimeActive() {
    const int seconds = TaskStore && TaskStore->fActiveTask ? TaskStore->GetActiveAttSec() : 0;
    const QString text =
        FormatText(lng_frmMain_SpentCurrentTask, {TZB_Main::SecondsToString(seconds, false)});
    if (lblTimeActiveTask->text() != text)
        lblTimeActiveTask->setText(text);
}

void TfrmMain::f_StartButtonClick() {
    if (!TaskStore)
        return;
    // A task the day change holds over midnight runs for the user: the stop lets it go.
    if (TaskStore->RunningOrHeldTask()) {
        TaskStore->StopActiveTask(false);
        return;
    }
    // A completed task is not started again (the store refuses it).
    if (TZB_Task* task = LastActiveTask())
        TaskStore->StartTask(task);
}

void TfrmMain::f_NTOnTaskLimit(TZB_Task* task) {
    if (!task)
        return;
    task->SetLimits();
    // The whole row: the clock's own refresh of the running row touches only its time.
    f_RefreshTaskItem(task);
    if (task == TaskStore->fActiveTask && st_ntf_OnTimeToComplete)
        CurrentNotifier().New_Simple(lng_frmNotify_TaskLimitTitle, lng_frmNotify_TaskLimitText,
                                     kTaskLimitIcon);
}

void TfrmMain::f_TaskModified(TZB_Task* task) {
    taskListModel_->RefreshTask(task);
    f_UpdateActiveTaskLabel();
    if (TaskEditorPanel* editor = f_TaskEditor())
        editor->TaskModified(task);
    AttemptsPanel* attempts = f_AttemptsPanel();
    if (attempts && f_CurrentPanel() == spAttTask && f_ShownTask() == task)
        attempts->Refresh();
}

void TfrmMain::f_RemoveItemFromList(TZB_Task* task) {
    {
        // The row goes first and quietly: a selection change must not close the editor with
        // the rules applied to a task on its way out.
        const QSignalBlocker quiet(lstBoxTasks->selectionModel());
        taskListModel_->RemoveTask(task);
    }
    routing_->ForgetTask(task);
}

void TfrmMain::f_AddNewTaskToList(TZB_RepeatTask* pair) {
    f_PlaceNextOccurrence(pair);
}

// ---- tray ----

void TfrmMain::f_TrayClick() {
    if (HiddenToTray) {
        f_ShowFromTray();
        RefreshRunningState();
    }
    if (NTEvents)
        NTEvents->NT_RestoreForm();
    else
        BringToFront();
    HiddenToTray = false;
}

void TfrmMain::f_HideToTray() {
    // Without a notification area the window could not come back from hiding: it minimises.
    if (ChooseHideAction(TrayAvailable()) == TrayToggleAction::HideToTray)
        hide();
    else
        showMinimized();
}

void TfrmMain::f_ShowFromTray() {
    showNormal();
}

void TfrmMain::lblExitAppClick(QObject* sender) {
    if (ppTrayMenu)
        ppTrayMenu->close();
    if (ppTrayMenu && sender == ppTrayMenu->ExitEntry()) {
        close();
        return;
    }
    // A window brought back from the taskbar after a minimise counts as shown.
    const bool shownNormally = isVisible() && !isMinimized();
    if (ChooseTrayToggle(HiddenToTray, shownNormally, TrayAvailable()) == TrayToggleAction::ShowFromTray) {
        f_ShowFromTray();
        BringToFront();
        HiddenToTray = false;
    } else {
        f_HideToTray();
        HiddenToTray = true;
    }
}

// ---- what the event handler object asks ----

void TfrmMain::ShowTimeToday(const QString& text) {
    if (lblTimeTodaySec->text() != text)
        lblTimeTodaySec->setText(text);
}

void TfrmMain::RefreshActiveTaskTime() {
    f_UpdateTimeActive();
    TaskEditorPanel* editor = f_TaskEditor();
    if (editor && f_CurrentPanel() == spEditTask)
        editor->RefreshTimes();
}

void TfrmMain::RefreshActiveTaskHeader() {
    f_UpdateActiveTaskLabel();
}

void TfrmMain::TaskModified(TZB_Task* task) {
    f_TaskModified(task);
}

void TfrmMain::OpenIdlePage() {
    // The countdown takes the window: a menu left open over it would answer for the away user.
    for (QMenu* menu : {ppTaskMain, ppGroupEdit, ppEmptyTaskList})
        if (menu)
            menu->close();
    // The several-tasks panel's popups and any other: each closes the one under it in turn.
    for (int open = 0; open < 8 && QApplication::activePopupWidget(); ++open)
        QApplication::activePopupWidget()->close();
    if (frmForms)
        frmForms->dlg_Inactive();
}

void TfrmMain::BringToFront() {
    if (isHidden() || isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TfrmMain::ShowLinkNotice(const QString& title, const QString& text, const QString& linkText, int icon,
                              int linkIcon, std::function<void()> onClick) {
    if (!NotifyManager)
        return;
    NotifyManager->New_WithLink(
        title, text, linkText, icon, linkIcon,
        [onClick = std::move(onClick)](QObject*) {
            if (onClick)
                onClick();
        },
        this, QString(), -1);
}

void TfrmMain::InstallUpdate(const QString& file) {
    // A downloaded installer is never run here: its folder is opened. Nothing was installed, so
    // the program keeps running.
    OpenURL(QFileInfo(file).absolutePath());
}
