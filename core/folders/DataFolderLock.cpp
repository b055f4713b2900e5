#include "core/folders/DataFolderLock.h"

#include "core/folders/DataFolder.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString ErrnoText(const char* what) {
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Opened for writing where the file allows it: a network share locks only a file open for
// writing. Read-only will do for a lock file another login made, on a local disk. Never handed
// on to a started program: a browser that outlives us would keep the folder locked.
int OpenLockFile(const QByteArray& path) {
    // Readable by others, so that another login on this machine can take part in the lock; it
    // holds nothing.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::Result DataFolderLock::Acquire(const QString& folderIn) {
    const QString folder = WithTrailingSlash(QDir::cleanPath(folderIn));
    error_.clear();
    if (fd_ >= 0 && folder == folder_)
        return Result::Acquired;
    if (!QFileInfo(folder).isDir())
        return Result::NoFolder;

    const int fd = OpenLockFile(QFile::encodeName(folder + DataFolderLockFileName()));
    if (fd < 0) {
        error_ = ErrnoText("cannot open the lock file");
        return Result::Unavailable;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool inUse = errno == EWOULDBLOCK;
        error_ = inUse ? QString() : ErrnoText("cannot lock the lock file");
        ::close(fd);
        return inUse ? Result::InUse : Result::Unavailable;
    }
    Release();
    fd_ = fd;
    folder_ = folder;
    return Result::Acquired;
}

void DataFolderLock::Release() {
    if (fd_ < 0)
        return;
    // Closing the only descriptor of the file lets go of the lock.
    ::close(fd_);
    fd_ = -1;
    folder_.clear();
}

QString DataFolderLockFileName() {
    return QStringLiteral("Zorbatik.lock");
}

QString DataFolderInUseText(const QString& folder) {
    return FormatText(lng_frmDlg_DataFolderInUse, {QDir::toNativeSeparators(folder)});
}
