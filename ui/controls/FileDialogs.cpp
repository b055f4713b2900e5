#include "ui/controls/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

using namespace Qt::StringLiterals;

QString QtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts.at(i) + u" ("_s + QString(parts.at(i + 1)).replace(u';', u' ') + u')');
    return filters.join(u";;"_s);
}

QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& suffix,
                        const QString& directory) {
    QFileDialog dialog(parent, QString(), directory);
    dialog.setObjectName(u"sdMain"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(QtFileFilter(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
