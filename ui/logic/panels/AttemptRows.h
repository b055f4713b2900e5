#pragma once

#include "lang/DateTime.h"

#include <QString>

#include <vector>

class Clock;
class TZB_Attempt;
class TZB_Task;

// The five groups of the attempts list, by how long ago an attempt began; the values are the
// headers' tags.
enum class AttemptBucket { Today = 1, Yesterday = 2, Week = 3, Month = 4, Earlier = 5 };
inline constexpr int AttemptBucketCount = 5;

// What an attempt's glyph shows: ignored wins over edited.
enum class AttemptState { Plain, Edited, Ignored };

// Where the groups begin, all read from the wall clock once per build. Week and month reach
// seven and thirty calendar days back to the same wall time, so a daylight-saving change between
// an attempt and now never moves it into another group.
struct AttemptBucketLimits {
    DateTime today;     // 00:00:00 today
    DateTime yesterday; // 00:00:00 yesterday
    DateTime week;      // seven days back, same time of day
    DateTime month;     // thirty days back, same time of day

    // `now` is the local wall-clock time; its milliseconds are dropped, as attempts begin on whole
    // seconds.
    static AttemptBucketLimits At(DateTime now);
    // From the clock's wall time; never from its absolute time, which a daylight-saving change
    // puts an hour away from the calendar.
    static AttemptBucketLimits From(const Clock& clock);
};

// The first group whose limit the begin is not before; a begin after now counts as today.
AttemptBucket BucketOf(DateTime begin, const AttemptBucketLimits& limits);

AttemptState StateOf(const TZB_Attempt& attempt);

// The pictures (of the blue 18-pixel images) of the attempt states and the menu buttons.
namespace AttemptImages {
inline constexpr int Plain = 16;    // stopwatch
inline constexpr int Edited = 23;   // pencil
inline constexpr int Ignored = 8;   // crossed-out circle
inline constexpr int AddNew = 25;   // plus
inline constexpr int EditData = 23; // pencil
inline constexpr int Ignore = 8;    // crossed-out circle
inline constexpr int Consider = 38; // arrow turning back
inline constexpr int MoveTo = 24;   // arrow out of a box
} // namespace AttemptImages

// The picture of a state, and its opacity: an ignored attempt's glyph is dimmed.
int AttemptStateImage(AttemptState state);
double AttemptStateOpacity(AttemptState state);

// One row of the attempts list: a group header or an attempt.
struct AttemptRow {
    AttemptBucket bucket = AttemptBucket::Today;
    TZB_Attempt* attempt = nullptr; // null for the group's header

    bool IsHeader() const { return attempt == nullptr; }
};

// The rows for `task`: the five headers in their order, each followed by its attempts in the
// order of the task's attempt list. `running`, the attempt being timed now, is left out.
std::vector<AttemptRow> BuildAttemptRows(const TZB_Task& task, const TZB_Attempt* running,
                                         const AttemptBucketLimits& limits);

// The header's caption in the current language.
QString AttemptBucketText(AttemptBucket bucket);
// The length as the task list writes durations.
QString AttemptLengthText(const TZB_Attempt& attempt);
// The begin in the language's attempt format ("yyyy-mm-dd hh:nn:ss"); empty for a begin that is
// no calendar date (before the year 1 or after 9999).
QString AttemptStartText(const TZB_Attempt& attempt);

// `value` written with a date pattern of the language files: yyyy, yy, m, mm, d, dd, h, hh, n,
// nn, s, ss; text in quotes and every other character stand as written. Empty when the value
// is outside the years 1 to 9999.
QString FormatDatePattern(const QString& pattern, DateTime value);
