#pragma once

#include "lang/AtomicFile.h"
#include "lang/IniDocument.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes snapshots of the settings file on a thread of its own, so the window never waits for
// turning a large file into bytes and putting them on the disk.
//
// Only the newest snapshot waiting is written (each holds the whole file); one passed over reports
// nothing, the one that replaced it reports for both. Results come back on the owner's thread:
// through a queued call, or at once from WaitForWrites.
class SettingsWriter : public QObject {
public:
    // What a write left on the disk: the file's identity, so its owner can tell the file is still
    // the one it wrote.
    struct Written {
        FileWriteResult result;
        std::uint64_t stamp = 0; // the SettingsFileStamp of the file written; 0 after a failure
    };
    using Done = std::function<void(const Written&)>;

    SettingsWriter() = default;
    // Waits for the snapshot still waiting: none is lost. Its result is not reported.
    ~SettingsWriter() override;
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void Submit(IniDocument document, QString path, Done done);
    // Blocks until every snapshot is written or passed over, then reports the results not yet
    // reported.
    void WaitForWrites();

private:
    struct Job {
        IniDocument document;
        QString path;
        Done done;
    };
    struct Finished {
        Done done;
        Written written;
    };

    void Run();
    void ReportFinished();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> waiting_;
    std::deque<Finished> finished_; // written, not yet reported
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_; // started with the first snapshot
};

// A stamp of the file's identity and its last change, status changes included (a permission
// taken away changes it): 0 for a file that is not there.
std::uint64_t SettingsFileStamp(const QString& path);
