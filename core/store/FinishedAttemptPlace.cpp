#include "core/store/FinishedAttemptPlace.h"

#include "core/log/Log.h"
#include "core/store/Notifier.h"
#include "core/tasks/TaskAttempts.h"
#include "core/text/DateStamp.h"
#include "core/text/DurationText.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QChar>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr std::int64_t Second = DateTime::MsPerSecond;
// The warning icon of the popups.
constexpr int DisplacedRunIcon = 3;
const QChar CR(13);

// A stretch of time, both ends included, in milliseconds.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

// Calls `take(from, to)` for each free stretch of `range`, from the earliest: the parts a second
// away from every span of `others` (sorted by begin), since the attempt editor takes no touching
// attempts.
template <typename Take> void ForEachFreeStretch(const std::vector<Span>& others, Span range, Take take) {
    std::int64_t cursor = range.begin;
    for (const Span& other : others) {
        if (cursor > range.end)
            return;
        if (other.begin - Second >= cursor)
            take(cursor, std::min(other.begin - Second, range.end));
        cursor = std::max(cursor, other.end + Second);
    }
    if (cursor <= range.end)
        take(cursor, range.end);
}

bool Kept(const FinishedAttemptPlace& place) {
    return place.seconds >= ShortestKeptAttemptSeconds;
}

// "hh:mm:ss".
QString TimeOfDayText(DateTime value) {
    const auto twoDigits = [](int number) {
        return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    };
    return twoDigits(value.Hour()) + u':' + twoDigits(value.Minute()) + u':' + twoDigits(value.Second());
}

} // namespace

FinishedAttemptPlace PlaceFinishedAttempt(const TaskAttempts& attempts, const TZB_Attempt& finished,
                                          DateTime wallBegin, std::int32_t measuredSec, DateTime now,
                                          bool wallClockSet) {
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
        ForEachFreeStretch(others, range, [&](std::int64_t from, std::int64_t to) {
            if (!found || to - from >= best.end - best.begin) {
                best = {from, to};
                found = true;
            }
        });
    };
    // The stop's range lies later than the start's whenever the start's ends by now.
    if (startInPast)
        takeLongest(byStart);
    takeLongest(byStop);
    const auto keptSec = static_cast<std::int32_t>((best.end - best.begin) / Second);
    if (keptSec >= measuredSec)
        return {DateTime::FromMs(best.begin), keptSec};
    if (!wallClockSet) {
        // No clock was set during the run, yet its time is taken: the wall clock repeated an hour
        // (a daylight-saving fall-back), so the stamps of two moments coincide while both really
        // passed. The run keeps what it measured as near before itself as it fits, on its own day,
        // where today's total and the reports count it.
        const std::int64_t dayBegin =
            std::min(wallBegin.StartOfDay().Ms(), DateTime::FromMs(byStop.begin).StartOfDay().Ms());
        std::optional<Span> nearest;
        ForEachFreeStretch(others, {dayBegin, now.Ms()}, [&](std::int64_t from, std::int64_t to) {
            if (to - from >= measuredMs)
                nearest = Span{to - measuredMs, to};
        });
        if (nearest)
            return {DateTime::FromMs(nearest->begin), measuredSec, true};
    }
    return {DateTime::FromMs(best.begin), keptSec, true};
}

void LogAttemptPlace(const QString& taskUid, DateTime wallBegin, std::int32_t measuredSec,
                     const FinishedAttemptPlace& place, DateTime now) {
    if (place.begin == wallBegin && place.seconds == measuredSec)
        return;
    if (!Kept(place) && measuredSec >= ShortestKeptAttemptSeconds) {
        LogIt(QStringLiteral("Attempt not kept"),
              QStringLiteral("the attempt of task %1 measured %2 s from %3, but other attempts of the task "
                             "hold that time and no free stretch is left for it by %4; it is not kept")
                  .arg(taskUid)
                  .arg(measuredSec)
                  .arg(DateTimeToStamp(wallBegin), DateTimeToStamp(now)));
        return;
    }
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

void TellAttemptPlace(const QString& taskTitle, std::int32_t measuredSec, const FinishedAttemptPlace& place) {
    if (!place.displaced || measuredSec < ShortestKeptAttemptSeconds)
        return;
    const QString text =
        Kept(place) ? FormatText(lng_frmNotify_AttemptMoved,
                                 {TimeOfDayText(place.begin), SecondsToString(place.seconds, false),
                                  SecondsToString(measuredSec, false)})
                    : FormatText(lng_frmNotify_AttemptNotKept, {SecondsToString(measuredSec, false)});
    CurrentNotifier().New_Simple(lng_frmNotify_StopTitle, taskTitle + CR + CR + text, DisplacedRunIcon);
}
