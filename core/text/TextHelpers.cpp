/*
 * Small text routines for padding, cutting, splitting and reading numbers; each works only on its
 * arguments and keeps no state.
 */
#include "core/text/TextHelpers.h"

#include <QSet>

#include <limits>

QString ZeroPadded(std::int64_t value, int digits) {
    const bool negative = value < 0;
    // Through unsigned so the smallest value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // rightJustified pads but never cuts, so 123 with 2 digits stays "123".
    QString text = QString::number(magnitude).rightJustified(digits, u'0');
    if (negative)
        text.prepend(u'-');
    return text;
}

QString SecondsToHourMin(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = (seconds - 3600 * hours) / 60;
    return QString::number(hours) + u':' + ZeroPadded(minutes, 2);
}

QString BrToLineBreak(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("</br>"), QString(QChar(13)), Qt::CaseInsensitive);
    return result;
}

void TruncateText(QString& text, int N, bool dots) {
    if (text.size() < N)
        return;
    if (dots) {
        // With N of 3 or less nothing of the text is kept, so the result is "..." alone.
        text.truncate(N > 3 ? N - 3 : 0);
        text += QStringLiteral("...");
    } else {
        text.truncate(N > 0 ? N : 0);
    }
}

void DefaultOrTruncate(QString& text, const QString& defaultText, int N) {
    if (text.isEmpty())
        text = defaultText;
    else if (N > 0 && text.size() > N)
        text.truncate(N);
}

void SplitNameValue(QStringView text, QString& name, QString& value) {
    // indexOf finds the first "=", so "a=b=c" gives name "a" and value "b=c".
    const qsizetype pos = text.indexOf(u'=');
    if (pos < 0) {
        name.clear();
        value = text.toString();
        return;
    }
    name = text.left(pos).toString();
    value = text.mid(pos + 1).toString();
}

QString WithAsciiDigits(QStringView text) {
    QString result = text.toString();
    for (QChar& c : result) {
        const int value = c.digitValue();
        // Each QChar is one UTF-16 unit, so a digit outside the basic plane, stored as a surrogate
        // pair, is not a digit here and stays as it is.
        if (c.isDigit() && value >= 0 && value <= 9)
            c = QChar(char16_t(u'0' + value));
    }
    return result;
}

std::int64_t TextToInt64(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text = text.mid(1);
    }
    // Negative numbers reach one further than positive ones.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    bool anyDigit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            continue;
        const unsigned digit = u - u'0';
        // Stops before magnitude * 10 + digit can pass the limit: a positive magnitude of
        // 922337203685477580 takes a 7 but returns 0 on an 8, while a negative one also takes the
        // 8.
        if (magnitude > (limit - digit) / 10)
            return 0;
        magnitude = magnitude * 10 + digit;
        anyDigit = true;
    }
    if (!anyDigit)
        return 0;
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become the smallest int64 value.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

void DedupeStrings(QStringList& list) {
    QStringList kept;
    QSet<QString> seen;
    for (const QString& line : std::as_const(list)) {
        // " abc" and "ABC " share the key "ABC", so only the first of them is kept, unchanged.
        const QString key = line.trimmed().toUpper();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(line);
    }
    list = std::move(kept);
}
