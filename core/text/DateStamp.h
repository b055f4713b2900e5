#pragma once

#include "lang/DateTime.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// The date stamp "yyyymmddhhnnss": the one date form of the task database, the attempt lines, the
// settings file and the emergency-copy marker. Milliseconds are never written. The zero value
// is written as "18991230000000" and reads back as zero.

QString DateTimeToStamp(DateTime value);
// Appends the 14 characters without a temporary string (the database writer's hot path).
// A value outside the years 1 to 9999 is written as the zero value.
void AppendStamp(QString& out, DateTime value);

// Reading never throws, so a damaged line cannot stop a load:
// - a text that is not exactly 14 characters gives the zero value and *valid = true
//   (nothing was stored there);
// - a 14-character text whose numbers form no date-time (month 13, day 0, year 0, hour 24, ...)
//   gives the zero value and *valid = false, so the caller can log or skip it.
// A group of digits that is no number counts as 0. Fast: no allocation, no time-zone lookup.
DateTime StampToDateTime(QStringView text, bool* valid = nullptr);
// The same for Latin-1 text, read as it is stored rather than widened first.
DateTime StampToDateTime(QLatin1StringView text, bool* valid = nullptr);

// The day stamp "ddmmyyyy" (read only), with the same rules for 8 characters. The result is the
// start of that day.
DateTime DayStampToDate(QStringView text, bool* valid = nullptr);
