#include "core/database/DatabaseWriter.h"

#include "core/database/TaskTable.h"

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
    return TaskTable::SaveRows(snapshot.rows, snapshot.path);
}

void DatabaseWriter::Submit(Snapshot snapshot, Done done) {
    {
        const std::lock_guard lock(mutex_);
        if (!waiting_.empty() && waiting_.back().snapshot.path == snapshot.path)
            waiting_.back() = Job{std::move(snapshot), std::move(done)};
        else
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
        const FileWriteResult result = write_(job.snapshot);
        lock.lock();
        writing_ = false;
        lastWriteOk_ = result.ok;
        finished_.push_back(Finished{std::move(job.done), result, std::move(job.snapshot)});
        idle_.notify_all();
        if (!stopping_)
            QMetaObject::invokeMethod(
                this, [this] { ReportFinished(); }, Qt::QueuedConnection);
    }
}

void DatabaseWriter::ReportFinished() {
    std::deque<Finished> finished;
    {
        const std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (Finished& one : finished) {
        if (one.done)
            one.done(one.result);
    }
}
