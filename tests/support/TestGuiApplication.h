#pragma once

#include <QtGlobal>

// The widget tests need a QApplication; the window-logic tests link no widgets and get the
// QGuiApplication their fonts, colours and pictures need.
#if __has_include(<QApplication>)
#include <QApplication>
using TestApplicationType = QApplication;
#else
#include <QGuiApplication>
using TestApplicationType = QGuiApplication;
#endif

// Widget tests share one application object for the whole program; a second QApplication in
// the same process is not allowed. It is never destroyed: at exit Qt's own globals (the input
// devices) may already be gone, and destroying it then crashes. Without a display the tests run
// on the offscreen platform.
inline void EnsureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zorbatik_ui_tests";
    static char* argv[] = {name, nullptr};
    new TestApplicationType(argc, argv);
}

// A first base class for fixtures whose members are widgets or images: they need the application
// before the fixture's own members are built.
struct GuiApplicationFirst {
    GuiApplicationFirst() { EnsureGuiApplication(); }
};
