#include "ui/controls/PopupToggle.h"

#include <QMenu>

// Maps the anchor's point (0, height) to the screen so the menu opens just below it, unless the
// menu is already visible.
void TogglePopupUnder(QMenu* menu, const QWidget* anchor) {
    if (menu->isVisible()) {
        menu->close();
        return;
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}
