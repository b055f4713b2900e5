/*
 * Installs an application-wide event filter on every Hide event. When a top-level popup hides, the
 * callback is queued, so it runs after the current event and after a menu entry's own action.
 */
#include "ui/main/PopupCloseWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

PopupCloseWatch::PopupCloseWatch(std::function<void()> closed, QObject* parent)
    : QObject(parent), closed_(std::move(closed)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool PopupCloseWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget->isWindow() && widget->windowType() == Qt::Popup)
        QMetaObject::invokeMethod(
            this, [this] { closed_(); }, Qt::QueuedConnection);
    // Every event passes on unfiltered; the watch only observes.
    return false;
}
