#include "lang/RelativeDateText.h"

#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

namespace {

// Read through pointers at each call, so the words follow the language applied last.
const QString* const monthWords[12] = {
    &lib_lng_Date_MonthText1, &lib_lng_Date_MonthText2,  &lib_lng_Date_MonthText3,  &lib_lng_Date_MonthText4,
    &lib_lng_Date_MonthText5, &lib_lng_Date_MonthText6,  &lib_lng_Date_MonthText7,  &lib_lng_Date_MonthText8,
    &lib_lng_Date_MonthText9, &lib_lng_Date_MonthText10, &lib_lng_Date_MonthText11, &lib_lng_Date_MonthText12,
};

const QString* const dayWords[7] = {
    &lib_lng_Date_Day1, &lib_lng_Date_Day2, &lib_lng_Date_Day3, &lib_lng_Date_Day4,
    &lib_lng_Date_Day5, &lib_lng_Date_Day6, &lib_lng_Date_Day7,
};

const QString* const shortDayWords[7] = {
    &lib_lng_Date_ShortDay1, &lib_lng_Date_ShortDay2, &lib_lng_Date_ShortDay3, &lib_lng_Date_ShortDay4,
    &lib_lng_Date_ShortDay5, &lib_lng_Date_ShortDay6, &lib_lng_Date_ShortDay7,
};

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

// "hh:mm"; seconds are never shown.
QString TimeText(DateTime dt) {
    return TwoDigits(dt.Hour()) + u':' + TwoDigits(dt.Minute());
}

QString WeekdayWord(DateTime dt, bool shortName) {
    const int index = dt.DayOfWeek() - 1;
    return shortName ? *shortDayWords[index] : *dayWords[index];
}

// "5 march 2024 y."
QString FullDate(DateTime dt) {
    int year = 0, month = 0, day = 0;
    dt.DecodeDate(year, month, day);
    return QString::number(day) + u' ' + *monthWords[month - 1] + u' ' + QString::number(year) + u' ' +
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
    const std::int64_t days = DT.DayNumber() - CurrentClock().Now().DayNumber();
    const QString time = TimeText(DT);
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
