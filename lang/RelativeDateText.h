#pragma once

#include "lang/DateTime.h"

#include <QString>

// A date and time as text in the current language. DT zero gives lib_lng_Date_DTNoResult.
// LongForm: the full date ("5 march 2024 y."), then a blank and "hh:mm" unless the time of day
// is exactly midnight, which stands for a date without time.
// Otherwise near days read relatively ("Today at 09:30", "Thursday, 09:30") and far ones in full
// with weekday and time. "Today" is read from CurrentClock(). ShortDayNames picks "Th" over "Thursday".
void DateTimeToRelativeText(bool LongForm, bool ShortDayNames, QString& S, DateTime DT);

// A date in full ("5 march 2024 y."), with the weekday and ", " before it unless NoWeekday.
void DateToLongText(bool NoWeekday, QString& S, DateTime DT);
