#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// How long the user has been away from keyboard and mouse.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    // Milliseconds since the last input, or empty when this source cannot tell (now).
    // Empty means "skip the idle check": a guess could cut a working user's time.
    virtual std::optional<std::int64_t> IdleMs() = 0;
    // A short name for the log ("X11 screen saver", "GNOME idle monitor", ...).
    virtual QString Name() const = 0;
};

// A source for tests: answers what it is told.
class FakeIdleSource final : public IdleSource {
public:
    explicit FakeIdleSource(std::optional<std::int64_t> idleMs = 0) : idleMs_(idleMs) {}

    std::optional<std::int64_t> IdleMs() override { return idleMs_; }
    QString Name() const override { return QStringLiteral("fake idle source"); }

    void SetIdleMs(std::optional<std::int64_t> idleMs) { idleMs_ = idleMs; }

private:
    std::optional<std::int64_t> idleMs_;
};
