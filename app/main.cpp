#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorbatik"));
    QApplication::setOrganizationName(QStringLiteral("Quintavel"));
    MainWindow window;
    window.show();
    return QApplication::exec();
}
