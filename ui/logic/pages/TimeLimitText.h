#pragma once

#include <QString>

#include <optional>

// A task's time limit as the limit page shows and takes it: "hh:mm", hours 0 to 99.

// "02:15" for 135 minutes; hours beyond 99 are written out as they are (and then refused).
QString TimeLimitToText(int minutes);
// The minutes of "h:mm" or "hh:mm" (blanks around are ignored); empty for anything else,
// minutes above 59 included. Digits of any script are read, as in the attempt's length.
std::optional<int> TimeLimitFromText(const QString& text);
