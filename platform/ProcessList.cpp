#include "platform/ProcessList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsProcessFolder(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The file name of the executable when we may read its link (our own processes), else the
// kernel's short name, which is cut to 15 characters.
QString ExecutableName(const QString& procFolder) {
    QString target = QFile::symLinkTarget(procFolder + QStringLiteral("/exe"));
    if (!target.isEmpty()) {
        const QString deleted = QStringLiteral(" (deleted)");
        if (target.endsWith(deleted))
            target.chop(deleted.size());
        return QFileInfo(target).fileName();
    }
    QFile comm(procFolder + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(comm.readAll()).trimmed();
}

} // namespace

void GetProcessList(QStringList& list) {
    // Unsorted keeps the order the kernel lists the processes in.
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!IsProcessFolder(it.fileName()))
            continue;
        // A process may end while we look: skip it.
        const QString name = ExecutableName(it.filePath());
        if (!name.isEmpty())
            list.append(name);
    }
}
