#pragma once

#include "core/database/FileContentId.h"
#include "core/database/TaskDatabaseRead.h"
#include "core/database/TaskRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class TaskTable;

// The changes made to the task table since the database file was last written whole, appended
// to a file of their own beside it ("zb_Tasks.xml.journal"), so that a change costs its own bytes
// and not the whole file's. The next start replays them onto the file they extend; a whole write
// of the table makes them part of the file and removes them.
//
// The journal names the database file it extends by what that file holds (its length and a
// CRC-32 of its bytes, FileContentId), so a journal left beside a file restored or written whole
// since is never replayed onto it, while one beside the same bytes is, whatever a copy, a backup
// tool or a "touch" did to the file's times. Each record carries its length and a checksum: a
// write cut short by a crash leaves a tail that is ignored, and the records before it count.
//
// Layout, integers little-endian: the header "ZBJRNL02", the base's size (8 bytes) and CRC-32
// (4 bytes) and a CRC-32 of those 12 bytes; then records, each its payload's length and CRC-32
// (4 bytes each) and the payload: a kind byte (1 a row's columns, 2 a deleted row), the
// identifier's UTF-8 length (4 bytes) and bytes, and for a row a mask of the columns it carries
// (bit n for the column n of kTaskColumns), each column then as its length and bytes. A column not
// carried keeps its value; a column carried empty is cleared.
//
// The earlier header, "ZBJRNL01", named the file by its device, inode, size and modification time
// (8 bytes each) and a CRC-32 of those 40 bytes; its records are the same. It is still read, and
// replayed only onto a file whose place and times are still those it names.
struct TaskJournalRecord {
    enum class Kind : std::uint8_t { Row = 1, Deleted = 2 };
    Kind kind = Kind::Row;
    QString taskUid;
    std::array<std::optional<QByteArray>, 3> columns; // by TaskColumn

    static TaskJournalRecord Deletion(const QString& taskUid);
    // Only the columns whose bytes differ from `before`'s; every column for a row that is new.
    // Nothing when no column changed.
    static std::optional<TaskJournalRecord> Change(const TaskRow* before, const TaskRow& after);

    friend bool operator==(const TaskJournalRecord&, const TaskJournalRecord&) = default;
};

// The journal's file name for a database file.
QString TaskJournalPath(const QString& databasePath);

QByteArray TaskJournalHeader(const FileContentId& base);
QByteArray EncodeTaskJournalRecord(const TaskJournalRecord& record);

struct TaskJournalContent {
    enum class Status {
        Empty,      // no bytes
        Unreadable, // no whole header of this program's
        Stale,      // the header names another database file
        Read,
    };
    Status status = Status::Empty;
    bool earlierLayout = false; // the header of the earlier layout
    QList<TaskJournalRecord> records;
    qint64 soundBytes = 0;   // the header and the whole records
    qint64 ignoredBytes = 0; // the tail after them: a write cut short, or damage
};

// The database file a journal is read for: what it holds, and where it is and its times (for a
// journal of the earlier layout only).
struct TaskJournalBase {
    FileContentId content;
    FileIdentity file;
    // Reads the file whole: for tools and tests; the start takes both from its own read.
    static TaskJournalBase OfFile(const QString& path);
};

// Reads a journal's bytes for the database file `base`; never fails on damaged input.
TaskJournalContent ReadTaskJournal(QByteArrayView bytes, const TaskJournalBase& base);

// Applies the records in order: a row's columns to its row (a new row at the end), a deletion
// to every row of that identifier.
void ApplyTaskJournal(TaskTable& table, const QList<TaskJournalRecord>& records);

// The journal's own file, by its device and inode: one renamed over it from outside is another
// file, whatever it holds and however long it is.
struct TaskJournalFile {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    // The file open at `descriptor`; unknown when it cannot be told.
    static TaskJournalFile OfDescriptor(int descriptor);
    friend bool operator==(const TaskJournalFile&, const TaskJournalFile&) = default;
};

// Appends records to the journal of `base`. With `soundBytes` 0 the journal is started anew
// (the header first; a new file's folder is synced too); otherwise whatever follows `soundBytes`
// is cut off before the records go on, and a journal that is gone, shorter than that, or no
// longer `file` (the one the program made or read) is not made again: the append fails. The
// bytes are on the disk when it succeeds; answers the journal's new length and its file, or why
// not.
struct TaskJournalAppend {
    bool ok = false;
    qint64 soundBytes = 0;
    TaskJournalFile file;
    QString reason;
};
TaskJournalAppend AppendTaskJournal(const QString& journalPath, const FileContentId& base, qint64 soundBytes,
                                    const TaskJournalFile& file, QByteArrayView records);

// A journal past this many bytes is folded into the file by a whole write: replaying it would
// cost more than the write saves. Only a bound for when to write whole: a journal past it, grown
// while whole writes failed, holds the only copy of its changes and is replayed all the same.
qint64 TaskJournalFoldBytes(qint64 baseBytes);
