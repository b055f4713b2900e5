#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <thread>

#include <unistd.h>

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

InstanceLock::Result InstanceLock::Acquire(std::chrono::milliseconds wait) {
    if (lock_->isLocked())
        return Result::Acquired;
    if (lock_->tryLock(wait))
        return Result::Acquired;
    return lock_->error() == QLockFile::LockFailedError ? Result::HeldByOther : Result::Unavailable;
}

bool InstanceLock::IsHeld() const {
    return lock_->isLocked();
}

namespace {

// The old process leaves the table as it ends; polled, as there is nothing to wait on.
bool WaitUntilNoOtherInstance(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const ProcessEntry self = CurrentProcess();
    while (OtherInstanceRuns(ReadProcessTable(), self)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace

bool MayStartInstance(const QStringList& arguments, InstanceLock& lock,
                      std::chrono::milliseconds forcedWait) {
    if (IsForceArgument(arguments)) {
        switch (lock.Acquire(forcedWait)) {
        case InstanceLock::Result::Acquired:
            // The process table may still show the old copy on its way out: the lock settles it.
            return true;
        case InstanceLock::Result::HeldByOther:
            return false;
        case InstanceLock::Result::Unavailable:
            return WaitUntilNoOtherInstance(forcedWait);
        }
        return false;
    }
    if (lock.TryAcquire() == InstanceLock::Result::HeldByOther)
        return false;
    return !OtherInstanceRuns(ReadProcessTable(), CurrentProcess());
}
