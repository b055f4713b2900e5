#include "ui/controls/PointerWatcher.h"

#include <QMouseEvent>
#include <QWidget>

// Watches one widget's events through an event filter and turns enter, leave, and left-button
// press and release into signals. Of reuses a watcher already among the widget's direct children,
// so repeated calls share one watcher and its signals. The watcher is the widget's child and goes
// with it. The filter always returns false, so the widget still receives every event.
PointerWatcher::PointerWatcher(QWidget* widget) : QObject(widget) {
    widget->installEventFilter(this);
}

PointerWatcher* PointerWatcher::Of(QWidget* widget) {
    // Only direct children are searched, so a watcher that belongs to a child widget is not taken
    // for this widget's own.
    if (auto* existing = widget->findChild<PointerWatcher*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PointerWatcher(widget);
}

bool PointerWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        emit Entered();
        break;
    case QEvent::Leave:
        emit Left();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pressed_ = true;
            emit Pressed();
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // The flag is read and cleared before the signals, so a release without an earlier press
        // here, or a second release, gives no click.
        const bool wasPressed = pressed_;
        pressed_ = false;
        // The position is in the widget's own coordinates, so releasing after the pointer has left
        // the widget gives Released but no Clicked.
        const bool inside = static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        emit Released();
        if (wasPressed && inside)
            emit Clicked();
        break;
    }
    default:
        break;
    }
    return false;
}
