#include "core/log/Log.h"

#include <QDebug>

#include <memory>
#include <mutex>

namespace {

using Sink = std::function<void(const QString&)>;

// Lines come from worker threads too (the Trello worker's failed requests), while the window's
// thread may set the log up again: the sink is swapped under the lock, and a line takes its own
// reference, so the sink it writes through outlives the swap.
struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<const Sink> sink;
};

SinkSlot& Slot() {
    static SinkSlot slot;
    return slot;
}

std::shared_ptr<const Sink> CurrentSink() {
    SinkSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    return slot.sink;
}

} // namespace

void LogIt(const QString& text) {
    // Written outside the lock: a slow disk holds up no other line, and a sink may log itself.
    if (const std::shared_ptr<const Sink> sink = CurrentSink())
        (*sink)(text);
    else
        qWarning().noquote() << text;
}

void LogIt(const QString& text, const QString& reason) {
    LogIt(reason.isEmpty() ? text : text + QStringLiteral(": ") + reason);
}

void SetLogSink(std::function<void(const QString&)> sink) {
    std::shared_ptr<const Sink> installed = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    SinkSlot& slot = Slot();
    {
        const std::lock_guard lock(slot.mutex);
        slot.sink.swap(installed);
    }
    // The old sink goes here, outside the lock, or with the last line still written through it.
}
