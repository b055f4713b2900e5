#include "ui/main/FrmMain.h"

#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "online/TrelloClient.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/main/BackupRestore.h"
#include "ui/logic/main/DatabaseService.h"
#include "ui/logic/main/TaskDeletion.h"
#include "ui/logic/main/WaitingRebuild.h"
#include "ui/logic/pages/DialogDispatcher.h"
#include "ui/logic/pages/DialogEffects.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/LabelPattern.h"
#include "ui/logic/pages/RepeatingCompletion.h"
#include "ui/logic/pages/TaskLimitsChange.h"
#include "ui/logic/panels/AttemptChange.h"
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/main/DialogLayer.h"
#include "ui/main/NTEvents.h"
#include "ui/pages/ReportPage.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/RulesEditorPanel.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/search/SearchBar.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalBlocker>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRestoreFailedIcon = 3;
constexpr int kAttemptGoneIcon = 3;

DateTime NowInSeconds() {
    return TruncToSeconds(CurrentClock().Now());
}

} // namespace

// The dispatcher's effects as the main window carries them out.
class MainDialogEffects final : public DialogEffects {
public:
    explicit MainDialogEffects(TfrmMain& window) : w_(window) {}

    void SetLimitsAndPlan(bool selectedTasks, DateTime plan, int limitMinutes) override {
        const QList<TZB_Task*> tasks = w_.f_PageTasks();
        // Opened from the several-tasks panel, the page changes only the field it was opened for.
        const std::optional<SeveralTasksField> field = std::exchange(w_.f_MultiPageField, std::nullopt);
        QList<TZB_Task*> changed;
        if (selectedTasks && field && TaskStore)
            changed = ApplyPageField(*TaskStore, tasks, *field, plan, limitMinutes);
        else
            changed = ApplyLimitsAndPlan(tasks, plan, limitMinutes);
        for (TZB_Task* task : changed) {
            w_.taskListModel_->RefreshTask(task);
            // Only a changed plan date differs from the card's due date.
            w_.f_QueuePlanWriteBack(*task);
        }
    }

    void SignOutOfTrello() override {
        // Signing out fires the client's update, which shows the empty mirror; when no client
        // exists the window still shows the state.
        if (TQVL_Trello* client = w_.TrelloClientOfWindow())
            client->RemoveProfile();
        else
            w_.f_TrelloMirrorChanged();
    }

    void CreateTasksFromCards() override {
        st_CreateNewTasks = true;
        QueueSettingsSave(ssTrello);
        w_.f_ShowTrelloConnection();
    }

    void ResetAllData() override {
        if (!TaskStore || !Settings)
            return;
        // The data in memory, the running attempt with them, go to the emergency folder before
        // any file is deleted: the next start offers them back. A reset whose copy is not whole
        // deletes nothing.
        w_.StopActiveTask();
        // Asked of the copy itself: an earlier copy still offered may stand beside a new one that failed.
        if (!Settings->ExtreamSaveDB()) {
            LogIt(u"Reset: no emergency copy, nothing deleted"_s);
            CurrentNotifier().New_Simple(lib_lng_RestoreBackup_frmTitleResetAllSettings,
                                         lng_frmDlg_txtBackupError, kRestoreFailedIcon);
            return;
        }
        NoSaveOnClose = true;
        TaskStore->StopDB();
        QString error;
        if (!ResetDataFiles(ResetDataPathsIn(w_.dataFolder_, Settings->PortableFilename()), &error))
            LogIt(u"Reset: "_s + error);
        w_.close();
    }

    void ReplaceUnreadableDatabase() override {
        // At start-up the start-up order goes on with the answer itself.
        if (w_.unreadableAnswered_) {
            const auto answered = w_.unreadableAnswered_;
            answered(true);
            return;
        }
        if (!w_.ReplaceUnreadableDatabase())
            DBOpenFailed = true;
        w_.FullLoad();
    }

    void EndProgramWithoutSaving() override {
        if (w_.unreadableAnswered_) {
            const auto answered = w_.unreadableAnswered_;
            answered(false);
            return;
        }
        w_.EndWithoutSaving();
    }

    void SaveAttempt(DateTime date, DateTime time, int seconds) override {
        const std::optional<PageSubjects::AttemptSubject> subject = w_.f_PageAttempt();
        if (!subject) {
            TellAttemptGone(lng_frmDlg_AttEditorTitle);
            return;
        }
        TZB_Task* task = subject->task;
        TZB_Attempt* saved = subject->attempt;
        if (saved) {
            if (!ChangeAttempt(*task, *saved, date, time, seconds, CurrentClock().Now()))
                return;
        } else {
            saved = AddManualAttempt(*task, date, time, seconds, CurrentClock().Now());
        }
        AttemptsChanged(task);
        if (NTEvents)
            NTEvents->NT_UpdateTimeToday();
        RebuildAttemptsList(task, saved);
    }

    void RestoreFromArchive(const QString& archivePath) override {
        if (!QFileInfo(archivePath).isFile())
            return;
        // A write still on its way would land over the restored file, and a backup being packed
        // reads the files by name.
        if (TaskStore)
            TaskStore->WaitForDatabaseWrites();
        if (Settings) {
            Settings->WaitForSettingsWrites();
            Settings->WaitForBackup();
        }
        QString error;
        if (!RestoreDataFromArchive(archivePath, w_.dataFolder_, &error)) {
            LogIt(u"Restore: "_s + error);
            CurrentNotifier().New_Simple(lib_lng_RestoreBackup_frmTitleRestore,
                                         lib_lng_RestoreBackup_txtErrorRestore, kRestoreFailedIcon);
            return;
        }
        // The restored files are read by the next start; nothing of this run may overwrite them.
        NoSaveOnClose = true;
        RestartOnClose = true;
        if (TaskStore)
            TaskStore->StopDB();
        w_.close();
    }

    void DeleteAskedTasks() override {
        if (!TaskStore)
            return;
        const QList<TZB_Task*> tasks = w_.f_PageTasks();
        if (tasks.isEmpty())
            return;
        // The panel about a task that goes closes while every task still exists.
        TZB_Task* shown = w_.f_ShownTask();
        for (const TZB_Task* task : tasks)
            w_.routing_->ForgetTask(task);
        DeleteTasksFromStore(*TaskStore, tasks, shown);
        QueueSettingsSave(ssMainList);
        // Deleted Trello tasks put their cards on the excluded list.
        w_.f_BuildTrelloPage(2);
        w_.f_SetCurrentTask(nullptr);
        w_.f_BuildFilter();
        if (NTEvents)
            NTEvents->NT_UpdateTimeToday();
        w_.f_UpdateActiveTaskLabel();
        w_.lstBoxTasks->clearSelection();
    }

    void CompleteRepeatingTask() override {
        const QList<TZB_Task*> asked = w_.f_PageTasks();
        TZB_Task* task = asked.isEmpty() ? nullptr : asked.first();
        const std::optional<bool> complete = w_.f_PageCompletion();
        if (!task || !complete || !EndRepetitionForAnswer(*task, *complete))
            return;
        // No longer repeating, so the task takes the state without asking.
        w_.f_SetTasksCompleted({task}, task, *complete);
        if (TaskEditorPanel* editor = w_.f_TaskEditor())
            editor->TaskModified(task);
    }

    void MoveAttemptTo(TZB_Task* target) override {
        const std::optional<PageSubjects::AttemptSubject> subject = w_.f_PageAttempt();
        if (!subject || !subject->attempt) {
            TellAttemptGone(lng_frmDlg_AttMoveTitle);
            return;
        }
        TZB_Task* from = subject->task;
        if (!target || !MoveAttempt(*from, subject->attempt, *target, CurrentClock().Now()))
            return;
        AttemptsChanged(from);
        AttemptsChanged(target);
        RebuildAttemptsList(from, nullptr);
        RebuildAttemptsList(target, nullptr);
    }

    void RunDatabaseService() override {
        if (!TaskStore)
            return;
        RunDatabaseServiceAndTell(*TaskStore, CurrentNotifier());
        w_.f_BuildFilter();
    }

    void ApplyLabelPattern(const QString& pattern) override {
        const QList<TZB_Task*> tasks = w_.f_PageTasks();
        if (tasks.isEmpty())
            return;
        // The selection stays as it is while the rows change.
        const QSignalBlocker quiet(w_.lstBoxTasks->selectionModel());
        const QList<TZB_Task*> changed = ApplyLabelPatternTo(tasks, pattern, NowInSeconds());
        for (TZB_Task* task : changed)
            w_.f_RefreshTaskItem(task);
        // The editor's pills show the labels of the task it holds.
        if (w_.f_CurrentPanel() == spEditTask && changed.contains(w_.f_ShownTask()))
            w_.f_UpdateTaskPanel();
    }

    void CreateGroupFromSelection(const QString& title, const QString& color, bool closedOnStart) override {
        w_.f_CreateGroupFromSelection(title, color, closedOnStart);
    }

    void CreateGroup(const QString& title, const QString& color, bool closedOnStart) override {
        if (TZB_Group* group = TZB_Group::CreateFast(QString(), title, color, closedOnStart)) {
            QueueSettingsSave(ssGroups);
            w_.f_AddGroupToList(group);
        }
    }

    void ChangeGroup(TZB_Group* group, const QString& title, const QString& color,
                     bool closedOnStart) override {
        group->SetTitle(title);
        group->SetColor(color);
        group->fClosedOnStart = closedOnStart;
        QueueSettingsSave(ssGroups);
        w_.f_UpdateGroupView(group);
    }

    void MoveSelectedToGroup(TZB_Group* group) override {
        // The tasks the page was opened for; none left, nothing moves.
        const QList<TZB_Task*> tasks = w_.f_PageTasks();
        if (!tasks.isEmpty())
            w_.f_MoveSelectedToGroup(group->fUID, tasks);
    }

    void SetClientOrCategory(bool, bool isClient, const QString& uid) override {
        w_.f_SetTasksCatCli(isClient, uid);
    }

    void SetSearchClientOrCategory(bool isClient, const QString& uid) override {
        w_.lbSearchItem->ClientOrCategoryChosen(!isClient, uid);
    }

    void ReturnToMassReplace(int returnMode, const QString& uid) override {
        w_.f_ReturnToMassReplace(returnMode, uid);
    }

    void AddRule(TRulesType type, const QString& value) override {
        if (RulesEditorPanel* rules = w_.f_RulesEditorPanel())
            rules->Logic().AddRule(type, value);
    }

    void SetRuleTrigger(TRulesTriggerType action, const QString& value, bool editExisting) override {
        if (RulesEditorPanel* rules = w_.f_RulesEditorPanel())
            rules->Logic().SetTrigger(action, value, editExisting);
    }

    void RemoveRule() override {
        if (RulesEditorPanel* rules = w_.f_RulesEditorPanel())
            rules->Logic().RemovePopupRule();
    }

    void ShowReportAgain() override {
        if (frmForms)
            frmForms->dlg_ReportAgain();
    }

    void SetReportValue(bool client, const QString& uid) override {
        if (frmForms && frmForms->ReportChooserPage())
            frmForms->ReportChooserPage()->SetValue(client, uid);
    }

    void ShowChartsAgain(bool client, const QString& uid) override {
        if (!w_.f_ShowChartsPage())
            return;
        frmCharts->dlg_UpdateCatCli(client, uid);
    }

private:
    // The attempts panel, once the window holds one.
    AttemptsPanel* Attempts() const { return w_.findChild<AttemptsPanel*>(); }

    // The task's row or card and the editor, should it show the task by now, take its totals.
    void AttemptsChanged(TZB_Task* task) const {
        w_.f_RefreshTaskItem(task);
        if (TaskEditorPanel* editor = w_.f_TaskEditor())
            editor->TaskModified(task);
    }

    // The page's attempt, or its task, went while the page was open: nothing was changed.
    static void TellAttemptGone(const QString& title) {
        CurrentNotifier().New_Simple(title, lng_frmNotify_AttemptGone, kAttemptGoneIcon);
    }

    void RebuildAttemptsList(const TZB_Task* task, const TZB_Attempt* select) const {
        AttemptsPanel* panel = Attempts();
        if (panel && panel->Task() == task)
            panel->f_BuildAttemptsList(select);
    }

    TfrmMain& w_;
};

// ---- the layer ----

void TfrmMain::ShowDialog(bool Fixed, int W, int H) {
    // Every opener shows its page and then the layer: the page reaches the screen from here.
    HostOpeningDialogPages();
    if (dialogLayer_)
        dialogLayer_->ShowDialog(Fixed, W, H);
}

void TfrmMain::CloseDialog() {
    MainDialogEffects effects(*this);
    if (DialogDispatcher(effects).Dispatch() != DialogAfter::CloseLayer)
        return;
    DialogReturnMode = 0;
    if (lyDialogBlack)
        lyDialogBlack->hide();
    f_HideAllDialogs();
    // The page has acted: a build that waited for it may run.
    if (rebuildWait_)
        rebuildWait_->Freed();
}

void TfrmMain::f_HideAllDialogs() {
    if (!lyRealDialog)
        return;
    // The hosted page layouts are the page area's only children.
    for (QWidget* page : lyRealDialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        page->hide();
}

void TfrmMain::rctBlackClick() {
    // The close glyph's own handler: it cancels the page only while the glyph is enabled.
    if (frmForms && lyDialogBlack && lyDialogBlack->isVisible())
        frmForms->glyCloseDialogClick(nullptr);
}

void TfrmMain::f_AskQuestion(int kind, const QString& title, const QString& text, bool defaultYes,
                             bool delayConfirm) {
    DialogKind = kind;
    if (seams_.askYesNo) {
        // Tests answer at once.
        DialogResultText = seams_.askYesNo(this, title, text) ? DialogYes : DialogNo;
        CloseDialog();
        return;
    }
    if (!frmForms) {
        // A window made without the dialog pages cannot ask: the question stays unanswered.
        LogIt(u"No dialog pages for the question: "_s + text);
        DialogResultText.clear();
        CloseDialog();
        return;
    }
    frmForms->dlg_YesNo(title, text, defaultYes);
    if (delayConfirm)
        frmForms->dlg_SetButtonTimer();
}
