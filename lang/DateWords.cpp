/*
 * Maps month and weekday numbers to the date words held in the shared language texts. Each table
 * holds pointers to those texts in number order, and Pick turns the 1-based number into an index
 * and returns an empty string for any number outside the table.
 */
#include "lang/DateWords.h"

#include "lang/LangTexts.h"

namespace {

// These are pointers rather than copies, so every call reads the text as it stands now, after
// whichever language was applied last.
const QString* const monthTextWords[12] = {
    &lib_lng_Date_MonthText1, &lib_lng_Date_MonthText2,  &lib_lng_Date_MonthText3,  &lib_lng_Date_MonthText4,
    &lib_lng_Date_MonthText5, &lib_lng_Date_MonthText6,  &lib_lng_Date_MonthText7,  &lib_lng_Date_MonthText8,
    &lib_lng_Date_MonthText9, &lib_lng_Date_MonthText10, &lib_lng_Date_MonthText11, &lib_lng_Date_MonthText12,
};

const QString* const monthNames[12] = {
    &lib_lng_Date_Month1, &lib_lng_Date_Month2,  &lib_lng_Date_Month3,  &lib_lng_Date_Month4,
    &lib_lng_Date_Month5, &lib_lng_Date_Month6,  &lib_lng_Date_Month7,  &lib_lng_Date_Month8,
    &lib_lng_Date_Month9, &lib_lng_Date_Month10, &lib_lng_Date_Month11, &lib_lng_Date_Month12,
};

const QString* const dayNames[7] = {
    &lib_lng_Date_Day1, &lib_lng_Date_Day2, &lib_lng_Date_Day3, &lib_lng_Date_Day4,
    &lib_lng_Date_Day5, &lib_lng_Date_Day6, &lib_lng_Date_Day7,
};

const QString* const shortDayNames[7] = {
    &lib_lng_Date_ShortDay1, &lib_lng_Date_ShortDay2, &lib_lng_Date_ShortDay3, &lib_lng_Date_ShortDay4,
    &lib_lng_Date_ShortDay5, &lib_lng_Date_ShortDay6, &lib_lng_Date_ShortDay7,
};

// N is taken from the array type, so the range check always matches the table's length. The static
// empty string gives out-of-range numbers a reference that stays valid.
template <std::size_t N> const QString& Pick(const QString* const (&words)[N], int number) {
    static const QString none;
    return number >= 1 && number <= static_cast<int>(N) ? *words[number - 1] : none;
}

} // namespace

const QString& MonthTextWord(int month) {
    return Pick(monthTextWords, month);
}

const QString& MonthName(int month) {
    return Pick(monthNames, month);
}

const QString& DayName(int weekday) {
    return Pick(dayNames, weekday);
}

const QString& ShortDayName(int weekday) {
    return Pick(shortDayNames, weekday);
}
