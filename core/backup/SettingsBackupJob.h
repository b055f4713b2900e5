#pragma once

#include "core/backup/ZipArchive.h"
#include "core/settings/Settings.h"

#include <thread>

struct TQVL_Settings::PlannedBackup {
    QString askedName; // the name as given, for the log line
    QString target;    // the file written: with the rotating index when there is one
    QList<ZipEntrySource> entries;
    bool indexed = false;
};

// A rotating backup written on its own thread. The thread touches only this record until it ends.
struct TQVL_Settings::BackupJob {
    PlannedBackup plan;
    bool written = false;
    QString reason;
    std::thread thread;

    BackupJob() = default;
    BackupJob(const BackupJob&) = delete;
    BackupJob& operator=(const BackupJob&) = delete;
    // An archive being written is finished, never cut short.
    ~BackupJob() {
        if (thread.joinable())
            thread.join();
    }
};
