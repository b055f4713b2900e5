/*
 * Makes the star on a task row clickable and shows a pointing hand over stars and group arrows.
 * The viewport filter calls clicked_ with the task whose star gets a left press and swallows that
 * press; StarTaskAt and OnGroupArrow, also asked by ListDoubleClicks, locate the spot from the
 * view's index and visual rectangle.
 */
#include "ui/list/RowStarClicks.h"

#include "core/tasks/Task.h"
#include "ui/list/TaskListModel.h"
#include "ui/list/TaskRowDelegate.h"

#include <QListView>
#include <QMouseEvent>

RowStarClicks::RowStarClicks(QListView* list, std::function<void(TZB_Task*)> clicked)
    : QObject(list), list_(list), viewport_(list->viewport()), clicked_(std::move(clicked)) {
    // The hand follows the pointer without a button held.
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
}

TZB_Task* RowStarClicks::StarTaskAt(const QPoint& pos) const {
    const QModelIndex index = list_->indexAt(pos);
    // If the view's delegate is not a TaskRowDelegate, no point is ever on a star.
    const auto* painter = qobject_cast<const TaskRowDelegate*>(list_->itemDelegate());
    if (!index.isValid() || !painter || !painter->IsOnStar(index, list_->visualRect(index), pos))
        return nullptr;
    return index.data(TaskListModel::TaskRole).value<TZB_Task*>();
}

bool RowStarClicks::OnGroupArrow(const QPoint& pos) const {
    const QModelIndex index = list_->indexAt(pos);
    return index.isValid() &&
           index.data(TaskListModel::EntryKindRole).toInt() == int(TaskListEntryKind::GroupHeader) &&
           TaskRowDelegate::GroupArrowRect(list_->visualRect(index)).contains(pos);
}

bool RowStarClicks::eventFilter(QObject* watched, QEvent* event) {
    if (!viewport_ || watched != viewport_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        // The hand shows only while no button is held, so a drag over stars keeps the usual
        // cursor.
        ShowStarCursor(viewport_, mouse->buttons() == Qt::NoButton && (StarTaskAt(pos) || OnGroupArrow(pos)));
        return false;
    }
    case QEvent::Leave:
        // Leaving the viewport always restores its cursor.
        ShowStarCursor(viewport_, false);
        return false;
    case QEvent::MouseButtonPress: {
        // The second press of a double click comes as one, to ListDoubleClicks.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        TZB_Task* task = StarTaskAt(mouse->position().toPoint());
        if (!task)
            return false;
        if (clicked_)
            clicked_(task);
        // Swallowed, so the view neither selects the row nor sees the press.
        return true;
    }
    default:
        return false;
    }
}

void ShowStarCursor(QWidget* viewport, bool overStar) {
    if (!viewport)
        return;
    // A hand counts only when a cursor was set on the viewport itself, not inherited.
    const bool showsHand =
        viewport->testAttribute(Qt::WA_SetCursor) && viewport->cursor().shape() == Qt::PointingHandCursor;
    // Nothing changes when the cursor already matches, so repeated moves over one star set it
    // once.
    if (overStar == showsHand)
        return;
    if (overStar)
        viewport->setCursor(Qt::PointingHandCursor);
    else
        viewport->unsetCursor();
}
