#pragma once

#include "core/database/TaskRowDecoding.h"
#include "core/database/TaskTable.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <thread>

// The task database as read from its file: the table, and the tasks its rows decode to once the
// table loaded. Rows with a blank identifier are gone from the table.
struct ReadTaskDatabaseResult {
    TaskTable::LoadOutcome outcome;
    TaskTable table;
    DecodedTasks decoded;
    std::int64_t inflatedBudget = 0; // what the columns together may inflate to
};

ReadTaskDatabaseResult ReadTaskDatabase(const QString& path);

// What the columns of `storedBytes` of database may inflate to together.
std::int64_t InflatedBudgetFor(qint64 storedBytes);

// Which file a path names, and its size and modification time: a file replaced or rewritten
// since differs, and so does one whose times were set.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changedNs = 0;

    static FileIdentity Of(const QString& path);
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Reads the database on a thread of its own while the window is built, so that the start-up's
// load finds the work done. Only the file as it was read is handed on: one that changed, or was
// missing, is read again by the store the usual way.
class TaskDatabasePrefetch {
public:
    explicit TaskDatabasePrefetch(QString path);
    ~TaskDatabasePrefetch(); // waits for the thread
    TaskDatabasePrefetch(const TaskDatabasePrefetch&) = delete;
    TaskDatabasePrefetch& operator=(const TaskDatabasePrefetch&) = delete;

    const QString& Path() const { return path_; }
    // Waits for the reading. Empty when the file is no longer the one read, or was not there.
    std::optional<ReadTaskDatabaseResult> Take();

private:
    const QString path_;
    FileIdentity identity_;
    std::optional<ReadTaskDatabaseResult> result_;
    std::thread thread_;
};
