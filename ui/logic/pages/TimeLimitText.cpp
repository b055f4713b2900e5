#include "ui/logic/pages/TimeLimitText.h"

#include "core/text/TextHelpers.h"

#include <QRegularExpression>

#include <algorithm>

QString TimeLimitToText(int minutes) {
    minutes = std::max(minutes, 0);
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> TimeLimitFromText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    // \d takes ASCII digits only; a digit of another script is read as the one it stands for.
    const QRegularExpressionMatch match = pattern.match(WithAsciiDigits(text.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    if (minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}
