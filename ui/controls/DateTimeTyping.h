#pragma once

class QDateTimeEdit;

// Lets a date or time field take what is typed after Ctrl+A: a date-time edit refuses a digit
// typed over its whole text, so the digit goes into the first part (the hours, the day) and the
// typing runs on from there, as after a click on that part.
void TypeOverWholeDateTime(QDateTimeEdit* edit);
