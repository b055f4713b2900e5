/*
 * Filters a row list's viewport mouse events, handing presses and left double clicks to callbacks
 * and eating drags.
 */
#include "ui/controls/ListPresses.h"

#include <QEvent>
#include <QMouseEvent>

bool TakeListPress(QEvent* event, const std::function<void(const QPoint&, Qt::MouseButton)>& pressed,
                   const std::function<void(const QPoint&)>& doubleClicked) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed(mouse->position().toPoint(), mouse->button());
        return true;
    }
    case QEvent::MouseMove:
        return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            doubleClicked(mouse->position().toPoint());
        // Double clicks of any button are taken, so only the left one reaches doubleClicked and
        // the others go nowhere.
        return true;
    }
    default:
        return false;
    }
}
