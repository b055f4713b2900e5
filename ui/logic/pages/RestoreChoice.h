#pragma once

#include "lang/DateTime.h"

#include <QList>
#include <QString>

#include <functional>

// The restore page's choices: the rotating backups "ZB_Backup1.zip" to "ZB_Backup5.zip" of the
// backup folder, or an archive the user names.

inline constexpr int kSelfBackupCount = 5;

struct SelfBackupRow {
    int number = 0;
    QString text; // "3 - Yesterday at 09:30"
};

// The backups present in `backupFolder`, lowest number first; `describe` turns a file's last
// write time into text.
QList<SelfBackupRow> SelfBackupRows(const QString& backupFolder,
                                    const std::function<QString(DateTime)>& describe);

// The archive a row stands for.
QString SelfBackupPath(const QString& backupFolder, int number);

// The backup number a row's text begins with; 0 when it begins with none.
int SelfBackupNumberOfRow(const QString& rowText);

enum class RestoreChoiceProblem { None, NoFile, NoRow };

// The page's check: a named file must exist, a self backup must be chosen.
RestoreChoiceProblem CheckRestoreChoice(bool selfBackup, int chosenRow, const QString& fileName);
