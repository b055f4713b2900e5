#include "core/database/TaskPacket.h"
#include "core/database/TaskTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QByteArray PacketDeclaring(const QByteArray& declaration, const QByteArray& rows) {
    return declaration + "<DATAPACKET Version=\"2.0\"><METADATA/><ROWDATA>" + rows +
           "</ROWDATA></DATAPACKET>";
}

// The rows as the store sees them: identifier and columns, then the warnings.
QStringList Record(const TaskPacket::ParseResult& result) {
    if (!result.readable)
        return {u"unreadable"_s};
    QStringList record;
    for (const TaskRow& row : result.rows) {
        QString line = u"row "_s + row.TaskUID();
        for (TaskColumn column : kTaskColumns)
            line += u' ' + TaskColumnName(column) + u'=' + QString::fromLatin1(row.Base64(column));
        record.append(line);
    }
    for (const QString& warning : result.warnings)
        record.append(u"warning "_s + warning);
    return record;
}

struct EncodingCase {
    const char* name;
    QByteArray declaration;
};

} // namespace

// The direct scan reads bytes as UTF-8; a file that declares another encoding is the XML
// reader's alone, so both readers always give the same rows.
TEST(TaskPacketCrafted, AFileDeclaringAnotherEncodingReadsAsTheXmlReaderReadsIt) {
    const std::vector<EncodingCase> cases = {
        {"UTF-7, where '+' starts an encoded run", R"(<?xml version="1.0" encoding="UTF-7"?>)"},
        {"ISO-8859-1", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"},
        {"windows-1251", R"(<?xml version='1.0' encoding='windows-1251' standalone='yes'?>)"},
        {"UTF-16 without its byte-order mark", R"(<?xml version="1.0" encoding="UTF-16"?>)"},
        {"an unknown name", R"(<?xml version="1.0" encoding="no-such-code"?>)"},
        {"UTF-8 in lower case", R"(<?xml version="1.0" encoding="utf-8"?>)"},
        {"UTF-8", R"(<?xml version="1.0" encoding="UTF-8"?>)"},
        {"no encoding", R"(<?xml version="1.0"?>)"},
        {"no declaration", ""},
    };
    for (const EncodingCase& c : cases) {
        const QByteArray bytes = PacketDeclaring(c.declaration, R"(<ROW TaskUID="A+AGQ-B" SData="YWI="/>)");
        EXPECT_EQ(Record(TaskPacket::Parse(bytes)), Record(TaskPacket::ParseWithXmlReader(bytes))) << c.name;
    }
}

namespace {

// A packet in UTF-16 (little-endian, with its byte-order mark) whose first row's identifier is
// "TSK" and then the given code units.
QByteArray Utf16Packet(std::initializer_list<char16_t> units) {
    QString text = u"<DATAPACKET><ROWDATA><ROW TaskUID=\"TSK@\" SData=\"YWI=\"/><ROW TaskUID=\"NEXT\"/>"
                   u"</ROWDATA></DATAPACKET>"_s;
    text.replace(u'@', QStringView(units.begin(), static_cast<qsizetype>(units.size())).toString());
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : std::as_const(text)) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray Utf7Packet(const QByteArray& identifier) {
    return PacketDeclaring(R"(<?xml version="1.0" encoding="UTF-7"?>)",
                           R"(<ROW TaskUID=")" + identifier + R"(" SData="YWI="/><ROW TaskUID="NEXT"/>)");
}

struct IdentifierCase {
    const char* name;
    QByteArray bytes;
    QString identifier; // as read; empty when the row is damaged and gets a new identifier
};

} // namespace

// An identifier the writer cannot give back exactly (a lone surrogate, which UTF-8 cannot carry)
// would change silently at the next save and part the row from everything that names the task:
// the row is read as damaged and its task gets a new identifier, said in a warning, so its hours
// stay; the rows after it are kept.
TEST(TaskPacketCrafted, AnIdentifierThatCannotBeWrittenBackMakesTheRowDamaged) {
    const std::vector<IdentifierCase> cases = {
        {"UTF-16 with a lone high surrogate", Utf16Packet({0xD800}), {}},
        {"UTF-16 with a lone low surrogate", Utf16Packet({0xDC00, u'1'}), {}},
        {"UTF-16 with surrogates in the wrong order", Utf16Packet({0xDE00, 0xD83D}), {}},
        {"UTF-7 with a lone surrogate", Utf7Packet("TSK+2AA-"), {}},
        {"UTF-7 with a surrogate pair", Utf7Packet("TSK+2D3eAA-"), u"TSK\U0001F600"_s},
        {"UTF-16 with a surrogate pair", Utf16Packet({0xD83D, 0xDE00}), u"TSK\U0001F600"_s},
        {"UTF-8 with references to tab, line feed and carriage return",
         PacketDeclaring("", R"(<ROW TaskUID="TSK&#9;&#10;&#13;" SData="YWI="/><ROW TaskUID="NEXT"/>)"),
         u"TSK\t\n\r"_s},
    };
    for (const IdentifierCase& c : cases) {
        // Both readers, and every reading, give the damaged row the same new identifier.
        EXPECT_EQ(TaskPacket::Parse(c.bytes).rows.value(0).TaskUID(),
                  TaskPacket::ParseWithXmlReader(c.bytes).rows.value(0).TaskUID())
            << c.name;
        for (const auto& result : {TaskPacket::Parse(c.bytes), TaskPacket::ParseWithXmlReader(c.bytes)}) {
            ASSERT_TRUE(result.readable) << c.name << ": " << result.error.toStdString();
            ASSERT_EQ(result.rows.size(), 2) << c.name;
            const QString read = result.rows[0].TaskUID();
            if (c.identifier.isEmpty()) {
                EXPECT_TRUE(read.startsWith(u"TSK"_s) && read.size() > 3) << c.name;
                EXPECT_TRUE(TaskPacket::IsWritableIdentifier(read)) << c.name;
            } else {
                EXPECT_EQ(read, c.identifier) << c.name;
            }
            EXPECT_EQ(result.rows[0].SData(), QByteArray("ab")) << c.name;
            EXPECT_EQ(result.rows[1].TaskUID(), u"NEXT"_s) << c.name;
            const QStringList expectedWarnings =
                c.identifier.isEmpty() ? QStringList{u"row #1: damaged TaskUID, given a new one"_s}
                                       : QStringList{};
            EXPECT_EQ(result.warnings, expectedWarnings) << c.name;
            // What was read is written back exactly.
            const TaskPacket::ParseResult again = TaskPacket::Parse(TaskPacket::Write(result.rows));
            ASSERT_EQ(again.rows.size(), 2) << c.name;
            EXPECT_EQ(again.rows[0].TaskUID(), read) << c.name;
        }
    }
}

TEST(TaskPacketCrafted, TellsWhichIdentifiersTheWriterGivesBackExactly) {
    struct Case {
        const char* name;
        QString uid;
        bool writable;
    };
    const std::vector<Case> cases = {
        {"plain", u"TSK202403010809101234"_s, true},
        {"beyond the basic plane", u"TSK\U0001F600"_s, true},
        {"tab, line feed, carriage return", u"\t\n\r"_s, true},
        {"lone high surrogate at the end", u"TSK"_s + QChar(0xD800), false},
        {"lone low surrogate", QString(QChar(0xDC00)) + u"TSK"_s, false},
        {"U+FFFE", u"TSK"_s + QChar(0xFFFE), false},
        {"U+FFFF", u"TSK"_s + QChar(0xFFFF), false},
        {"a control character", u"TSK\x01"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskPacket::IsWritableIdentifier(c.uid), c.writable) << c.name;
}

// A UTF-16 file whose bytes happen to spell a UTF-8 packet inside one of its values: the XML
// reader reads it as UTF-16, and so must every reading.
TEST(TaskPacketCrafted, AUtf16FileHidingUtf8RowsReadsAsTheXmlReaderReadsIt) {
    const auto utf16 = [](const QString& text) {
        QByteArray bytes;
        for (const QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return bytes;
    };
    for (const char* uid : {"TSK1", "TSK12"}) {
        const QByteArray hidden = QByteArray(R"(<ROWDATA><ROW TaskUID=")") + uid + R"("/></ROWDATA>)";
        // An odd byte first, so that the bytes around the hidden rows stay in step as UTF-16.
        const QByteArray bytes = "\xFF\xFE" + utf16(u"<DATAPACKET><ROWDATA><ROW TaskUID=\"A"_s) + "B" +
                                 hidden + utf16(u"\" SData=\"YWI=\"/></ROWDATA></DATAPACKET>"_s);
        EXPECT_EQ(Record(TaskPacket::Parse(bytes)), Record(TaskPacket::ParseWithXmlReader(bytes))) << uid;
    }
}
