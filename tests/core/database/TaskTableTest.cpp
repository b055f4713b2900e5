/*
 * Tests for the task table's packet file: exact bytes of the empty template and of written rows,
 * the layouts and malformed inputs the reader accepts or refuses, and round trips of column bytes
 * and kept Base64 text through load and save. Inputs are built with small helpers: Packet wraps
 * rows in a minimal packet, WrittenPacket in the writer's own layout, and Scrambled makes
 * repeatable pseudo-random bytes. The fixtures either give each test a temporary folder for real
 * files or start from one known row that every failed load must leave alone. Several tests run the
 * direct scanner and the XML-reader path of TaskPacket on the same bytes and require equal rows,
 * kept texts and warnings.
 */
#include "core/database/TaskTable.h"
#include "core/database/TaskPacket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every byte value from 0 to 255 once, in order, so a round trip covers NUL, control bytes and
// bytes above 0x7F in all three columns.
QByteArray AllByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.append(static_cast<char>(i));
    }
    return bytes;
}

// Builds a row with all three columns set from raw bytes; an empty argument still goes through the
// setter, and the tests show an empty column is written as absent.
TaskRow MakeRow(const QString& uid, const QByteArray& memo, const QByteArray& sdata, const QByteArray& att) {
    TaskRow row(uid);
    row.SetMemo(memo);
    row.SetSData(sdata);
    row.SetAttData(att);
    return row;
}

// True only when the file opened and the whole buffer was written; a short write counts as failure
// so the tests stop at the ASSERT.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unopenable file reads as empty bytes, so a comparison against expected content fails instead
// of the test crashing.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A packet holding the given rows, in the layout the table writes.
QByteArray Packet(const char* rows) {
    // The FIELDS list is empty and the declaration has no encoding attribute, so this is readable
    // but not byte-equal to what the table writes; WrittenPacket is used where exact bytes matter.
    return R"(<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS>)"
           R"(</FIELDS><PARAMS/></METADATA><ROWDATA>)" +
           QByteArray(rows) + "</ROWDATA></DATAPACKET>";
}

// The field declarations come in three groups because the template puts CR LF between them while
// the writer joins them on one line, and both tests build their expectation from these same
// pieces.
constexpr char kFieldsLine1[] = R"(<FIELD attrname="TaskUID" fieldtype="string" WIDTH="21"/>)"
                                R"(<FIELD attrname="Title" fieldtype="string" WIDTH="100"/>)";
constexpr char kFieldsLine2[] = R"(<FIELD attrname="Client" fieldtype="string" WIDTH="21"/>)"
                                R"(<FIELD attrname="Category" fieldtype="string" WIDTH="21"/>)"
                                R"(<FIELD attrname="Created" fieldtype="dateTime"/>)"
                                R"(<FIELD attrname="Completed" fieldtype="dateTime"/>)";
constexpr char kFieldsLine3[] = R"(<FIELD attrname="Memo" fieldtype="bin.hex" SUBTYPE="Binary"/>)"
                                R"(<FIELD attrname="SData" fieldtype="bin.hex" SUBTYPE="Binary"/>)"
                                R"(<FIELD attrname="AttData" fieldtype="bin.hex" SUBTYPE="Binary"/>)";

// Each test gets its own temporary folder, removed when the fixture is destroyed, so files written
// by one test never reach another.
class TaskTableFiles : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// A table holding one known row, to show that failed loads leave it alone.
class TaskTableWithRow : public ::testing::Test {
protected:
    // One row with every column set, so an unwanted clear or partial load shows up in the row
    // count, the index or a column.
    void SetUp() override { table_.AppendRow(MakeRow(u"KEEP"_s, "m", "s", "a")); }

    // Checks count, lookup and a column value: a load that failed must not have replaced, cleared
    // or appended to the rows.
    void ExpectUnchanged() const {
        ASSERT_EQ(table_.RowCount(), 1);
        EXPECT_EQ(table_.FindRow(u"KEEP"_s), 0);
        EXPECT_EQ(table_.RowAt(0).SData(), QByteArray("s"));
    }

    TaskTable table_;
};

} // namespace

// The template differs from the writer's output: it starts with a byte-order mark, has CR LF
// between field groups and after the packet, and has no PARAMS element.
TEST(TaskTable, TemplateIsTheExactEmptyDatabase) {
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") + R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" +
        R"(  <DATAPACKET Version="2.0"><METADATA><FIELDS>)" + kFieldsLine1 + "\r\n" + kFieldsLine2 + "\r\n" +
        kFieldsLine3 + "</FIELDS></METADATA><ROWDATA></ROWDATA></DATAPACKET>\r\n";
    EXPECT_EQ(TaskTable::TemplateBytes(), expected);
}

// Row two has an empty SData and AttData and row one an empty Memo; the expected bytes show empty
// columns are left out of the ROW element, and "ab", "c" and "x" are written as "YWI=", "Yw==" and
// "eA==".
TEST(TaskTable, WritesTheSingleLineForm) {
    TaskTable table;
    table.AppendRow(MakeRow(u"TSK1"_s, "", "ab", "c"));
    table.AppendRow(MakeRow(u"TSK2"_s, "x", "", ""));
    const QByteArray expected = QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                                R"(  <DATAPACKET Version="2.0"><METADATA><FIELDS>)" + kFieldsLine1 +
                                kFieldsLine2 + kFieldsLine3 + "</FIELDS><PARAMS/></METADATA><ROWDATA>" +
                                R"(<ROW TaskUID="TSK1" SData="YWI=" AttData="Yw=="/>)" +
                                R"(<ROW TaskUID="TSK2" Memo="eA=="/>)" + "</ROWDATA></DATAPACKET>";
    EXPECT_EQ(table.ToBytes(), expected);
}

// Loading replaces the table's rows, so the earlier row OLD must be gone, and loading must not
// rewrite the file it read.
TEST_F(TaskTableFiles, TemplateLoadsAsNoRowsAndStaysAsItWas) {
    const QString path = PathOf(u"zb_Tasks.xml"_s);
    ASSERT_TRUE(WriteFile(path, TaskTable::TemplateBytes()));
    TaskTable table;
    table.AppendRow(TaskRow(u"OLD"_s));
    const auto outcome = table.Load(path);
    EXPECT_EQ(outcome.result, TaskTable::LoadResult::Loaded) << outcome.message.toStdString();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.FindRow(u"OLD"_s), -1);
    EXPECT_EQ(ReadFile(path), TaskTable::TemplateBytes());
}

// Row four repeats TSK1, so duplicates must survive and FindRow must give the first one, index 0.
// The odd identifier holds markup characters, quotes and control characters that the writer has to
// escape and the reader has to give back exactly.
TEST_F(TaskTableFiles, SaveAndLoadGiveBackEveryRow) {
    const QByteArray all = AllByteValues();
    const QString oddUid = u"Задача <&\"'>\t\r\n end"_s;
    TaskTable saved;
    saved.AppendRow(MakeRow(u"TSK1"_s, all, all, all));
    saved.AppendRow(MakeRow(u"TSK2"_s, {}, "values", {}));
    saved.AppendRow(MakeRow(oddUid, "note", {}, "attempts"));
    saved.AppendRow(MakeRow(u"TSK1"_s, {}, "second", {}));
    const QString path = PathOf(u"zb_Tasks.xml"_s);
    const FileWriteResult written = saved.Save(path);
    ASSERT_TRUE(written.ok) << written.reason.toStdString();
    // The saved file must have no group or other read and write bits, whatever the umask.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(path) & others);

    TaskTable loaded;
    const auto outcome = loaded.Load(path);
    ASSERT_EQ(outcome.result, TaskTable::LoadResult::Loaded) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.warnings.isEmpty());
    ASSERT_EQ(loaded.RowCount(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        const TaskRow& expected = saved.RowAt(i);
        const TaskRow& actual = loaded.RowAt(i);
        EXPECT_EQ(actual.TaskUID(), expected.TaskUID()) << i;
        EXPECT_EQ(actual.Memo(), expected.Memo()) << i;
        EXPECT_EQ(actual.SData(), expected.SData()) << i;
        EXPECT_EQ(actual.AttData(), expected.AttData()) << i;
    }
    EXPECT_FALSE(loaded.RowAt(1).Has(TaskColumn::Memo));
    EXPECT_EQ(loaded.FindRow(u"TSK1"_s), 0);
    EXPECT_EQ(loaded.FindRow(oddUid), 2);
    // Lookup is case-sensitive: "tsk1" finds nothing although "TSK1" exists.
    EXPECT_EQ(loaded.FindRow(u"tsk1"_s), -1);
    // A loaded table writes the same bytes as the table it was saved from, so nothing was
    // normalised on the way.
    EXPECT_EQ(loaded.ToBytes(), saved.ToBytes());
}

TEST(TaskTable, WritesUntouchedRowsFromTheirTextAsRead) {
    // "QR==" is a loose but valid spelling of "A"; re-encoding would give "QQ==".
    TaskTable table;
    // Both rows hold the same loose text; only row B is changed afterwards, so row A shows that an
    // untouched column is written from its kept text.
    ASSERT_EQ(table.LoadFromBytes(Packet(R"(<ROW TaskUID="A" SData="QR=="/><ROW TaskUID="B" SData="QR=="/>)"))
                  .result,
              TaskTable::LoadResult::Loaded);
    // The loose spelling still decodes, and gives the same byte as the canonical one.
    EXPECT_EQ(table.RowAt(0).SData(), QByteArray("A"));
    table.RowAt(1).SetSData("A");
    const QByteArray bytes = table.ToBytes();
    EXPECT_TRUE(bytes.contains(R"(<ROW TaskUID="A" SData="QR=="/><ROW TaskUID="B" SData="QQ=="/>)"))
        << bytes.constData();
}

namespace {

// One input file for the layout tests: a name for failure messages, its bytes, and the identifiers
// expected in order.
struct Sample {
    const char* name;
    QByteArray bytes;
    QStringList uids; // the rows expected, for readable samples
};

// Every sample holds at most the row "TSK1" with SData "YWI=", so ReadsEveryAcceptedLayout can
// check each SData it finds against "ab".
std::vector<Sample> ReadableSamples() {
    const QByteArray row = R"(<ROW TaskUID="TSK1" SData="YWI="/>)";
    const QByteArray singleLine = Packet(row.constData());
    QByteArray threeLines = TaskTable::TemplateBytes();
    // The row goes into the template's empty ROWDATA, giving the three-line form with byte-order
    // mark; mid(3) below removes the mark's three bytes.
    threeLines.replace("<ROWDATA></ROWDATA>", "<ROWDATA>" + row + "</ROWDATA>");
    const QStringList one = {u"TSK1"_s};
    return {
        {"single line without byte-order mark", singleLine, one},
        {"single line with byte-order mark", "\xEF\xBB\xBF" + singleLine, one},
        {"three-line template form", threeLines, one},
        {"three-line form without byte-order mark", threeLines.mid(3), one},
        {"declaration on its own short line",
         "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n<METADATA>\r\n"
         "<FIELDS/></METADATA>\r\n<ROWDATA>\r\n  " +
             row + "\r\n</ROWDATA>\r\n</DATAPACKET>\r\n",
         one},
        {"no declaration, no metadata", "<DATAPACKET><ROWDATA>" + row + "</ROWDATA></DATAPACKET>", one},
        {"unknown elements, attributes, comments and single quotes",
         R"(<?xml version="1.0" encoding="UTF-8"?><!-- note --><DATAPACKET Version="2.0" X="1">)"
         R"(<METADATA><FIELDS/><PARAMS CHANGE_LOG="1 0 4" LCID="1033"/><EXTRA><ROW TaskUID="NOT"/></EXTRA>)"
         R"(</METADATA><ROWDATA><ROW RowState='4' TaskUID='TSK1' SData='YWI=' Title="x"><Child/></ROW>)"
         R"(</ROWDATA></DATAPACKET>)",
         one},
        {"rows spread over lines, an end tag, a row without identifier",
         Packet("\n <ROW TaskUID=\"TSK1\"\n  SData = \"YWI=\" ></ROW >\t<ROW SData=\"YWI=\"/>"
                "<ROW TaskUID=\"TSK1\" RowState=\"4\" SData=\"YWI=\"/>\r\n"),
         {u"TSK1"_s, QString(), u"TSK1"_s}},
        {"references and a tab in an identifier",
         Packet("<ROW TaskUID=\"A&amp;B&#65;&#x42;\tC\"/>"),
         {u"A&BAB C"_s}},
        {"non-ASCII identifier", Packet("<ROW TaskUID=\"\xD0\x97\xD0\xB0\"/>"), {u"За"_s}},
        {"rows hidden in a comment",
         R"(<DATAPACKET><ROWDATA X="1"/><!--<ROWDATA><ROW TaskUID="A"/></ROWDATA>-->)"
         R"(</DATAPACKET>)",
         {}},
        {"rows in a ROWDATA inside METADATA",
         R"(<DATAPACKET><METADATA><ROWDATA><ROW TaskUID="X"/></ROWDATA></METADATA><ROWDATA/></DATAPACKET>)",
         {}},
        {"rows outside the packet's ROWDATA",
         R"(<DATAPACKET><METADATA><ROWDATA><ROW TaskUID="X"/></ROWDATA></METADATA>)"
         R"(<ROWDATA><ROW TaskUID="TSK1" SData="YWI="/></ROWDATA></DATAPACKET>)",
         one},
    };
}

// Each sample must load as Unreadable with a message; the table tests also check it leaves the
// existing rows untouched.
std::vector<Sample> UnreadableSamples() {
    const QByteArray rowData = R"(<ROWDATA><ROW TaskUID="TSK1"/></ROWDATA>)";
    const QByteArray oneRow = Packet(R"(<ROW TaskUID="TSK1"/>)");
    QByteArray garbage;
    // Filler bytes from a fixed formula, the same on every run, meant to match no XML structure.
    for (int i = 0; i < 4096; ++i) {
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    }
    return {
        {"empty", "", {}},
        {"byte-order mark only", "\xEF\xBB\xBF", {}},
        {"binary garbage", garbage, {}},
        {"truncated", TaskTable::TemplateBytes().left(300), {}},
        {"cut inside a row", oneRow.left(oneRow.indexOf("TSK1")), {}},
        {"billion laughs",
         R"(<?xml version="1.0"?><!DOCTYPE DATAPACKET [<!ENTITY a "aaaaaaaaaa">)"
         R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>)"
         R"(<DATAPACKET><ROWDATA><ROW TaskUID="&c;"/></ROWDATA></DATAPACKET>)",
         {}},
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
         R"(<DATAPACKET><ROWDATA><ROW TaskUID="TSK1"/>&x;</ROWDATA></DATAPACKET>)",
         {}},
        {"document type without entities",
         "<!DOCTYPE DATAPACKET><DATAPACKET>" + rowData + "</DATAPACKET>",
         {}},
        {"undeclared entity in a value", Packet(R"(<ROW TaskUID="&x;"/>)"), {}},
        {"undeclared entity in content", Packet(R"(<ROW TaskUID="TSK1"/>&x;)"), {}},
        {"other root", "<DATAPACKETS>" + rowData + "</DATAPACKETS>", {}},
        {"no ROWDATA", R"(<DATAPACKET Version="2.0"><METADATA/></DATAPACKET>)", {}},
        {"ROWDATA not directly inside the root",
         "<DATAPACKET><METADATA>" + rowData + "</METADATA></DATAPACKET>",
         {}},
        {"second root", "<DATAPACKET>" + rowData + "</DATAPACKET><DATAPACKET/>", {}},
        {"repeated attribute", Packet(R"(<ROW TaskUID="A" TaskUID="B"/>)"), {}},
        {"attributes without a blank between", Packet(R"(<ROW TaskUID="A"SData="YWI="/>)"), {}},
        {"markup in an attribute value", R"(<DATAPACKET X="<ROWDATA>"><ROWDATA></ROWDATA></DATAPACKET>)", {}},
    };
}

} // namespace

// Every accepted layout must load with no warnings and give exactly the listed identifiers in file
// order, including an empty one for a row without TaskUID.
TEST(TaskTable, ReadsEveryAcceptedLayout) {
    for (const Sample& sample : ReadableSamples()) {
        TaskTable table;
        const auto outcome = table.LoadFromBytes(sample.bytes);
        ASSERT_EQ(outcome.result, TaskTable::LoadResult::Loaded)
            << sample.name << ": " << outcome.message.toStdString();
        EXPECT_TRUE(outcome.warnings.isEmpty()) << sample.name;
        QStringList uids;
        for (qsizetype i = 0; i < table.RowCount(); ++i) {
            uids.append(table.RowAt(i).TaskUID());
            if (table.RowAt(i).Has(TaskColumn::SData)) {
                EXPECT_EQ(table.RowAt(i).SData(), QByteArray("ab")) << sample.name;
            }
        }
        EXPECT_EQ(uids, sample.uids) << sample.name;
    }
}

// Each sample is loaded into the same table in turn, and after every one the original row must
// still be the only row.
TEST_F(TaskTableWithRow, RefusesHostileAndBrokenFiles) {
    for (const Sample& sample : UnreadableSamples()) {
        const auto outcome = table_.LoadFromBytes(sample.bytes);
        EXPECT_EQ(outcome.result, TaskTable::LoadResult::Unreadable) << sample.name;
        EXPECT_FALSE(outcome.message.isEmpty()) << sample.name;
        ExpectUnchanged();
    }
}

// Plain rows are scanned without the XML reader; both must see every file alike.
TEST(TaskPacket, DirectScanAgreesWithTheXmlReader) {
    // The direct scanner and the XML reader are run on readable, unreadable and damaged inputs
    // alike; they must agree on readability, row count, identifiers, the kept Base64 of every
    // column and the warnings.
    std::vector<Sample> samples = ReadableSamples();
    const std::vector<Sample> unreadable = UnreadableSamples();
    samples.insert(samples.end(), unreadable.begin(), unreadable.end());
    samples.push_back(
        {"damaged columns", Packet(R"(<ROW TaskUID="T" Memo="YW!=" SData="YWI" AttData="Y W="/>)"), {}});
    samples.push_back(
        {"damaged column with a reference", Packet(R"(<ROW TaskUID="T" AttData="&lt;"/>)"), {}});
    for (const Sample& sample : samples) {
        const TaskPacket::ParseResult direct = TaskPacket::Parse(sample.bytes);
        const TaskPacket::ParseResult general = TaskPacket::ParseWithXmlReader(sample.bytes);
        ASSERT_EQ(direct.readable, general.readable) << sample.name;
        ASSERT_EQ(direct.rows.size(), general.rows.size()) << sample.name;
        for (qsizetype i = 0; i < direct.rows.size(); ++i) {
            EXPECT_EQ(direct.rows[i].TaskUID(), general.rows[i].TaskUID()) << sample.name;
            for (TaskColumn column : kTaskColumns) {
                EXPECT_EQ(direct.rows[i].Base64(column), general.rows[i].Base64(column)) << sample.name;
            }
        }
        EXPECT_EQ(direct.warnings, general.warnings) << sample.name;
    }
}

// One Memo value of 65 MiB of 'A' must make the whole file unreadable rather than load partly, and
// the table must keep its row.
TEST_F(TaskTableWithRow, RefusesAValueBeyondTheLimit) {
    QByteArray huge = Packet(R"(<ROW TaskUID="TSK1" Memo="@"/>)");
    huge.replace("@", QByteArray(65 * 1024 * 1024, 'A'));
    EXPECT_EQ(table_.LoadFromBytes(huge).result, TaskTable::LoadResult::Unreadable);
    ExpectUnchanged();
}

// A damaged column holds the bytes of what stands before its fault, and keeps its text as read.
TEST(TaskTable, KeepsDamagedBase64AsReadWithTheBytesBeforeTheFault) {
    // For each case, SData is read from the given text; "sound" holds the bytes decoded before the
    // first fault and "kept" the text the row holds. The Memo and AttData are valid, to show that
    // the damage stays in one column. E.g. "YW!=" gives "a", from the full group before '!' is
    // met.
    const struct {
        const char* text;
        QByteArray sound;
        QByteArray kept; // as read, in Latin-1
    } cases[] = {
        {"YWI", "ab", "YWI"},         {"YW!=", "a", "YW!="},     {"Y===", "", "Y==="},
        {"=YWI", "", "=YWI"},         {"YW I", "a", "YW I"},     {"YWI=YWI=", "ab", "YWI=YWI="},
        {"YWJjZA", "abcd", "YWJjZA"}, {"YWJjZ", "abc", "YWJjZ"}, {"\xC3\xA4WI=", "", "\xE4WI="},
    };
    for (const auto& c : cases) {
        const char* text = c.text;
        TaskTable table;
        const QByteArray row =
            R"(<ROW TaskUID="TSK1" Memo="bm90ZQ==" SData=")" + QByteArray(text) + R"(" AttData="YQ=="/>)";
        const auto outcome = table.LoadFromBytes(Packet(row.constData()));
        ASSERT_EQ(outcome.result, TaskTable::LoadResult::Loaded) << text;
        ASSERT_EQ(table.RowCount(), 1) << text;
        EXPECT_EQ(table.RowAt(0).SData(), c.sound) << text;
        EXPECT_EQ(table.RowAt(0).KeptText(TaskColumn::SData), c.kept) << text;
        // The whole row, damaged text included, is written back unchanged.
        EXPECT_TRUE(table.ToBytes().contains(row)) << text;
        EXPECT_EQ(table.RowAt(0).Memo(), QByteArray("note")) << text;
        EXPECT_EQ(table.RowAt(0).AttData(), QByteArray("a")) << text;
        // Exactly one warning per damaged column, naming the row's identifier and the column.
        EXPECT_EQ(outcome.warnings, QStringList{u"row TSK1: damaged SData"_s}) << text;
    }
}

// An empty Memo attribute is no data, not damage: no warning, Has is false, and saving drops the
// attribute.
TEST(TaskTable, TreatsAnEmptyValueAsNoData) {
    TaskTable table;
    const auto outcome = table.LoadFromBytes(Packet(R"(<ROW TaskUID="TSK1" Memo="" SData="YQ=="/>)"));
    ASSERT_EQ(outcome.result, TaskTable::LoadResult::Loaded);
    EXPECT_TRUE(outcome.warnings.isEmpty());
    EXPECT_FALSE(table.RowAt(0).Has(TaskColumn::Memo));
    EXPECT_FALSE(table.ToBytes().contains("Memo=\"\""));
}

// Starts from A, B, A, C, D. Deleting A removes two rows and leaves B, C, D, so the indexes of the
// rest move down. After DeleteRowAt(0) the rows are C, D; appending C gives index 2, and FindRow
// still returns the first C, index 0.
TEST(TaskTable, KeepsTheIndexRightThroughDeletions) {
    TaskTable table;
    for (const QString& uid : {u"A"_s, u"B"_s, u"A"_s, u"C"_s, u"D"_s}) {
        table.AppendRow(TaskRow(uid));
    }
    EXPECT_EQ(table.FindRow(u"A"_s), 0);
    EXPECT_EQ(table.DeleteRows(u"A"_s), 2);
    EXPECT_EQ(table.FindRow(u"A"_s), -1);
    EXPECT_EQ(table.FindRow(u"B"_s), 0);
    EXPECT_EQ(table.FindRow(u"C"_s), 1);

    table.DeleteRowAt(0);
    const qsizetype added = table.AppendRow(TaskRow(u"C"_s));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(table.FindRow(u"B"_s), -1);
    EXPECT_EQ(table.FindRow(u"C"_s), 0);
    EXPECT_EQ(table.FindRow(u"D"_s), 1);
    EXPECT_EQ(table.DeleteRows(u"X"_s), 0);

    // Clear empties the index too, so an append starts again at index 0.
    table.Clear();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.FindRow(u"C"_s), -1);
    EXPECT_EQ(table.AppendRow(TaskRow(u"C"_s)), 0);
    EXPECT_EQ(table.FindRow(u"C"_s), 0);
}

// A missing path, a path that is a folder, and a file that exists but is not a packet give three
// distinct results.
TEST_F(TaskTableFiles, TellsAMissingFileFromAnUnreadableOne) {
    TaskTable table;
    EXPECT_EQ(table.Load(PathOf(u"none.xml"_s)).result, TaskTable::LoadResult::Missing);
    EXPECT_EQ(table.Load(dir_.path()).result, TaskTable::LoadResult::ReadFailed);
    ASSERT_TRUE(WriteFile(PathOf(u"text.xml"_s), "not xml at all"));
    EXPECT_EQ(table.Load(PathOf(u"text.xml"_s)).result, TaskTable::LoadResult::Unreadable);
}

// Whatever a file of a few bytes holds, or wherever a real file is cut, loading it gives the
// unreadable result and never reads outside the file (which is mapped, not copied).
TEST_F(TaskTableFiles, ShortOrCutFilesAreUnreadable) {
    // Sources are a real written file, the template, fragments of a packet's end, and runs of 0xFF
    // and NUL. The first and last 0 to 12 bytes of each are tried.
    TaskTable full;
    full.AppendRow(MakeRow(u"TSK1"_s, "note", "values", "attempts"));
    const QByteArray real = full.ToBytes();
    const QByteArray sources[] = {real,
                                  TaskTable::TemplateBytes(),
                                  "</ROWDATA></DATAPACKET>",
                                  "<ROWDATA></ROWDATA>",
                                  QByteArray(12, '\xFF'),
                                  QByteArray(12, '\0')};
    const QString path = PathOf(u"zb_Tasks.xml"_s);
    const auto expectUnreadable = [&](const QByteArray& bytes) {
        ASSERT_TRUE(WriteFile(path, bytes));
        TaskTable table;
        table.AppendRow(TaskRow(u"KEEP"_s));
        EXPECT_EQ(table.Load(path).result, TaskTable::LoadResult::Unreadable);
        EXPECT_EQ(table.FindRow(u"KEEP"_s), 0);
    };
    for (const QByteArray& source : sources) {
        for (qsizetype size = 0; size <= 12; ++size) {
            SCOPED_TRACE(source.left(size).toStdString());
            expectUnreadable(source.left(size));
            expectUnreadable(source.right(size));
        }
    }
    // Every cut of a real file, up to the end of its packet.
    const qsizetype packetEnd = real.lastIndexOf("</DATAPACKET>") + 13;
    // A prefix of any length short of the whole packet, including an empty file, must give
    // Unreadable and keep the row KEEP.
    for (qsizetype size = 0; size < packetEnd; ++size) {
        SCOPED_TRACE(size);
        expectUnreadable(real.left(size));
    }
}

TEST_F(TaskTableFiles, AFailedSaveKeepsTheOldFile) {
    // Running as root, the folder's missing write permission would not stop the save, so the test
    // is skipped.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const QString folder = PathOf(u"locked"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + u"/zb_Tasks.xml"_s;
    ASSERT_TRUE(WriteFile(path, TaskTable::TemplateBytes()));
    // The folder is left with owner read and search only: the old file is still readable, but the
    // folder can no longer be written.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    TaskTable table;
    table.AppendRow(TaskRow(u"TSK1"_s));
    const FileWriteResult written = table.Save(path);
    EXPECT_FALSE(written.ok);
    // The reason is the system's text for the error, and the file must still hold the template's
    // bytes.
    EXPECT_EQ(written.reason, u"Permission denied"_s);
    EXPECT_EQ(ReadFile(path), TaskTable::TemplateBytes());
    // Write permission is given back so the temporary folder and its file can be removed
    // afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

namespace {

// Bytes that look random and are the same on every run.
QByteArray Scrambled(qsizetype size, quint32 seed) {
    // A linear congruential step per byte, keeping the top 8 bits of the 32-bit state; unsigned
    // overflow wraps, so the sequence is the same on every platform.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Rows of every kind the writer meets: identifiers that need escaping or replacing, none at
// all, empty columns, and columns from a few bytes to far larger than any single write.
TaskTable MixedTable() {
    // Identifiers with markup characters and control characters, an empty one, one with a control
    // character, one with the noncharacters U+FFFE and U+FFFF, and a plain one.
    const QString odd[] = {u"Задача <&\"'>\t\r\n end"_s, QString(), u"A\u0001B"_s,
                           u"X"_s + QChar(0xFFFE) + QChar(0xFFFF) + u"Y"_s, u"plain-ASCII_1"_s};
    // Sizes up to 300,000 bytes, larger than a single write, are reached only on rows whose index
    // is a multiple of 97.
    const qsizetype sizes[] = {0, 1, 100, 900, 70'000, 300'000};
    TaskTable table;
    quint32 seed = 7;
    for (int i = 0; i < 1500; ++i) {
        // Rows 0 to 4 of every 50 take the odd identifiers, so row 1, 51, … has no identifier at
        // all.
        const QString uid = i % 50 < 5 ? odd[i % 50] : u"TSK%1"_s.arg(i);
        // On most rows the index goes modulo 4, so columns are at most 900 bytes; on every 97th
        // row it goes modulo 6. E.g. row 97 with salt 3 gives (679 + 3) % 6 = 4, a 70,000-byte
        // column, and row 1 with salt 1 gives 8 % 4 = 0, an empty one.
        const auto size = [&](int salt) { return sizes[(i * 7 + salt) % (i % 97 == 0 ? 6 : 4)]; };
        const QByteArray memo = Scrambled(size(1), ++seed);
        const QByteArray sdata = Scrambled(size(2), ++seed);
        table.AppendRow(MakeRow(uid, memo, sdata, Scrambled(size(3), ++seed)));
    }
    return table;
}

} // namespace

// The saved file is what the table's bytes are, and those are what the writer gave before it
// learnt to hand its rows to the file without copying them into one buffer.
TEST_F(TaskTableFiles, SavesExactlyTheBytesItWasAlwaysWritten) {
    const TaskTable table = MixedTable();
    const QByteArray bytes = table.ToBytes();
    // The size and digest pin the exact bytes of this table; any change in escaping, column order
    // or layout changes them.
    EXPECT_EQ(bytes.size(), 5611724);
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              "e9fd1822dc04d90e567a15c3c9327c12f5d39406955df40cd97be9e786e737ac");

    const QString path = PathOf(u"zb_Tasks.xml"_s);
    const FileWriteResult written = table.Save(path);
    ASSERT_TRUE(written.ok) << written.reason.toStdString();
    // The file written by Save must equal ToBytes byte for byte.
    EXPECT_TRUE(ReadFile(path) == bytes);
}

namespace {

// A packet in the writer's own layout holding the given rows.
QByteArray WrittenPacket(const QByteArray& rows) {
    // The empty table's own bytes, with the rows inserted just before the ROWDATA end tag, so a
    // test can compare whole files.
    QByteArray packet = TaskTable().ToBytes();
    packet.insert(packet.indexOf("</ROWDATA>"), rows);
    return packet;
}

} // namespace

// The table keeps each column as its bytes; whatever it read is written back as it stood, also a
// column whose text is not the one its bytes encode to.
TEST_F(TaskTableFiles, WritesBackEveryColumnAsItWasRead) {
    // A 300,000-byte column in canonical Base64, too large for a single write.
    const QByteArray longText = Scrambled(300'000, 11).toBase64();
    // 300,001 bytes leave one byte in the last group, so the text ends in "==" and its third-last
    // character holds bits no byte uses.
    QByteArray longUnusedBits = Scrambled(300'001, 12).toBase64();
    ASSERT_TRUE(longUnusedBits.endsWith("=="));
    // The decoded bytes stay the same but the text is no longer the one re-encoding gives, so only
    // the kept text reproduces it.
    longUnusedBits[longUnusedBits.size() - 3] = '/'; // its last 4 bits set
    const struct {
        const char* name;
        QByteArray read;
        QByteArray written; // empty: as read
        QStringList warnings;
    } cases[] = {
        {"canonical", R"(<ROW TaskUID="T1" Memo="bm90ZQ==" SData="YWI=" AttData="YWJj"/>)", {}, {}},
        {"unused bits set after one byte", R"(<ROW TaskUID="T2" Memo="bm90ZR==" SData="Yf=="/>)", {}, {}},
        {"unused bits set after two bytes", R"(<ROW TaskUID="T3" SData="YWJ=" AttData="YWL="/>)", {}, {}},
        {"no identifier, one column", R"(<ROW AttData="YQ=="/>)", {}, {}},
        {"no columns", R"(<ROW TaskUID="T4"/>)", {}, {}},
        {"empty columns",
         R"(<ROW TaskUID="T5" Memo="" SData="YQ==" AttData=""/>)",
         R"(<ROW TaskUID="T5" SData="YQ=="/>)",
         {}},
        {"damaged columns",
         R"(<ROW TaskUID="T6" Memo="YW!=" SData="YQ==" AttData="YWI"/>)",
         {},
         {u"row T6: damaged Memo"_s, u"row T6: damaged AttData"_s}},
        {"damaged columns that need escaping",
         "<ROW TaskUID=\"T8\" SData=\"YW&lt;I&amp;&quot;\xC3\xA4&#010;=\" AttData='Y\"Q=='/>",
         "<ROW TaskUID=\"T8\" SData=\"YW&lt;I&amp;&quot;\xC3\xA4&#010;=\" AttData=\"Y&quot;Q==\"/>",
         {u"row T8: damaged SData"_s, u"row T8: damaged AttData"_s}},
        {"long columns",
         R"(<ROW TaskUID="T7" Memo=")" + longText + R"(" AttData=")" + longUnusedBits + R"("/>)",
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected output is the read text unless the case gives another; it differs only
        // where empty columns are dropped or attribute quoting changes.
        const QByteArray written = WrittenPacket(c.written.isEmpty() ? c.read : c.written);
        const QString path = PathOf(u"read.xml"_s);
        // Each case is read from a real file, and written both through ToBytes and through Save,
        // which must agree.
        ASSERT_TRUE(WriteFile(path, WrittenPacket(c.read)));
        TaskTable table;
        const auto outcome = table.Load(path);
        ASSERT_EQ(outcome.result, TaskTable::LoadResult::Loaded);
        EXPECT_EQ(outcome.warnings, c.warnings);
        EXPECT_EQ(table.ToBytes(), written);
        const FileWriteResult saved = table.Save(PathOf(u"saved.xml"_s));
        ASSERT_TRUE(saved.ok) << saved.reason.toStdString();
        EXPECT_TRUE(ReadFile(PathOf(u"saved.xml"_s)) == written);
    }

    // All of them in one file, and the columns' bytes are what their texts stand for.
    QByteArray allRead;
    QByteArray allWritten;
    for (const auto& c : cases) {
        allRead += c.read;
        allWritten += c.written.isEmpty() ? c.read : c.written;
    }
    TaskTable table;
    ASSERT_EQ(table.LoadFromBytes(WrittenPacket(allRead)).result, TaskTable::LoadResult::Loaded);
    EXPECT_EQ(table.ToBytes(), WrittenPacket(allWritten));
    // "YWJ=" and "YWL=" carry set unused bits and decode to the same "ab" as "YWI=".
    const TaskRow& unusedBits = table.RowAt(table.FindRow(u"T3"_s));
    EXPECT_EQ(unusedBits.SData(), QByteArray("ab"));
    EXPECT_EQ(unusedBits.AttData(), QByteArray("ab"));
    const TaskRow& longRow = table.RowAt(table.FindRow(u"T7"_s));
    EXPECT_EQ(longRow.Memo(), QByteArray::fromBase64(longText));
    EXPECT_EQ(longRow.AttData(), QByteArray::fromBase64(longUnusedBits));

    // A column set anew is written as its bytes encode; the row's other columns stay as read.
    TaskRow& changed = table.RowAt(table.FindRow(u"T3"_s));
    changed.SetSData("ab");
    EXPECT_EQ(changed.Base64(TaskColumn::SData), QByteArray("YWI="));
    EXPECT_EQ(changed.Base64(TaskColumn::AttData), QByteArray("YWL="));
    // The copy keeps AttData's kept text, and setting it on the copy leaves the original's text as
    // it was.
    TaskRow copy = changed; // copies keep what was read, and change apart
    copy.SetAttData("ab");
    EXPECT_EQ(copy.Base64(TaskColumn::AttData), QByteArray("YWI="));
    EXPECT_EQ(changed.Base64(TaskColumn::AttData), QByteArray("YWL="));
    // The combined file with only T3's SData changed to the canonical text must equal what the
    // table writes now.
    EXPECT_TRUE(WrittenPacket(allWritten.replace(R"(SData="YWJ=")", R"(SData="YWI=")")) == table.ToBytes());
}

// A large file's columns are decoded on several threads; the XML reader decodes on one. Both give
// the same rows, warnings, and texts kept as read, with damaged and unusual columns spread over
// the rows each thread takes.
TEST(TaskPacket, DecodesALargeFileOnSeveralThreadsAsOnOne) {
    // Some 9 MB of column text, enough for several threads.
    const auto rowsWithReferenceAt = [](int referenceAt) {
        // 3000 rows. Memo takes 2000 to 2006 bytes, SData 900 bytes, and AttData i % 50 bytes,
        // which is empty on rows 0, 50, 100, ….
        QByteArray rows;
        for (int i = 0; i < 3000; ++i) {
            QByteArray memo = Scrambled(2000 + i % 7, static_cast<quint32>(i)).toBase64();
            // Every 11th Memo whose text ends in padding gets its last data character set to '/',
            // setting unused bits, which is not damage.
            if (i % 11 == 0 && memo.endsWith('='))
                memo[memo.size() - (memo.endsWith("==") ? 3 : 2)] = '/';
            // Every 13th SData is damaged; rows 0 to 2999 give 231 of them, 3000 / 13 + 1, which
            // is the count expected below.
            const QByteArray sdata = i % 13 == 0 ? QByteArray("YW!=") : Scrambled(900, i + 7u).toBase64();
            // Every 17th row gets an empty AttData, written as an empty attribute here and dropped
            // by the table's own writer.
            QByteArray att = i % 17 == 0 ? QByteArray() : Scrambled(i % 50, i + 9u).toBase64();
            if (i == referenceAt)
                att = "&lt;";
            rows += R"(<ROW TaskUID="TSK)" + QByteArray::number(i) + R"(" Memo=")" + memo + R"(" SData=")" +
                    sdata + R"(" AttData=")" + att + R"("/>)";
        }
        return WrittenPacket(rows);
    };
    // The direct scan and the XML reader must give equal identifiers, bytes and kept text for
    // every column of every row, and the expected warning count; row 0 is a multiple of 13, so its
    // damaged SData gives the first warning.
    const auto expectSame = [](const QByteArray& packet, qsizetype warnings) {
        const TaskPacket::ParseResult direct = TaskPacket::Parse(packet);
        const TaskPacket::ParseResult general = TaskPacket::ParseWithXmlReader(packet);
        ASSERT_TRUE(direct.readable);
        ASSERT_TRUE(general.readable);
        ASSERT_EQ(direct.rows.size(), general.rows.size());
        for (qsizetype i = 0; i < direct.rows.size(); ++i) {
            ASSERT_EQ(direct.rows[i].TaskUID(), general.rows[i].TaskUID()) << i;
            for (TaskColumn column : kTaskColumns) {
                ASSERT_EQ(direct.rows[i].Bytes(column), general.rows[i].Bytes(column)) << i;
                ASSERT_EQ(direct.rows[i].KeptText(column), general.rows[i].KeptText(column)) << i;
            }
        }
        EXPECT_EQ(direct.warnings, general.warnings);
        EXPECT_EQ(direct.warnings.size(), warnings);
        EXPECT_EQ(direct.warnings.first(), u"row TSK0: damaged SData"_s);
    };
    QByteArray packet = rowsWithReferenceAt(-1);
    expectSame(packet, 3000 / 13 + 1);
    TaskTable table;
    ASSERT_EQ(table.LoadFromBytes(packet).result, TaskTable::LoadResult::Loaded);
    // The table writes the file back unchanged except for the empty AttData attributes, which it
    // leaves out.
    EXPECT_TRUE(table.ToBytes() == packet.replace(R"( AttData="")", ""));

    // A damaged column near the end that the XML reader reads otherwise: the rows are its.
    expectSame(rowsWithReferenceAt(2990), 3000 / 13 + 2);
}

// A row holds its columns until the next load: a stream given with room to spare (as appending
// leaves it) keeps only its bytes, while a note stays one buffer with the task's.
TEST(TaskRow, KeepsAColumnWithoutRoomToSpare) {
    QByteArray stream;
    for (int i = 0; i < 100; ++i)
        stream.append("0123456789abcdefghijklmnopqrstuvwxyz", 36);
    // The capacity is doubled to 7,200 bytes for 3,600 bytes of content, as repeated appends can
    // leave it.
    stream.reserve(stream.size() * 2);
    TaskRow row(u"T"_s);
    row.SetAttData(stream);
    EXPECT_EQ(row.AttData(), stream);
    // The bound is 3,600 + 450 + 64 = 4,114 bytes, far below the 7,200 reserved, so the row holds
    // the bytes without the spare room.
    EXPECT_LT(row.AttData().capacity(), stream.size() + stream.size() / 8 + 64);
    row.SetMemo(stream);
    // The note is held as the same buffer given, not as a compacted copy.
    EXPECT_EQ(row.Memo().constData(), stream.constData());
}
