/*
 * Makes folders private to their owner. It creates missing parents first by recursing up to the
 * first existing folder. Existing program folders are tightened with lstat and chmod, and files
 * are set to owner read and write.
 */
#include "core/folders/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

bool MakeOwnerOnlyFolder(const QString& path) {
    // A blank path is refused; QDir would otherwise resolve it to the current folder.
    if (path.trimmed().isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).path();
    // The recursion stops at the root, whose parent is itself.
    if (parent == folder || !MakeOwnerOnlyFolder(parent))
        return false;
    // Permissions are set only on a folder this call made. If mkdir fails because another process
    // created the folder, the check below still succeeds.
    if (QDir().mkdir(folder))
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFileInfo(folder).isDir();
}

bool MakeOwnerOnlyProgramFolder(const QString& path) {
    if (!MakeOwnerOnlyFolder(path))
        return false;
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(QDir(path).absolutePath()));
    struct stat info {};
    // lstat does not follow links, so a link or another user's folder is reported as present
    // without being changed.
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return true;
    // For example, mode 0755 gives 0755 & 0700 = 0700; modes already at owner-only are not
    // touched.
    if ((info.st_mode & 077) != 0)
        ::chmod(folder.constData(), info.st_mode & 0700);
    return true;
}

bool MakeOwnerOnlyFile(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
