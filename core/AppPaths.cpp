/*
 * Builds slash-terminated paths under one data root, either the folder given to SetAppDataRoot or,
 * while that is empty, the platform's generic data location.
 */
#include "core/AppPaths.h"

#include <QStandardPaths>

namespace {

QString& RootOverride() {
    static QString root;
    return root;
}

// Callers append sub-folders directly, so the root must end in "/".
QString WithSlash(QString path) {
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

void SetAppDataRoot(const QString& root) {
    RootOverride() = root;
}

QString AppDataPath(const QString& sub, const QString& sub2) {
    const QString& root = RootOverride();
    QString path = WithSlash(
        root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : root);
    if (!sub.isEmpty()) {
        path += sub + u'/';
        if (!sub2.isEmpty())
            path += sub2 + u'/';
    }
    return path;
}
