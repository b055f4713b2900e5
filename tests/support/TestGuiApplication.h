#pragma once

#include <QApplication>
#include <QtGlobal>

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
    new QApplication(argc, argv);
}

// A first base class for fixtures whose members are widgets or images: they need the application
// before the fixture's own members are built.
struct GuiApplicationFirst {
    GuiApplicationFirst() { EnsureGuiApplication(); }
};
