/*
 * Turns mouse and drag events on the task list's viewport into press-and-hold drags of one row and
 * into calls of the window's handlers. A left press on any row but a month header, when
 * dragAllowed agrees, remembers the row and starts a 100 ms single-shot timer; any release stops
 * it, and its timeout runs StartDrag, which packs the row into mime data as a kind letter and uid
 * and runs a move drag. Drops are accepted only in that format and hand target and source rows to
 * drop. A press on a group header's arrow is armed instead and toggles the section on a release
 * over the same arrow.
 */
#include "ui/list/ListDragWiring.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "ui/list/TaskListModel.h"
#include "ui/list/TaskRowDelegate.h"

#include <QDrag>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Format under which a drag carries a row; drops in any other format are refused.
const QString kRowMime = u"application/x-zorbatik-list-row"_s;

// The picture's number: yellow, 30 points larger than the row's font, bold.
constexpr int kCountFontGrowth = 30;
const QColor kCountColor(0xF2, 0xD6, 0x00);

} // namespace

ListDragWiring::ListDragWiring(QListView* list, TaskListModel* model, Handlers handlers)
    : QObject(list), list_(list), viewport_(list->viewport()), model_(model), handlers_(std::move(handlers)) {
    tmrMouseDown_.setObjectName(u"tmrMouseDown"_s);
    tmrMouseDown_.setSingleShot(true);
    // The hold a press needs before it becomes a drag; a release before it runs out cancels the
    // drag.
    tmrMouseDown_.setInterval(100);
    connect(&tmrMouseDown_, &QTimer::timeout, this, &ListDragWiring::StartDrag);
    // The viewport is the widget that receives the drag events filtered below, so it must accept
    // drops too.
    list_->setAcceptDrops(true);
    viewport_->setAcceptDrops(true);
    viewport_->installEventFilter(this);
}

QMimeData* ListDragWiring::MimeForRow(int row) const {
    const TaskListEntry* entry = model_->EntryAt(row);
    if (!entry)
        return nullptr;
    QString key;
    // The key is a kind letter and the uid, e.g. a task with uid abc becomes T:abc; RowOfMime
    // reverses it.
    if (entry->kind == TaskListEntryKind::Task && entry->task)
        key = u"T:"_s + entry->task->fUID;
    else if (entry->kind == TaskListEntryKind::GroupHeader && entry->group)
        key = u"G:"_s + entry->group->fUID;
    else
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(kRowMime, key.toUtf8());
    return mime;
}

int ListDragWiring::RowOfMime(const QMimeData* mime) const {
    if (!mime || !mime->hasFormat(kRowMime) || !TaskStore)
        return -1;
    const QString key = QString::fromUtf8(mime->data(kRowMime));
    // Drops the two-character prefix, so T:abc gives abc; the model then answers the row where
    // that task or group shows now, which may differ from the row dragged.
    const QString uid = key.mid(2);
    if (key.startsWith(u"T:"_s))
        return model_->RowOfTask(TaskStore->GetTaskByUID(uid));
    if (key.startsWith(u"G:"_s))
        return model_->RowOfGroup(TaskStore->GetGroupByUID(uid));
    return -1;
}

bool ListDragWiring::eventFilter(QObject* watched, QEvent* event) {
    if (!viewport_ || watched != viewport_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        // The group arrow toggles on a click: armed by the press, done by the release over it.
        // The second press of a double click comes as one, to ListDoubleClicks, and arms nothing.
        if (ArrowRowAt(mouse->position().toPoint()) >= 0) {
            arrowRow_ = index.row();
            // Swallowed, so the view neither selects the header nor starts a drag timer for it.
            return true;
        }
        arrowRow_ = -1;
        // Any other left press clears a stale arm and may start the hold timer.
        Press(index.isValid() ? index.row() : -1);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // Every release, of any button, stops a pending hold before the arrow is considered.
        Release();
        // Read and cleared at once, so one arm serves at most one release.
        const int armed = std::exchange(arrowRow_, -1);
        if (armed < 0)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Toggles only when the left button comes up over the arrow of the same header it went
        // down on; sliding off cancels the click.
        if (mouse->button() == Qt::LeftButton && ArrowRowAt(mouse->position().toPoint()) == armed &&
            handlers_.toggleSection)
            handlers_.toggleSection(armed);
        // The release is swallowed either way, like its press.
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData() && drag->mimeData()->hasFormat(kRowMime))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Drag events are always taken here, so the view's own drop handling never runs.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const int source = RowOfMime(drop->mimeData());
        const QModelIndex target = list_->indexAt(drop->position().toPoint());
        // A drop of a row that no longer shows, or onto the empty space below the rows, is
        // refused.
        if (source >= 0 && target.isValid() && handlers_.drop) {
            drop->acceptProposedAction();
            handlers_.drop(target.row(), source);
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

int ListDragWiring::ArrowRowAt(const QPoint& pos) const {
    const QModelIndex index = list_->indexAt(pos);
    const TaskListEntry* entry = model_->EntryAt(index.isValid() ? index.row() : -1);
    // Without a toggleSection handler no arrow is reported, so arrow presses fall through to Press
    // like any other.
    if (!entry || entry->kind != TaskListEntryKind::GroupHeader || !handlers_.toggleSection)
        return -1;
    return TaskRowDelegate::GroupArrowRect(list_->visualRect(index)).contains(pos) ? index.row() : -1;
}

void ListDragWiring::Press(int row) {
    tmrMouseDown_.stop();
    currentMouseDown_ = QPersistentModelIndex();
    const TaskListEntry* entry = model_->EntryAt(row);
    // Month headers and presses off every row never drag.
    if (!entry || entry->kind == TaskListEntryKind::MonthHeader)
        return;
    if (!handlers_.dragAllowed || !handlers_.dragAllowed())
        return;
    currentMouseDown_ = model_->index(row);
    // Remembered for StartDrag and PressTag: 1 for a group header, 0 for any other row.
    pressTag_ = entry->kind == TaskListEntryKind::GroupHeader ? 1 : 0;
    tmrMouseDown_.start();
}

void ListDragWiring::Release() {
    // A press shorter than the timer never drags.
    tmrMouseDown_.stop();
    currentMouseDown_ = QPersistentModelIndex();
}

void ListDragWiring::StartDrag() {
    tmrMouseDown_.stop();
    // Copied and cleared first so a timeout acts once per press; the persistent index follows its
    // row if rows moved meanwhile and is invalid if the row went away.
    const QPersistentModelIndex pressed = currentMouseDown_;
    currentMouseDown_ = QPersistentModelIndex();
    if (!pressed.isValid())
        return;
    const TaskListEntry* entry = model_->EntryAt(pressed.row());
    if (!entry)
        return;
    // A header without a group, or the store's default group, never drags.
    if (pressTag_ == 1 && (!entry->group || (TaskStore && entry->group == TaskStore->GetDefaultGroup())))
        return;
    QItemSelectionModel* selection = list_->selectionModel();
    // A held task row joins the selection, so the picture's count includes it.
    if (pressTag_ == 0 && !selection->isSelected(pressed))
        selection->select(pressed, QItemSelectionModel::Select);
    QMimeData* mime = MimeForRow(pressed.row());
    if (!mime)
        return;
    if (handlers_.dragStarting)
        handlers_.dragStarting();
    auto* drag = new QDrag(list_);
    drag->setMimeData(mime);
    drag->setPixmap(DragPicture(pressed.row(), pressTag_ == 0));
    // exec runs its own event loop and returns once the drag ends.
    drag->exec(Qt::MoveAction);
}

QPixmap ListDragWiring::DragPicture(int row, bool withCount) const {
    const QModelIndex index = model_->index(row);
    // The picture is the row as it shows now, grabbed from the viewport.
    QPixmap picture = list_->viewport()->grab(list_->visualRect(index));
    if (!withCount || picture.isNull())
        return picture;
    int selectedTasks = 0;
    for (const QModelIndex& selected : list_->selectionModel()->selectedIndexes()) {
        const TaskListEntry* entry = model_->EntryAt(selected.row());
        if (entry && entry->kind == TaskListEntryKind::Task)
            ++selectedTasks;
    }
    QPainter painter(&picture);
    QFont font = list_->font();
    // E.g. a 9-point list font draws the number at 39 points.
    font.setPointSizeF(font.pointSizeF() + kCountFontGrowth);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kCountColor);
    painter.drawText(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()), Qt::AlignCenter,
                     QString::number(std::max(selectedTasks, 1)));
    return picture;
}
