#pragma once

#include <QApplication>
#include <QtGlobal>

// Widget tests share one application object for the whole program; a second QApplication in
// the same process is not allowed. Without a display the tests run on the offscreen platform.
inline void EnsureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zorbatik_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}
