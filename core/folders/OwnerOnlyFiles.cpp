#include "core/folders/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool MakeOwnerOnlyFolder(const QString& path) {
    if (path.trimmed().isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).path();
    if (parent == folder || !MakeOwnerOnlyFolder(parent))
        return false;
    if (QDir().mkdir(folder))
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFileInfo(folder).isDir();
}

bool MakeOwnerOnlyFile(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
