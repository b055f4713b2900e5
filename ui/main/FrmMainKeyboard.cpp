// The keyboard in the task area: the task menu from the keyboard, and Tab between the search
// field, the list (or the board), the new-task field and the fields of the side panel shown.
#include "ui/main/FrmMain.h"

#include "core/tasks/Task.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListEntry.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/search/SearchBar.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>

void TfrmMain::f_BuildTaskAreaKeys(QWidget* area) {
    // The desktop's two keys for a context menu, while the focus is anywhere in the task area.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(keys, area);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &TfrmMain::f_TaskMenuFromKeyboard);
    }
}

QListView* TfrmMain::f_CurrentListBox() const {
    if (!f_BoardInUse())
        return lstBoxTasks;
    // On the board, the column last pressed; none until one is.
    const BoardColumnWidget* column = kanban_->View() ? kanban_->View()->CurrentColumn() : nullptr;
    return column ? column->Cards() : nullptr;
}

void TfrmMain::f_TaskMenuFromKeyboard() {
    QWidget* focus = QApplication::focusWidget();
    QListView* box = nullptr;
    BoardColumnWidget* column = nullptr;
    if (f_BoardInUse()) {
        BoardView* board = kanban_->View();
        for (BoardColumnWidget* each : board->Columns())
            if (each->Cards() == focus)
                column = each;
        if (!column)
            return;
        // The keyboard may have moved into another column than the one last pressed.
        if (board->CurrentColumn() != column)
            board->SetCurrentColumn(column);
        box = column->Cards();
    } else if (focus == lstBoxTasks) {
        box = lstBoxTasks;
    }
    if (!box)
        return;
    const QList<TZB_Task*> tasks = f_GetSelectedTasks();
    if (tasks.isEmpty())
        return;
    auto taskAt = [&](int row) -> TZB_Task* {
        if (column)
            return column->TaskAt(row);
        const TaskListEntry* entry = taskListModel_->EntryAt(row);
        return entry && entry->kind == TaskListEntryKind::Task ? entry->task : nullptr;
    };
    // The row the keyboard is on when it is among the selected, else the first selected one.
    TZB_Task* task = taskAt(box->currentIndex().row());
    if (!task || !tasks.contains(task))
        task = tasks.first();
    const int row = column ? column->Model()->RowOfTask(task) : taskListModel_->RowOfTask(task);
    const QModelIndex at = box->model()->index(row, 0);
    box->scrollTo(at);
    f_SetCurrentTask(task);
    const QRect place = box->visualRect(at);
    f_ShowTaskMenu(box->viewport()->mapToGlobal(QPoint(place.left() + 24, place.center().y())));
}

QList<QWidget*> TfrmMain::f_TaskAreaTabStops() const {
    QList<QWidget*> stops;
    if (lbSearchItem->isVisible())
        stops.append(lbSearchItem->Field());
    if (f_BoardInUse()) {
        // The board is one stop: the focused column, else the current one, else the first.
        const auto& columns = kanban_->View()->Columns();
        QWidget* cards = nullptr;
        for (const BoardColumnWidget* column : columns)
            if (column->Cards() == QApplication::focusWidget())
                cards = column->Cards();
        if (!cards)
            cards = f_CurrentListBox();
        if (!cards && !columns.empty())
            cards = columns.front()->Cards();
        if (cards)
            stops.append(cards);
    } else if (lstBoxTasks->isVisible()) {
        stops.append(lstBoxTasks);
    }
    if (pnlNewTask->isVisible())
        stops.append(edNewTaskTitle);
    // Then the fields of the side panel that shows, before Tab comes round again.
    stops.append(sidePanels_->TabStops());
    return stops;
}

bool TfrmMain::focusNextPrevChild(bool next) {
    const QList<QWidget*> stops = f_TaskAreaTabStops();
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    // Elsewhere (a popup's field, say) Tab follows the window's own order.
    if (at < 0)
        return QMainWindow::focusNextPrevChild(next);
    const qsizetype to = (at + (next ? 1 : -1) + stops.size()) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
