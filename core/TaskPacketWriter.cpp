/*
 * Produces the XML datapacket text of the task table. TemplateBytes gives an empty packet holding
 * only the field metadata: it leads with kByteOrderMark and breaks lines with CRLF. Write gives
 * the packet on one line, with no mark, a PARAMS element and one ROW element per TaskRow. Each ROW
 * carries the escaped identifier and every non-empty Base64 column. IsWritableIdentifier checks an
 * identifier beforehand.
 */
#include "core/TaskPacket.h"

#include <array>

namespace {

constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";
constexpr QByteArrayView kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr QByteArrayView kPacketOpen = R"(  <DATAPACKET Version="2.0"><METADATA><FIELDS>)";
constexpr QByteArrayView kFields1 = R"(<FIELD attrname="TaskUID" fieldtype="string" WIDTH="21"/>)"
                                    R"(<FIELD attrname="Title" fieldtype="string" WIDTH="100"/>)";
constexpr QByteArrayView kFields2 = R"(<FIELD attrname="Client" fieldtype="string" WIDTH="21"/>)"
                                    R"(<FIELD attrname="Category" fieldtype="string" WIDTH="21"/>)"
                                    R"(<FIELD attrname="Created" fieldtype="dateTime"/>)"
                                    R"(<FIELD attrname="Completed" fieldtype="dateTime"/>)";
constexpr QByteArrayView kFields3 = R"(<FIELD attrname="Memo" fieldtype="bin.hex" SUBTYPE="Binary"/>)"
                                    R"(<FIELD attrname="SData" fieldtype="bin.hex" SUBTYPE="Binary"/>)"
                                    R"(<FIELD attrname="AttData" fieldtype="bin.hex" SUBTYPE="Binary"/>)";
constexpr QByteArrayView kCrLf = "\r\n";

// What each byte becomes inside a double-quoted attribute value; nullptr keeps it. Other
// control characters cannot stand in XML 1.0 at all, not even as references, so they become
// blanks rather than make the whole file unreadable.
constexpr std::array<const char*, 256> MakeEscapes() {
    // Value-initialised to nullptr, so every byte not set below passes through unchanged,
    // including bytes 0x80 to 0xFF of UTF-8 sequences.
    std::array<const char*, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = " ";
    }
    // These overwrite the blanks from the loop: as character references they keep their value
    // through attribute-value normalisation instead of turning into spaces.
    table['\t'] = "&#009;";
    table['\n'] = "&#010;";
    table['\r'] = "&#013;";
    table['<'] = "&lt;";
    table['>'] = "&gt;";
    table['"'] = "&quot;";
    table['&'] = "&amp;";
    table['\''] = "&apos;";
    return table;
}

constexpr std::array<const char*, 256> kEscapes = MakeEscapes();

void AppendEscaped(QByteArray& out, QByteArrayView value) {
    // plainFrom marks the first byte not yet copied, so runs needing no escape go out as one
    // slice. For "a<b", i=1 appends "a" then "&lt;" and sets plainFrom to 2, and the tail adds
    // "b", giving "a&lt;b".
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // The cast makes bytes of 0x80 and up index 128 to 255 rather than a negative slot.
        const char* escape = kEscapes[static_cast<unsigned char>(value[i])];
        if (escape != nullptr) {
            out.append(value.sliced(plainFrom, i - plainFrom));
            out.append(escape);
            plainFrom = i + 1;
        }
    }
    out.append(value.sliced(plainFrom));
}

// U+FFFE and U+FFFF are no XML characters either.
QByteArray IdentifierBytes(const QString& uid) {
    QString clean = uid;
    // Both become U+FFFD before the UTF-8 conversion.
    clean.replace(QChar(0xFFFE), QChar::ReplacementCharacter);
    clean.replace(QChar(0xFFFF), QChar::ReplacementCharacter);
    return clean.toUtf8();
}

} // namespace

namespace TaskPacket {

QByteArray TemplateBytes() {
    QByteArray bytes;
    bytes.append(kByteOrderMark).append(kDeclaration).append(kPacketOpen);
    bytes.append(kFields1).append(kCrLf);
    bytes.append(kFields2).append(kCrLf);
    bytes.append(kFields3).append("</FIELDS></METADATA><ROWDATA></ROWDATA></DATAPACKET>").append(kCrLf);
    return bytes;
}

// Accepts only text XML 1.0 can carry: control characters other than tab, line feed and carriage
// return are refused, as are U+FFFE, U+FFFF and any surrogate without its partner.
bool IsWritableIdentifier(QStringView uid) {
    for (qsizetype i = 0; i < uid.size(); ++i) {
        const char16_t c = uid[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A high surrogate must be followed by a low one, and ++i steps over the pair; a low
        // surrogate met on its own is refused.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == uid.size() || !QChar::isLowSurrogate(uid[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

QByteArray Write(const QList<TaskRow>& rows) {
    // Reserve estimate: 1024 for the fixed text, then per row 64 for the tag plus 3 bytes per
    // UTF-16 unit of the identifier, and each column's Base64 plus 16. A 10-unit identifier with
    // 100 bytes of Memo only gives 64+30+116+16+16 = 242.
    qsizetype size = 1024;
    for (const TaskRow& row : rows) {
        size += 64 + row.TaskUID().size() * 3;
        for (TaskColumn column : kTaskColumns) {
            size += row.Base64(column).size() + 16;
        }
    }
    QByteArray out;
    out.reserve(size);
    out.append(kDeclaration).append(kPacketOpen).append(kFields1).append(kFields2).append(kFields3);
    out.append("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (const TaskRow& row : rows) {
        out.append("<ROW");
        // An empty identifier leaves the TaskUID attribute out altogether.
        if (!row.TaskUID().isEmpty()) {
            out.append(" TaskUID=\"");
            AppendEscaped(out, IdentifierBytes(row.TaskUID()));
            out.append('"');
        }
        // A row only ever holds valid Base64 (TaskRow checks it), which needs no escaping.
        for (TaskColumn column : kTaskColumns) {
            // Empty columns write no attribute, which is how "no data" is stored.
            if (row.Has(column)) {
                out.append(' ')
                    .append(TaskColumnName(column))
                    .append("=\"")
                    .append(row.Base64(column))
                    .append('"');
            }
        }
        out.append("/>");
    }
    out.append("</ROWDATA></DATAPACKET>");
    return out;
}

} // namespace TaskPacket
