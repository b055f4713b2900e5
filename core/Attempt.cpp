#include "core/Attempt.h"

#include "core/DateStamp.h"

namespace {

// A whole number as the writer of the line wrote it; anything else reads 0.
std::int32_t ReadInt(QStringView text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

DateTime ReadStamp(QStringView text, bool& damaged) {
    bool valid = true;
    const DateTime value = StampToDateTime(text, &valid);
    if (!valid)
        damaged = true;
    return value;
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
    TZB_Attempt attempt;
    bool anyDamage = false;
    qsizetype pos = 0;
    // The next field, or an empty view when no "|" is left.
    auto nextField = [&](bool& found) -> QStringView {
        const qsizetype bar = sValue.indexOf(u'|', pos);
        if (bar < 0) {
            found = false;
            return {};
        }
        found = true;
        const QStringView field = sValue.mid(pos, bar - pos);
        pos = bar + 1;
        return field;
    };

    bool found = false;
    const QStringView begin = nextField(found);
    if (found && !begin.isEmpty()) {
        attempt.dtBegin = ReadStamp(begin, anyDamage);
        const QStringView seconds = nextField(found);
        if (found && !seconds.isEmpty()) {
            attempt.iAllSec = ReadInt(seconds);
            for (;;) {
                const QStringView field = nextField(found);
                if (!found || field.isEmpty())
                    break;
                const qsizetype eq = field.indexOf(u'=');
                const QStringView key = eq < 0 ? QStringView() : field.left(eq);
                const QStringView value = eq < 0 ? field : field.mid(eq + 1);
                if (key == u"LMD")
                    attempt.dtModified = ReadStamp(value, anyDamage);
                else if (key == u"NMD")
                    attempt.dtDef = ReadStamp(value, anyDamage);
                else if (key == u"NMS")
                    attempt.iDef = ReadInt(value);
                else if (key == u"DEL")
                    attempt.bDeleted = value == u"1";
                else if (key == u"MAD")
                    attempt.bManualAdd = value == u"1";
            }
        }
    }
    if (damaged)
        *damaged = anyDamage;
    return attempt;
}
