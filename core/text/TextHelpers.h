#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <type_traits>

// A whole number with at least `digits` digits, zero-filled after the sign (-1 with 2 digits
// gives "-01"), as "%2.2d" would write it.
QString ZeroPadded(std::int64_t value, int digits);

// "h:mm" of a number of seconds (7530 gives "2:05", 59 gives "0:00").
QString SecondsToHourMin(int seconds);

// Every "</br>", in any letter case, becomes a carriage return.
QString BrToLineBreak(const QString& text);

// A text of N or more characters is cut to N; with dots the last three of those become "...",
// so a text of exactly N characters also ends in "...".
void TruncateText(QString& text, int N, bool dots);

// An empty text becomes the default; otherwise, unless N is 0, it is cut to its first N characters.
void DefaultOrTruncate(QString& text, const QString& defaultText, int N);

// Splits at the first "=". Without "=" the name is empty and the value is the whole text.
void SplitNameValue(QStringView text, QString& name, QString& value);

// The text with every decimal digit of any script (what QChar::isDigit takes: Arabic-Indic,
// full-width, Devanagari, ...) written as its ASCII digit; everything else stays, numerals that are
// no decimal digits (superscripts, Roman numerals) too. A field reads typed numbers through it, so
// that every digit it accepts is a digit it reads.
QString WithAsciiDigits(QStringView text);

// Lenient number reading for values typed by people: the trimmed text loses every character that
// is no decimal digit (" -12a3 " reads -123, "1,5" reads 15); only a leading "-" is kept.
// No digits, or a number out of range, gives 0.
std::int64_t TextToInt64(QStringView text);

// Keeps, in order, the lines that are not blank and whose trimmed upper-case form has not been
// kept before; kept lines stay as they were.
void DedupeStrings(QStringList& list);

// Closed ranges: touching ends overlap.
constexpr bool RangesOverlap(std::int64_t aBegin, std::int64_t aEnd, std::int64_t bBegin, std::int64_t bEnd) {
    return bEnd >= aBegin && aEnd >= bBegin;
}

// A value outside [low, high] is replaced by the default.
template <typename T>
void ClampOrDefault(T& value, std::type_identity_t<T> low, std::type_identity_t<T> high,
                    std::type_identity_t<T> defaultValue) {
    if (value < low || value > high)
        value = defaultValue;
}
