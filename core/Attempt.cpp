#include "core/Attempt.h"

#include "core/DateStamp.h"

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// A whole number as the writer of the line wrote it; anything else reads 0.
template <typename View> std::int32_t ReadInt(View text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Position of `c` at or after `from`, or -1. A plain scan: the fields are a few characters long,
// too short for the general string search to pay off.
template <typename View> qsizetype IndexOf(View text, char16_t c, qsizetype from) {
    const auto found = std::find(text.begin() + from, text.end(), c);
    return found == text.end() ? -1 : found - text.begin();
}

// A length the program could have written; anything else is damage.
template <typename View> std::int32_t ReadSeconds(View text, bool& damaged) {
    const std::int32_t value = ReadInt(text);
    if (value < 0 || value > TZB_Attempt::MaxSeconds) {
        damaged = true;
        return 0;
    }
    return value;
}

template <typename View> DateTime ReadStamp(View text, bool& damaged) {
    bool valid = true;
    const DateTime value = StampToDateTime(text, &valid);
    if (!valid)
        damaged = true;
    return value;
}

// One reader for both kinds of text: UTF-16 and the Latin-1 bytes of the attempt column.
template <typename View> TZB_Attempt ReadAttempt(View sValue, bool* damaged) {
    TZB_Attempt attempt;
    bool anyDamage = false;
    qsizetype pos = 0;
    // The next field, or an empty view when no "|" is left.
    auto nextField = [&](bool& found) -> View {
        const qsizetype bar = IndexOf(sValue, u'|', pos);
        if (bar < 0) {
            found = false;
            return {};
        }
        found = true;
        const View field = sValue.mid(pos, bar - pos);
        pos = bar + 1;
        return field;
    };

    bool found = false;
    const View begin = nextField(found);
    if (found && !begin.isEmpty()) {
        attempt.dtBegin = ReadStamp(begin, anyDamage);
        const View seconds = nextField(found);
        if (found && !seconds.isEmpty()) {
            attempt.iAllSec = ReadSeconds(seconds, anyDamage);
            for (;;) {
                const View field = nextField(found);
                if (!found || field.isEmpty())
                    break;
                const qsizetype eq = IndexOf(field, u'=', 0);
                const View key = eq < 0 ? View() : field.left(eq);
                const View value = eq < 0 ? field : field.mid(eq + 1);
                if (key == "LMD"_L1)
                    attempt.dtModified = ReadStamp(value, anyDamage);
                else if (key == "NMD"_L1)
                    attempt.dtDef = ReadStamp(value, anyDamage);
                else if (key == "NMS"_L1)
                    attempt.iDef = ReadInt(value);
                else if (key == "DEL"_L1)
                    attempt.bDeleted = value == "1"_L1;
                else if (key == "MAD"_L1)
                    attempt.bManualAdd = value == "1"_L1;
            }
        }
    }
    if (damaged)
        *damaged = anyDamage;
    return attempt;
}

} // namespace

void TZB_Attempt::AppendTo(QString& out) const {
    AppendStamp(out, dtBegin);
    out += u'|';
    out += QString::number(iAllSec);
    out += u'|';
    if (!dtModified.IsZero()) {
        out += u"LMD=";
        AppendStamp(out, dtModified);
        out += u"|NMD=";
        AppendStamp(out, dtDef);
        out += u"|NMS=";
        out += QString::number(iDef);
        out += u'|';
    }
    if (bDeleted)
        out += u"DEL=1|";
    if (bManualAdd)
        out += u"MAD=1|";
}

QString TZB_Attempt::SaveToString() const {
    QString line;
    line.reserve(64);
    AppendTo(line);
    return line;
}

TZB_Attempt TZB_Attempt::CreateFromString(QStringView sValue, bool* damaged) {
    return ReadAttempt(sValue, damaged);
}

TZB_Attempt TZB_Attempt::CreateFromString(QLatin1StringView sValue, bool* damaged) {
    return ReadAttempt(sValue, damaged);
}
