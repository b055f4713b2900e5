/*
 * Turns the update index's bytes into one offered version per asked section: the ini is loaded
 * within fixed size, section and key limits, then each section's Version, Size, Date, FileUrl and
 * Sha256 are read and normalized.
 */
#include "online/UpdateIndex.h"

#include "lang/IniDocument.h"

#include <limits>

using namespace Qt::StringLiterals;

// Keeps every digit wherever it stands, so "1 048 576" reads 1048576; the check before each step
// makes a value that would pass the 64-bit maximum read -1 instead of wrapping.
std::int64_t ParseIndexSize(const QString& text) {
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(u'-');
    std::int64_t value = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            continue;
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return -1;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// The text is day, month, year, while FromParts takes them year first, so the slices are passed in
// reverse order.
DateTime ParseIndexDate(const QString& text) {
    if (text.size() != 8)
        return DateTime();
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return DateTime();
    }
    const std::optional<DateTime> date =
        DateTime::FromParts(text.mid(4, 4).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt());
    return date.value_or(DateTime());
}

UpdateIndexRead ReadUpdateIndex(const QByteArray& bytes, const QStringList& sections) {
    UpdateIndexRead read;
    IniDocument ini;
    // A reply over the limit leaves the document empty, so every asked section comes back unfound
    // yet still gets its entry.
    if (bytes.size() <= MaxUpdateIndexBytes)
        ini.LoadFromBytes(bytes, MaxUpdateIndexSections, MaxUpdateIndexKeys);
    const QString keys[] = {u"Version"_s, u"Size"_s, u"Date"_s, u"FileUrl"_s};
    for (const QString& section : sections) {
        UpdateIndexEntry entry;
        if (!section.trimmed().isEmpty() && ini.SectionExists(section)) {
            for (const QString& key : keys)
                entry.found = entry.found || ini.ValueExists(section, key);
            if (ini.ValueExists(section, keys[0]))
                entry.version.SetFromString(ini.ReadString(section, keys[0]));
            entry.version.Size = ParseIndexSize(ini.ReadString(section, keys[1]));
            entry.version.DT = ParseIndexDate(ini.ReadString(section, keys[2]));
            entry.version.Url = ini.ReadString(section, keys[3]).trimmed();
            entry.sha256 = ini.ReadString(section, u"Sha256"_s).trimmed().toLower();
        }
        read.anyKnownKey = read.anyKnownKey || entry.found;
        read.entries.append(entry);
    }
    return read;
}
