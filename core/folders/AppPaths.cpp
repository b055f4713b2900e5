/*
 * Builds the per-user data and state folder paths, each ending in "/", from either the platform
 * locations or one process-wide root set by SetAppDataRoot. Both getters read that root on every
 * call, so setting it affects only later results.
 */
#include "core/folders/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString& RootOverride() {
    // One shared string for the whole process; an empty string means the platform folders are
    // used.
    static QString root;
    return root;
}

QString WithSlash(QString path) {
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

void SetAppDataRoot(const QString& root) {
    RootOverride() = root;
}

namespace {

// ("a", "b") gives path/a/b/, while ("", "b") gives just path/, because sub2 is added only under
// sub.
QString WithSubFolders(QString path, const QString& sub, const QString& sub2) {
    path = WithSlash(path);
    if (!sub.isEmpty()) {
        path += sub + u'/';
        if (!sub2.isEmpty())
            path += sub2 + u'/';
    }
    return path;
}

// Qt 6.4 knows no state location; the XDG rule: an absolute $XDG_STATE_HOME, else
// ~/.local/state.
QString SystemStateFolder() {
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace

QString AppDataPath(const QString& sub, const QString& sub2) {
    const QString& root = RootOverride();
    return WithSubFolders(
        root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : root, sub,
        sub2);
}

QString AppStatePath(const QString& sub, const QString& sub2) {
    const QString& root = RootOverride();
    return WithSubFolders(root.isEmpty() ? SystemStateFolder() : WithSlash(root) + QStringLiteral("state"),
                          sub, sub2);
}
