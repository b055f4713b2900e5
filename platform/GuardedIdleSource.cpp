/*
 * Passes the inner source's idle time through, turning negative answers into unknown and logging
 * only when answering changes.
 */
#include "platform/GuardedIdleSource.h"

GuardedIdleSource::GuardedIdleSource(std::unique_ptr<IdleSource> inner, LogLine log)
    : inner_(std::move(inner)), log_(std::move(log)) {}

std::optional<std::int64_t> GuardedIdleSource::IdleMs() {
    std::optional<std::int64_t> ms = inner_->IdleMs();
    if (ms && *ms < 0)
        ms.reset();
    const bool answered = ms.has_value();
    // answering_ starts true, so a source that fails on its first call logs once.
    if (answered != answering_ && log_) {
        log_(answered ? QStringLiteral("Idle detection: %1 answers again").arg(Name())
                      : QStringLiteral("Idle detection paused: %1 stopped answering").arg(Name()));
    }
    answering_ = answered;
    return ms;
}
