/*
 * Checks that a freshly built main window carries the expected title and the object name frmMain.
 */
#include "ui/MainWindow.h"

#include "tests/support/TestGuiApplication.h"

#include <gtest/gtest.h>

TEST(MainWindow, HasProductTitle) {
    EnsureGuiApplication();
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quintavel Zorbatik"));
    EXPECT_EQ(window.objectName(), QStringLiteral("frmMain"));
}
