#include "ui/logic/main/BackupRestore.h"

#include "core/backup/ZipArchive.h"
#include "core/database/StaleTaskJournal.h"
#include "core/database/TaskJournal.h"
#include "core/folders/DataFolder.h"
#include "lang/AtomicFile.h"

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
// A backup's file unpacked whole, waiting to replace its data file.
const QString UnpackedSuffix = u".restore"_s;
// The database the restore replaces; while it exists the restore has begun and goes on.
const QString SetAsideSuffix = u".before-restore"_s;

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
                            std::int64_t sizeCap, const RestoreStepHook& afterStep) {
    if (archivePath.isEmpty() || !QFileInfo(archivePath).isFile()) {
        SetError(error, u"no archive file: "_s + archivePath);
        return false;
    }
    const QString folder = WithTrailingSlash(dataFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        SetError(error, u"no data folder: "_s + dataFolder);
        return false;
    }
    const auto goOn = [&afterStep, error](RestoreStep step) {
        if (!afterStep || afterStep(step))
            return true;
        SetError(error, u"stopped after step %1"_s.arg(static_cast<int>(step)));
        return false;
    };

    ZipReader reader;
    if (!OpenBackupArchive(reader, archivePath, error))
        return false;
    const QString databaseEntry = EntryNamed(reader.EntryNames(), TaskDatabaseName);
    const QString settingsEntry = EntryNamed(reader.EntryNames(), SettingsFileName);

    struct Item {
        QString entry;
        QString target;
        QString temporary;
        RestoreStep unpacked;
    };
    std::array<Item, 2> items{{
        {databaseEntry, folder + TaskDatabaseName, folder + TaskDatabaseName + UnpackedSuffix,
         RestoreStep::DatabaseUnpacked},
        {settingsEntry, folder + SettingsFileName, folder + SettingsFileName + UnpackedSuffix,
         RestoreStep::SettingsUnpacked},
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
        if (!goOn(item.unpacked))
            return false;
    }
    reader.Close();

    // Both files are whole on disk: setting the database aside is the point from which a start
    // after a crash finishes the restore rather than roll it back. Without a database an empty
    // file marks that point. Should a rename fail, the database is put back from its saved copy,
    // so the pair never mixes.
    const QString keptDatabase = items[0].target + SetAsideSuffix;
    QFile::remove(keptDatabase);
    const bool hadDatabase = QFileInfo::exists(items[0].target);
    const bool setAside =
        hadDatabase ? RenameOver(items[0].target, keptDatabase) : AtomicFile::Write(keptDatabase, {}).ok;
    if (!setAside) {
        removeTemporaries();
        SetError(error, u"cannot set aside "_s + items[0].target);
        return false;
    }
    const auto putBack = [&] {
        if (hadDatabase) {
            RenameOver(keptDatabase, items[0].target);
        } else {
            QFile::remove(items[0].target);
            QFile::remove(keptDatabase);
        }
        removeTemporaries();
    };
    if (!goOn(RestoreStep::DatabaseSetAside))
        return false;
    if (!RenameOver(items[0].temporary, items[0].target)) {
        putBack();
        SetError(error, u"cannot replace "_s + items[0].target);
        return false;
    }
    // The journal extends the database just replaced, never the restored one.
    QFile::remove(TaskJournalPath(items[0].target));
    if (!goOn(RestoreStep::DatabaseReplaced))
        return false;
    if (!RenameOver(items[1].temporary, items[1].target)) {
        putBack();
        SetError(error, u"cannot replace "_s + items[1].target);
        return false;
    }
    if (!goOn(RestoreStep::SettingsReplaced))
        return false;
    QFile::remove(keptDatabase);
    return true;
}

InterruptedRestore FinishOrRollBackRestore(const QString& dataFolder) {
    using Result = InterruptedRestore::Result;
    InterruptedRestore outcome;
    const QString folder = WithTrailingSlash(dataFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return outcome;
    const QString database = folder + TaskDatabaseName;
    const QString settings = folder + SettingsFileName;
    const QString unpackedDatabase = database + UnpackedSuffix;
    const QString unpackedSettings = settings + UnpackedSuffix;
    const QString kept = database + SetAsideSuffix;
    QStringList done;
    const auto end = [&](Result result, const QString& problem = {}) {
        outcome.result = result;
        if (!problem.isEmpty())
            done.append(problem);
        outcome.detail = done.join(u"; "_s);
        return outcome;
    };
    const auto removeFile = [&done](const QString& path) {
        if (!QFileInfo::exists(path))
            return true;
        if (!QFile::remove(path))
            return false;
        done.append(u"removed "_s + QFileInfo(path).fileName());
        return true;
    };

    // An unpacking the crash cut short.
    const QStringList unfinished = AtomicFile::RemoveLeftovers(folder, [](QStringView target) {
        return target == QString(TaskDatabaseName + UnpackedSuffix) ||
               target == QString(SettingsFileName + UnpackedSuffix);
    });
    for (const QString& name : unfinished)
        done.append(u"removed "_s + name);

    if (!QFileInfo::exists(kept)) {
        // Nothing was replaced yet: the unpacked files go, the data stay as they were.
        if (!removeFile(unpackedDatabase) || !removeFile(unpackedSettings))
            return end(Result::Failed, u"cannot remove the unpacked files"_s);
        return end(done.isEmpty() ? Result::None : Result::RolledBack);
    }

    // Set aside, so both unpacked files were whole: the restore goes on, the database first, so
    // the settings follow only a database that is in place.
    if (QFileInfo::exists(unpackedDatabase)) {
        if (!RenameOver(unpackedDatabase, database))
            return end(Result::Failed, u"cannot replace "_s + database);
        done.append(u"restored "_s + TaskDatabaseName);
    }
    if (QFileInfo::exists(database) && !removeFile(TaskJournalPath(database)))
        return end(Result::Failed, u"cannot remove the journal of "_s + database);
    if (!QFileInfo::exists(database)) {
        // No restored database to finish with: the one set aside is the user's and goes back.
        const bool back = QFileInfo(kept).size() > 0 ? RenameOver(kept, database) : QFile::remove(kept);
        if (!back || !removeFile(unpackedSettings))
            return end(Result::Failed, u"cannot put back "_s + database);
        done.append(u"put back "_s + TaskDatabaseName);
        return end(Result::RolledBack);
    }
    if (QFileInfo::exists(unpackedSettings)) {
        if (!RenameOver(unpackedSettings, settings))
            return end(Result::Failed, u"cannot replace "_s + settings);
        done.append(u"restored "_s + SettingsFileName);
    }
    if (!removeFile(kept))
        return end(Result::Failed, u"cannot remove "_s + kept);
    return end(Result::Finished);
}

ResetDataPaths ResetDataPathsIn(const QString& dataFolder, const QString& portableMarker) {
    const QString folder = WithTrailingSlash(dataFolder);
    if (folder.isEmpty())
        return {QString(), QString(), portableMarker};
    return {folder + TaskDatabaseName, folder + SettingsFileName, portableMarker};
}

bool ResetDataFiles(const ResetDataPaths& paths, QString* error) {
    QStringList left;
    // The database's journals go with it: the next start would meet them beside a new file.
    QStringList files{paths.taskDatabase, paths.settingsFile, paths.portableMarker};
    if (!paths.taskDatabase.isEmpty())
        files << TaskJournalPath(paths.taskDatabase) << StaleTaskJournalPaths(paths.taskDatabase);
    for (const QString& path : files) {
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
