#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(MainWindow, HasProductTitle) {
    int argc = 1;
    char name[] = "zb_ui_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quintavel Zorbatik"));
    EXPECT_EQ(window.objectName(), QStringLiteral("frmMain"));
}
