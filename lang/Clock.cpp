/*
 * Supplies the program's single source of the current time, which is either the real system clock
 * or a test's installed clock. FakeClock keeps UTC milliseconds since 1970 and a fixed offset, and
 * converts to the local DateTime by adding the 1970 epoch expressed in milliseconds since
 * 1899-12-30. The installed clock is one global pointer, which SetCurrentClock and ScopedClock
 * swap.
 */
#include "lang/Clock.h"

#include <QDateTime>

#include <chrono>
#include <ctime>

namespace {

// 1970-01-01 counted in milliseconds from 1899-12-30.
constexpr std::int64_t UnixEpochMs = 25569 * DateTime::MsPerDay;

// A function-local static, so the system clock exists from its first use whatever the order of
// global start-up.
const SystemClock& TheSystemClock() {
    static const SystemClock clock;
    return clock;
}

const Clock* installedClock = nullptr;

} // namespace

DateTime SystemClock::Now() const {
    return DateTime::FromQDateTime(QDateTime::currentDateTime());
}

std::int64_t SystemClock::NowUtcMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

std::int64_t SystemClock::MonotonicMs() const {
#ifdef CLOCK_BOOTTIME
    // Unlike CLOCK_MONOTONIC it goes on while the computer is suspended.
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
#endif
    // Used when CLOCK_BOOTTIME is not defined or clock_gettime fails.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FakeClock::FakeClock(DateTime localNow, int utcOffsetSeconds) {
    // The offset must be set first, because SetNow subtracts it to find UTC.
    SetUtcOffsetSeconds(utcOffsetSeconds);
    SetNow(localNow);
}

DateTime FakeClock::Now() const {
    // Example: utcMs_ 0 with offset 0 gives 25569 days of milliseconds, which is 1970-01-01 00:00.
    return DateTime::FromMs(utcMs_ + offsetMs_ + UnixEpochMs);
}

void FakeClock::SetNow(DateTime localNow) {
    const std::int64_t utcMs = localNow.Ms() - UnixEpochMs - offsetMs_;
    // The monotonic clock moves by the same difference as UTC, so a test that sets an earlier time
    // moves it back as well.
    monotonicMs_ += utcMs - utcMs_;
    utcMs_ = utcMs;
}

const Clock& CurrentClock() {
    return installedClock ? *installedClock : TheSystemClock();
}

void SetCurrentClock(const Clock* clock) {
    installedClock = clock;
}

// The previous pointer is restored on destruction, so nested scopes unwind in reverse order.
ScopedClock::ScopedClock(const Clock& clock) : previous_(installedClock) {
    installedClock = &clock;
}

ScopedClock::~ScopedClock() {
    installedClock = previous_;
}
