#pragma once

#include "core/database/FileContentId.h"
#include "core/database/TaskRow.h"
#include "lang/AtomicFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The task database in memory: the rows of "zb_Tasks.xml" in file order, with a lookup by
// task identifier.
//
// Rows are addressed by position. A position stays valid until rows are deleted, cleared or
// loaded; appending and editing keep every position. Identifiers may repeat (the store repairs
// duplicates itself); FindRow answers the first row with that identifier, compared exactly.
//
// Not thread-safe, also for const calls: lookups rebuild the index after deletions.
class TaskTable {
public:
    enum class LoadResult {
        Loaded,
        Missing,    // no such file
        Unreadable, // not a task data packet, or a hostile one
        ReadFailed, // the file exists but could not be read
    };
    struct LoadOutcome {
        LoadResult result = LoadResult::Loaded;
        QString message;            // why the load failed
        QStringList warnings;       // columns found damaged and read as empty
        qint64 fileBytes = 0;       // the size of what was read
        FileContentId content = {}; // what was read, summed as it was parsed
    };

    // The empty database file, written when there is none.
    static QByteArray TemplateBytes();

    // Replaces the rows with the file's; a failed load keeps the rows the table held.
    LoadOutcome Load(const QString& path);
    LoadOutcome LoadFromBytes(const QByteArray& bytes);

    // The whole table as one line of XML.
    QByteArray ToBytes() const;
    // Written whole or not at all (AtomicFile), readable by its owner only; a failed save keeps
    // the previous file and says why.
    FileWriteResult Save(const QString& path) const;
    // The same for rows held elsewhere (a snapshot written on another thread); `written`, when
    // given, is set to what the file holds after a save that succeeded.
    static FileWriteResult SaveRows(const QList<TaskRow>& rows, const QString& path,
                                    FileContentId* written = nullptr);

    // The rows in file order; a copy shares their bytes until either side changes.
    const QList<TaskRow>& Rows() const { return rows_; }

    qsizetype RowCount() const { return rows_.size(); }
    const TaskRow& RowAt(qsizetype position) const { return rows_.at(position); }
    TaskRow& RowAt(qsizetype position) { return rows_[position]; }
    // The first row with exactly this identifier, or -1.
    qsizetype FindRow(const QString& taskUid) const;

    // Answers the new row's position.
    qsizetype AppendRow(TaskRow row);
    // Deletes every row with this identifier; answers how many there were.
    qsizetype DeleteRows(const QString& taskUid);
    void DeleteRowAt(qsizetype position);
    void Clear();

private:
    void RebuildIndexIfStale() const;

    QList<TaskRow> rows_;
    // Identifier -> position of its first row; rebuilt on the next lookup after a deletion.
    mutable QHash<QString, qsizetype> index_;
    mutable bool indexStale_ = false;
};
