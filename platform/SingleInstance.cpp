#include "platform/SingleInstance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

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

} // namespace

bool IsForceArgument(const QStringList& arguments) {
    return arguments.size() == 1 && arguments.first() == QStringLiteral("/Force");
}

QStringList CommandLineArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool OtherInstanceRuns(const QList<ProcessEntry>& processes, const ProcessEntry& self) {
    if (self.executable.isEmpty())
        return false;
    for (const ProcessEntry& entry : processes) {
        if (entry.pid != self.pid && entry.uid == self.uid && entry.executable == self.executable)
            return true;
    }
    return false;
}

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
    QDirIterator it(procRoot, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!IsProcessFolderName(it.fileName()))
            continue;
        // A process may end while we look, and other users' links cannot be read: skip both.
        ProcessEntry entry;
        entry.pid = it.fileName().toLongLong();
        entry.executable = ProcessExecutable(it.filePath());
        if (entry.executable.isEmpty() || !ReadRealUid(it.filePath(), entry.uid))
            continue;
        processes.append(entry);
    }
    return processes;
}

ProcessEntry CurrentProcess() {
    ProcessEntry self;
    self.pid = ::getpid();
    self.uid = ::getuid();
    self.executable = ProcessExecutable(QStringLiteral("/proc/self"));
    return self;
}

QString DefaultInstanceLockPath() {
    // The runtime folder is private to the user and emptied at log-out.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QDir::tempPath() + QStringLiteral("/zorbatik-%1.lock").arg(::getuid());
    return folder + QStringLiteral("/zorbatik.lock");
}

InstanceLock::InstanceLock(const QString& path) : lock_(std::make_unique<QLockFile>(path)) {
    // Held for the whole run: a lock is stale only when its process is gone, never by age.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::TryAcquire() {
    if (lock_->isLocked())
        return Result::Acquired;
    if (lock_->tryLock(0))
        return Result::Acquired;
    return lock_->error() == QLockFile::LockFailedError ? Result::HeldByOther : Result::Unavailable;
}

bool InstanceLock::IsHeld() const {
    return lock_->isLocked();
}

bool MayStartInstance(const QStringList& arguments, InstanceLock& lock) {
    if (IsForceArgument(arguments)) {
        lock.TryAcquire();
        return true;
    }
    if (lock.TryAcquire() == InstanceLock::Result::HeldByOther)
        return false;
    return !OtherInstanceRuns(ReadProcessTable(), CurrentProcess());
}
