/*
 * Finds which of the numbered backup archives exist in the backup folder, turns a chosen row's
 * text back into its number, and checks the page's choice before a restore. Every row's path comes
 * from SelfBackupPath, so the archive a row stands for can be rebuilt from its number alone.
 */
#include "ui/logic/pages/RestoreChoice.h"

#include "core/folders/DataFolder.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString SelfBackupPath(const QString& backupFolder, int number) {
    return WithTrailingSlash(backupFolder) + u"ZB_Backup"_s + QString::number(number) + u".zip"_s;
}

QList<SelfBackupRow> SelfBackupRows(const QString& backupFolder,
                                    const std::function<QString(DateTime)>& describe) {
    QList<SelfBackupRow> rows;
    if (backupFolder.isEmpty())
        return rows;
    // Numbers run from 1 to kSelfBackupCount, so rows come out lowest number first, and a missing
    // archive only leaves a gap.
    for (int number = 1; number <= kSelfBackupCount; ++number) {
        const QFileInfo file(SelfBackupPath(backupFolder, number));
        if (!file.isFile())
            continue;
        // Without a describe function the text ends after the dash, as in "3 - ".
        const QString when = describe ? describe(DateTime::FromQDateTime(file.lastModified())) : QString();
        rows.append({number, QString::number(number) + u" - "_s + when});
    }
    return rows;
}

// Only the first character is read. With at most five backups every number is one digit, so "3 -
// Yesterday" gives 3 and "Backup" gives 0.
int SelfBackupNumberOfRow(const QString& rowText) {
    if (rowText.isEmpty() || !rowText.at(0).isDigit())
        return 0;
    return rowText.at(0).digitValue();
}

RestoreChoiceProblem CheckRestoreChoice(bool selfBackup, int chosenRow, const QString& fileName) {
    if (selfBackup)
        return chosenRow < 0 ? RestoreChoiceProblem::NoRow : RestoreChoiceProblem::None;
    // Blanks around a typed name are dropped first; a folder or a missing path counts as no file.
    return QFileInfo(fileName.trimmed()).isFile() ? RestoreChoiceProblem::None : RestoreChoiceProblem::NoFile;
}
