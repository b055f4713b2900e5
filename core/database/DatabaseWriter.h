#pragma once

#include "core/database/FileContentId.h"
#include "core/database/TaskDatabaseRead.h"
#include "core/database/TaskJournal.h"
#include "core/database/TaskRow.h"
#include "lang/AtomicFile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes snapshots of the task table to their files on a thread of its own, so the UI thread
// never waits for the disk.
//
// Snapshots for one file are written in the order submitted. While one is on the disk, only the
// newest of those waiting for the same file is kept (each holds the whole table), so an older
// snapshot is never written after a newer one; a snapshot passed over reports nothing, the one
// that replaced it reports for both. Each result comes back on the writer's own thread (the
// owner's): through a queued call, or at once from WaitForWrites.
//
// A snapshot with journal records appends them to the file's journal (TaskJournal.h) instead of
// writing the whole table: the cost of a change follows the change. The records go on only while
// the file is the one the journal extends (the one this writer last wrote whole, or the one the
// owner adopted at its load); otherwise, when the journal cannot be written, or once it grew past
// its fold size, the snapshot's whole table is written instead. A whole write that succeeds
// removes the journal: the file holds its records now.
//
// A journal that was not replayed and could not be set aside is left as it is: the file is then
// only written whole.
//
// A whole snapshot carries the records of the rows it took in too. Should its write fail, they are
// appended to the journal then, so the file and its journal still hold every change in the order
// made, and no record that comes later goes on ahead of them.
class DatabaseWriter : public QObject {
public:
    struct Snapshot {
        QList<TaskRow> rows;
        QString path;
        bool forbidden = false;  // the file could not be read: never written over
        QByteArray journal = {}; // encoded journal records of the changes the rows took in
        // Written whole, its records journaled only should that fail; otherwise records are
        // appended to the journal and the table is written only when they cannot be.
        bool whole = false;
        // Set by a whole write that succeeded: what the file holds now, summed as it was written.
        mutable FileContentId written = {};

        bool Whole() const { return whole || journal.isEmpty(); }
    };
    // The outcome of a snapshot.
    struct Result : FileWriteResult {
        // Only the journal took the records: the file itself is still behind.
        bool appended = false;
    };
    using Done = std::function<void(const Result&)>;
    // Why the journal was passed over for a whole write; on the owner's thread.
    using JournalNote = std::function<void(const QString& why)>;
    using WriteFunction = std::function<FileWriteResult(const Snapshot&)>;

    // `write` stands in for the file write in tests.
    explicit DatabaseWriter(WriteFunction write = WriteSnapshot);
    // Waits for the snapshots still waiting: none is lost. Their results are not reported.
    ~DatabaseWriter() override;
    DatabaseWriter(const DatabaseWriter&) = delete;
    DatabaseWriter& operator=(const DatabaseWriter&) = delete;

    void Submit(Snapshot snapshot, Done done);
    // Blocks until every snapshot submitted is written or passed over, then reports the results
    // not yet reported. Answers whether the newest write succeeded (true when there was none).
    bool WaitForWrites();

    // The file `path`, as loaded, is `base` and holds `content`, and its journal, the file
    // `journalFile` as it was read, holds `soundBytes` of records that were replayed (0: none, a
    // new journal starts with the next records). An unknown `content` extends no journal until a
    // whole write. Waits for the writes first.
    void AdoptJournal(const QString& path, const FileIdentity& base, const FileContentId& content,
                      qint64 soundBytes, const TaskJournalFile& journalFile = {});
    // The journal beside the file `path` was not replayed and could not be set aside: it may hold
    // the only copy of changes, so it is neither appended to nor removed, and every write of the
    // file is whole until a load adopts a journal again. Waits for the writes first.
    void LeaveJournalAlone(const QString& path);
    void SetJournalNote(JournalNote note) { journalNote_ = std::move(note); }

    // The journal this writer appends to: the file it extends and how much of it is sound. Only
    // the writer's thread touches it, and the owner while no write runs.
    struct JournalState {
        QString path;
        FileIdentity base;     // where the file is and its times: a quick test it is unchanged
        FileContentId content; // what it holds: what the journal's header names
        qint64 soundBytes = 0;
        TaskJournalFile file; // the journal's own file once made or read: appends go only to it
    };
    // Where the journal stands, to come back to: writes to another file that were given up must
    // not cost the file its journal, as a failed one would. Both wait for the writes first.
    struct JournalMark {
        JournalState journal;
        QString leftAlone;
    };
    JournalMark MarkJournal();
    void ReturnToJournal(const JournalMark& mark);

    // The atomic write of a whole table; a forbidden file or an empty name fails with the reason.
    // Sets the snapshot's `written`.
    static FileWriteResult WriteSnapshot(const Snapshot& snapshot);

private:
    struct Job {
        Snapshot snapshot;
        Done done;
    };
    struct Finished {
        Done done;
        Result result;
        QString journalNote;
        // Let go on the owner's thread, after the mutex handed it over: the rows' bytes are
        // shared with the table, whose thread must see the writer's reads of them as done.
        Snapshot snapshot;
    };

    // Whether the file at `path` is still the one the journal extends.
    bool ExtendsJournal(const QString& path, const FileIdentity& now);

    void Run();
    void ReportFinished();
    FileWriteResult WriteWhole(const Snapshot& snapshot);
    // The whole table; should that fail, the records go to the journal.
    FileWriteResult WriteWholeKeepingRecords(const Snapshot& snapshot);
    Result Write(const Snapshot& snapshot, QString& journalNote);

    WriteFunction write_;
    JournalNote journalNote_;
    JournalState journal_;
    std::mutex mutex_;
    std::condition_variable wake_; // a job waits, or the writer stops
    std::condition_variable idle_; // a write ended
    std::deque<Job> waiting_;
    std::deque<Finished> finished_; // written, not yet reported
    QString journalLeftAlone_;      // the file whose journal is never touched (LeaveJournalAlone)
    bool writing_ = false;
    bool stopping_ = false;
    bool lastWriteOk_ = true;
    std::thread thread_; // started with the first snapshot
};
