#include "lang/Clock.h"

#include <QDateTime>

namespace {

// 1970-01-01 counted in milliseconds from 1899-12-30.
constexpr std::int64_t UnixEpochMs = 25569 * DateTime::MsPerDay;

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

FakeClock::FakeClock(DateTime localNow, int utcOffsetSeconds) {
    SetUtcOffsetSeconds(utcOffsetSeconds);
    SetNow(localNow);
}

DateTime FakeClock::Now() const {
    return DateTime::FromMs(utcMs_ + offsetMs_ + UnixEpochMs);
}

void FakeClock::SetNow(DateTime localNow) {
    utcMs_ = localNow.Ms() - UnixEpochMs - offsetMs_;
}

const Clock& CurrentClock() {
    return installedClock ? *installedClock : TheSystemClock();
}

void SetCurrentClock(const Clock* clock) {
    installedClock = clock;
}

ScopedClock::ScopedClock(const Clock& clock) : previous_(installedClock) {
    installedClock = &clock;
}

ScopedClock::~ScopedClock() {
    installedClock = previous_;
}
