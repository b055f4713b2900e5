#include "ui/logic/pages/DurationEntry.h"

#include "core/text/TextHelpers.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kMaxHourDigits = 4;

bool AllDigits(const QString& part) {
    return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The parts between the colons, each digit of any script read as its ASCII digit.
QStringList Parts(const QString& text) {
    return WithAsciiDigits(text.trimmed()).split(QLatin1Char(':'));
}

} // namespace

QString DurationText(int seconds) {
    const int value = std::clamp(seconds, 0, kDurationMaxSeconds);
    return QStringLiteral("%1:%2:%3")
        .arg(value / 3600, 2, 10, QLatin1Char('0'))
        .arg((value / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(value % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> ParseDuration(const QString& text) {
    const QStringList parts = Parts(text);
    if (parts.size() != 3)
        return std::nullopt;
    const QString& hours = parts[0];
    if (hours.isEmpty() || hours.size() > kMaxHourDigits || !AllDigits(hours))
        return std::nullopt;
    // One digit is a whole minute or second part, as in a time field: typing "5" over a selected
    // "30" means five minutes, not an unfinished text.
    for (const QString& part : {parts[1], parts[2]})
        if (part.isEmpty() || part.size() > 2 || !AllDigits(part) || part.toInt() >= 60)
            return std::nullopt;
    return hours.toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
}

bool IsPartialDuration(const QString& text) {
    const QStringList parts = Parts(text);
    if (parts.size() > 3)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype longest = i == 0 ? kMaxHourDigits : 2;
        if (parts[i].size() > longest || !AllDigits(parts[i]))
            return false;
    }
    return true;
}
