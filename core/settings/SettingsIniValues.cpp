/*
 * Converts settings-file values between their text form and program values, and checks keys and
 * section names before they are written. Every reader takes an optional damage flag that is set
 * when a value is present but cannot be read, and the reader then returns its default or an empty
 * result so loading can go on. Compressed values are layered: lines become UTF-8 with a byte-order
 * mark and CR LF endings, those bytes are compressed, and the packed bytes are stored as
 * upper-case hexadecimal, and reading reverses these steps. IsStorableIniKey and
 * IsReservedSectionName let section savers refuse identifiers that would break the file's layout.
 */
#include "core/settings/SettingsIniValues.h"

#include "core/database/StreamCompression.h"
#include "core/log/Log.h"
#include "core/text/DateStamp.h"
#include "lang/IniDocument.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Raises the caller's damage flag when it passed one.
void MarkBad(bool* bad) {
    if (bad)
        *bad = true;
}

// The whole number under the key. A missing or empty value gives nothing and leaves the
// caller's default in place quietly; a value that is no number also gives nothing, and is
// reported as damage.
std::optional<qint64> ReadIniWholeNumber(const IniDocument& ini, const QString& section, const QString& key,
                                         bool* bad) {
    // Checking presence first keeps a missing key apart from a damaged one, so only the damaged
    // one sets bad.
    if (!ini.ValueExists(section, key))
        return std::nullopt;
    const QString text = ini.ReadString(section, key);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Blanks at the ends are trimmed and only base 10 is accepted: " 12 " gives 12, while "1.5" or
    // "0x10" fails and is reported.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        MarkBad(bad);
        return std::nullopt;
    }
    return value;
}

} // namespace

bool ReadIniBool(const IniDocument& ini, const QString& section, const QString& key, bool defaultValue,
                 bool* bad) {
    const std::optional<qint64> value = ReadIniWholeNumber(ini, section, key, bad);
    // Any nonzero number counts as true, so "2" and "-1" both read as true.
    return value ? *value != 0 : defaultValue;
}

int ReadIniInt(const IniDocument& ini, const QString& section, const QString& key, int defaultValue,
               bool* bad) {
    const std::optional<qint64> value = ReadIniWholeNumber(ini, section, key, bad);
    if (!value)
        return defaultValue;
    // A number that fits qint64 but not int, such as 3000000000, is damage and falls back to the
    // default.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        MarkBad(bad);
        return defaultValue;
    }
    return static_cast<int>(*value);
}

DateTime ReadIniStamp(const IniDocument& ini, const QString& section, const QString& key, bool* bad) {
    bool valid = true;
    const DateTime value = StampToDateTime(ini.ReadString(section, key), &valid);
    if (!valid)
        MarkBad(bad);
    return value;
}

QByteArray ReadIniBytes(const IniDocument& ini, const QString& section, const QString& key, bool* bad) {
    QByteArray bytes;
    // HexToBytes clears its output on failure, so bad hex gives an empty array.
    if (!HexToBytes(ini.ReadString(section, key), bytes)) {
        MarkBad(bad);
        return {};
    }
    return bytes;
}

QByteArray ReadIniCompressedBytes(const IniDocument& ini, const QString& section, const QString& key,
                                  bool* bad) {
    // Bad hex reads as empty, already reported.
    const QByteArray packed = ReadIniBytes(ini, section, key, bad);
    if (packed.isEmpty())
        return {};
    QByteArray bytes;
    // The inflated size is capped relative to the packed size, so a small value cannot expand to
    // an unbounded buffer.
    if (DecompressStream(packed, bytes, MaxIniInflatedSize(packed.size()))) {
        MarkBad(bad);
        return {};
    }
    return bytes;
}

std::int64_t MaxIniInflatedSize(qsizetype packedSize) {
    // Lists of identifiers and card texts pack a few times smaller; a value that claims far more
    // is damaged or hostile, and reading it must not cost far more than the file itself.
    constexpr std::int64_t kRatio = 64;
    constexpr std::int64_t kFloor = std::int64_t{1} << 20;
    // For example, 1000 packed bytes allow 64 × 1000 + 1048576 = 1112576 bytes, unless
    // MaxDecompressedSize is smaller.
    return std::min(MaxDecompressedSize, kRatio * std::int64_t{packedSize} + kFloor);
}

QStringList ReadIniCompressedLines(const IniDocument& ini, const QString& section, const QString& key,
                                   bool* bad) {
    // Damaged bytes read as empty, already reported, and give no lines.
    return Utf8ToLines(ReadIniCompressedBytes(ini, section, key, bad), bad);
}

bool IsStorableIniKey(const QString& key) {
    // A leading ";" would turn the line into a comment, and blanks at the ends would change the
    // key when it is read back.
    if (key.isEmpty() || key.startsWith(u';') || key != key.trimmed())
        return false;
    for (const QChar c : key) {
        // "=" would split the key from its value, and brackets or line breaks could start a new
        // section or line.
        if (c == u'=' || c == u'[' || c == u']' || c.category() == QChar::Other_Control ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

void LogRefusedIniKey(const QString& key) {
    QString shown = key;
    // Control characters become spaces, and the name is cut to 64 characters, so a refused key
    // cannot break or flood the log line.
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    LogIt(QStringLiteral("Save settings ini: key refused \"%1\"").arg(shown.left(64)));
}

void WriteIniBool(IniDocument& ini, const QString& section, const QString& key, bool value) {
    ini.WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void WriteIniInt(IniDocument& ini, const QString& section, const QString& key, int value) {
    ini.WriteString(section, key, QString::number(value));
}

void WriteIniStamp(IniDocument& ini, const QString& section, const QString& key, DateTime value) {
    ini.WriteString(section, key, DateTimeToStamp(value));
}

void WriteIniBytes(IniDocument& ini, const QString& section, const QString& key, const QByteArray& value) {
    ini.WriteString(section, key, BytesToHex(value));
}

bool WriteIniCompressedBytes(IniDocument& ini, const QString& section, const QString& key,
                             const QByteArray& bytes) {
    QByteArray packed;
    if (CompressStream(bytes, packed))
        return false;
    WriteIniBytes(ini, section, key, packed);
    return true;
}

bool WriteIniCompressedLines(IniDocument& ini, const QString& section, const QString& key,
                             const QStringList& lines) {
    return WriteIniCompressedBytes(ini, section, key, LinesToUtf8(lines));
}

QByteArray LinesToUtf8(const QStringList& lines) {
    QString text;
    // The byte-order mark goes first and every line, the last included, ends in CR LF; an empty
    // list therefore still produces the mark alone.
    text.append(QChar(0xFEFF));
    for (const QString& line : lines)
        text.append(line).append(u"\r\n");
    return text.toUtf8();
}

QStringList Utf8ToLines(const QByteArray& bytes, bool* bad) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // The decoder keeps going past malformed bytes, so lines are still returned and only the flag
    // records the damage.
    if (decoder.hasError())
        MarkBad(bad);
    // The mark LinesToUtf8 writes is removed so it does not become part of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // Each pass takes one line and then consumes at most one CR and one LF after it: "a\r\nb\rc\n"
    // gives a, b and c, and "\n\n" gives two empty lines, while a final line end adds no empty
    // line.
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.mid(start, end - start));
        if (end < size && text[end] == u'\r')
            ++end;
        if (end < size && text[end] == u'\n')
            ++end;
        start = end;
    }
    return lines;
}

QString BytesToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

bool HexToBytes(const QString& hex, QByteArray& bytes) {
    bytes.clear();
    // Every byte needs two digits, so an odd length cannot be valid.
    if (hex.size() % 2 != 0)
        return false;
    bytes.reserve(hex.size() / 2);
    auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        // Each pair combines high and low digits: "4f" gives 4 × 16 + 15 = 79.
        bytes.append(static_cast<char>(high * 16 + low));
    }
    return true;
}

bool IsReservedSectionName(const QString& name) {
    // The file's fixed section names; a folder section with one of these names would overwrite
    // that section.
    static const QStringList kFixed = {
        QStringLiteral("Main"),     QStringLiteral("WorkingNotes"), QStringLiteral("Groups"),
        QStringLiteral("MainList"), QStringLiteral("ClientFolder"), QStringLiteral("CategoryFolder"),
        QStringLiteral("Client"),   QStringLiteral("Category"),     QStringLiteral("Rules"),
    };
    // Comparison ignores case and blanks at the ends, so " groups " is reserved as well.
    const QString clean = name.trimmed();
    for (const QString& fixed : kFixed) {
        if (clean.compare(fixed, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Section families: anything starting "Rule_", containing "Trello" or ending "_st" belongs to
    // rules, board data or per-entry settings.
    return clean.startsWith(QLatin1StringView("Rule_"), Qt::CaseInsensitive) ||
           clean.contains(QLatin1StringView("Trello"), Qt::CaseInsensitive) ||
           clean.endsWith(QLatin1StringView("_st"), Qt::CaseInsensitive);
}
