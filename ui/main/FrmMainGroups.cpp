// Groups in the task list: the sections of view 1, their menus, moving tasks between them and
// dragging rows. The order and the groups change in the core; here the rows follow.
#include "ui/main/FrmMain.h"

#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/GroupMoves.h"
#include "core/store/ListDrop.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/controls/CalloutPlace.h"
#include "ui/controls/ClosingPopup.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/ListDragWiring.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/KeptSubjects.h"
#include "ui/logic/list/MainListRows.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/pages/DialogState.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The menu glyph of the group's column header on screen; empty without a shown column.
QRect MenuGlyphOnScreen(const TZB_Kanban* kanban, const TZB_Group* group) {
    BoardColumnWidget* column = kanban && NowUseKanban ? kanban->View()->ColumnOf(group) : nullptr;
    if (!column || !column->isVisible())
        return {};
    const BoardColumnHeader* header = column->Header();
    const QRect glyph = header->MenuGlyphRect();
    return {header->mapToGlobal(glyph.topLeft()), glyph.size()};
}

} // namespace

// ---- wiring ----

void TfrmMain::f_WireGroupsAndDrag() {
    if (!lstBoxTasks || listDrag_)
        return;
    ListDragWiring::Handlers handlers;
    handlers.dragAllowed = [this] { return f_ListShowsSections(); };
    handlers.drop = [this](int target, int source) { f_TaskDragDrop(target, source); };
    handlers.dragStarting = [this] {
        unselectOnRelease_ = QPersistentModelIndex();
        listDragRows_ = KeptRows(f_SelectedListItems());
    };
    handlers.toggleSection = [this](int row) {
        const TaskListEntry* entry = taskListModel_->EntryAt(row);
        if (entry && f_ListShowsSections())
            f_GroupHeaderToggle(entry->group);
    };
    listDrag_ = new ListDragWiring(lstBoxTasks, taskListModel_, std::move(handlers));
    // The rows follow the order whoever changes it, from the window's first moment; the board
    // listens to the store itself.
    if (TaskStore)
        connect(TaskStore, &TZB_Main::OrderChanged, this, &TfrmMain::f_SyncMainRows, Qt::UniqueConnection);
    auto* groupTasks = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(groupTasks, &QShortcut::activated, this, [this] {
        // View 1, as a list with its sections or as the board.
        if ((f_ListShowsSections() || f_BoardInUse()) && (!lyDialogBlack || lyDialogBlack->isHidden()) &&
            !f_GetSelectedTasks().isEmpty())
            f_OpenGroupPage(nullptr, true);
    });
}

bool TfrmMain::f_ListShowsSections() const {
    return TaskStore && CurrentFilter && lstBoxTasks && !f_BoardInUse() &&
           ViewOf(CurrentFilter) == TaskView::All;
}

void TfrmMain::f_SyncMainRows() {
    if (!f_ListShowsSections())
        return;
    QSet<const TZB_Task*> shown;
    for (int row = 0; row < taskListModel_->rowCount(); ++row) {
        if (const TaskListEntry* entry = taskListModel_->EntryAt(row); entry && entry->task)
            shown.insert(entry->task);
    }
    taskListModel_->SyncEntries(MainListRows(*TaskStore, *CurrentFilter, Search(), shown));
    f_ViewChanged();
}

void TfrmMain::f_SelectTaskRows(const QList<TZB_Task*>& tasks) {
    std::vector<int> rows;
    for (const TZB_Task* task : tasks) {
        if (const int row = taskListModel_->RowOfTask(task); row >= 0)
            rows.push_back(row);
    }
    f_SelectRows(rows);
    if (rows.empty())
        return;
    const QModelIndex first = taskListModel_->index(rows.front(), 0);
    lstBoxTasks->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    lstBoxTasks->scrollTo(first);
}

// ---- sections ----

void TfrmMain::f_GroupHeaderToggle(TZB_Group* group) {
    if (!group || !CurrentFilter || taskListModel_->RowOfGroup(group) < 0)
        return;
    taskListModel_->ToggleGroup(group, *CurrentFilter, Search());
    f_ViewChanged();
}

// ---- moving tasks ----

void TfrmMain::f_MoveSelectedToGroup(const QString& groupUID, const QList<TZB_Task*>& tasks) {
    const QList<TZB_Task*> moving = tasks.isEmpty() ? f_GetSelectedTasks() : tasks;
    if (!TaskStore || !MoveTasksToGroupEnd(*TaskStore, moving, groupUID))
        return;
    f_BoardSelectTasks(moving);
    // Other views show no sections: their rows stay where they are, repainted in the new colour.
    if (!f_ListShowsSections())
        return;
    // A folded group took their rows, which closed the editor; its rule may have sent its task
    // on into an open group, where it is not the user's selection.
    const TZB_Group* group = TaskStore->GetGroupByUID(groupUID);
    if (group && !group->fClosed)
        f_SelectTaskRows(moving);
}

void TfrmMain::f_MoveTaskToGroup(TZB_Task* task, const QString& groupUID, bool onlyFromOtherGroup) {
    if (TaskStore)
        MoveTaskToGroupTop(*TaskStore, task, groupUID, onlyFromOtherGroup);
}

void TfrmMain::f_MoveImportantToTop(TZB_Task* task) {
    if (!TaskStore)
        return;
    // The board's selection stays with its tasks after its cards follow the order.
    const QList<TZB_Task*> selected = f_BoardInUse() ? f_BoardSelectedTasks() : QList<TZB_Task*>();
    if (MoveImportantToTop(*TaskStore, task))
        f_BoardSelectTasks(selected);
}

void TfrmMain::f_PlaceNextOccurrence(TZB_RepeatTask* pair) {
    if (!pair || !pair->NowTask || !TaskStore || !CurrentFilter)
        return;
    if (f_BoardInUse()) {
        f_BoardShowTasks({});
        return;
    }
    if (f_ListShowsSections()) {
        // Only under a completed occurrence that still shows; otherwise the next build lists it.
        if (taskListModel_->RowOfTask(pair->PrevTask) >= 0)
            f_SyncMainRows();
        return;
    }
    if (CheckTaskForShowNow(*CurrentFilter, *pair->NowTask, Search(), Search().PreparedText()))
        taskListModel_->AppendTaskRow(pair->NowTask);
}

// ---- making and changing groups ----

void TfrmMain::f_OpenGroupPage(TZB_Group* edited, bool fromSelection, const QList<TZB_Task*>& grouped) {
    if (!TaskStore || (edited && edited == TaskStore->GetDefaultGroup()))
        return;
    // A group made from the selection takes the tasks selected now, whatever happens to the
    // selection before the answer.
    QList<TZB_Task*> tasks;
    if (fromSelection && !edited)
        tasks = grouped.isEmpty() ? f_GetSelectedTasks() : grouped;
    f_SetPageTasks(tasks);
    if (askGroupTitle_) {
        f_ApplyGroupTitle(edited, fromSelection,
                          askGroupTitle_(this, edited ? edited->fTitle : lng_Group_NewGroupTitle));
        return;
    }
    if (frmForms)
        frmForms->dlg_GroupEdit(edited, fromSelection && !edited);
}

void TfrmMain::f_ApplyGroupTitle(TZB_Group* edited, bool fromSelection, const QString& answer) {
    const QString title = answer.trimmed();
    if (title.isEmpty())
        return;
    if (edited) {
        edited->SetTitle(title);
        QueueSettingsSave(ssGroups);
        f_UpdateGroupView(edited);
    } else if (fromSelection) {
        f_CreateGroupFromSelection(title, u"random"_s, false);
    } else if (TZB_Group* group = TZB_Group::CreateFast(QString(), title, u"random"_s, false)) {
        QueueSettingsSave(ssGroups);
        f_AddGroupToList(group);
    }
}

void TfrmMain::f_AddGroupToList(TZB_Group* group) {
    if (!TaskStore || !group)
        return;
    AddGroupAtTop(*TaskStore, group);
    if (f_BoardInUse())
        kanban_->View()->ShowColumnOf(group);
    if (!f_ListShowsSections())
        return;
    const int row = taskListModel_->RowOfGroup(group);
    lstBoxTasks->clearSelection();
    if (row >= 0)
        lstBoxTasks->scrollTo(taskListModel_->index(row, 0));
    lstBoxTasks->setFocus();
}

void TfrmMain::f_CreateGroupFromSelection(const QString& title, const QString& colorName,
                                          bool closedOnStart) {
    const QList<TZB_Task*> tasks = f_PageTasks();
    if (!TaskStore || tasks.isEmpty())
        return;
    TZB_Group* group = CreateGroupFromTasks(*TaskStore, title, colorName, closedOnStart, tasks);
    if (!group)
        return;
    f_BoardSelectTasks(tasks);
    if (!f_ListShowsSections())
        return;
    f_SelectTaskRows(tasks);
    if (const int header = taskListModel_->RowOfGroup(group); header >= 0)
        lstBoxTasks->scrollTo(taskListModel_->index(header, 0));
    lstBoxTasks->setFocus();
}

void TfrmMain::f_UpdateGroupView(TZB_Group* group) {
    if (!TaskStore || !group)
        return;
    // The rows take the group's block colours again; nothing about the tasks needs saving.
    for (const auto& task : TaskStore->fItems) {
        if (TaskStore->GroupOf(*task) == group)
            task->SetGroup(group, true, false);
    }
    taskListModel_->RefreshGroup(group);
    f_BoardShowTasks({});
}

// ---- the group menus ----

void TfrmMain::f_BuildGroupMenus() {
    if (ppGroupEdit)
        return;
    const auto entry = [this](QMenu* menu, const QString& name) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, action] { lblEmptyCreateNewFolderClick(action); });
        return action;
    };
    ppGroupEdit = new QMenu(this);
    ppGroupEdit->setObjectName(u"ppGroupEdit"_s);
    entry(ppGroupEdit, u"lblGroupEditNew"_s);
    entry(ppGroupEdit, u"lblGroupEditEdit"_s);
    entry(ppGroupEdit, u"lblGroupEditUngroup"_s);
    ppEmptyTaskList = new QMenu(this);
    ppEmptyTaskList->setObjectName(u"ppEmptyTaskList"_s);
    entry(ppEmptyTaskList, u"lblEmptyCreateNewFolder"_s);

    ppGroupUngroup = new ClosingPopup(this, [this] { f_GroupToUngroup = nullptr; });
    ppGroupUngroup->setObjectName(u"ppGroupUngroup"_s);
    auto* column = new QVBoxLayout(ppGroupUngroup);
    column->setContentsMargins(16, 12, 16, 12);
    lblGroupUngroupText = new QLabel(ppGroupUngroup);
    lblGroupUngroupText->setObjectName(u"lblGroupUngroupText"_s);
    lblGroupUngroupText->setTextFormat(Qt::PlainText);
    column->addWidget(lblGroupUngroupText);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(ppGroupUngroup);
    apply->setObjectName(u"btnUngroupApply"_s);
    auto* cancel = new QPushButton(ppGroupUngroup);
    cancel->setObjectName(u"btnUngroupCancel"_s);
    connect(apply, &QPushButton::clicked, this, &TfrmMain::btnUngroupApplyClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmMain::btnUngroupCancelClick);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    btnUngroupApply = apply;
    btnUngroupCancel = cancel;
}

void TfrmMain::f_ShowGroupMenu(int headerRow, const QPoint& globalPos) {
    const TaskListEntry* entry = taskListModel_->EntryAt(headerRow);
    if (!entry || entry->kind != TaskListEntryKind::GroupHeader || !entry->group || !f_ListShowsSections())
        return;
    f_BuildGroupMenus();
    // The header is selected alone below, so the menu is about its group whatever was selected.
    const bool editable = entry->group != TaskStore->GetDefaultGroup();
    const QList<QAction*> actions = ppGroupEdit->actions();
    actions[0]->setText(lng_Group_CreateNew);
    actions[1]->setText(lng_Group_Edit);
    actions[2]->setText(lng_Group_Ungroup);
    actions[1]->setEnabled(editable);
    actions[2]->setEnabled(editable);
    f_SelectRows({headerRow});
    lstBoxTasks->selectionModel()->setCurrentIndex(taskListModel_->index(headerRow, 0),
                                                   QItemSelectionModel::NoUpdate);
    DialogResultObject = entry->group;
    groupMenuUid_ = entry->group->fUID;
    ppGroupEdit->popup(globalPos);
}

void TfrmMain::f_ShowEmptyListMenu(const QPoint& globalPos) {
    // View 1 only: as a list with its sections, or as the board.
    if (!f_ListShowsSections() && !f_BoardInUse())
        return;
    f_BuildGroupMenus();
    ppEmptyTaskList->actions().first()->setText(lng_Group_CreateNew);
    ppEmptyTaskList->popup(globalPos);
}

void TfrmMain::lblEmptyCreateNewFolderClick(QObject* sender) {
    if (!sender || !TaskStore)
        return;
    f_BuildGroupMenus();
    ppGroupEdit->close();
    const QString name = sender->objectName();
    const bool board = f_BoardInUse();
    // The header or column the menu was opened for, if its group is still there: a scan, a rule
    // or the day change may have rebuilt the rows or moved the selection before the pick.
    TZB_Group* header = TaskStore->GetGroupByUID(groupMenuUid_);
    if (name == u"lblGroupEditNew" || name == u"lblEmptyCreateNewFolder") {
        ppEmptyTaskList->close();
        f_OpenGroupPage(nullptr, false);
    } else if (name == u"lblGroupEditEdit") {
        if (header)
            f_OpenGroupPage(header, false);
    } else if (name == u"lblGroupEditUngroup") {
        f_GroupToUngroup = nullptr;
        if (!header || header == TaskStore->GetDefaultGroup())
            return;
        f_GroupToUngroup = header;
        lblGroupUngroupText->setText(FormatText(lng_Group_Ungroup_Confirm, {header->fTitle}));
        static_cast<QPushButton*>(btnUngroupApply)->setText(lng_Group_Ungroup);
        static_cast<QPushButton*>(btnUngroupCancel)->setText(lib_lng_btn_Cancel);
        if (board)
            DialogResultObject = {};
        ppGroupUngroup->adjustSize();
        const QModelIndex row = taskListModel_->index(taskListModel_->RowOfGroup(header), 0);
        const QPoint below = lstBoxTasks->viewport()->mapToGlobal(lstBoxTasks->visualRect(row).bottomLeft());
        // On the board the question belongs under the menu glyph of the column it was asked from.
        if (const QRect glyph = board ? MenuGlyphOnScreen(kanban_, header) : QRect(); glyph.isValid())
            MoveCalloutUnder(*ppGroupUngroup, glyph, this);
        else
            MoveCalloutInside(*ppGroupUngroup, board ? QCursor::pos() : below, this);
        ppGroupUngroup->show();
        btnUngroupCancel->setFocus();
    }
}

void TfrmMain::btnUngroupApplyClick() {
    if (f_GroupToUngroup)
        f_UngroupGroup();
    if (ppGroupUngroup)
        ppGroupUngroup->hide();
    f_GroupToUngroup = nullptr;
}

void TfrmMain::btnUngroupCancelClick() {
    if (ppGroupUngroup)
        ppGroupUngroup->hide();
    f_GroupToUngroup = nullptr;
}

void TfrmMain::f_UngroupGroup() {
    TZB_Group* group = f_GroupToUngroup;
    f_GroupToUngroup = nullptr;
    if (!TaskStore || !group || group == TaskStore->GetDefaultGroup())
        return;
    // Nothing may keep pointing at the group once it is freed.
    if (const auto* held = std::get_if<TZB_Group*>(&DialogResultObject); held && *held == group)
        DialogResultObject = {};
    // The group is freed inside; no row may point at it then.
    taskListModel_->RemoveGroupHeader(group);
    UngroupGroup(*TaskStore, group);
    // Rules that named the group are broken now; they stay stored as they are.
    if (RulesEngine)
        RulesEngine->CheckForBroken();
}

// ---- dropping rows ----

ListItem TfrmMain::f_ListItemAt(int row) const {
    ListItem item;
    const TaskListEntry* entry = taskListModel_->EntryAt(row);
    if (!entry || entry->kind == TaskListEntryKind::MonthHeader)
        return item;
    item.kind = entry->kind == TaskListEntryKind::Task ? ListItemKind::Task : ListItemKind::Header;
    item.task = entry->task;
    item.group = entry->group;
    item.selected = lstBoxTasks->selectionModel()->isSelected(taskListModel_->index(row, 0));
    return item;
}

QList<ListItem> TfrmMain::f_SelectedListItems() const {
    QList<ListItem> selected;
    for (int row = 0; row < taskListModel_->rowCount(); ++row) {
        if (lstBoxTasks->selectionModel()->isSelected(taskListModel_->index(row, 0)))
            selected.append(f_ListItemAt(row));
    }
    return selected;
}

void TfrmMain::f_TaskDragDrop(int targetRow, int sourceRow) {
    // The rows a drag took at its start, whatever a rebuild left selected by the drop.
    const std::optional<KeptRows> kept = std::exchange(listDragRows_, std::nullopt);
    if (!f_ListShowsSections())
        return;
    const auto itemAt = [&](int row) {
        ListItem item = f_ListItemAt(row);
        if (kept)
            item.selected = kept->Holds(item);
        return item;
    };
    const QList<ListItem> selected = kept ? kept->In(*TaskStore) : f_SelectedListItems();
    {
        // The rows come and go in the middle of the drop; the selection they leave at its end
        // chooses the side panel, once: a panel closed on the way would run its rules.
        const QScopedValueRollback dropping(droppingRows_, true);
        const ListDropResult result =
            ApplyListDrop(*TaskStore, itemAt(sourceRow), itemAt(targetRow), selected);
        if (!result.changed && result.movedTasks.isEmpty())
            return;
        // A change has brought the rows along; a drop in place checks them all the same.
        if (!result.changed)
            f_SyncMainRows();
        lstBoxTasks->clearSelection();
        if (!result.movedTasks.isEmpty())
            f_SelectTaskRows(result.movedTasks);
    }
    lbTasksChange(lstBoxTasks);
}
