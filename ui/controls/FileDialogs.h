#pragma once

#include <QString>
#include <QStringList>

class QDate;
class QWidget;

// A file filter in the program's texts ("Zip archives|*.zip|All files|*.*") in Qt's form
// ("Zip archives (*.zip);;All files (*.*)"); several patterns of one entry ("*.a;*.b") are kept.
QString QtFileFilter(const QString& pairs);

// The folder a save dialog opens in: the user's documents folder until a file has been saved in
// this run, then the folder of the last one.
QString SaveFolder();
void RememberSaveFolder(const QString& savedFile);

// A file name of `parts` joined by spaces, with `suffix`: characters that would lead elsewhere or
// that file systems refuse become "_", so a title never changes the folder.
QString SuggestedFileName(const QStringList& parts, const QString& suffix);
// A period as it reads in a file name: "2024-03-01 - 2024-03-31", one date for a single day.
QString PeriodForFileName(const QDate& first, const QDate& last);

// The save dialog "sdMain", opened in SaveFolder() with `name` filled in, so that Enter saves: the
// chosen path with `suffix` added when the name has none; empty when the user cancels.
QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& suffix,
                        const QString& name = QString());
