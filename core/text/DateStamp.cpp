#include "core/text/DateStamp.h"

namespace {

// A group of `count` characters at `pos` as a decimal number; 0 when any of them is no digit.
template <typename View> int ReadGroup(View text, qsizetype pos, qsizetype count) {
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return value;
}

DateTime FromPartsOrZero(bool* valid, int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0) {
    const auto result = DateTime::FromParts(year, month, day, hour, minute, second);
    if (valid)
        *valid = result.has_value();
    return result.value_or(DateTime());
}

// One reader for both kinds of text: UTF-16 and the Latin-1 bytes of the attempt column.
template <typename View> DateTime ReadStamp(View text, bool* valid) {
    if (text.size() != 14) {
        if (valid)
            *valid = true;
        return DateTime();
    }
    return FromPartsOrZero(valid, ReadGroup(text, 0, 4), ReadGroup(text, 4, 2), ReadGroup(text, 6, 2),
                           ReadGroup(text, 8, 2), ReadGroup(text, 10, 2), ReadGroup(text, 12, 2));
}

// Writes `count` digits of a non-negative value, zero-filled from the left.
void WriteDigits(QChar* out, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
}

} // namespace

void AppendStamp(QString& out, DateTime value) {
    int year = 0, month = 0, day = 0;
    value.DecodeDate(year, month, day);
    if (year < 1 || year > 9999) {
        // No stamp can hold it; store "not set" rather than a text that reads back as garbage.
        AppendStamp(out, DateTime());
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + 14);
    QChar* p = out.data() + start;
    WriteDigits(p, year, 4);
    WriteDigits(p + 4, month, 2);
    WriteDigits(p + 6, day, 2);
    WriteDigits(p + 8, value.Hour(), 2);
    WriteDigits(p + 10, value.Minute(), 2);
    WriteDigits(p + 12, value.Second(), 2);
}

QString DateTimeToStamp(DateTime value) {
    QString out;
    out.reserve(14);
    AppendStamp(out, value);
    return out;
}

DateTime StampToDateTime(QStringView text, bool* valid) {
    return ReadStamp(text, valid);
}

DateTime StampToDateTime(QLatin1StringView text, bool* valid) {
    return ReadStamp(text, valid);
}

DateTime DayStampToDate(QStringView text, bool* valid) {
    if (text.size() != 8) {
        if (valid)
            *valid = true;
        return DateTime();
    }
    return FromPartsOrZero(valid, ReadGroup(text, 4, 4), ReadGroup(text, 2, 2), ReadGroup(text, 0, 2));
}
