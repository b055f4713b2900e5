#pragma once

class QMenu;
class QWidget;

// A link or button that owns a popup menu: a click closes the menu when it is open, otherwise
// opens it under `anchor`'s bottom-left corner.
void TogglePopupUnder(QMenu* menu, const QWidget* anchor);
