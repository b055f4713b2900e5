/*
 * Turns a DateTime into text in the current language from global texts and date words. The
 * relative form subtracts the current day number, taken from CurrentClock, from DT's day number
 * and picks a wording by the difference. The long forms build the date from the day, the month
 * word, the year and the short year word.
 */
#include "lang/RelativeDateText.h"

#include "lang/Clock.h"
#include "lang/DateWords.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

namespace {

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

// "hh:mm"; seconds are never shown.
QString TimeText(DateTime dt) {
    return TwoDigits(dt.Hour()) + u':' + TwoDigits(dt.Minute());
}

QString WeekdayWord(DateTime dt, bool shortName) {
    return shortName ? ShortDayName(dt.DayOfWeek()) : DayName(dt.DayOfWeek());
}

// "5 march 2024 y."
QString FullDate(DateTime dt) {
    int year = 0, month = 0, day = 0;
    dt.DecodeDate(year, month, day);
    return QString::number(day) + u' ' + MonthTextWord(month) + u' ' + QString::number(year) + u' ' +
           lib_lng_Date_YearShort;
}

} // namespace

void DateTimeToRelativeText(bool LongForm, bool ShortDayNames, QString& S, DateTime DT) {
    if (DT.IsZero()) {
        S = lib_lng_Date_DTNoResult;
        return;
    }
    if (LongForm) {
        S = FullDate(DT);
        // Midnight stands for "a date without a time".
        if (DT.MsOfDay() != 0)
            S += u' ' + TimeText(DT);
        return;
    }
    // Example: a DT three days after today gives days 3 and "weekday, hh:mm". A DT seven or more
    // days ahead, or any earlier day except yesterday, also gets the full date.
    const std::int64_t days = DT.DayNumber() - CurrentClock().Now().DayNumber();
    const QString time = TimeText(DT);
    // The yesterday, today and tomorrow patterns take the time as their one argument.
    if (days == -1)
        S = FormatText(lib_lng_Date_DTYesterday, {time});
    else if (days == 0)
        S = FormatText(lib_lng_Date_DTToday, {time});
    else if (days == 1)
        S = FormatText(lib_lng_Date_DTTomorrow, {time});
    else if (days >= 2 && days <= 6)
        S = WeekdayWord(DT, ShortDayNames) + QStringLiteral(", ") + time;
    else
        S = WeekdayWord(DT, ShortDayNames) + QStringLiteral(", ") + FullDate(DT) + QStringLiteral(", ") +
            time;
}

void DateToLongText(bool NoWeekday, QString& S, DateTime DT) {
    if (DT.IsZero()) {
        S = lib_lng_Date_DTNoResult;
        return;
    }
    S = NoWeekday ? FullDate(DT) : WeekdayWord(DT, false) + QStringLiteral(", ") + FullDate(DT);
}
