/*
 * Writes settings snapshots to disk on one worker thread, started by the first Submit. Submit
 * replaces any snapshot still waiting, and Run takes that snapshot, writes it with the lock
 * released, stamps the file and queues the result. ReportFinished then calls the callbacks on the
 * owner's thread, reached through a queued call or through WaitForWrites. All shared state is
 * guarded by mutex_.
 */
#include "core/settings/SettingsWriter.h"

#include <QFile>
#include <QMetaObject>

#include <sys/stat.h>

#include <functional>

std::uint64_t SettingsFileStamp(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    const auto ns = [](const timespec& t) {
        return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(t.tv_nsec);
    };
    // Mixes the device, inode, size, both times and mode into the stamp in turn.
    std::uint64_t stamp = 1469598103934665603u;
    for (const std::uint64_t part :
         {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::uint64_t>(status.st_size), ns(status.st_mtim), ns(status.st_ctim),
          static_cast<std::uint64_t>(status.st_mode)}) {
        stamp = (stamp ^ part) * 1099511628211u;
        stamp ^= stamp >> 29;
    }
    // 0 is kept for a file stat cannot read, so a mix that happens to land on 0 becomes 1.
    return stamp == 0 ? 1 : stamp;
}

SettingsWriter::~SettingsWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SettingsWriter::Submit(IniDocument document, QString path, Done done) {
    {
        const std::lock_guard lock(mutex_);
        // A job still waiting is overwritten, and its callback is dropped without being called.
        waiting_ = Job{std::move(document), std::move(path), std::move(done)};
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SettingsWriter::WaitForWrites() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !writing_; });
    }
    ReportFinished();
}

void SettingsWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        // Set by the destructor: a job still waiting is written first, so the thread ends only
        // when none is left.
        if (!waiting_)
            return; // stopping, and the last snapshot is written
        Job job = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        // Unlocked while writing, so Submit can queue a newer snapshot meanwhile; writing_ keeps
        // WaitForWrites blocked until the write is done.
        lock.unlock();
        Written written;
        written.result = job.document.SaveToFile(job.path);
        if (written.result.ok)
            written.stamp = SettingsFileStamp(job.path);
        // The document shares its parts with the owner's: it goes here, before the owner hears.
        job.document = IniDocument();
        lock.lock();
        writing_ = false;
        finished_.push_back(Finished{std::move(job.done), std::move(written)});
        idle_.notify_all();
        // Once stopping, no queued call is made, so those results stay unreported.
        if (!stopping_)
            QMetaObject::invokeMethod(
                this, [this] { ReportFinished(); }, Qt::QueuedConnection);
    }
}

void SettingsWriter::ReportFinished() {
    std::deque<Finished> finished;
    {
        const std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (const Finished& one : finished)
        if (one.done)
            one.done(one.written);
}
