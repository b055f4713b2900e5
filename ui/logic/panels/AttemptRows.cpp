/*
 * Builds a task's attempts list. Each attempt is sorted into one of five groups by how long ago it
 * began, against limits read once from the wall clock. The list is laid out as each group's header
 * followed by that group's attempts. The file also supplies an attempt state's glyph and opacity,
 * the header captions, and the texts of an attempt's length and begin; the begin goes through a
 * small formatter for the language files' date patterns.
 */
#include "ui/logic/panels/AttemptRows.h"

#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "core/text/DateHelpers.h"
#include "core/text/DurationText.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"

#include <array>

namespace {

// These are counted back from the current wall time, not from midnight.
constexpr int kWeekDays = 7;
constexpr int kMonthDays = 30;

// The calendar years a pattern can write; outside them the begin is no date anyone entered.
const DateTime kFirstDate = *DateTime::FromParts(1, 1, 1);
// The last millisecond of 9999, so any time on 31 December 9999 still formats.
const DateTime kLastDate = *DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999);

QString Padded(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// How many times the character at `at` repeats from there.
qsizetype RunLength(const QString& pattern, qsizetype at) {
    qsizetype end = at + 1;
    // Letters match regardless of case, so the run in "yyYY" is four long.
    while (end < pattern.size() && pattern.at(end).toLower() == pattern.at(at).toLower())
        ++end;
    return end - at;
}

} // namespace

AttemptBucketLimits AttemptBucketLimits::At(DateTime now) {
    const DateTime wall = TruncToSeconds(now);
    AttemptBucketLimits limits;
    // For 14:35:20 on the 10th: today is the 10th at 00:00:00, yesterday the 9th at 00:00:00, week
    // the 3rd at 14:35:20, and month thirty days back at 14:35:20.
    limits.today = wall.StartOfDay();
    limits.yesterday = limits.today.AddDays(-1);
    // Wall-clock values carry no offset, so whole days back land on the same time of day.
    limits.week = wall.AddDays(-kWeekDays);
    limits.month = wall.AddDays(-kMonthDays);
    return limits;
}

AttemptBucketLimits AttemptBucketLimits::From(const Clock& clock) {
    return At(clock.Now());
}

// Limits are tried newest first and the first match wins: a begin at exactly today's midnight is
// Today, and one a second earlier is Yesterday.
AttemptBucket BucketOf(DateTime begin, const AttemptBucketLimits& limits) {
    if (begin >= limits.today)
        return AttemptBucket::Today;
    if (begin >= limits.yesterday)
        return AttemptBucket::Yesterday;
    if (begin >= limits.week)
        return AttemptBucket::Week;
    if (begin >= limits.month)
        return AttemptBucket::Month;
    return AttemptBucket::Earlier;
}

AttemptState StateOf(const TZB_Attempt& attempt) {
    if (attempt.bDeleted)
        return AttemptState::Ignored;
    // A nonzero DefBegin means an edit kept the attempt's original begin.
    if (!attempt.DefBegin().IsZero())
        return AttemptState::Edited;
    return AttemptState::Plain;
}

int AttemptStateImage(AttemptState state) {
    switch (state) {
    case AttemptState::Ignored:
        return AttemptImages::Ignored;
    case AttemptState::Edited:
        return AttemptImages::Edited;
    case AttemptState::Plain:
        break;
    }
    return AttemptImages::Plain;
}

double AttemptStateOpacity(AttemptState state) {
    return state == AttemptState::Ignored ? 0.6 : 1.0;
}

std::vector<AttemptRow> BuildAttemptRows(const TZB_Task& task, const TZB_Attempt* running,
                                         const AttemptBucketLimits& limits) {
    std::array<std::vector<TZB_Attempt*>, AttemptBucketCount> groups;
    for (const auto& held : task.fAttempts) {
        TZB_Attempt* attempt = held.get();
        // Null entries and the running attempt get no row.
        if (!attempt || attempt == running)
            continue;
        // Bucket values start at 1, so a group's index is its value minus one.
        groups[static_cast<int>(BucketOf(attempt->dtBegin, limits)) - 1].push_back(attempt);
    }
    std::vector<AttemptRow> rows;
    // All attempts plus five headers is an upper bound; skipped entries only leave room unused.
    rows.reserve(task.fAttempts.size() + AttemptBucketCount);
    for (int index = 0; index < AttemptBucketCount; ++index) {
        const auto bucket = static_cast<AttemptBucket>(index + 1);
        // Every header is pushed, even for an empty group.
        rows.push_back({bucket, nullptr});
        for (TZB_Attempt* attempt : groups[index])
            rows.push_back({bucket, attempt});
    }
    return rows;
}

QString AttemptBucketText(AttemptBucket bucket) {
    switch (bucket) {
    case AttemptBucket::Today:
        return lib_lng_Date_DToday;
    case AttemptBucket::Yesterday:
        return lib_lng_Date_DYesterday;
    case AttemptBucket::Week:
        return lib_lng_Date_DWeek;
    case AttemptBucket::Month:
        return lib_lng_Date_DMonth;
    case AttemptBucket::Earlier:
        return lib_lng_Date_DEarlier;
    }
    // Reached only for a value outside the five buckets.
    return {};
}

QString AttemptLengthText(const TZB_Attempt& attempt) {
    return SecondsToString(attempt.iAllSec, false);
}

QString AttemptStartText(const TZB_Attempt& attempt) {
    return FormatDatePattern(lng_frmMain_TaskAttDTFormat, attempt.dtBegin);
}

// With "yyyy-mm-dd hh:nn:ss", 5 March 2024 at 09:07:02 gives "2024-03-05 09:07:02". Here m is the
// month and n the minute.
QString FormatDatePattern(const QString& pattern, DateTime value) {
    // A value outside the range gives empty text, so DecodeDate only ever sees the years 1 to
    // 9999.
    if (value < kFirstDate || value > kLastDate)
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    value.DecodeDate(year, month, day);
    QString out;
    out.reserve(pattern.size());
    qsizetype at = 0;
    while (at < pattern.size()) {
        const QChar c = pattern.at(at);
        // Quoted text is copied without its quotes, and an unclosed quote runs to the end of the
        // pattern. The end index then lies past the pattern's size, which ends the loop.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = pattern.indexOf(c, at + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(at + 1, end - at - 1);
            at = end + 1;
            continue;
        }
        const qsizetype run = RunLength(pattern, at);
        // One letter writes the number unpadded; two or more pad it to two digits, so "h" gives 9
        // and "hh" gives 09.
        const int width = run >= 2 ? 2 : 1;
        switch (c.toLower().unicode()) {
        case 'y':
            // Three or more y write the four-digit year and fewer write the last two digits, so
            // for 2024 "yy" gives 24.
            out += run >= 3 ? Padded(year, 4) : Padded(year % 100, 2);
            break;
        case 'm':
            out += Padded(month, width);
            break;
        case 'd':
            out += Padded(day, width);
            break;
        case 'h':
            out += Padded(value.Hour(), width);
            break;
        case 'n':
            out += Padded(value.Minute(), width);
            break;
        case 's':
            out += Padded(value.Second(), width);
            break;
        default:
            // Any other character is copied as its whole run, so separators such as "-" or ":"
            // stand as written.
            out += pattern.mid(at, run);
            break;
        }
        at += run;
    }
    return out;
}
