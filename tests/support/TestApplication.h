#pragma once

#include <QCoreApplication>

// Timers and D-Bus need an application object; tests share one for the whole program.
inline void EnsureCoreApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zorbatik_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
