#include "ui/logic/main/BackupRestore.h"

#include "core/backup/ZipArchive.h"
#include "core/folders/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString TaskDatabaseName = u"zb_Tasks.xml"_s;
const QString SettingsFileName = u"Zorbatik.ini"_s;

void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// The archive's own spelling of `canonical`, or empty.
QString EntryNamed(const QStringList& names, const QString& canonical) {
    for (const QString& name : names) {
        if (name.compare(canonical, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

bool RenameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Opening refuses damaged archives and names that leave the folder; then the two data files
// must be all there is.
bool OpenBackupArchive(ZipReader& reader, const QString& archivePath, QString* error) {
    if (!reader.Open(archivePath, error))
        return false;
    const QStringList names = reader.EntryNames();
    if (names.size() != 2 || EntryNamed(names, TaskDatabaseName).isEmpty() ||
        EntryNamed(names, SettingsFileName).isEmpty()) {
        SetError(error, u"not a backup archive: "_s + names.join(u", "_s));
        reader.Close();
        return false;
    }
    return true;
}

} // namespace

bool IsBackupArchive(const QString& archivePath) {
    ZipReader reader;
    return QFileInfo(archivePath).isFile() && OpenBackupArchive(reader, archivePath, nullptr);
}

bool RestoreDataFromArchive(const QString& archivePath, const QString& dataFolder, QString* error,
                            std::int64_t sizeCap) {
    if (archivePath.isEmpty() || !QFileInfo(archivePath).isFile()) {
        SetError(error, u"no archive file: "_s + archivePath);
        return false;
    }
    const QString folder = WithTrailingSlash(dataFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        SetError(error, u"no data folder: "_s + dataFolder);
        return false;
    }

    ZipReader reader;
    if (!OpenBackupArchive(reader, archivePath, error))
        return false;
    const QString databaseEntry = EntryNamed(reader.EntryNames(), TaskDatabaseName);
    const QString settingsEntry = EntryNamed(reader.EntryNames(), SettingsFileName);

    struct Item {
        QString entry;
        QString target;
        QString temporary;
    };
    std::array<Item, 2> items{{
        {databaseEntry, folder + TaskDatabaseName, folder + TaskDatabaseName + u".restore"_s},
        {settingsEntry, folder + SettingsFileName, folder + SettingsFileName + u".restore"_s},
    }};
    const auto removeTemporaries = [&items] {
        for (const Item& item : items)
            QFile::remove(item.temporary);
    };

    for (const Item& item : items) {
        if (!reader.ExtractEntry(item.entry, item.temporary, error, sizeCap)) {
            removeTemporaries();
            return false;
        }
    }
    reader.Close();

    // Both files are whole on disk: two renames in the same folder finish the job. Should the
    // second fail, the first is put back from its saved copy, so the pair never mixes.
    const QString keptDatabase = items[0].target + u".before-restore"_s;
    QFile::remove(keptDatabase);
    const bool hadDatabase = QFileInfo::exists(items[0].target);
    if (hadDatabase && !RenameOver(items[0].target, keptDatabase)) {
        removeTemporaries();
        SetError(error, u"cannot set aside "_s + items[0].target);
        return false;
    }
    if (!RenameOver(items[0].temporary, items[0].target)) {
        if (hadDatabase)
            RenameOver(keptDatabase, items[0].target);
        removeTemporaries();
        SetError(error, u"cannot replace "_s + items[0].target);
        return false;
    }
    if (!RenameOver(items[1].temporary, items[1].target)) {
        if (hadDatabase)
            RenameOver(keptDatabase, items[0].target);
        else
            QFile::remove(items[0].target);
        removeTemporaries();
        SetError(error, u"cannot replace "_s + items[1].target);
        return false;
    }
    QFile::remove(keptDatabase);
    return true;
}

ResetDataPaths ResetDataPathsIn(const QString& dataFolder, const QString& portableMarker) {
    const QString folder = WithTrailingSlash(dataFolder);
    if (folder.isEmpty())
        return {QString(), QString(), portableMarker};
    return {folder + TaskDatabaseName, folder + SettingsFileName, portableMarker};
}

bool ResetDataFiles(const ResetDataPaths& paths, QString* error) {
    QStringList left;
    for (const QString& path : {paths.taskDatabase, paths.settingsFile, paths.portableMarker}) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        if (!QFile::remove(path))
            left.append(path);
    }
    if (!left.isEmpty()) {
        SetError(error, u"cannot delete "_s + left.join(u", "_s));
        return false;
    }
    return true;
}
