#pragma once

#include <QApplication>
#include <QWidget>

// Shows a top-level widget and makes it the active window, so that the focus and the window's
// shortcuts behave as on a desktop. The platform activates it within a few event rounds.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    for (int round = 0; round < 20 && QApplication::activeWindow() != &window; ++round)
        QCoreApplication::processEvents();
    return QApplication::activeWindow() == &window;
}
