#pragma once

#include "platform/ProcessList.h"

#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

// One running copy of the program per user. A second start ends silently with exit code 0;
// the running copy is not brought forward.
//
// Two guards, because each alone has a gap:
// - the process table, counting only this user's processes whose executable is this very
//   program (a renamed copy or someone else's session does not count, a same-named program
//   does not block us);
// - a per-user lock file in the runtime folder, held for the whole run, which settles two
//   quick starts that would each see the other in the process table and both give up.
//
// The only argument "/Force" (exactly that, alone) is the restart after a restore, started
// while the old process is still ending: it waits a few seconds for the old process to let go
// of the lock (and, without a lock file, to leave the process table) instead of giving up at
// once, and gives up when it does not. It never runs beside another copy.

// True only for exactly one argument equal to "/Force"; `arguments` excludes the program name.
bool IsForceArgument(const QStringList& arguments);

// The arguments after the program name, for the test that runs before the application object.
QStringList CommandLineArguments(int argc, char* argv[]);

// True when a process other than `self` (by pid) belongs to the same user and runs the same
// executable. A process table that does not even show us counts as "no other".
bool OtherInstanceRuns(const QList<ProcessEntry>& processes, const ProcessEntry& self);

// This process as the table shows it.
ProcessEntry CurrentProcess();

// The per-user lock file (the runtime folder, or the temporary folder when there is none).
QString DefaultInstanceLockPath();

// Holds the instance lock; the lock is released when the object goes.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,
        HeldByOther, // another live process holds it
        Unavailable, // the lock file cannot be made (no runtime folder, no permission)
    };

    // Takes the lock without waiting. A lock left by a crashed process is taken over.
    Result TryAcquire();
    // The same, waiting up to `wait` while another process holds the lock.
    Result Acquire(std::chrono::milliseconds wait);
    bool IsHeld() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

// How long "/Force" waits for the copy that is ending.
inline constexpr std::chrono::milliseconds kForcedStartWait{5000};

// The whole start-up test: true when this process may go on. With "/Force" it waits up to
// `forcedWait` for the lock (see above). A lock file that cannot be made leaves the process
// table as the only guard rather than locking the user out. Keep `lock` for the program's run.
bool MayStartInstance(const QStringList& arguments, InstanceLock& lock,
                      std::chrono::milliseconds forcedWait = kForcedStartWait);
