#include "core/database/DatabaseWriter.h"

#include "core/database/TaskJournal.h"
#include "core/database/TaskTable.h"

#include <QFile>

using namespace Qt::StringLiterals;

DatabaseWriter::DatabaseWriter(WriteFunction write) : write_(std::move(write)) {}

DatabaseWriter::~DatabaseWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

FileWriteResult DatabaseWriter::WriteSnapshot(const Snapshot& snapshot) {
    if (snapshot.forbidden)
        return FileWriteResult::Failure(u"the file could not be read, so it is not written over"_s);
    if (snapshot.path.isEmpty())
        return FileWriteResult::Failure(u"no file name"_s);
    return TaskTable::SaveRows(snapshot.rows, snapshot.path, &snapshot.written);
}

void DatabaseWriter::Submit(Snapshot snapshot, Done done) {
    {
        const std::lock_guard lock(mutex_);
        Job* last =
            waiting_.empty() || waiting_.back().snapshot.path != snapshot.path ? nullptr : &waiting_.back();
        if (last && snapshot.Whole()) {
            // A whole table holds whatever waited before it; the records that waited go with it,
            // for the journal should it fail.
            snapshot.journal.prepend(last->snapshot.journal);
            snapshot.whole = true;
            *last = Job{std::move(snapshot), std::move(done)};
        } else if (last && !last->snapshot.Whole()) {
            // Records waiting are sent with these, in order, in one append.
            snapshot.journal.prepend(last->snapshot.journal);
            *last = Job{std::move(snapshot), std::move(done)};
        } else
            waiting_.push_back(Job{std::move(snapshot), std::move(done)});
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

bool DatabaseWriter::WaitForWrites() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    }
    ReportFinished();
    const std::lock_guard lock(mutex_);
    return lastWriteOk_;
}

void DatabaseWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty())
            return; // stopping, and every snapshot is written
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        lock.unlock();
        QString journalNote;
        const Result result = Write(job.snapshot, journalNote);
        lock.lock();
        writing_ = false;
        lastWriteOk_ = result.ok;
        finished_.push_back(
            Finished{std::move(job.done), result, std::move(journalNote), std::move(job.snapshot)});
        idle_.notify_all();
        if (!stopping_)
            QMetaObject::invokeMethod(
                this, [this] { ReportFinished(); }, Qt::QueuedConnection);
    }
}

void DatabaseWriter::AdoptJournal(const QString& path, const FileIdentity& base, const FileContentId& content,
                                  qint64 soundBytes, const TaskJournalFile& journalFile) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    journal_ = JournalState{path, base, content, soundBytes, journalFile};
    journalLeftAlone_.clear();
}

void DatabaseWriter::LeaveJournalAlone(const QString& path) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    journal_ = {};
    journalLeftAlone_ = path;
}

DatabaseWriter::JournalMark DatabaseWriter::MarkJournal() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    return {journal_, journalLeftAlone_};
}

void DatabaseWriter::ReturnToJournal(const JournalMark& mark) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    journal_ = mark.journal;
    journalLeftAlone_ = mark.leftAlone;
}

FileWriteResult DatabaseWriter::WriteWhole(const Snapshot& snapshot) {
    snapshot.written = {};
    const FileWriteResult result = write_(snapshot);
    if (result.ok && snapshot.path == journalLeftAlone_)
        return result; // its journal is not this file's, and not the writer's to remove
    if (result.ok) {
        // A write that did not sum what it wrote (a stand-in) is summed from the disk.
        const FileContentId content =
            snapshot.written.known ? snapshot.written : FileContentId::OfFile(snapshot.path);
        journal_ = JournalState{snapshot.path, FileIdentity::Of(snapshot.path), content, 0, {}};
        // Left behind, it would be stale: the file it extends is gone, and the next start moves it
        // aside.
        QFile::remove(TaskJournalPath(snapshot.path));
    }
    return result;
}

FileWriteResult DatabaseWriter::WriteWholeKeepingRecords(const Snapshot& snapshot) {
    const FileWriteResult result = WriteWhole(snapshot);
    if (result.ok || snapshot.journal.isEmpty() || journal_.path.isEmpty())
        return result;
    // The file is as it was: its journal takes the records the rows took in, or a later change
    // would reach the disk without them.
    const FileIdentity base = FileIdentity::Of(snapshot.path);
    if (ExtendsJournal(snapshot.path, base)) {
        const TaskJournalAppend appended =
            AppendTaskJournal(TaskJournalPath(snapshot.path), journal_.content, journal_.soundBytes,
                              journal_.file, snapshot.journal);
        if (appended.ok) {
            journal_.soundBytes = appended.soundBytes;
            journal_.file = appended.file;
            return result;
        }
    }
    // These records are on neither (the failed write says why): no later record may go to the
    // journal ahead of them.
    journal_ = {};
    return result;
}

DatabaseWriter::Result DatabaseWriter::Write(const Snapshot& snapshot, QString& journalNote) {
    Result outcome;
    FileWriteResult& written = outcome;
    if (snapshot.Whole() || snapshot.forbidden || snapshot.path.isEmpty()) {
        written = WriteWholeKeepingRecords(snapshot);
        return outcome;
    }
    const FileIdentity base = FileIdentity::Of(snapshot.path);
    // A file this writer did not write or adopt is never extended: the table is written whole.
    if (!ExtendsJournal(snapshot.path, base)) {
        written = WriteWhole(snapshot);
        return outcome;
    }
    const TaskJournalAppend appended =
        AppendTaskJournal(TaskJournalPath(snapshot.path), journal_.content, journal_.soundBytes,
                          journal_.file, snapshot.journal);
    if (!appended.ok) {
        journalNote = appended.reason;
        // Should the whole write fail too, these records are on neither: no later record may go
        // to the journal ahead of them, so the writes stay whole until one succeeds.
        journal_ = {};
        written = WriteWhole(snapshot);
        return outcome;
    }
    journal_.soundBytes = appended.soundBytes;
    journal_.file = appended.file;
    if (appended.soundBytes > TaskJournalFoldBytes(base.size)) {
        written = WriteWhole(snapshot); // the records are in the journal, whatever this gives
        return outcome;
    }
    written = FileWriteResult::Success();
    outcome.appended = true;
    return outcome;
}

bool DatabaseWriter::ExtendsJournal(const QString& path, const FileIdentity& now) {
    if (!now.exists || journal_.path != path || !journal_.content.known)
        return false;
    if (now == journal_.base)
        return true;
    // New times or a new place alone (a backup tool, a "touch") leave the bytes the journal
    // extends; only then is the file read.
    if (now.size != journal_.content.size || FileContentId::OfFile(path) != journal_.content)
        return false;
    journal_.base = now;
    return true;
}

void DatabaseWriter::ReportFinished() {
    std::deque<Finished> finished;
    {
        const std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (Finished& one : finished) {
        if (!one.journalNote.isEmpty() && journalNote_)
            journalNote_(one.journalNote);
        if (one.done)
            one.done(one.result);
    }
}
