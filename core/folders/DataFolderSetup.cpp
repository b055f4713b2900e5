/*
 * Supplies the folder offered for each kind of place, probes a candidate folder, and commits the
 * user's choice. The probe creates any missing folders, then writes and deletes a small file in
 * the folder. The commit then writes the place file, removes the portable marker and reads the
 * choice back through ChooseDataFolder. Deleting old data comes last. The test and the commit
 * share the name checks in RefusedName, so a folder that passed the test is not refused by name
 * later. Both create folders through MakeOwnerOnlyFolder, so any folder they make is private to
 * the user.
 */
#include "core/folders/DataFolderSetup.h"

#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// Appended after a trailing "/" so the AppData and Documents offers name a subfolder and still end
// in "/".
QString ProductFolderName() {
    return QStringLiteral("Quintavel Zorbatik/");
}
// An existing file of this name in the folder is deleted before the probe writes its own.
QString TestFileName() {
    return QStringLiteral("quintavel_zorbatik.tmp");
}
// Deleted together with the database when the user starts afresh.
QString SettingsName() {
    return QStringLiteral("Zorbatik.ini");
}

// The place file turns control characters into blanks, so such a name would come back as
// another folder.
bool HasControlCharacters(const QString& path) {
    return std::any_of(path.cbegin(), path.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Empty when the folder can be named in the place file, else why not.
QString RefusedName(const QString& folder) {
    // The callers pass the path through WithTrailingSlash first, which keeps an empty path empty,
    // so this check still sees an empty input.
    if (folder.isEmpty())
        return QStringLiteral("no folder");
    if (QDir::isRelativePath(folder))
        return QStringLiteral("a relative folder");
    if (HasControlCharacters(folder))
        return QStringLiteral("control characters in the folder's name");
    return {};
}

// The folders that do not exist yet on the way to `folder`, the deepest first.
QStringList MissingFolders(const QString& folder) {
    // For "/a/b/c" where only "/a" exists, the result is ["/a/b/c", "/a/b"].
    QStringList missing;
    // cleanPath drops the trailing "/"; otherwise QFileInfo::path() of "/a/b/" would give "/a/b"
    // again rather than its parent.
    QString current = QDir::cleanPath(folder);
    while (!current.isEmpty() && !QFileInfo::exists(current)) {
        missing.append(current);
        const QString parent = QFileInfo(current).path();
        // At the root, path() returns the root itself, so a root that does not exist ends the
        // walk.
        if (parent == current)
            break;
        current = parent;
    }
    return missing;
}

bool WriteAndRemoveTestFile(const QString& path, QString* error) {
    // A probe left by an interrupted test would make the NewOnly open below fail.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        *error = QStringLiteral("cannot delete the old test file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("cannot create the test file: ") + file.errorString();
        return false;
    }
    const char bytes[] = {1, 2, 3};
    // flush hands the bytes to the system, so a full disk shows up here as a failed write.
    const bool written = file.write(bytes, sizeof bytes) == qint64(sizeof bytes) && file.flush();
    file.close();
    // Removal is tried even after a failed write, so no probe stays behind.
    const bool removed = QFile::remove(path);
    // When both steps fail, the failed write is the error reported.
    if (!written || !removed) {
        *error = written ? QStringLiteral("cannot delete the test file")
                         : QStringLiteral("cannot write the test file");
        return false;
    }
    return true;
}

} // namespace

QString OfferedDataFolder(DataFolderType type, const DataFolderRoots& roots) {
    switch (type) {
    case DataFolderType::AppData:
        return roots.appDataRoot.isEmpty() ? QString()
                                           : WithTrailingSlash(roots.appDataRoot) + ProductFolderName();
    case DataFolderType::Documents:
        return roots.documentsFolder.isEmpty()
                   ? QString()
                   : WithTrailingSlash(roots.documentsFolder) + ProductFolderName();
    case DataFolderType::Executable:
        // There is no emptiness check here: an empty executable folder gives an empty offer
        // through WithTrailingSlash.
        return WithTrailingSlash(roots.executableFolder);
    case DataFolderType::Chosen:
        break;
    }
    return {};
}

DataFolderTest TestDataFolder(const QString& folderIn) {
    DataFolderTest result;
    const QString folder = WithTrailingSlash(folderIn);
    if (const QString refused = RefusedName(folder); !refused.isEmpty()) {
        result.error = refused;
        return result;
    }
    // Listed before anything is created, so the cleanup below removes only folders this test made.
    const QStringList created = MissingFolders(folder);
    // MakeOwnerOnlyFolder is called only when something is missing, so an existing folder keeps
    // its permissions.
    if (!created.isEmpty() && !MakeOwnerOnlyFolder(folder)) {
        result.error = QStringLiteral("cannot create the folder");
    } else {
        result.usable = WriteAndRemoveTestFile(folder + TestFileName(), &result.error);
    }
    // Only what the test made goes again, and only while empty.
    for (const QString& made : created)
        QDir().rmdir(made);
    // holdsData stays false for an unusable folder.
    if (result.usable)
        result.holdsData = !DataFolderNeedsWizard(folder);
    return result;
}

DataFolderCommitResult CommitDataFolder(const DataFolderRoots& roots, const DataFolderCommit& commit) {
    using Failure = DataFolderCommitResult::Failure;
    DataFolderCommitResult result;
    const QString folder = WithTrailingSlash(commit.folder);
    if (const QString refused = RefusedName(folder); !refused.isEmpty()) {
        // Sets the failure, an empty placeFile and the reason in one assignment.
        result = {Failure::Folder, {}, refused};
        return result;
    }
    // The folder may have gone since the test.
    if (!QFileInfo(folder).isDir() && !MakeOwnerOnlyFolder(folder)) {
        result = {Failure::Folder, {}, QStringLiteral("cannot create ") + folder};
        return result;
    }

    PlaceChoice choice;
    choice.type = static_cast<int>(commit.type);
    // Only a Chosen folder is stored; the other kinds are found again from the roots when the
    // place file is read.
    if (commit.type == DataFolderType::Chosen)
        choice.folder = folder;
    // WritePlaceChoice fills placeFile and error in the result directly.
    if (!WritePlaceChoice(roots, choice, &result.placeFile, &result.error)) {
        result.failure = Failure::PlaceFile;
        return result;
    }
    const QString marker = PortableMarkerPath(roots);
    // A failed delete is only logged. If the marker stays, the read-back below leads to the
    // executable's folder and fails, unless that folder is the one chosen.
    if (!marker.isEmpty() && QFileInfo::exists(marker) && !QFile::remove(marker))
        LogIt(QStringLiteral("Data folder: the portable marker could not be deleted"));
    // An older place file that is read first, or a marker that stayed, would lead elsewhere.
    if (QDir::cleanPath(ChooseDataFolder(roots)) != QDir::cleanPath(folder)) {
        // Both sides go through cleanPath, so a trailing "/" alone never counts as a different
        // folder.
        result.failure = Failure::PlaceFile;
        result.error = QStringLiteral("the choice written does not lead to ") + folder;
        return result;
    }

    // Done last, so every earlier failure leaves the old data in place.
    if (commit.removeOldData) {
        // The database's journal goes with it: it extends that file only.
        for (const QString& name :
             {TaskDatabaseFileName(), TaskDatabaseFileName() + QStringLiteral(".journal"), SettingsName()}) {
            const QString path = folder + name;
            if (QFileInfo::exists(path) && !QFile::remove(path)) {
                // The place file stays written; placeFile still names it.
                result.failure = Failure::OldData;
                result.error = QStringLiteral("cannot delete ") + path;
                return result;
            }
        }
    }
    return result;
}
