/*
 * Reports left double clicks on the task list to a callback, aimed at the row the first press hit.
 * The viewport's filter records each left press's entry and spot (row, star or group arrow) in
 * pressed_, and on the double click asks pressed_ for the target, reports it and swallows the
 * event. While pressed_ waits, Watch also filters the list's window, whose events pressed_ may
 * claim.
 */
#include "ui/list/ListDoubleClicks.h"

#include "core/store/TaskStore.h"
#include "ui/list/RowStarClicks.h"
#include "ui/list/TaskListModel.h"

#include <QListView>
#include <QMouseEvent>
#include <QWindow>

ListDoubleClicks::ListDoubleClicks(QListView* list, TaskListModel* model, const RowStarClicks* stars,
                                   std::function<void(const ListDoubleClickTarget&)> doubleClicked)
    : QObject(list), list_(list), viewport_(list->viewport()), model_(model), stars_(stars),
      doubleClicked_(std::move(doubleClicked)) {
    viewport_->installEventFilter(this);
}

bool ListDoubleClicks::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only button presses, double clicks and releases go further; moves, wheels and the rest pass
    // untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    // window_ is set only while pressed_ waits, and it turns null by itself if that window is
    // destroyed.
    if (window_ && watched == window_)
        return WindowEvent(event);
    if (viewport_ && watched == viewport_)
        return ViewportEvent(event);
    return false;
}

bool ListDoubleClicks::ViewportEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Any other button cancels the waiting row, so a right press between two left ones breaks the
    // pair.
    if (mouse->button() != Qt::LeftButton) {
        pressed_.Forget();
        Watch();
        return false;
    }
    if (type == QEvent::MouseButtonDblClick) {
        const ListDoubleClickTarget target = pressed_.DoubleClicked(*this);
        Watch();
        if (doubleClicked_)
            doubleClicked_(target);
        // Swallowed even when pressed_ finds no target, so the view never handles the double click
        // itself.
        return true;
    }
    const QPoint pos = mouse->position().toPoint();
    const QModelIndex index = list_->indexAt(pos);
    ListPressSpot spot = ListPressSpot::Row;
    if (stars_ && stars_->StarTaskAt(pos))
        spot = ListPressSpot::Star;
    else if (stars_ && stars_->OnGroupArrow(pos))
        spot = ListPressSpot::Arrow;
    pressed_.Pressed(model_->EntryAt(index.isValid() ? index.row() : -1), spot);
    Watch();
    return false;
}

bool ListDoubleClicks::WindowEvent(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    bool taken = false;
    if (mouse->button() != Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonPress)
            pressed_.Forget();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Tells pressed_ whether the platform built this press into a double click; pressed_
        // decides whether to take it.
        taken = pressed_.WindowPressed(mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick));
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        const std::optional<ListDoubleClickTarget> target = pressed_.WindowDoubleClicked(*this);
        taken = target.has_value();
        if (taken && doubleClicked_)
            doubleClicked_(*target);
    } else {
        taken = pressed_.WindowReleased();
    }
    // Run after every step, since pressed_ may have started or stopped waiting.
    Watch();
    return taken;
}

void ListDoubleClicks::Watch() {
    QWindow* wanted = nullptr;
    if (pressed_.Waiting() && viewport_)
        wanted = viewport_->window()->windowHandle();
    if (wanted == window_)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = wanted;
    if (window_)
        window_->installEventFilter(this);
}

int ListDoubleClicks::RowOfTask(const QString& uid) const {
    // The answer is -1 whenever there is no store to look the uid up in.
    return TaskStore ? model_->RowOfTask(TaskStore->GetTaskByUID(uid)) : -1;
}

int ListDoubleClicks::RowOfGroup(const QString& uid) const {
    return TaskStore ? model_->RowOfGroup(TaskStore->GetGroupByUID(uid)) : -1;
}
