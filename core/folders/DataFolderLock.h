#pragma once

#include <QString>

// Two programs working in one data folder lose each other's saves: both write one journal and
// one database. Whatever keeps one copy per user (the process table, a lock in the runtime
// folder) cannot see a copy started by another login, on another machine that shares the folder,
// or from another place on the disk, so the data folder carries its own lock: an flock(2) on
// "Zorbatik.lock" inside it, held from before anything there is read until the program ends.
// The kernel lets go of it when the process dies, however it dies, so a killed program never
// blocks the next start; on a network share the lock is the server's and works across machines.
class DataFolderLock {
public:
    enum class Result {
        Acquired,
        InUse,       // another running program holds the folder
        NoFolder,    // the folder does not exist yet: there is nothing in it to guard
        Unavailable, // the lock file cannot be opened or locked (Error() says why)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Claims `folder`, without waiting. Once it is held, the folder held before is let go; a
    // claim that fails keeps what was held. Claiming the folder held already succeeds at once.
    Result Acquire(const QString& folder);
    // Lets go of the folder held, if any.
    void Release();

    // The folder held, ending in "/"; empty when none is.
    const QString& Folder() const { return folder_; }
    // Why the last claim came to Unavailable.
    const QString& Error() const { return error_; }

private:
    int fd_ = -1;
    QString folder_;
    QString error_;
};

// "Zorbatik.lock"
QString DataFolderLockFileName();

// What the user is told when the data folder is in use by another program, in the texts of the
// language in effect.
QString DataFolderInUseText(const QString& folder);
