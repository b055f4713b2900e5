#include "core/ProcessObjects.h"
#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorbatik"));
    QApplication::setOrganizationName(QStringLiteral("Quintavel"));
    // The shared model objects need the application object for their timers and must outlive
    // every window.
    const ScopedProcessObjects processObjects;
    MainWindow window;
    window.show();
    return QApplication::exec();
}
