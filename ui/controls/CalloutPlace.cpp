/*
 * Places callout popups in global screen coordinates, bounded by the rectangle of the top-level
 * window that holds `inside`; without such a window the popup is simply moved.
 */
#include "ui/controls/CalloutPlace.h"

#include "ui/logic/main/WindowPlacement.h"

#include <QRect>
#include <QWidget>

void MoveCalloutInside(QWidget& popup, QPoint wanted, const QWidget* inside) {
    const QWidget* window = inside ? inside->window() : nullptr;
    if (!window) {
        popup.move(wanted);
        return;
    }
    // The window's area on screen: its top-left mapped to global coordinates, with the window's
    // size.
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    popup.move(WindowPlacement::KeptInside(area, QRect(wanted, popup.frameGeometry().size())));
}

void MoveCalloutUnder(QWidget& popup, const QRect& anchor, const QWidget* inside) {
    const QSize size = popup.frameGeometry().size();
    const QWidget* window = inside ? inside->window() : nullptr;
    if (!window) {
        // With no window to stay inside, the right edges line up and the popup sits just below the
        // anchor, unclamped.
        popup.move(anchor.x() + anchor.width() - size.width(), anchor.y() + anchor.height());
        return;
    }
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    popup.move(WindowPlacement::UnderAnchor(area, anchor, size));
}
