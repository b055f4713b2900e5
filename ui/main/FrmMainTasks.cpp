// The task commands of the main window: selection in the list, the new-task bar, running from
// the list and the task menu.
#include "ui/main/FrmMain.h"

#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "platform/ShellOpen.h"
#include "ui/board/BoardKanban.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/PointerWatcher.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/KeptSubjects.h"
#include "ui/logic/list/ListDoubleClick.h"
#include "ui/logic/list/NewTaskEntry.h"
#include "ui/logic/list/NewTaskRow.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/list/TaskSelection.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/LabelPatternMarks.h"
#include "ui/search/SearchBar.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// The new-task glyph's pictures in ilBlue18: a text field while the field waits, "add" while the
// user types in it.
constexpr int kNewTaskFieldImage = 15;
constexpr int kNewTaskAddImage = 25;

std::vector<int> SelectedRows(const QListView& list) {
    std::vector<int> rows;
    for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

} // namespace

QWidget* TfrmMain::BuildNewTaskBar(QWidget* parent) {
    pnlNewTask = new QWidget(parent);
    pnlNewTask->setObjectName(QStringLiteral("pnlNewTask"));
    pnlNewTask->setFixedHeight(50);
    auto* row = new QVBoxLayout(pnlNewTask);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(2);
    lblAddTaskInfo = new QLabel(pnlNewTask);
    lblAddTaskInfo->setObjectName(QStringLiteral("lblAddTaskInfo"));
    lblAddTaskInfo->setTextFormat(Qt::PlainText);
    lblAddTaskInfo->hide();
    edNewTaskTitle = new QLineEdit(pnlNewTask);
    edNewTaskTitle->setObjectName(QStringLiteral("edNewTaskTitle"));
    edNewTaskTitle->setMaxLength(150);
    edNewTaskTitle->setPlaceholderText(lng_frmMain_TaskNew);
    edNewTaskTitle->installEventFilter(this);
    // The notice about a hidden new task lasts until the next thing is typed.
    connect(edNewTaskTitle, &QLineEdit::textEdited, lblAddTaskInfo, &QWidget::hide);
    glyNewTask = new Glyph(pnlNewTask);
    glyNewTask->setObjectName(QStringLiteral("glyNewTask"));
    glyNewTask->setFixedWidth(18);
    connect(PointerWatcher::Of(glyNewTask), &PointerWatcher::Clicked, this, [this] {
        // The glyph acts as Enter only while it shows "add", that is, while the field has the focus.
        if (glyNewTask->ImageIndex() == kNewTaskAddImage)
            f_NewTaskGlyphClick();
    });
    f_NewTaskFieldFocus(false);
    auto* field = new QHBoxLayout;
    field->setSpacing(8);
    field->addWidget(glyNewTask);
    field->addWidget(edNewTaskTitle, 1);
    row->addWidget(lblAddTaskInfo);
    row->addLayout(field);
    return pnlNewTask;
}

void TfrmMain::f_NewTaskFieldFocus(bool focused) {
    glyNewTask->SetImageIndex(focused ? kNewTaskAddImage : kNewTaskFieldImage);
    glyNewTask->SetOpacity(focused ? 1.0 : 0.6);
    if (focused)
        glyNewTask->setCursor(Qt::PointingHandCursor);
    else
        glyNewTask->unsetCursor();
}

bool TfrmMain::f_TaskListEvent(QObject* watched, QEvent* event) {
    if (edNewTaskTitle && watched == edNewTaskTitle) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                f_NewTaskGlyphClick();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The placeholder follows the language chosen since the bar was built.
            edNewTaskTitle->setPlaceholderText(lng_frmMain_TaskNew);
            f_NewTaskFieldFocus(true);
        } else if (event->type() == QEvent::FocusOut) {
            f_NewTaskFieldFocus(false);
        }
        return false;
    }
    if (!lstBoxTasks || watched != lstBoxTasks->viewport())
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            lstBoxTasksMouseUp();
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Other buttons select nothing; the view must not apply its own rules either.
    if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        return true;
    // The left button's double clicks go to the row their first press hit (ListDoubleClicks).
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    const QModelIndex index = lstBoxTasks->indexAt(mouse->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    lstBoxTasksMouseDown(row, mouse->button(), mouse->modifiers().testFlag(Qt::ControlModifier));
    if (mouse->button() == Qt::RightButton)
        f_ShowTaskMenu(mouse->globalPosition().toPoint());
    return true;
}

void TfrmMain::f_SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = taskListModel_->index(row, 0);
        selection.select(index, index);
    }
    lstBoxTasks->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TfrmMain::lstBoxTasksMouseDown(int row, Qt::MouseButton button, bool ctrl) {
    TaskSelection selection(SelectedRows(*lstBoxTasks));
    // Headers selected beside the only selected task row are nothing a panel or a drag of rows
    // acts on: a press on that row waits as one on the only selected row does.
    std::vector<int> taskRows;
    for (int selected : selection.Rows()) {
        const TaskListEntry* entry = taskListModel_->EntryAt(selected);
        if (entry && entry->kind == TaskListEntryKind::Task)
            taskRows.push_back(selected);
    }
    const bool unselectsTheOnlyRow = selection.LeftPressUnselectsTheOnlyRow(row, ctrl) ||
                                     TaskSelection(taskRows).LeftPressUnselectsTheOnlyRow(row, ctrl);
    unselectOnRelease_ = QPersistentModelIndex();
    if (button == Qt::RightButton)
        selection.RightPress(row, ctrl);
    else if (unselectsTheOnlyRow && f_ListShowsSections())
        unselectOnRelease_ = taskListModel_->index(row, 0);
    else
        selection.LeftPress(row, ctrl);
    f_SelectRows(selection.Rows());
    const TaskListEntry* entry = taskListModel_->EntryAt(row);
    // Headers and the empty area leave no task to act on.
    f_TaskPressed(entry && entry->kind == TaskListEntryKind::Task ? entry->task : nullptr);
    if (row >= 0)
        lstBoxTasks->selectionModel()->setCurrentIndex(taskListModel_->index(row, 0),
                                                       QItemSelectionModel::NoUpdate);
    else
        lstBoxTasks->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

void TfrmMain::lstBoxTasksMouseUp() {
    // A press that became a drag keeps the selection; one released before it leaves nothing
    // selected now.
    const QPersistentModelIndex pressed = std::exchange(unselectOnRelease_, QPersistentModelIndex());
    if (pressed.isValid() && lstBoxTasks->selectionModel()->isSelected(pressed))
        f_SelectRows({});
}

void TfrmMain::lstBoxTasksDblClick(int row) {
    const TaskListEntry* entry = taskListModel_->EntryAt(row);
    if (!entry)
        return;
    if (entry->kind == TaskListEntryKind::GroupHeader) {
        f_GroupHeaderToggle(entry->group);
        return;
    }
    if (entry->kind != TaskListEntryKind::Task)
        return;
    f_TaskPressed(entry->task);
    f_RunOrStop(entry->task);
}

void TfrmMain::f_ListDoubleClick(const ListDoubleClickTarget& target) {
    switch (target.act) {
    case ListDoubleClickAct::Nothing:
        return;
    case ListDoubleClickAct::Star:
        // The second click on the star flips it back, wherever the first one moved its row.
        if (const TaskListEntry* entry = taskListModel_->EntryAt(target.row))
            f_TaskImageImpotantClick(entry->task);
        return;
    case ListDoubleClickAct::RunOrStop:
    case ListDoubleClickAct::ToggleSection:
        lstBoxTasksDblClick(target.row);
        return;
    }
}

void TfrmMain::f_RunOrStop(TZB_Task* task) {
    if (task && TaskStore)
        f_RunOrStop(task, TaskStore->RunningOrHeldTask() == task);
}

void TfrmMain::f_RunOrStop(TZB_Task* task, bool stop) {
    if (!task || !TaskStore)
        return;
    TZB_Task* wasRunning = TaskStore->fActiveTask;
    // A task the day change holds over midnight runs for the user: a stop lets it go.
    switch (RunStopAtPick(stop, TaskStore->RunningOrHeldTask() == task, task->fCompleted)) {
    case RunStopPick::Stop:
        TaskStore->StopActiveTask(false);
        break;
    case RunStopPick::Start:
        TaskStore->StartTask(task);
        break;
    case RunStopPick::Nothing:
        return;
    }
    if (wasRunning && wasRunning != task)
        taskListModel_->RefreshTask(wasRunning);
    taskListModel_->RefreshTask(task);
}

TZB_Task* TfrmMain::f_GetSelectedTask() const {
    const QList<TZB_Task*> tasks = f_GetSelectedTasks();
    return tasks.isEmpty() ? nullptr : tasks.first();
}

QList<TZB_Task*> TfrmMain::f_GetSelectedTasks() const {
    if (f_BoardInUse())
        return f_BoardSelectedTasks();
    QList<TZB_Task*> tasks;
    if (!lstBoxTasks)
        return tasks;
    TaskSelection selection(SelectedRows(*lstBoxTasks));
    for (int row : selection.Rows()) {
        const TaskListEntry* entry = taskListModel_->EntryAt(row);
        if (entry && entry->kind == TaskListEntryKind::Task && entry->task)
            tasks.append(entry->task);
    }
    return tasks;
}

void TfrmMain::f_NewTaskGlyphClick() {
    if (!TaskStore || !edNewTaskTitle)
        return;
    bool orderChanged = false;
    TZB_Task* task = CreateTaskFromEntry(*TaskStore, edNewTaskTitle->text(), &orderChanged, RulesEngine);
    if (!task)
        return;
    if (orderChanged && Settings)
        Settings->AddTask(ssMainList);
    // The view gets the new task's row or card; the rest of it stays as it is.
    f_ClearSelectionForViewChange();
    const TaskSearch& search = lbSearchItem->ApplyTypedText();
    const bool fitsView =
        CurrentFilter && CheckTaskForShowNow(*CurrentFilter, *task, search, search.PreparedText());
    if (fitsView && f_BoardInUse()) {
        kanban_->Resync();
    } else if (fitsView) {
        if (const std::optional<NewTaskRow> place =
                PlaceNewTaskRow(*TaskStore, ViewOf(CurrentFilter), taskListModel_->Entries(), *task))
            taskListModel_->InsertTaskRow(place->row, place->entry);
    }
    const int row = taskListModel_->RowOfTask(task);
    // A task of a collapsed group has no row until its group opens; that is no filter's doing.
    if (!fitsView) {
        lblAddTaskInfo->setText(lng_frmDlg_NewTaskNotShow);
        lblAddTaskInfo->show();
    } else {
        lblAddTaskInfo->hide();
    }
    if (f_BoardInUse()) {
        // On the board the new card is selected in its column the way the list selects its row.
        if (fitsView) {
            f_BoardSelectTasks({task});
            f_SetCurrentTask(task);
        }
    } else if (row >= 0) {
        const QModelIndex index = taskListModel_->index(row, 0);
        lstBoxTasks->scrollTo(index);
        f_SelectRows({row});
        lstBoxTasks->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        f_SetCurrentTask(task);
        lstBoxTasks->setFocus();
    }
    // The side panel stays on a task the view still selects, or closes.
    f_ViewChanged();
    edNewTaskTitle->clear();
    if (Settings)
        Settings->SaveBackup();
}

// ---- the task menu ----

void TfrmMain::f_ShowTaskMenu(const QPoint& globalPos) {
    TZB_Task* task = f_CurrentTask();
    if (!TaskStore)
        return;
    if (!task) {
        // Over a group header the group menu, over the empty area the menu to make one.
        const QModelIndex pressed = lstBoxTasks->selectionModel()->currentIndex();
        if (pressed.isValid())
            f_ShowGroupMenu(pressed.row(), globalPos);
        else
            f_ShowEmptyListMenu(globalPos);
        return;
    }
    if (!ppTaskMain) {
        ppTaskMain = new QMenu(this);
        ppTaskMain->setObjectName(QStringLiteral("ppTaskMain"));
    }
    ppTaskMain->clear();
    // The group submenu of the last opening; clear() leaves submenus alive.
    qDeleteAll(ppTaskMain->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    const QList<TZB_Task*> chosen = f_GetSelectedTasks();
    const int selected = static_cast<int>(chosen.size());
    // Every entry acts on what the menu was opened for, as its label says: a scan, a rule or the
    // day change may rebuild the view, empty the selection or stop the task before the pick.
    const KeptTasks kept(chosen);
    const KeptTasks menuTask({task});
    const bool ran = TaskStore->RunningOrHeldTask() == task;
    const auto pageOpen = [this] { return lyDialogBlack && !lyDialogBlack->isHidden(); };
    const bool pageUnder = pageOpen();
    const auto entry = [kept, pageOpen, pageUnder](auto act) {
        return [kept, act, pageOpen, pageUnder] {
            // A page that came up under the menu (the idle countdown) keeps its answer.
            if (!TaskStore || (!pageUnder && pageOpen()))
                return;
            if (const QList<TZB_Task*> tasks = kept.In(*TaskStore); !tasks.isEmpty())
                act(tasks);
        };
    };
    QAction* run = ppTaskMain->addAction(ran ? lng_frmMain_TaskStop : lng_frmMain_TaskRun, this,
                                         entry([this, menuTask, ran](const QList<TZB_Task*>&) {
                                             const QList<TZB_Task*> own = menuTask.In(*TaskStore);
                                             if (!own.isEmpty())
                                                 f_RunOrStop(own.first(), ran);
                                         }));
    run->setObjectName(QStringLiteral("lbTaskRun"));
    run->setEnabled(selected == 1 && !task->fCompleted);
    const bool complete = !task->fCompleted;
    ppTaskMain
        ->addAction(complete ? lng_frmMain_TaskSetCompleted : lng_frmMain_TaskSetUnCompleted, this,
                    entry([this, menuTask, complete](const QList<TZB_Task*>& tasks) {
                        const QList<TZB_Task*> own = menuTask.In(*TaskStore);
                        f_SetTasksCompleted(tasks,
                                            !own.isEmpty() && tasks.contains(own.first()) ? own.first()
                                                                                          : tasks.first(),
                                            complete);
                    }))
        ->setObjectName(QStringLiteral("glyTaskSetCompleted"));
    // The label and what it does follow the same task, the one the menu was opened on.
    const bool important = !task->fImportant;
    ppTaskMain
        ->addAction(important ? lng_frmMain_TaskImportant : lng_frmMain_TaskNotImportant, this,
                    entry([this, important](const QList<TZB_Task*>& tasks) {
                        f_SetTasksImportant(tasks, important);
                    }))
        ->setObjectName(QStringLiteral("glyTaskSetImportant"));
    QAction* groupTasks = ppTaskMain->addAction(
        lng_Group_GroupTasks, this,
        entry([this](const QList<TZB_Task*>& tasks) { f_OpenGroupPage(nullptr, true, tasks); }));
    groupTasks->setObjectName(QStringLiteral("lbGroupTasks"));
    groupTasks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    groupTasks->setEnabled(ViewOf(CurrentFilter) == TaskView::All);
    // Every group but the one the first selected task is in.
    QMenu* moveTo = ppTaskMain->addMenu(lng_frmMain_MLT_MoveToGroup);
    moveTo->menuAction()->setObjectName(QStringLiteral("lbTaskMoveToGroup"));
    const TZB_Group* ownGroup = TaskStore->GroupOf(chosen.isEmpty() ? *task : *chosen.first());
    for (const auto& group : TaskStore->fGroups) {
        if (group.get() == ownGroup)
            continue;
        const QString uid = group->fUID;
        moveTo->addAction(
            group->fTitle.isEmpty() ? lng_Group_DefaultGroup : group->fTitle, this,
            entry([this, uid](const QList<TZB_Task*>& tasks) { f_MoveSelectedToGroup(uid, tasks); }));
    }
    moveTo->menuAction()->setEnabled(!moveTo->isEmpty() && !chosen.isEmpty());
    // One task with a link: its card or page opens in the browser.
    const bool oneWithLink = selected == 1 && task->fLinkType != lnk_Invalid;
    QAction* openLink = ppTaskMain->addAction(
        oneWithLink && task->fLinkType == lnk_Trello ? lng_frmMain_OpenTrelloCard : lng_frmMain_OpenTaskLink,
        this, entry([this](const QList<TZB_Task*>& tasks) { f_TaskMenuOpenLink(tasks.first()); }));
    openLink->setObjectName(QStringLiteral("glyTaskOpenTrello"));
    openLink->setEnabled(oneWithLink);
    QAction* openNote = ppTaskMain->addAction(
        lng_frmMain_TaskOpenMemo, this,
        entry([this](const QList<TZB_Task*>& tasks) { f_OpenTaskNote(tasks.first()); }));
    openNote->setObjectName(QStringLiteral("glyTaskOpenMemo"));
    openNote->setEnabled(selected == 1 && !task->fCompleted);
    QAction* writeToTrello = ppTaskMain->addAction(lng_frmMain_TaskCreateInTrello, this,
                                                   entry([this](const QList<TZB_Task*>& tasks) {
                                                       f_SetPageTasks(tasks);
                                                       f_TaskMenuWriteToTrello();
                                                   }));
    writeToTrello->setObjectName(QStringLiteral("lbTaskWriteToTrello"));
    writeToTrello->setEnabled(f_CreateCardsOffered());
    QAction* setLabels =
        ppTaskMain->addAction(lng_frmMain_EditLabels, this,
                              entry([this](const QList<TZB_Task*>& tasks) { f_OpenLabelPage(tasks); }));
    setLabels->setObjectName(QStringLiteral("lbTaskSetLabels"));
    setLabels->setEnabled(LabelPageOffered(chosen));
    ppTaskMain->addSeparator();
    ppTaskMain
        ->addAction(lng_frmMain_TaskRemove, this,
                    entry([this](const QList<TZB_Task*>& tasks) { f_AskDeleteTasks(tasks); }))
        ->setObjectName(QStringLiteral("lbTaskSetToDelete"));
    QAction* search = ppTaskMain->addAction(lng_frmMain_TasksFilter, this, &TfrmMain::acSearchExecute);
    search->setObjectName(QStringLiteral("lbSearch"));
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ppTaskMain->popup(globalPos);
}

void TfrmMain::f_TaskMenuOpenLink(const TZB_Task* task) {
    if (task && task->fLinkType != lnk_Invalid && !OpenURL(task->fLink))
        LogIt(QStringLiteral("Task link not opened: the address is not one the program opens"));
}

void TfrmMain::f_TaskMenuSetLabels() {
    f_OpenLabelPage(f_GetSelectedTasks());
}

void TfrmMain::f_OpenLabelPage(const QList<TZB_Task*>& tasks) {
    if (!frmForms || !LabelPageOffered(tasks))
        return;
    f_SetPageTasks(tasks);
    frmForms->dlg_SetColorLabels(tasks.size() == 1, LabelPatternMarksOf(tasks));
}

void TfrmMain::f_OpenLimitPage(TZB_Task* task) {
    if (!frmForms || !task)
        return;
    f_SetPageTasks({task});
    frmForms->dlg_SetLimit(task->fPlanToComplete, task->fTimeLimit, false);
}

void TfrmMain::f_TaskMenuSetCompleted() {
    const QList<TZB_Task*> tasks = f_GetSelectedTasks();
    if (tasks.isEmpty())
        return;
    TZB_Task* lead = f_CurrentTask() && tasks.contains(f_CurrentTask()) ? f_CurrentTask() : tasks.first();
    f_SetTasksCompleted(tasks, lead, !lead->fCompleted);
}

void TfrmMain::f_SetTasksCompleted(const QList<TZB_Task*>& tasks, TZB_Task* lead, bool complete) {
    if (tasks.isEmpty() || !lead || !TaskStore)
        return;
    // Completing one repeating task on its own would lose its repetition silently: the question's
    // "Yes" ends its repetition and gives that task the state asked for now, which the period
    // check, a rule or a scan may have given it by the answer.
    if (tasks.size() == 1 && lead->fTaskRepeat != tsk_rp_None) {
        pageSubjects_.SetCompletion(*lead, complete);
        f_AskQuestion(DialogKinds::CompleteRepeating, lib_lng_Dlg_Title_Warning,
                      lng_frmDlg_CompleteRepeatTask, false, false);
        return;
    }
    const DateTime now = TruncToSeconds(CurrentClock().Now());
    for (TZB_Task* task : tasks) {
        std::unique_ptr<TZB_TaskSettings> request = task->GetSettings();
        request->TaskRepeat = tsk_rp_None;
        request->SetCompleted = true;
        request->SetCompletedDT = complete ? now : DateTime();
        if (!complete)
            TaskStore->MoveTaskInMainList(task);
        task->ApplySettings(*request, true);
        taskListModel_->RefreshTask(task);
    }
    if (Settings) {
        if (!complete)
            Settings->AddTask(ssMainList);
        Settings->SaveBackup();
    }
    if (f_CurrentPanel() == spMultiTasks)
        lbTasksChange(nullptr);
}

void TfrmMain::f_TaskMenuSetImportant() {
    const QList<TZB_Task*> tasks = f_GetSelectedTasks();
    if (!tasks.isEmpty())
        f_SetTasksImportant(tasks, !tasks.first()->fImportant);
}

void TfrmMain::f_SetTasksImportant(const QList<TZB_Task*>& tasks, bool important) {
    // The completed view's rows have no star, so the entry changes none of them.
    if (tasks.isEmpty() || !TaskStore || ViewOf(CurrentFilter) == TaskView::Completed)
        return;
    for (TZB_Task* task : tasks) {
        if (task->fImportant != important)
            f_TaskImageImpotantClick(task);
    }
}

void TfrmMain::f_TaskImageImpotantClick(TZB_Task* task) {
    if (!task || !TaskStore)
        return;
    std::unique_ptr<TZB_TaskSettings> request = task->GetSettings();
    request->Important = !task->fImportant;
    task->ApplySettings(*request, true);
    f_RefreshTaskItem(task);
    // The rows or cards follow the order; the selection stays with its tasks.
    if (task->fImportant)
        f_MoveImportantToTop(task);
}

void TfrmMain::f_RefreshTaskItem(TZB_Task* task) {
    if (!task)
        return;
    taskListModel_->RefreshTask(task);
    if (kanban_)
        kanban_->UpdateTasksLBItemValues(task, false);
}

void TfrmMain::f_TaskMenuDelete() {
    f_AskDeleteTasks(f_GetSelectedTasks());
}

void TfrmMain::f_AskDeleteTasks(const QList<TZB_Task*>& tasks) {
    if (tasks.isEmpty() || !TaskStore)
        return;
    const QString text = tasks.size() == 1 ? FormatText(lng_frmDlg_RemoveTask, {tasks.first()->fTitle})
                                           : FormatText(lng_frmDlg_RemoveTasks, {tasks.size()});
    // "Yes" deletes exactly the tasks the question names.
    f_SetPageTasks(tasks);
    f_AskQuestion(DialogKinds::DeleteTasks, lng_frmDlg_RemoveTitle, text, false, true);
}

void TfrmMain::f_SetPageTasks(const QList<TZB_Task*>& tasks) {
    pageSubjects_.SetTasks(tasks);
}

QList<TZB_Task*> TfrmMain::f_PageTasks() const {
    return TaskStore ? pageSubjects_.Tasks(*TaskStore) : QList<TZB_Task*>();
}

void TfrmMain::f_SetPageAttempt(const TZB_Task& task, const TZB_Attempt* attempt) {
    pageSubjects_.SetAttempt(task, attempt);
}

std::optional<PageSubjects::AttemptSubject> TfrmMain::f_PageAttempt() const {
    return TaskStore ? pageSubjects_.Attempt(*TaskStore) : std::nullopt;
}

std::optional<bool> TfrmMain::f_PageCompletion() const {
    return pageSubjects_.Completion();
}
