#pragma once

#include "lang/DateTime.h"

#include <QString>

// Calendar arithmetic on local wall-clock values; only LocalToUTC asks the time-zone database.

// The date of `date` with the hour, minute and second of `time`; milliseconds 0.
DateTime CombineDateTime(DateTime date, DateTime time);
// The date of `value` at the given time of day; milliseconds 0. The parts are added as they are,
// so callers pass a valid time.
DateTime SetTimeOfDay(DateTime value, int hour, int minute, int second);

// Monday 00:00:00.000 to Sunday 23:59:59.999 of the week holding `value`.
void WeekRange(DateTime value, DateTime& first, DateTime& last);
// The first day 00:00:00.000 to the last day 23:59:59.999 of the month holding `value`.
void MonthRange(DateTime value, DateTime& first, DateTime& last);
// As MonthRange and WeekRange, but ending at 23:59:59 with 0 milliseconds.
void MonthDayRange(DateTime value, DateTime& first, DateTime& last);
void WeekDayRange(DateTime value, DateTime& first, DateTime& last);

// The same day at 23:59:59.000 and at 00:00:00.000.
DateTime EndOfDayTime(DateTime value);
DateTime StartOfDayTime(DateTime value);

// The local value minus the zone's offset from UTC at that moment (summer time included).
DateTime LocalToUTC(DateTime value);
// "yyyy-mm-ddThh:nn:ssZ" of the value as it is: callers pass a value already in UTC.
QString DateTimeToISO(DateTime value);

DateTime TruncToMinutes(DateTime value);
// Every moment the task model stores passes through this.
DateTime TruncToSeconds(DateTime value);
