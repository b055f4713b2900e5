#include "core/store/FinishedAttemptPlace.h"

#include "core/log/Log.h"
#include "core/tasks/TaskAttempts.h"
#include "core/text/DateStamp.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int64_t Second = DateTime::MsPerSecond;

// A stretch of time, both ends included, in milliseconds.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

} // namespace

FinishedAttemptPlace PlaceFinishedAttempt(const TaskAttempts& attempts, const TZB_Attempt& finished,
                                          DateTime wallBegin, std::int32_t measuredSec, DateTime now) {
    const std::int64_t measuredMs = std::int64_t{std::max(measuredSec, 0)} * Second;
    std::vector<Span> others;
    attempts.ForEachFacts(
        [&others](const AttemptFacts& other) {
            if (other.begin.IsZero() && other.seconds == 0)
                return; // no attempt at all
            const std::int64_t begin = other.begin.Ms();
            others.push_back({begin, begin + std::int64_t{std::max(other.seconds, 0)} * Second});
        },
        &finished);

    const Span byStart{wallBegin.Ms(), wallBegin.Ms() + measuredMs};
    const bool startInPast = byStart.end <= now.Ms();
    const bool startOverlaps = std::any_of(others.begin(), others.end(), [&byStart](const Span& other) {
        return other.begin < byStart.end && other.end > byStart.begin;
    });
    if (startInPast && !startOverlaps)
        return {wallBegin, measuredSec};

    std::sort(others.begin(), others.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    const Span byStop{now.Ms() - measuredMs, now.Ms()};
    Span best{byStop.begin, byStop.begin};
    bool found = false;
    // The free stretches of `range`, from the earliest: a later one as long wins.
    const auto takeLongest = [&](const Span& range) {
        const auto take = [&](std::int64_t from, std::int64_t to) {
            to = std::min(to, range.end);
            if (!found || to - from >= best.end - best.begin) {
                best = {from, to};
                found = true;
            }
        };
        std::int64_t cursor = range.begin;
        for (const Span& other : others) {
            if (cursor > range.end)
                return;
            if (other.begin - Second >= cursor)
                take(cursor, other.begin - Second);
            cursor = std::max(cursor, other.end + Second);
        }
        if (cursor <= range.end)
            take(cursor, range.end);
    };
    // The stop's range lies later than the start's whenever the start's ends by now.
    if (startInPast)
        takeLongest(byStart);
    takeLongest(byStop);
    return {DateTime::FromMs(best.begin), static_cast<std::int32_t>((best.end - best.begin) / Second)};
}

void LogAttemptPlace(const QString& taskUid, DateTime wallBegin, std::int32_t measuredSec,
                     const FinishedAttemptPlace& place, DateTime now) {
    if (place.begin == wallBegin && place.seconds == measuredSec)
        return;
    const QString what = place.begin < wallBegin   ? QStringLiteral("Attempt moved back")
                         : place.begin > wallBegin ? QStringLiteral("Attempt moved forward")
                                                   : QStringLiteral("Attempt shortened");
    LogIt(what,
          QStringLiteral("the attempt of task %1 measured %2 s from %3, which would end after now or overlap "
                         "another of its attempts; it stands from %4 for %5 s, ending by %6")
              .arg(taskUid)
              .arg(measuredSec)
              .arg(DateTimeToStamp(wallBegin), DateTimeToStamp(place.begin))
              .arg(place.seconds)
              .arg(DateTimeToStamp(now)));
}
