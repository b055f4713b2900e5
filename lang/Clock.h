#pragma once

#include "lang/DateTime.h"

#include <cstdint>

// The one source of "now". Production code reads CurrentClock(); tests install a FakeClock.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual DateTime Now() const = 0;
    // Absolute time (milliseconds since 1970-01-01 UTC), for measuring elapsed time across
    // daylight-saving changes.
    virtual std::int64_t NowUtcMs() const = 0;
    // Elapsed time in milliseconds from an unspecified start. Setting the wall clock never moves
    // it, so a length measured with it is what really passed; time asleep counts, as it does on
    // the wall clock.
    virtual std::int64_t MonotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    DateTime Now() const override;
    std::int64_t NowUtcMs() const override;
    std::int64_t MonotonicMs() const override;
};

// A clock that moves only when told to. Local time is absolute time plus a fixed offset,
// which a test may change to play a daylight-saving switch. Time that passes (AdvanceMs, SetNow)
// moves the monotonic clock too; StepWallClock sets the wall clock alone, as a user or a time
// server does.
class FakeClock final : public Clock {
public:
    explicit FakeClock(DateTime localNow = DateTime(), int utcOffsetSeconds = 0);

    DateTime Now() const override;
    std::int64_t NowUtcMs() const override { return utcMs_; }
    std::int64_t MonotonicMs() const override { return monotonicMs_; }

    void SetNow(DateTime localNow);
    void AdvanceMs(std::int64_t ms) {
        utcMs_ += ms;
        monotonicMs_ += ms;
    }
    void AdvanceSeconds(std::int64_t seconds) { AdvanceMs(seconds * 1000); }
    // Changes the wall clock without moving absolute time (a daylight-saving switch).
    void SetUtcOffsetSeconds(int seconds) { offsetMs_ = static_cast<std::int64_t>(seconds) * 1000; }
    // Moves the wall clock by `ms` (back when negative) while no time passes.
    void StepWallClock(std::int64_t ms) { utcMs_ += ms; }

private:
    std::int64_t utcMs_ = 0;
    std::int64_t monotonicMs_ = 0;
    std::int64_t offsetMs_ = 0;
};

// The clock every part of the program reads. Never null.
const Clock& CurrentClock();
// Installs a clock (tests); nullptr goes back to the system clock. The caller keeps ownership.
void SetCurrentClock(const Clock* clock);

// Installs a clock for the lifetime of a scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};
