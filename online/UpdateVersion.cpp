/*
 * Parses dotted version text into four 16-bit parts, prints it back with trailing zero parts
 * dropped, and compares two versions part by part.
 */
#include "online/UpdateVersion.h"

#include <tuple>

namespace {

std::uint16_t PartOf(const QString& text) {
    bool ok = false;
    const std::uint16_t value = text.trimmed().toUShort(&ok);
    return ok ? value : 0;
}

// The text up to the next "." (consumed with it); without a "." the part is empty and the text
// stays for the next one.
QString TakePart(QString& rest) {
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0)
        return QString();
    const QString part = rest.left(dot);
    rest.remove(0, dot + 1);
    return part;
}

} // namespace

void TQVL_Version::SetFromString(const QString& nValue) {
    QString rest = nValue.isEmpty() ? QStringLiteral("0.0.0.0") : nValue;
    Major = PartOf(TakePart(rest));
    Minor = PartOf(TakePart(rest));
    Release = PartOf(TakePart(rest));
    Build = PartOf(rest);
}

QString TQVL_Version::GetTextVersion() const {
    QString text = QString::number(Major) + u'.' + QString::number(Minor);
    if (Build != 0)
        return text + u'.' + QString::number(Release) + u'.' + QString::number(Build);
    if (Release != 0)
        return text + u'.' + QString::number(Release);
    return text;
}

bool IsUpdateAvailable(const TQVL_Version& fNow, const TQVL_Version& fNew) {
    return std::tie(fNew.Major, fNew.Minor, fNew.Release, fNew.Build) >
           std::tie(fNow.Major, fNow.Minor, fNow.Release, fNow.Build);
}
