#include "platform/ProcessList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <functional>

namespace {

bool IsProcessFolderName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Calls `visit` with the pid and folder of every process, unsorted to keep the kernel's order.
void ForEachProcessFolder(const QString& procRoot,
                          const std::function<void(qint64 pid, const QString& folder)>& visit) {
    QDirIterator it(procRoot, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (IsProcessFolderName(it.fileName()))
            visit(it.fileName().toLongLong(), it.filePath());
    }
}

// The real user id from the "Uid:" line of /proc/<pid>/status.
bool ReadRealUid(const QString& procFolder, uint& uid) {
    QFile status(procFolder + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // Files in /proc report a size of 0, so read to the end instead of testing atEnd().
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        uid = fields.value(0).toUInt(&ok);
        return ok;
    }
    return false;
}

// The kernel's short name, cut to 15 characters; readable even when the exe link is not.
QString ShortProcessName(const QString& procFolder) {
    QFile comm(procFolder + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(comm.readAll()).trimmed();
}

} // namespace

QString ProcessExecutable(const QString& procFolder) {
    const QByteArray link = QFile::encodeName(procFolder + QStringLiteral("/exe"));
    // The kernel's path is already resolved; QFile::symLinkTarget would resolve it again.
    char buffer[4096];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof(buffer));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return QString();
    QString target = QFile::decodeName(QByteArray(buffer, static_cast<qsizetype>(length)));
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

QList<ProcessEntry> ReadProcessTable(const QString& procRoot) {
    QList<ProcessEntry> processes;
    ForEachProcessFolder(procRoot, [&processes](qint64 pid, const QString& folder) {
        // A process may end while we look, and other users' links cannot be read: skip both.
        ProcessEntry entry;
        entry.pid = pid;
        entry.executable = ProcessExecutable(folder);
        if (entry.executable.isEmpty() || !ReadRealUid(folder, entry.uid))
            return;
        processes.append(entry);
    });
    return processes;
}

void GetProcessList(QStringList& list) {
    ForEachProcessFolder(QStringLiteral("/proc"), [&list](qint64, const QString& folder) {
        // Other users' executables cannot be read: their short name stands in.
        const QString executable = ProcessExecutable(folder);
        const QString name =
            executable.isEmpty() ? ShortProcessName(folder) : QFileInfo(executable).fileName();
        // A process may end while we look: skip it.
        if (!name.isEmpty())
            list.append(name);
    });
}
