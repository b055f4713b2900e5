/*
 * Names the window frmMain, sets its title and gives it a starting size of 420 by 640.
 */
#include "ui/MainWindow.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quintavel Zorbatik"));
    resize(420, 640);
}
