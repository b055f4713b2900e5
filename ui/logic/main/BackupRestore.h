#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Restoring the data from a backup archive and resetting it, without widgets. The dialog
// dispatcher calls these and then decides how the program closes.

// The largest entry a backup archive may hold: room for years of attempts, yet an archive that
// unpacks beyond it is taken for a damaged or hostile one, not allowed to fill the disk.
inline constexpr std::int64_t BackupEntrySizeCap = std::int64_t{1024} * 1024 * 1024;

// The steps of a restore, in order; each leaves the files in a state the next start can finish
// or roll back (FinishOrRollBackRestore) should the program end right after it.
enum class RestoreStep {
    DatabaseUnpacked, // "zb_Tasks.xml.restore" written whole
    SettingsUnpacked, // "Zorbatik.ini.restore" written whole
    DatabaseSetAside, // "zb_Tasks.xml" renamed to "zb_Tasks.xml.before-restore": from here the restore goes
                      // on
    DatabaseReplaced, // "zb_Tasks.xml.restore" renamed to "zb_Tasks.xml"
    SettingsReplaced, // "Zorbatik.ini.restore" renamed to "Zorbatik.ini"
};

// Told after each step; false stops the restore there, as a crash would (for tests).
using RestoreStepHook = std::function<bool(RestoreStep)>;

// Replaces "zb_Tasks.xml" and "Zorbatik.ini" in `dataFolder` with the two entries of the
// archive. The archive must hold exactly these two entries (letter case aside), with no folder
// parts and each within `sizeCap`. Both are unpacked to temporary files in the data folder
// first; the current files are replaced (by rename) only when both were unpacked whole. On any
// failure the current files stay as they were and `error` (when given) says why.
bool RestoreDataFromArchive(const QString& archivePath, const QString& dataFolder, QString* error = nullptr,
                            std::int64_t sizeCap = BackupEntrySizeCap, const RestoreStepHook& afterStep = {});

// What the start found of a restore that a crash or a kill interrupted.
struct InterruptedRestore {
    enum class Result {
        None,       // no restore was interrupted
        Finished,   // the database had been set aside: the backup's files are now in place
        RolledBack, // nothing had been replaced: the files are as before, the unpacked ones gone
        Failed,     // the files could not be put in order; `detail` says which
    };
    Result result = Result::None;
    QString detail; // for the log
};

// Puts the data files of `dataFolder` in order after an interrupted restore: once the database
// had been set aside (both unpacked files were whole by then) the restore is finished, before
// that it is rolled back. Run at start, before the settings or the database are read, while no
// other write of the program runs.
InterruptedRestore FinishOrRollBackRestore(const QString& dataFolder);

// Whether the archive has the shape of a backup (exactly the two data files, safe names); reads
// no entry data, so a damaged entry shows only when restoring.
bool IsBackupArchive(const QString& archivePath);

// The files a reset deletes; an empty path is skipped.
struct ResetDataPaths {
    QString taskDatabase;   // "zb_Tasks.xml"
    QString settingsFile;   // "Zorbatik.ini"
    QString portableMarker; // "Zorbatik.portable"
};

// The database and settings file in `dataFolder`, with the given portable marker.
ResetDataPaths ResetDataPathsIn(const QString& dataFolder, const QString& portableMarker);

// Deletes each file that exists, the database's journals with it; the data-folder choice file is
// left alone, so the next start goes to the same folder and finds it empty. False (naming the
// files left) when one could not be deleted; the others are deleted regardless.
bool ResetDataFiles(const ResetDataPaths& paths, QString* error = nullptr);
