#include "core/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A worker's line is inside the sink when the window's thread sets the log up again: the sink
// it writes through stays whole until the line is written, and is let go then.
TEST(Log, ALineBeingWrittenKeepsItsSinkWhenTheSinkIsReplaced) {
    struct Handover {
        std::mutex mutex;
        std::condition_variable changed;
        bool writing = false;
        bool replaced = false;
        std::atomic<bool> sinkGone = false;
        bool goneWhileWriting = false;
    } handover;
    // Marks the sink's end: it goes with the last copy of the sink.
    struct EndMark {
        explicit EndMark(std::atomic<bool>* goneFlag) : gone(goneFlag) {}
        EndMark(const EndMark&) = delete;
        EndMark& operator=(const EndMark&) = delete;
        ~EndMark() { *gone = true; }
        std::atomic<bool>* gone;
    };
    auto mark = std::make_shared<EndMark>(&handover.sinkGone);
    SetLogSink([mark, state = &handover](const QString&) {
        Handover* const here = state; // read once: after the swap only what the sink holds is asked
        std::unique_lock lock(here->mutex);
        here->writing = true;
        here->changed.notify_all();
        EXPECT_TRUE(
            here->changed.wait_for(lock, std::chrono::seconds(20), [here] { return here->replaced; }));
        here->goneWhileWriting = here->sinkGone;
    });
    mark.reset();

    std::thread worker([] { LogIt(u"a failed request"_s); });
    {
        std::unique_lock lock(handover.mutex);
        EXPECT_TRUE(
            handover.changed.wait_for(lock, std::chrono::seconds(20), [&] { return handover.writing; }));
    }
    SetLogSink([](const QString&) {});
    {
        const std::lock_guard lock(handover.mutex);
        handover.replaced = true;
    }
    handover.changed.notify_all();
    worker.join();
    EXPECT_FALSE(handover.goneWhileWriting);
    EXPECT_TRUE(handover.sinkGone) << "let go once the line is written";
    SetLogSink({});
}

} // namespace
