// The board view in the main window: making it in the task list's place, switching between the
// two, and what presses, double clicks, stars and the column menu on the board do.
#include "ui/main/FrmMain.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/pages/DialogState.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>

void TfrmMain::f_BuildBoard() {
    if (kanban_ || !lstBoxTasks || !taskListModel_)
        return;
    auto* layout = qobject_cast<QBoxLayout*>(lstBoxTasks->parentWidget()->layout());
    if (!layout)
        return;
    auto* board = new BoardView(lstBoxTasks->parentWidget());
    layout->insertWidget(layout->indexOf(lstBoxTasks) + 1, board, 1);
    kanban_ = new TZB_Kanban(lstBoxTasks, board, this);
    connect(board, &BoardView::cardPressed, this,
            [this](BoardColumnWidget* column, int row, Qt::MouseButton button, bool, const QPoint& at) {
                f_BoardCardPressed(column, row, button, at);
            });
    connect(kanban_, &TZB_Kanban::cardDoubleClicked, this, [this](TZB_Task* task) {
        f_TaskPressed(task);
        f_RunOrStop(task);
    });
    connect(board, &BoardView::starClicked, this, &TfrmMain::f_TaskImageImpotantClick);
    // A press or a drop of cards chooses the side panel, as the list's selection does.
    connect(kanban_, &TZB_Kanban::selectionChanged, this, [this] { lbTasksChange(nullptr); });
    // As after the list's rows follow the order: the shown task is selected again, or its panel
    // closes.
    connect(kanban_, &TZB_Kanban::resynced, this, &TfrmMain::f_ViewChanged);
    connect(board, &BoardView::groupMenuRequested, this, &TfrmMain::f_BoardGroupMenu);
    // Every build of the list decides between list and board; the board builds itself then.
    connect(taskListModel_, &QAbstractItemModel::modelReset, this, &TfrmMain::f_SyncBoardWithList);
}

bool TfrmMain::f_BoardInUse() const {
    return kanban_ && NowUseKanban;
}

QList<TZB_Task*> TfrmMain::f_BoardSelectedTasks() const {
    return kanban_ ? kanban_->SelectedTasks() : QList<TZB_Task*>();
}

void TfrmMain::f_SyncBoardWithList() {
    if (!kanban_)
        return;
    kanban_->SetStore(TaskStore);
    // An empty list may be the list being emptied before a load: no card may outlive its task.
    // An empty view of its own still decides between board and list.
    if (taskListModel_->rowCount() == 0)
        kanban_->ClearAllLists();
    kanban_->SetMainListView(TZB_Kanban::IsNeedToShowInKanban());
    if (taskListModel_->rowCount() == 0)
        return;
    if (NowUseKanban) {
        kanban_->Rebuild(Search());
    }
}

void TfrmMain::f_BoardShowTasks(const QList<TZB_Task*>& tasks) {
    if (!f_BoardInUse())
        return;
    kanban_->Resync();
    kanban_->View()->SelectTasks(tasks);
    f_ViewChanged();
}

void TfrmMain::f_BoardSelectTasks(const QList<TZB_Task*>& tasks) {
    if (f_BoardInUse())
        kanban_->View()->SelectTasks(tasks);
}

void TfrmMain::chkTaskStyleKanbanChange(bool checked) {
    st_Kanban = checked;
    if (Settings)
        Settings->AddTask(ssMain);
    if (kanban_)
        kanban_->SetMainListView(checked);
    f_BuildFilter();
}

void TfrmMain::f_BoardCardPressed(BoardColumnWidget* column, int row, Qt::MouseButton button,
                                  const QPoint& globalPos) {
    // The list's selection is the board's no longer.
    lstBoxTasks->clearSelection();
    TZB_Task* task = column ? column->TaskAt(row) : nullptr;
    f_TaskPressed(task);
    if (button == Qt::RightButton) {
        if (ppTaskMain)
            ppTaskMain->close();
        if (task)
            f_ShowTaskMenu(globalPos);
        else
            f_ShowEmptyListMenu(globalPos);
    }
}

void TfrmMain::f_BoardGroupMenu(TZB_Group* group, const QPoint& globalPos) {
    if (!group || !TaskStore)
        return;
    groupMenuUid_ = group->fUID;
    DialogResultObject = group;
    // The group menu is the list's own: the board only says which group it serves.
    f_BuildGroupMenus();
    if (!ppGroupEdit)
        return;
    const bool editable = group != TaskStore->GetDefaultGroup();
    for (QAction* action : ppGroupEdit->actions()) {
        const QString name = action->objectName();
        if (name == u"lblGroupEditNew")
            action->setText(lng_Group_CreateNew);
        else if (name == u"lblGroupEditEdit")
            action->setText(lng_Group_Edit);
        else if (name == u"lblGroupEditUngroup")
            action->setText(lng_Group_Ungroup);
        if (name == u"lblGroupEditEdit" || name == u"lblGroupEditUngroup")
            action->setEnabled(editable);
    }
    ppGroupEdit->popup(globalPos);
}
