#pragma once

#include <QString>

class QWidget;

// A file filter in the program's texts ("Zip archives|*.zip|All files|*.*") in Qt's form
// ("Zip archives (*.zip);;All files (*.*)"); several patterns of one entry ("*.a;*.b") are kept.
QString QtFileFilter(const QString& pairs);

// The save dialog "sdMain", opened in `directory` (the working folder when empty): the chosen path
// with `suffix` added when the name has none; empty when the user cancels.
QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& suffix,
                        const QString& directory = QString());
