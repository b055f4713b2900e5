#pragma once

#include <QString>

#include <cstdint>

// The one duration format of the task list, notifications, reports and summary:
// "1:30 h." from an hour on, "2 min." under an hour (seconds dropped), "59 sec." under a minute.
// bOnlyNumbers leaves the unit words out ("1:30", "2", "59"). Negative values give negative
// parts ("-1:-30 h."). The unit words are those of the language applied last.
QString SecondsToString(std::int64_t nValue, bool bOnlyNumbers);
