#pragma once

#include "core/store/IdleSource.h"

#include <functional>
#include <memory>

// Wraps the source the application runs with. When it stops answering mid-run (the desktop's
// service went away, the X server refused) the caller gets "unknown", never 0, and skips the
// idle check; a negative answer counts as unknown too. The log hears once when the source
// stops answering and once when it answers again, not every 20 seconds.
class GuardedIdleSource final : public IdleSource {
public:
    using LogLine = std::function<void(const QString&)>;

    GuardedIdleSource(std::unique_ptr<IdleSource> inner, LogLine log = {});

    std::optional<std::int64_t> IdleMs() override;
    QString Name() const override { return inner_->Name(); }

private:
    std::unique_ptr<IdleSource> inner_;
    LogLine log_;
    bool answering_ = true;
};
