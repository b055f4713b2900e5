/*
 * Shows one column per group side by side in a scroll area, each column with a header and its own
 * list of cards. Sync matches the wanted columns to the shown ones by group: it reuses a group's
 * widget, makes a new one for a new group and deletes the rest later. The cards' viewports and the
 * headers are filtered, so their mouse and drag events become this view's signals and the list
 * views' own selection rules never run. Only one column is current at a time, and only its
 * selection counts. While quiet_ is above zero, as under the Quiet guards in Sync, RemoveTask and
 * the group KeepSelected, selection changes raise no selectionChanged.
 */
#include "ui/board/BoardView.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "ui/board/BoardCardDelegate.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/list/RowStarClicks.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <QItemSelectionModel>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Answers the payload's lines, split at each newline, or an empty list when there is no mime data
// or it lacks the board's format.
QStringList DecodeMime(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(BoardView::MimeType()))
        return {};
    return QString::fromUtf8(mime->data(BoardView::MimeType())).split(u'\n');
}

// Selects the cards of `tasks` that `column` shows and makes the card of `current` its current
// one; answers that card's index.
template <typename Tasks>
QModelIndex SelectCardsIn(BoardColumnWidget& column, const Tasks& tasks, const TZB_Task* current) {
    // A task that this column does not show adds no row, so only this column's cards get selected.
    // NoUpdate moves the current index without touching the selection just made.
    std::vector<int> rows;
    for (const TZB_Task* task : tasks)
        if (const int row = column.Model()->RowOfTask(task); row >= 0)
            rows.push_back(row);
    column.SelectRows(rows);
    const QModelIndex index = column.Model()->index(column.Model()->RowOfTask(current), 0);
    column.Cards()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return index;
}

} // namespace

// The strip's trailing stretch keeps the columns packed to the left. The vertical scroll bar stays
// off because each column scrolls its own cards.
BoardView::BoardView(QWidget* parent) : QScrollArea(parent), strip_(new QWidget), stripLayout_(nullptr) {
    setObjectName(QStringLiteral("KanbanView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripLayout_ = new QHBoxLayout(strip_);
    stripLayout_->setContentsMargins(4, 4, 4, 4);
    stripLayout_->setSpacing(0);
    stripLayout_->addStretch(1);
    setWidget(strip_);
}

// Both filters send the column's events to this view's eventFilter. The lambdas capture the
// column, so each forwarded signal names the column it came from.
BoardColumnWidget* BoardView::MakeColumn(TZB_Group* group) {
    const bool isDefault = TaskStore && group == TaskStore->GetDefaultGroup();
    auto* column = new BoardColumnWidget(group, isDefault, strip_);
    column->Cards()->viewport()->installEventFilter(this);
    // The hand over a star follows the pointer without a button held.
    column->Cards()->viewport()->setMouseTracking(true);
    column->Header()->installEventFilter(this);
    connect(column->Header(), &BoardColumnHeader::pressed, this,
            [this, column](Qt::MouseButton button) { emit headerPressed(column, button); });
    connect(column->Header(), &BoardColumnHeader::released, this, &BoardView::released);
    connect(column->Header(), &BoardColumnHeader::pointerMoved, this, &BoardView::pointerMoved);
    connect(column->Header(), &BoardColumnHeader::menuClicked, this,
            [this, column](const QPoint& at) { emit groupMenuRequested(column->Group(), at); });
    // The column keeps its model, so its selection model lives as long as it does.
    connect(column->Cards()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, column] { ColumnSelectionChanged(column); });
    return column;
}

// Runs on every selection change of any column's cards.
void BoardView::ColumnSelectionChanged(BoardColumnWidget* column) {
    if (quiet_ > 0)
        return;
    if (column != current_) {
        // Another column emptied is no news; one that gained a selection takes over.
        if (column->SelectedRows().empty())
            return;
        SetCurrentColumn(column);
    }
    emit selectionChanged();
}

// Example: with columns A, B and C shown and C and A wanted, A and C are reused with their headers
// refreshed, B is hidden and deleted later, and the strip ends up as C, A and then the stretch.
void BoardView::Sync(const std::vector<BoardColumn>& columns) {
    // A rebuild is no change of the user's selection.
    const Quiet quiet(*this);
    std::vector<BoardColumnWidget*> ordered;
    ordered.reserve(columns.size());
    QSet<BoardColumnWidget*> kept;
    for (const BoardColumn& wanted : columns) {
        BoardColumnWidget* column = ColumnOf(wanted.group);
        if (!column)
            column = MakeColumn(wanted.group);
        else
            column->Header()->Refresh();
        // SetCards answering true means the column's cards changed; current_ is dropped because
        // its selection cannot be trusted any more.
        if (column->Model()->SetCards(wanted.cards) && column == current_)
            current_ = nullptr; // its selection went with the old cards
        ordered.push_back(column);
        kept.insert(column);
    }
    // Columns whose group is no longer wanted; current_ must not be left pointing at one of them.
    for (BoardColumnWidget* column : columns_) {
        if (kept.contains(column))
            continue;
        if (column == current_)
            current_ = nullptr;
        // A drop on this very column may still be on the stack.
        column->hide();
        column->deleteLater();
    }
    // The items are the layout's own; the columns they wrap live on.
    while (stripLayout_->count() > 0)
        delete stripLayout_->takeAt(0);
    for (BoardColumnWidget* column : ordered) {
        stripLayout_->addWidget(column);
        column->show();
    }
    stripLayout_->addStretch(1);
    // byGroup_ is rebuilt from the new order so that ColumnOf finds only the columns that stay.
    columns_ = std::move(ordered);
    byGroup_.clear();
    for (BoardColumnWidget* column : columns_)
        byGroup_.insert(column->Group(), column);
}

// An empty Sync hides every column and deletes it later, and leaves no current column.
void BoardView::Clear() {
    Sync({});
}

// The painter's cache is cleared before the models refresh, so the cards are drawn again from
// fresh values.
void BoardView::ForgetDisplayValues() {
    for (BoardColumnWidget* column : columns_) {
        column->Painter()->ClearCache();
        column->Model()->RefreshAll();
    }
}

// A linear search that answers the first column whose model has a row for the task, or nullptr.
BoardColumnWidget* BoardView::ColumnOfTask(const TZB_Task* task) const {
    for (BoardColumnWidget* column : columns_)
        if (column->Model()->RowOfTask(task) >= 0)
            return column;
    return nullptr;
}

// The previous column loses its selection only when another column takes over; passing the same
// column keeps its selection.
void BoardView::SetCurrentColumn(BoardColumnWidget* column) {
    BoardColumnWidget* previous = std::exchange(current_, column);
    if (previous && previous != column)
        previous->ClearSelection();
}

QList<TZB_Task*> BoardView::SelectedTasks() const {
    return current_ ? current_->SelectedTasks() : QList<TZB_Task*>();
}

// Everything follows the first task: its column becomes current, and tasks in other columns are
// skipped by SelectCardsIn. There is no Quiet guard here, so the selection change may raise
// selectionChanged.
void BoardView::SelectTasks(const QList<TZB_Task*>& tasks) {
    BoardColumnWidget* column = tasks.isEmpty() ? nullptr : ColumnOfTask(tasks.first());
    if (!column)
        return;
    SetCurrentColumn(column);
    const QModelIndex first = SelectCardsIn(*column, tasks, tasks.first());
    column->Cards()->scrollTo(first);
    ensureWidgetVisible(column, 0, 0);
    column->Cards()->setFocus();
}

// Selects only this task's card in its column, and answers false when no column shows the task.
bool BoardView::KeepSelected(const TZB_Task* task) {
    BoardColumnWidget* column = ColumnOfTask(task);
    if (!column)
        return false;
    SetCurrentColumn(column);
    SelectCardsIn(*column, std::array{task}, task);
    return true;
}

// Runs under a Quiet guard, so it raises no selectionChanged. When `current` is not among `cards`,
// the first card becomes the current one.
void BoardView::KeepSelected(const TZB_Group* group, const std::vector<TZB_Task*>& cards,
                             const TZB_Task* current) {
    BoardColumnWidget* column = ColumnOf(group);
    if (!column || cards.empty())
        return;
    const Quiet quiet(*this);
    SetCurrentColumn(column);
    const bool currentKept = std::find(cards.cbegin(), cards.cend(), current) != cards.cend();
    SelectCardsIn(*column, cards, currentKept ? current : cards.front());
}

void BoardView::ShowColumnOf(const TZB_Group* group) {
    BoardColumnWidget* column = ColumnOf(group);
    if (!column)
        return;
    // A column just added has its place once the row of columns is laid out again.
    if (widget() && widget()->layout())
        widget()->layout()->activate();
    ensureWidgetVisible(column, 0, 0);
}

// Does nothing when no column shows the task.
void BoardView::RefreshTask(const TZB_Task* task, bool onlyTime) {
    if (BoardColumnWidget* column = ColumnOfTask(task))
        column->Model()->RefreshTask(task, onlyTime);
}

void BoardView::RefreshAll() {
    for (BoardColumnWidget* column : columns_)
        column->Model()->RefreshAll();
}

void BoardView::RefreshHeaders() {
    for (BoardColumnWidget* column : columns_)
        column->Header()->Refresh();
}

void BoardView::RemoveTask(const TZB_Task* task) {
    // The card goes quietly, as the list's row does: the task is on its way out.
    const Quiet quiet(*this);
    if (BoardColumnWidget* column = ColumnOfTask(task))
        column->Model()->RemoveTask(task);
}

// The format that MimeFor writes and that SourceOf and DecodeMime read.
QString BoardView::MimeType() {
    return QStringLiteral("application/x-zorbatik-board-item");
}

// The caller owns the new object. It holds three lines: the kind, the task's UID (empty for a
// header), and the group's UID.
QMimeData* BoardView::MimeFor(const BoardItem& source) {
    auto* mime = new QMimeData;
    const QString kind =
        source.kind == BoardItemKind::Header ? QStringLiteral("header") : QStringLiteral("card");
    const QString text = kind + u'\n' + (source.task ? source.task->fUID : QString()) + u'\n' +
                         (source.group ? source.group->fUID : QString());
    mime->setData(MimeType(), text.toUtf8());
    return mime;
}

// Answers an item of kind None unless the payload has exactly three lines, a store exists, and the
// group UID is non-empty, known and shown as a column.
BoardItem BoardView::SourceOf(const QMimeData* mime) const {
    const QStringList parts = DecodeMime(mime);
    BoardItem item;
    if (parts.size() != 3 || !TaskStore)
        return item;
    // Only what is on this board counts: a stale or foreign drag finds nothing.
    TZB_Group* group = TaskStore->GetGroupByUID(parts.at(2));
    if (!group || parts.at(2).isEmpty() || !ColumnOf(group))
        return item;
    // A header needs no task, so its second line is ignored.
    if (parts.at(0) == u"header") {
        item.kind = BoardItemKind::Header;
        item.group = group;
        return item;
    }
    TZB_Task* task = TaskStore->GetTaskByUID(parts.at(1));
    // A card counts only when its task is still in the named group's column, so a card that has
    // moved since the drag began finds nothing.
    if (parts.at(0) != u"card" || !task || ColumnOf(group)->Model()->RowOfTask(task) < 0)
        return item;
    item.kind = BoardItemKind::Card;
    item.task = task;
    item.group = group;
    return item;
}

// Matches the cards' viewport, the header, or the column widget itself; other children of a column
// find no column.
BoardColumnWidget* BoardView::ColumnOfWidget(QObject* widget) const {
    for (BoardColumnWidget* column : columns_)
        if (widget == column->Cards()->viewport() || widget == column->Header() || widget == column)
            return column;
    return nullptr;
}

// `pos` is in the coordinates of `widget`. A point on the column's frame, or below the last card,
// gives a Column item with the group set and no task.
BoardItem BoardView::ItemAt(QObject* widget, const QPoint& pos) const {
    BoardItem item;
    BoardColumnWidget* column = ColumnOfWidget(widget);
    if (!column)
        return item;
    item.group = column->Group();
    if (widget == column->Header()) {
        item.kind = BoardItemKind::Header;
        return item;
    }
    const int row = widget == column->Cards()->viewport() ? column->RowAt(pos) : -1;
    if (row < 0) {
        item.kind = BoardItemKind::Column;
        return item;
    }
    item.kind = BoardItemKind::Card;
    item.task = column->TaskAt(row);
    // `selected` tells whether the card under the point belongs to the current selection.
    item.selected = column->Cards()->selectionModel()->isRowSelected(row, {});
    return item;
}

// Among the columns, the first visible one under the point wins, and within it the header is
// tested before the cards. Anything else inside the column gives a Column item.
BoardItem BoardView::ItemAtGlobal(const QPoint& globalPos) const {
    // A column scrolled out of sight takes nothing.
    if (!viewport()->rect().contains(viewport()->mapFromGlobal(globalPos)))
        return {};
    const auto under = [&globalPos](const QWidget* widget) {
        return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(globalPos));
    };
    for (BoardColumnWidget* column : columns_) {
        if (!under(column))
            continue;
        QWidget* header = column->Header();
        if (under(header))
            return ItemAt(header, header->mapFromGlobal(globalPos));
        QWidget* cards = column->Cards()->viewport();
        if (under(cards))
            return ItemAt(cards, cards->mapFromGlobal(globalPos));
        return ItemAt(column, column->mapFromGlobal(globalPos));
    }
    return {};
}

// Drag events from any watched object go to DragEvent. Other events are handled here only when
// they come from a cards viewport; header events go on to QScrollArea.
bool BoardView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return DragEvent(watched, event);
    default:
        break;
    }
    BoardColumnWidget* column = ColumnOfWidget(watched);
    if (!column || watched != column->Cards()->viewport())
        return QScrollArea::eventFilter(watched, event);
    return CardsEvent(column, event);
}

// Left presses on a card's star give starClicked instead of cardPressed. Other left and right
// presses give cardPressed with the row, which is -1 on empty space, the Ctrl state and the global
// position.
bool BoardView::CardsEvent(BoardColumnWidget* column, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Leave)
        ShowStarCursor(column->Cards()->viewport(), false);
    if (type == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const int row = column->RowAt(pos);
        // The star rectangle is found within the card's visual rectangle, and only for a real row.
        const QRect entry = column->Cards()->visualRect(column->Model()->index(row, 0));
        const bool overStar = row >= 0 && BoardCardDelegate::StarRect(entry).contains(pos);
        ShowStarCursor(column->Cards()->viewport(), mouse->buttons() == Qt::NoButton && overStar);
        if (mouse->buttons() == Qt::NoButton)
            return false;
        emit pointerMoved(mouse->globalPosition().toPoint());
        // A move with a button held would let the view drag its own selection band.
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    const int row = column->RowAt(pos);
    // Every release is reported with its global position, whatever button it was and wherever it
    // landed.
    if (type == QEvent::MouseButtonRelease) {
        emit released(mouse->globalPosition().toPoint());
        return true;
    }
    // Other buttons select nothing; the view must not apply its own rules either.
    if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        return true;
    if (type == QEvent::MouseButtonDblClick) {
        if (mouse->button() == Qt::LeftButton)
            if (TZB_Task* task = column->TaskAt(row))
                emit cardDoubleClicked(task);
        return true;
    }
    if (mouse->button() == Qt::LeftButton && row >= 0) {
        const QRect entry = column->Cards()->visualRect(column->Model()->index(row, 0));
        if (BoardCardDelegate::StarRect(entry).contains(pos)) {
            emit starClicked(column->TaskAt(row));
            return true;
        }
    }
    emit cardPressed(column, row, mouse->button(), mouse->modifiers().testFlag(Qt::ControlModifier),
                     mouse->globalPosition().toPoint());
    return true;
}

// A drag whose payload does not name something on this board, or whose watched object is not part
// of a column, is ignored and still consumed.
bool BoardView::DragEvent(QObject* watched, QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const BoardItem source = SourceOf(drop->mimeData());
    if (source.kind == BoardItemKind::None || !ColumnOfWidget(watched)) {
        drop->ignore();
        return true;
    }
    // Every place of the board takes the drag; the drop itself decides whether anything moves.
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    // The target is found with ItemAt at the drop point in the watched widget's own coordinates.
    if (event->type() == QEvent::Drop)
        emit dropped(source, ItemAt(watched, drop->position().toPoint()));
    return true;
}
