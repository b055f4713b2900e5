/*
 * Builds the shared duration text from seconds, picking the form by the largest non-zero part and
 * padding minutes through ZeroPadded.
 */
#include "core/text/DurationText.h"

#include "core/text/TextHelpers.h"
#include "lang/LangTexts.h"

QString SecondsToString(std::int64_t nValue, bool bOnlyNumbers) {
    // Division truncates toward zero, so every part of a negative value is negative too.
    const std::int64_t hours = nValue / 3600;
    const int minutes = static_cast<int>((nValue % 3600) / 60);
    const int seconds = static_cast<int>(nValue % 60);

    // 5400 gives hours 1 and minutes 30, so "1:30"; 150 gives hours 0 and minutes 2, so "2" and
    // the 30 seconds are dropped.
    if (hours != 0) {
        QString text = QString::number(hours) + u':' + ZeroPadded(minutes, 2);
        if (!bOnlyNumbers)
            text += u' ' + lib_lng_Date_HourShort;
        return text;
    }
    if (minutes != 0)
        return bOnlyNumbers ? QString::number(minutes)
                            : QString::number(minutes) + u' ' + lib_lng_Date_MinShort;
    return bOnlyNumbers ? QString::number(seconds) : QString::number(seconds) + u' ' + lib_lng_Date_SecShort;
}
