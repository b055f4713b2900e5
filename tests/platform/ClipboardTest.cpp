/*
 * Checks the clipboard helpers with and without a QGuiApplication in the process, skipping
 * whichever case the process cannot provide.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

TEST(Clipboard, WithoutGuiApplicationThereIsNoClipboard) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "a GUI application exists in this process";
    // With no GUI application the setter must do nothing harmful, and the getter returns empty
    // text.
    SetClipboardText(QStringLiteral("lost")); // must not crash
    EXPECT_TRUE(GetClipboardText().isEmpty());
}

TEST(Clipboard, RoundTripsText) {
    if (QCoreApplication::instance())
        GTEST_SKIP() << "another test made its own application";
    // The offscreen platform lets the GUI application start without a display, unless the
    // environment already names a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "zb_platform_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    SetClipboardText(QStringLiteral("Задача 1"));
    EXPECT_EQ(GetClipboardText(), u"Задача 1");
}

} // namespace
