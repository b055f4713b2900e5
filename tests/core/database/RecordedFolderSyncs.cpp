/*
 * Replaces fsync for the whole test program. While a RecordedFolderSyncs object is alive, each
 * fsync on a directory notes that directory's path. The call then goes on to the C library's own
 * fsync. The constructor clears the list and starts recording, the destructor stops it, and
 * Folders returns a copy. recordMutex guards the flag and the list for callers on any thread.
 */
#include "tests/core/database/RecordedFolderSyncs.h"

#include <QFile>
#include <QString>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace {

std::mutex recordMutex;
bool recording = false;
QStringList synced;

} // namespace

// Stands in for the C library's fsync in this program: every caller in it comes here first.
extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    // Looks up the next fsync after this one, once; function-local static initialisation is
    // thread-safe.
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    {
        const std::lock_guard lock(recordMutex);
        struct stat status {};
        // Only directories are recorded, and only while a recording is alive.
        if (recording && ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
            char path[PATH_MAX];
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
            // readlink does not add a terminating NUL, so the path is built from the length it
            // returns.
            const ssize_t length = ::readlink(link.constData(), path, sizeof path);
            if (length > 0)
                synced.append(QFile::decodeName(QByteArray(path, static_cast<qsizetype>(length))));
        }
    }
    // The real fsync runs after the lock is released, so slow syncs do not hold up other threads'
    // bookkeeping.
    return real(descriptor);
}

RecordedFolderSyncs::RecordedFolderSyncs() {
    const std::lock_guard lock(recordMutex);
    synced.clear();
    recording = true;
}

RecordedFolderSyncs::~RecordedFolderSyncs() {
    const std::lock_guard lock(recordMutex);
    recording = false;
}

QStringList RecordedFolderSyncs::Folders() const {
    const std::lock_guard lock(recordMutex);
    return synced;
}
