/*
 * Decides which folder holds the program's data and records that choice. A place file, looked for
 * beside the executable and then in the config folder, names a folder kind and possibly a folder.
 * A portable marker beside the executable overrides it, and unusable choices fall back to the
 * per-user data folder. WritePlaceChoice stores the choice in the first of those two places that
 * can be written. IsOwnSaveName tells which file names belong to the program, so
 * RemoveUnfinishedSaves can clear leftovers of interrupted saves.
 */
#include "core/folders/DataFolder.h"

#include "core/folders/AppPaths.h"
#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"
#include "lang/AtomicFile.h"
#include "lang/IniDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString PlaceSection() {
    return QStringLiteral("Place");
}
QString TypeKey() {
    return QStringLiteral("Type");
}
QString FolderKey() {
    return QStringLiteral("Folder");
}
QString ProductFolderName() {
    return QStringLiteral("Quintavel Zorbatik");
}

// A range check, so it is correct only while the enum values from AppData to Chosen stay
// contiguous.
bool IsKnownType(int type) {
    return type >= static_cast<int>(DataFolderType::AppData) &&
           type <= static_cast<int>(DataFolderType::Chosen);
}

// A relative folder would depend on where the program happens to be started from.
bool IsUsableChosenFolder(const QString& folder) {
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    // The folder must also exist as a directory at the moment of the check.
    return QFileInfo(folder).isDir();
}

// On failure the reason goes into error; writtenPath is set only on success.
bool TryWrite(const IniDocument& doc, const QString& path, QString* writtenPath, QString* error) {
    if (const FileWriteResult written = doc.SaveToFile(path); !written) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, written.reason);
        return false;
    }
    if (writtenPath)
        *writtenPath = path;
    return true;
}

} // namespace

QString WithTrailingSlash(const QString& path) {
    // An empty path stays empty, so callers can still tell that a root is missing.
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString PlaceFileName() {
    return QStringLiteral("Zorbatik.place");
}

QString PortableMarkerName() {
    return QStringLiteral("Zorbatik.portable");
}

DataFolderRoots SystemDataFolderRoots() {
    return SystemDataFolderRoots(QCoreApplication::applicationDirPath());
}

DataFolderRoots SystemDataFolderRoots(const QString& executableFolder) {
    DataFolderRoots roots;
    roots.executableFolder = WithTrailingSlash(executableFolder);
    // The config folder stays empty when the platform has no config location, and PlaceFilePaths
    // then skips it.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty())
        roots.configFolder = WithTrailingSlash(config) + QStringLiteral("zorbatik/");
    roots.appDataRoot = AppDataPath();
    roots.documentsFolder =
        WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return roots;
}

QStringList PlaceFilePaths(const DataFolderRoots& roots) {
    QStringList paths;
    // The executable folder comes first, so a place file there wins over the one in the config
    // folder.
    for (const QString& folder : {roots.executableFolder, roots.configFolder}) {
        if (!folder.isEmpty())
            paths.append(WithTrailingSlash(folder) + PlaceFileName());
    }
    return paths;
}

QString PortableMarkerPath(const DataFolderRoots& roots) {
    if (roots.executableFolder.isEmpty())
        return QString();
    return WithTrailingSlash(roots.executableFolder) + PortableMarkerName();
}

PlaceChoice ReadPlaceChoice(const DataFolderRoots& roots) {
    PlaceChoice choice;
    // Only the first existing file is read; a later one is never consulted.
    for (const QString& path : PlaceFilePaths(roots)) {
        if (!QFileInfo::exists(path))
            continue;
        // An unreadable file is the user's file all the same: it decides, with the defaults.
        IniDocument doc;
        if (!doc.LoadFromFile(path))
            return choice;
        bool isNumber = false;
        const int type = doc.ReadString(PlaceSection(), TypeKey()).toInt(&isNumber);
        // A Type that is not a number keeps choice.type's default; Folder is taken as read.
        if (isNumber)
            choice.type = type;
        choice.folder = doc.ReadString(PlaceSection(), FolderKey());
        return choice;
    }
    return choice;
}

DataFolderType EffectiveDataFolderType(const DataFolderRoots& roots, PlaceChoice* choiceOut) {
    PlaceChoice choice = ReadPlaceChoice(roots);
    if (choiceOut)
        *choiceOut = choice;
    const QString marker = PortableMarkerPath(roots);
    // The marker wins over any place file; choiceOut is still filled from the file.
    if (!marker.isEmpty() && QFileInfo::exists(marker))
        return DataFolderType::Executable;
    // An unknown type, an unusable chosen folder or a missing documents folder each fall back to
    // AppData.
    if (!IsKnownType(choice.type))
        return DataFolderType::AppData;
    const auto type = static_cast<DataFolderType>(choice.type);
    if (type == DataFolderType::Chosen && !IsUsableChosenFolder(choice.folder))
        return DataFolderType::AppData;
    if (type == DataFolderType::Documents && roots.documentsFolder.isEmpty())
        return DataFolderType::AppData;
    return type;
}

QString ChooseDataFolder(const DataFolderRoots& roots) {
    PlaceChoice choice;
    switch (EffectiveDataFolderType(roots, &choice)) {
    case DataFolderType::Documents:
        // Documents and AppData add the product folder name; Executable and Chosen use their
        // folder as it is.
        return WithTrailingSlash(roots.documentsFolder) + ProductFolderName() + u'/';
    case DataFolderType::Executable:
        return WithTrailingSlash(roots.executableFolder);
    case DataFolderType::Chosen:
        return WithTrailingSlash(choice.folder);
    case DataFolderType::AppData:
        break;
    }
    return WithTrailingSlash(roots.appDataRoot) + ProductFolderName() + u'/';
}

bool WritePlaceChoice(const DataFolderRoots& roots, const PlaceChoice& choice, QString* writtenPath,
                      QString* error) {
    IniDocument doc;
    doc.WriteString(PlaceSection(), TypeKey(), QString::number(choice.type));
    // Only a chosen folder is named; the other kinds find theirs.
    if (!choice.folder.isEmpty())
        doc.WriteString(PlaceSection(), FolderKey(), choice.folder);

    const QString besideExecutable = WithTrailingSlash(roots.executableFolder);
    // The file goes beside the executable only when that folder is writable; a failed write there
    // falls through to the config folder.
    if (!besideExecutable.isEmpty() && QFileInfo(besideExecutable).isWritable() &&
        TryWrite(doc, besideExecutable + PlaceFileName(), writtenPath, error))
        return true;

    const QString config = WithTrailingSlash(roots.configFolder);
    if (config.isEmpty()) {
        // An error from the failed attempt beside the executable is kept rather than replaced.
        if (error && error->isEmpty())
            *error = QStringLiteral("no folder to keep %1 in").arg(PlaceFileName());
        return false;
    }
    // The config folder is created as owner-only before the place file is written into it.
    if (!MakeOwnerOnlyFolder(config)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(config);
        return false;
    }
    return TryWrite(doc, config + PlaceFileName(), writtenPath, error);
}

bool DataFolderNeedsWizard(const QString& dataFolder) {
    const QString folder = WithTrailingSlash(dataFolder);
    // A folder needs the wizard when it holds neither the task database nor the settings file.
    return !QFileInfo::exists(folder + TaskDatabaseFileName()) &&
           !QFileInfo::exists(folder + QStringLiteral("Zorbatik.ini"));
}

bool IsOwnSaveName(QStringView name) {
    // Matches the exact names plus the patterns below, against the whole name, so a name with a
    // folder part does not match.
    static const QStringList exact = {TaskDatabaseFileName(), QStringLiteral("Zorbatik.ini"),
                                      QStringLiteral("zb_Ext.ini")};
    // The copy of a damaged settings file, and the backups ("ZB_Backup.zip", "ZB_Backup1.zip"...).
    static const QRegularExpression numbered(
        QStringLiteral(R"(^(?:Zorbatik\.ini\.bak-[0-9]{14}|ZB_Backup[0-9]*\.zip)$)"));
    const QString text = name.toString();
    return exact.contains(text) || numbered.match(text).hasMatch();
}

void RemoveUnfinishedSaves(const QStringList& folders) {
    for (const QString& folder : folders) {
        // IsOwnSaveName is passed as the filter for which leftovers belong to the program; each
        // removed name is logged with its folder.
        for (const QString& name : AtomicFile::RemoveLeftovers(folder, IsOwnSaveName))
            LogIt(QStringLiteral("Removed an unfinished save: ") + WithTrailingSlash(folder) + name);
    }
}

QString TaskDatabaseFileName() {
    return QStringLiteral("zb_Tasks.xml");
}
