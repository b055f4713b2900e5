#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// A form that holds dialog pages until the main window takes each into its dialog layer when it
// first opens. It is never shown itself. The pages start as empty widgets named as the program
// knows them; the form fills each when it is first asked for, so a page never opened costs next
// to nothing.
class PageHostForm : public QWidget {
    Q_OBJECT
public:
    PageHostForm(const QString& formName, const QStringList& pageNames, QWidget* parent = nullptr);

    // The page with this name while this form still holds it; nullptr once the main window has it.
    QWidget* Page(const QString& pageName) const;
};
