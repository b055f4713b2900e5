/*
 * Helpers around the save dialog: turning the program's filter texts into Qt's form, choosing the
 * folder to open in, and building a suggested name from titles. AskSaveFileName ties them
 * together: it opens in SaveFolder() and feeds the chosen path back through RememberSaveFolder,
 * the only state they share, which lasts for this run only.
 */
#include "ui/controls/FileDialogs.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kNameLimit = 120;

// The folder of the last file saved in this run; empty before the first.
QString& LastSaveFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString QtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    // Parts are read in pairs and a trailing odd part is dropped; "Text|*.txt;*.log" gives "Text
    // (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts.at(i) + u" ("_s + QString(parts.at(i + 1)).replace(u';', u' ') + u')');
    return filters.join(u";;"_s);
}

QString SaveFolder() {
    // A remembered folder that has since gone is skipped in favour of documents, then home.
    if (!LastSaveFolder().isEmpty() && QFileInfo(LastSaveFolder()).isDir())
        return LastSaveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberSaveFolder(const QString& savedFile) {
    if (!savedFile.isEmpty())
        LastSaveFolder() = QFileInfo(savedFile).absolutePath();
}

QString SuggestedFileName(const QStringList& parts, const QString& suffix) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept.append(part.trimmed());
    QString name = kept.join(u' ');
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || u"/\\:*?\"<>|"_s.contains(c))
            c = u'_';
    // The cut to 120 characters comes before trailing dots and spaces are stripped, so the result
    // can be shorter.
    name = name.simplified().left(kNameLimit);
    // Leading dots would hide the file or name a folder above.
    while (name.startsWith(u'.') || name.endsWith(u'.') || name.endsWith(u' '))
        name = name.startsWith(u'.') ? name.mid(1) : name.chopped(1);
    // Nothing left, such as parts that are all blank or all dots, gives an empty name with no
    // suffix.
    if (name.isEmpty())
        return {};
    return suffix.isEmpty() ? name : name + u'.' + suffix;
}

QString PeriodForFileName(const QDate& first, const QDate& last) {
    const QString from = first.toString(Qt::ISODate);
    if (!last.isValid() || last == first)
        return from;
    return from + u" - "_s + last.toString(Qt::ISODate);
}

QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& suffix, const QString& name) {
    QFileDialog dialog(parent, QString(), SaveFolder());
    dialog.setObjectName(u"sdMain"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(QtFileFilter(filter));
    if (!name.isEmpty())
        dialog.selectFile(name);
    // A cancel leaves the remembered folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    RememberSaveFolder(chosen);
    return chosen;
}
