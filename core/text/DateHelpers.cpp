/*
 * Calendar helpers on DateTime: setting the time of day, week and month bounds, day ends,
 * truncation, UTC conversion and ISO text.
 */
#include "core/text/DateHelpers.h"

#include "core/text/TextHelpers.h"

#include <QDateTime>

namespace {

// This is a day's milliseconds less one second, so EndOfDayTime lands at 23:59:59.000.
constexpr std::int64_t LastSecondOfDayMs = DateTime::MsPerDay - DateTime::MsPerSecond;

} // namespace

DateTime CombineDateTime(DateTime date, DateTime time) {
    return SetTimeOfDay(date, time.Hour(), time.Minute(), time.Second());
}

DateTime SetTimeOfDay(DateTime value, int hour, int minute, int second) {
    return value.StartOfDay().AddMs(hour * DateTime::MsPerHour + minute * DateTime::MsPerMinute +
                                    second * DateTime::MsPerSecond);
}

void WeekRange(DateTime value, DateTime& first, DateTime& last) {
    // Moves back DayOfWeek−1 days: with Monday as day 1, a Thursday (4) goes back 3 days.
    first = value.StartOfDay().AddDays(1 - value.DayOfWeek());
    // The next Monday's start minus 1 ms gives Sunday 23:59:59.999.
    last = first.AddDays(7).AddMs(-1);
}

void MonthRange(DateTime value, DateTime& first, DateTime& last) {
    int year = 0, month = 0, day = 0;
    value.DecodeDate(year, month, day);
    // Day 17 goes back 16 days to the 1st. The end adds the month's length, for example 30 for
    // April, then subtracts 1 ms.
    first = value.StartOfDay().AddDays(1 - day);
    last = first.AddDays(DateTime::DaysInMonth(year, month)).AddMs(-1);
}

void MonthDayRange(DateTime value, DateTime& first, DateTime& last) {
    MonthRange(value, first, last);
    // first is already at 00:00, and EndOfDayTime drops last's .999 to .000.
    first = StartOfDayTime(first);
    last = EndOfDayTime(last);
}

void WeekDayRange(DateTime value, DateTime& first, DateTime& last) {
    WeekRange(value, first, last);
    first = StartOfDayTime(first);
    last = EndOfDayTime(last);
}

DateTime EndOfDayTime(DateTime value) {
    return value.StartOfDay().AddMs(LastSecondOfDayMs);
}

DateTime StartOfDayTime(DateTime value) {
    return value.StartOfDay();
}

DateTime LocalToUTC(DateTime value) {
    // Not on a hot path: one time-zone lookup per call is fine here.
    const QDateTime local = value.ToQDateTime();
    // A value Qt cannot place in local time is returned unchanged.
    if (!local.isValid())
        return value;
    // The offset is in seconds east of UTC, so at +2 h, 14:00 local gives 12:00.
    return value.AddSeconds(-local.offsetFromUtc());
}

QString DateTimeToISO(DateTime value) {
    // The value is formatted without converting it. The year is zero-padded to four digits.
    int year = 0, month = 0, day = 0;
    value.DecodeDate(year, month, day);
    QString text;
    text.reserve(20);
    text += ZeroPadded(year, 4) + u'-' + ZeroPadded(month, 2) + u'-' + ZeroPadded(day, 2) + u'T' +
            ZeroPadded(value.Hour(), 2) + u':' + ZeroPadded(value.Minute(), 2) + u':' +
            ZeroPadded(value.Second(), 2) + u'Z';
    return text;
}

DateTime TruncToMinutes(DateTime value) {
    // Subtracts the remainder within the minute: 10:15:42.500 becomes 10:15:00.000.
    return value.AddMs(-(value.MsOfDay() % DateTime::MsPerMinute));
}

DateTime TruncToSeconds(DateTime value) {
    // 10:15:42.500 becomes 10:15:42.000.
    return value.AddMs(-(value.MsOfDay() % DateTime::MsPerSecond));
}
