#pragma once

#include "lang/DateTime.h"

#include <QString>

// A date and time as text in the current language: near days relatively ("Today at 09:30"),
// far ones in full. "Today" is read from CurrentClock(). DT zero gives lib_lng_Date_DTNoResult.
void DateTimeToRelativeText(bool LongForm, bool ShortDayNames, QString& S, DateTime DT);

// A date in full ("5 march 2024 y."), with the weekday before it unless NoWeekday.
void DateToLongText(bool NoWeekday, QString& S, DateTime DT);
