/*
 * Drives the board view. It switches between the task list and the board, and rebuilds or resyncs
 * the columns from the store and the current filter. It also turns presses, drags, double clicks
 * and drops into selection changes and store moves. A left press starts a 100 ms timer: releasing
 * before it fires is a plain click, and letting it fire starts a drag of the selected cards, or of
 * the column for a header. The drag shows a floating picture and ends on release. While a drag, a
 * possible second click or a taken release is pending, Watch keeps an application-wide event
 * filter installed.
 */
#include "ui/board/BoardKanban.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/TaskFilter.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardView.h"
#include "ui/logic/board/BoardDragTurn.h"
#include "ui/logic/board/BoardLayout.h"
#include "ui/logic/board/BoardResyncSelection.h"
#include "ui/logic/list/KeptSubjects.h"
#include "ui/logic/list/TaskSelection.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>
#include <utility>

// Points at the first board driver made, and is cleared when that one is destroyed.
TZB_Kanban* KanbanView = nullptr;

TZB_Kanban::TZB_Kanban(QWidget* list, BoardView* board, QObject* parent)
    : QObject(parent), list_(list), board_(board) {
    fTimerMouseDown.setObjectName(QStringLiteral("fTimerMouseDown"));
    // A press must be held this long before it turns into a drag.
    fTimerMouseDown.setInterval(100);
    fTimerMouseDown.setSingleShot(true);
    connect(&fTimerMouseDown, &QTimer::timeout, this, &TZB_Kanban::TimerMouseDownTimer);
    fTimerSecondClick.setObjectName(QStringLiteral("fTimerSecondClick"));
    fTimerSecondClick.setSingleShot(true);
    connect(&fTimerSecondClick, &QTimer::timeout, this, &TZB_Kanban::TimerSecondClickTimer);
    connect(board_, &BoardView::cardPressed, this, &TZB_Kanban::ItemMouseDown);
    connect(board_, &BoardView::cardDoubleClicked, this, &TZB_Kanban::cardDoubleClicked);
    connect(board_, &BoardView::headerPressed, this, &TZB_Kanban::HeaderMouseDown);
    connect(board_, &BoardView::released, this, &TZB_Kanban::ItemMouseUp);
    connect(board_, &BoardView::pointerMoved, this, &TZB_Kanban::DragMoved);
    connect(board_, &BoardView::dropped, this, &TZB_Kanban::ItemDragDrop);
    // Keys and selections made in code change a column's selection too.
    connect(board_, &BoardView::selectionChanged, this, &TZB_Kanban::selectionChanged);
    // The board stays hidden until SetMainListView shows it.
    board_->hide();
    if (!KanbanView)
        KanbanView = this;
}

TZB_Kanban::~TZB_Kanban() {
    fTimerMouseDown.stop();
    fTimerSecondClick.stop();
    EndDrag();
    // The application filter is removed only if it was installed.
    if (watching_)
        qApp->removeEventFilter(this);
    if (KanbanView == this)
        KanbanView = nullptr;
}

bool TZB_Kanban::IsNeedToShowInKanban() {
    // The board is used only when the board setting is on and the current filter is FilterActive.
    return st_Kanban && CurrentFilter && CurrentFilter == FilterActive;
}

bool TZB_Kanban::NowUseKanban() {
    return ::NowUseKanban;
}

void TZB_Kanban::SetMainListView(bool OnKanban) {
    const bool board = OnKanban && IsNeedToShowInKanban();
    // Nothing happens when the mode is unchanged and the board's visibility already matches it.
    if (board == ::NowUseKanban && board_->isHidden() != board)
        return;
    if (!board)
        ClearAllLists();
    ::NowUseKanban = board;
    board_->setVisible(board);
    if (list_)
        list_->setVisible(!board);
    // Planned-completion texts are shorter on cards.
    if (TaskStore)
        for (const auto& task : TaskStore->fItems)
            task->SetText();
}

void TZB_Kanban::ClearAllLists() {
    fTimerMouseDown.stop();
    fTimerSecondClick.stop();
    EndDrag();
    press_.Forget();
    releaseTaken_ = false;
    // Watch runs after the drag and press flags are cleared, so it removes the filter.
    Watch();
    fCurrentMouseDown = nullptr;
    fCurrentMouseDownGroup = nullptr;
    board_->Clear();
}

void TZB_Kanban::Rebuild(const TaskSearch& search) {
    // The search is kept even when the board is not shown, for later calls to Resync.
    search_ = search;
    if (!::NowUseKanban || !TaskStore || !CurrentFilter)
        return;
    // The pressed task, the pressed group and the current column are cleared before the build
    // replaces the columns.
    fCurrentMouseDown = nullptr;
    fCurrentMouseDownGroup = nullptr;
    board_->SetCurrentColumn(nullptr);
    const BoardBuild build = BuildBoard(*TaskStore, *CurrentFilter, search_);
    // When the build dropped entries from the saved order, a save of the main list settings is
    // queued.
    if (!build.removedFromOrder.isEmpty())
        QueueSettingsSave(ssMainList);
    board_->Sync(build.columns);
    // Cached card values are dropped and every column's selection is cleared.
    board_->ForgetDisplayValues();
    for (BoardColumnWidget* column : board_->Columns())
        column->ClearSelection();
}

void TZB_Kanban::Resync() {
    if (!::NowUseKanban || !TaskStore || !CurrentFilter)
        return;
    // As the list's rows do, a card stays until the next build, its task completed or not.
    QSet<const TZB_Task*> shown;
    for (BoardColumnWidget* column : board_->Columns())
        for (const TZB_Task* task : column->Model()->Cards())
            shown.insert(task);
    // Passing the shown cards lets the build keep them.
    const BoardBuild build = BuildBoard(*TaskStore, *CurrentFilter, search_, shown);
    if (!build.removedFromOrder.isEmpty())
        QueueSettingsSave(ssMainList);
    // As the list's rows keep their selection when they move, the cards keep theirs, though a
    // column whose cards changed is filled anew. The column's group may be freed by now: only
    // a column that stays is asked for it.
    BoardColumnWidget* held = board_->CurrentColumn();
    // The selection and current card are taken before Sync, while the columns still hold them.
    const QList<TZB_Task*> selected = board_->SelectedTasks();
    const TZB_Task* current =
        held ? held->TaskAt(held->Cards()->selectionModel()->currentIndex().row()) : nullptr;
    board_->Sync(build.columns);
    const auto& now = board_->Columns();
    // The held column is compared by pointer with the new columns before it is asked for its
    // group.
    const bool heldStays = held && std::find(now.cbegin(), now.cend(), held) != now.cend();
    const BoardSelection kept =
        KeepBoardSelection(build.columns, heldStays ? held->Group() : nullptr, selected);
    board_->KeepSelected(kept.group, kept.cards, current);
    emit resynced();
}

void TZB_Kanban::SetStore(TZB_Main* store) {
    if (store_ == store)
        return;
    if (store_)
        disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    if (!store)
        return;
    connect(store, &TZB_Main::UpdateTasksLBItemValues, this, &TZB_Kanban::UpdateTasksLBItemValues);
    // The clock refreshes the running task's time on its card only.
    connect(store, &TZB_Main::NT_OnUpdateCurrentTaskTime, this, [this] {
        if (store_ && store_->fActiveTask)
            UpdateTasksLBItemValues(store_->fActiveTask, true);
    });
    // Starting or stopping a task refreshes every card, and removing one removes its card.
    connect(store, &TZB_Main::NT_OnStartStopTask, board_, &BoardView::RefreshAll);
    connect(store, &TZB_Main::NT_OnRemoveItem, board_, &BoardView::RemoveTask);
    // Whoever moves tasks or groups, the cards follow.
    connect(store, &TZB_Main::OrderChanged, this, &TZB_Kanban::Resync);
}

void TZB_Kanban::UpdateTasksLBItemValues(TZB_Task* task, bool onlyTime) {
    if (task && ::NowUseKanban)
        board_->RefreshTask(task, onlyTime);
}

void TZB_Kanban::ShowColumnOfTask(const TZB_Task* task) {
    // No scroll happens when the press state holds one back for this task.
    if (!task || !press_.MayScrollNow(task->fUID))
        return;
    if (BoardColumnWidget* column = board_->ColumnOfTask(task))
        board_->ensureWidgetVisible(column);
}

void TZB_Kanban::EndPress() {
    // Scrolls to the task whose scroll the press held back, if there is one.
    ScrollToWaited(press_.Released());
}

void TZB_Kanban::TimerSecondClickTimer() {
    fTimerSecondClick.stop();
    ScrollToWaited(press_.SecondClickTimeUp());
    Watch();
}

void TZB_Kanban::ScrollToWaited(const QString& taskUid) {
    // An empty UID means no scroll was held back.
    if (!taskUid.isEmpty() && TaskStore)
        ShowColumnOfTask(TaskStore->GetTaskByUID(taskUid));
}

QList<TZB_Task*> TZB_Kanban::SelectedTasks() const {
    return ::NowUseKanban ? board_->SelectedTasks() : QList<TZB_Task*>();
}

void TZB_Kanban::ItemMouseDown(BoardColumnWidget* column, int row, Qt::MouseButton button, bool ctrl,
                               const QPoint& globalPos) {
    if (!column)
        return;
    // A left press on a card may become a drag or the first click of a double click: what the
    // selection opens must not move the board.
    if (button == Qt::LeftButton && column->TaskAt(row)) {
        press_.Pressed(column->TaskAt(row)->fUID, globalPos);
        // The double-click timer uses the platform's interval, and Watch installs the filter for
        // the second click.
        fTimerSecondClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        Watch();
    }
    {
        // A press reports its selection once, changed or not.
        const BoardView::Quiet quiet(*board_);
        board_->SetCurrentColumn(column);
        // TaskSelection applies the press rules (right press, or card left press, with or without
        // Ctrl) to the column's current rows.
        TaskSelection selection(column->SelectedRows());
        if (button == Qt::RightButton)
            selection.RightPress(row, ctrl);
        else
            selection.CardLeftPress(row, ctrl);
        column->SelectRows(selection.Rows());
        QItemSelectionModel* model = column->Cards()->selectionModel();
        // The current index is set without changing the selection. Row −1 gives an invalid index.
        model->setCurrentIndex(row >= 0 ? column->Model()->index(row, 0) : QModelIndex(),
                               QItemSelectionModel::NoUpdate);
    }
    emit selectionChanged();
    fCurrentMouseDown = column->TaskAt(row);
    // The drag timer starts only for a left press on a card. Tag 0 marks a card and tag 1 a
    // header.
    if (button == Qt::LeftButton && fCurrentMouseDown) {
        fTimerTag = 0;
        fTimerMouseDown.start();
    }
}

void TZB_Kanban::HeaderMouseDown(BoardColumnWidget* column, Qt::MouseButton button) {
    // The default group's column stays where it is.
    if (!column || button != Qt::LeftButton || column->Header()->IsDefaultGroup())
        return;
    fCurrentMouseDownGroup = column->Group();
    fTimerTag = 1;
    fTimerMouseDown.start();
}

void TZB_Kanban::ItemMouseUp(const QPoint& globalPos) {
    fCurrentMouseDown = nullptr;
    fCurrentMouseDownGroup = nullptr;
    fTimerMouseDown.stop();
    // A live drag ends here. Its source is looked up again from the carried data and dropped only
    // if the source and the item under the pointer both still exist.
    if (const std::unique_ptr<QMimeData> carried = EndDrag()) {
        // What was dragged is checked again: the board may have changed under the drag.
        const BoardItem source = board_->SourceOf(carried.get());
        const BoardItem target = board_->ItemAtGlobal(globalPos);
        if (source.kind != BoardItemKind::None && target.kind != BoardItemKind::None)
            ItemDragDrop(source, target);
    }
    // The press ends whether or not a drop happened.
    EndPress();
}

void TZB_Kanban::TimerMouseDownTimer() {
    fTimerMouseDown.stop();
    BoardItem source;
    if (fTimerTag == 0 && fCurrentMouseDown) {
        // The pressed card's column may be gone since the press.
        BoardColumnWidget* column = board_->ColumnOfTask(fCurrentMouseDown);
        if (!column)
            return;
        const int row = column->Model()->RowOfTask(fCurrentMouseDown);
        // The pressed card always travels, even when the press unselected it.
        std::vector<int> rows = column->SelectedRows();
        // If the pressed row is not selected, it is added and the rows are normalised through
        // TaskSelection before the drag is taken.
        if (!column->Cards()->selectionModel()->isRowSelected(row, {})) {
            rows.push_back(row);
            column->SelectRows(TaskSelection(rows).Rows());
        }
        // The drop moves these cards, whatever a resync or a rebuild selects meanwhile.
        dragCards_ = KeptTasks(column->SelectedTasks());
        source = {BoardItemKind::Card, fCurrentMouseDown, column->Group(), true};
    } else if (fTimerTag == 1 && fCurrentMouseDownGroup) {
        dragCards_ = KeptTasks();
        source = {BoardItemKind::Header, nullptr, fCurrentMouseDownGroup, false};
    } else {
        return;
    }
    // Clearing both pointers stops a later timeout from starting a second drag.
    fCurrentMouseDown = nullptr;
    fCurrentMouseDownGroup = nullptr;
    StartDrag(source);
}

void TZB_Kanban::StartDrag(const BoardItem& source) {
    BoardColumnWidget* column = board_->ColumnOf(source.group);
    if (!column)
        return;
    QPixmap picture;
    if (source.kind == BoardItemKind::Card) {
        // The picture is the pressed card's area grabbed from the viewport.
        const QRect rect =
            column->Cards()->visualRect(column->Model()->index(column->Model()->RowOfTask(source.task), 0));
        picture = column->Cards()->viewport()->grab(rect);
        // The number of cards on their way, large and yellow over the pressed card.
        QPainter painter(&picture);
        QFont font = painter.font();
        // The count is drawn 30 points larger than the painter's font, and it is never less than
        // 1.
        font.setPointSizeF(font.pointSizeF() + 30);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0xF2, 0xD6, 0x00));
        painter.drawText(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()), Qt::AlignCenter,
                         QString::number(std::max<qsizetype>(1, column->SelectedTasks().size())));
    } else {
        picture = column->Header()->grab();
    }
    dragging_.reset(BoardView::MimeFor(source));
    // The picture label is made once and reused. As a frameless tool-tip window that is
    // transparent for input, it never takes the pointer's events.
    if (!dragPicture_) {
        dragPicture_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                             Qt::WindowTransparentForInput);
        dragPicture_->setObjectName(QStringLiteral("BoardDragPicture"));
        dragPicture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        dragPicture_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    dragPicture_->setPixmap(picture);
    dragPicture_->adjustSize();
    // The picture is placed at the cursor before it is shown.
    DragMoved(QCursor::pos());
    dragPicture_->show();
    Watch();
}

void TZB_Kanban::DragMoved(const QPoint& globalPos) {
    // Keeps the picture 4 px below and to the right of the pointer.
    if (dragging_ && dragPicture_)
        dragPicture_->move(globalPos + QPoint(4, 4));
}

std::unique_ptr<QMimeData> TZB_Kanban::EndDrag() {
    if (!dragging_)
        return nullptr;
    if (dragPicture_)
        dragPicture_->hide();
    // The caller gets the carried data, and null if no drag was live. Watch then drops the filter
    // if nothing else needs it.
    std::unique_ptr<QMimeData> carried = std::move(dragging_);
    Watch();
    return carried;
}

void TZB_Kanban::CancelDrag() {
    EndDrag();
    // A cancelled drag also forgets the cards it carried and ends the press.
    dragCards_ = KeptTasks();
    EndPress();
}

void TZB_Kanban::Watch() {
    // The filter is installed while a drag, a possible second click or a taken release is pending.
    // watching_ prevents a second install or removal.
    const bool wanted = dragging_ || press_.SecondClickMayCome() || releaseTaken_;
    if (wanted == watching_)
        return;
    watching_ = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TZB_Kanban::eventFilter(QObject* watched, QEvent* event) {
    // Drag handling comes first. A swallowed event stops here.
    if (dragging_ && DragEvent(watched, event))
        return true;
    if (watched->isWidgetType() && SecondClickEvent(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool TZB_Kanban::DragEvent(QObject* watched, QEvent* event) {
    BoardDragReceiver receiver;
    if (watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        // Tells the drag rules whether the receiver is a popup window or the board's own window.
        // Cancelled lets the event through; CancelledByIt swallows it.
        receiver.popup = widget->isWindow() && widget->windowType() == Qt::Popup;
        receiver.boardWindow = widget == board_->window();
    }
    switch (BoardDragTurnFor(*event, receiver)) {
    case BoardDragTurn::GoesOn:
        return false;
    case BoardDragTurn::Cancelled:
        CancelDrag();
        return false;
    case BoardDragTurn::CancelledByIt:
        CancelDrag();
        return true;
    }
    return false;
}

bool TZB_Kanban::SecondClickEvent(QObject* watched, QEvent* event) {
    // Widgets only: the window takes the second press of a double click too, but passes only the
    // double click on to its widgets.
    const QEvent::Type type = event->type();
    // Only left-button double clicks and releases are handled.
    if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        // Swallows the one release that follows a double click taken below, and then ends the
        // press.
        if (!releaseTaken_)
            return false;
        // A link of the side panel acts on the release alone.
        releaseTaken_ = false;
        EndPress();
        Watch();
        return true;
    }
    // A double click counts only while a second click may come and only inside the board's window.
    if (!press_.SecondClickMayCome() || static_cast<QWidget*>(watched)->window() != board_->window())
        return false;
    const QString uid = press_.DoubleClicked(mouse->globalPosition().toPoint(),
                                             QGuiApplication::styleHints()->mouseDoubleClickDistance());
    // A non-empty UID means the press state accepted this as the card's double click. The release
    // that follows is then taken too.
    releaseTaken_ = !uid.isEmpty();
    Watch();
    if (uid.isEmpty())
        return false;
    if (TZB_Task* task = TaskStore ? TaskStore->GetTaskByUID(uid) : nullptr)
        emit cardDoubleClicked(task);
    return true;
}

bool TZB_Kanban::ItemDragDrop(const BoardItem& source, const BoardItem& target) {
    // Drops are acted on only while the board is shown and a store exists.
    if (!TaskStore || !::NowUseKanban)
        return false;
    switch (DecideBoardDrop(source, target)) {
    case BoardDropAction::Nothing:
        return false;
    case BoardDropAction::MoveColumn:
        // The cards follow the order through the store's signal.
        return MoveBoardColumn(*TaskStore, source.group, target.group);
    case BoardDropAction::MoveCards:
        break;
    }
    BoardColumnWidget* from = board_->ColumnOf(source.group);
    if (!from)
        return false;
    // The exchange consumes the cards kept at drag start, so a later drop cannot reuse them.
    const KeptTasks kept = std::exchange(dragCards_, KeptTasks());
    // If the kept cards include the dragged one, they are looked up in the store again. Otherwise
    // the column's current selection is used, and if that lacks the dragged card, only that card
    // moves.
    QList<TZB_Task*> cards = kept.Holds(source.task) ? kept.In(*TaskStore) : from->SelectedTasks();
    if (!cards.contains(source.task))
        cards = {source.task};
    if (!MoveBoardCards(*TaskStore, cards, source.task, target.group, target.task))
        return false;
    {
        // After the move, the moved cards are selected quietly, and then one selectionChanged is
        // sent.
        const BoardView::Quiet quiet(*board_);
        from->ClearSelection();
        board_->SelectTasks(cards);
    }
    emit selectionChanged();
    return true;
}
