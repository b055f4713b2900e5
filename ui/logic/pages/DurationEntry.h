#pragma once

#include <QString>

#include <optional>

// Lengths written as hours, minutes and seconds ("00:05:00", "24:00:00", "31:15:00"); the hours
// do not wrap at a day, so an attempt that ran past a day keeps its whole length.
constexpr int kDurationMaxHours = 9999;
constexpr int kDurationMaxSeconds = kDurationMaxHours * 3600 + 59 * 60 + 59;

// At least two digits of hours, then two of minutes and of seconds; negatives show as 0.
QString DurationText(int seconds);

// The seconds of "H:MM:SS" (one to four digits of hours, one or two of minutes and of seconds,
// each under 60); nothing for any other text. A digit may be of any script (an Arabic-Indic
// or full-width digit reads as the digit it stands for): the field takes what the user's keyboard
// types.
std::optional<int> ParseDuration(const QString& text);

// Whether `text` may still become a length as the user types: digits (of any script, as above) and
// up to two colons, each part no longer than a full one.
bool IsPartialDuration(const QString& text);
