#pragma once

#include <QString>

// The date words of the language applied last, by number.
// Months run 1 to 12, weekdays 1 (Monday) to 7 (Sunday); a number out of range gives "".
const QString& MonthTextWord(int month);  // as used after a day number ("march", "марта")
const QString& MonthName(int month);      // standing alone ("March", "Март")
const QString& DayName(int weekday);      // "Monday"
const QString& ShortDayName(int weekday); // "Mo"
