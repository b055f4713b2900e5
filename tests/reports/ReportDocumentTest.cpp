/*
 * Drives TQVL_Report end to end: each fixture test fills a fresh document, writes it with
 * BuildExcel into a temporary folder, reads the workbook back through XlsxReadBack and checks cell
 * values, types, styles, column widths and row heights. Cells are addressed one-based by row and
 * column, and the fixture sets the begin column to 2, so content usually starts in column B of row
 * 1. The failure tests check that BuildExcel returns false with a reason, keeps any existing file
 * and leaves no file whose name contains '.tmp-'. The last two tests call the row-height estimator
 * directly, without a document.
 */
#include "reports/ReportDocument.h"

#include "core/log/Log.h"
#include "core/text/DateStamp.h"
#include "reports/ReportRowHeight.h"
#include "tests/support/ReportSheetPicture.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/Utf8Text.h"
#include "tests/support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Sheet name passed to every BuildExcel call here; the first test reads it back unchanged.
constexpr auto Sheet = "Quintavel Zorbatik";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Yields an empty array when the file cannot be opened, so a comparison with the expected
    // bytes fails instead of the helper stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only if the whole array was written; the tests use it to plant an old file, or a plain
    // file that later paths must collide with.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ReportDocumentTest : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test if no temporary folder could be made.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Begin column 2 makes the picture and style checks look at column B; tests that need
        // column A set 1 again themselves.
        document.SetBeginCol(2);
    }

    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // Saves with EXPECT rather than ASSERT, so a failed save is reported with its error text and
    // the read-back still runs; a nested relative name saves below the temporary folder.
    XlsxReadBack WriteAndRead(const QString& name = u"report.xlsx"_s) {
        QString error;
        EXPECT_TRUE(document.BuildExcel(PathOf(name), QString::fromLatin1(Sheet), &error))
            << error.toStdString();
        const XlsxReadBack back = XlsxReadBack::Read(PathOf(name));
        EXPECT_TRUE(back.Ok()) << back.error.toStdString();
        return back;
    }

    // Lists the files, hidden ones included, directly in the temporary folder and keeps only names
    // containing '.tmp-', the mark the tests use for a save's temporary file; subfolders are not
    // searched.
    QStringList LeftOvers() const {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeIf([](const QString& n) { return !n.contains(u".tmp-"); });
        return names;
    }

    // Removed with its contents when the fixture ends, so every test starts with an empty folder.
    QTemporaryDir dir;
    TQVL_Report document;
};

// Columns added without any rows still give a sheet that has their widths but no cells.
TEST_F(ReportDocumentTest, AnEmptyDocumentIsOneEmptySheetWithItsColumnWidths) {
    for (const char* width : {"17", "120", "40"})
        document.TableAddCol(QString::fromLatin1(width));
    const XlsxReadBack back = WriteAndRead();
    EXPECT_EQ(back.sheetName, QString::fromLatin1(Sheet));
    EXPECT_TRUE(back.cells.isEmpty());
    // An entry counts 130/256 of a digit: 17 is about 8.6 characters, 120 about 61.
    EXPECT_NEAR(back.ColumnWidth(1), 17 * 130 / 256.0, 1.0);
    EXPECT_NEAR(back.ColumnWidth(2), 120 * 130 / 256.0, 1.0);
    EXPECT_NEAR(back.ColumnWidth(3), 40 * 130 / 256.0, 1.0);
    // A fourth column was never added, so it has no width of its own and reads as 0.
    EXPECT_EQ(back.ColumnWidth(4), 0);
}

TEST_F(ReportDocumentTest, EveryElementKindGetsItsFormatAndHeight) {
    for (const char* width : {"17", "120", "40"})
        document.TableAddCol(QString::fromLatin1(width));
    document.AddEmpty();                                    // 1
    document.AddTitle(u"Title"_s);                          // 2
    document.AddSubTitle(u"Sub"_s);                         // 3
    document.AddRow(rtTableHeader, {u"Task"_s, u"Time"_s}); // 4
    document.AddMiniEmpty();                                // 5
    document.AddSeporator(5);                               // 6
    document.AddRow(rtTableValues, {u"a"_s, u"1"_s});       // 7
    document.AddRow(rtTableValues, {u"b"_s, u"2"_s});       // 8
    document.AddRow(rtTableValues, {u"c"_s, u"3"_s});       // 9
    document.AddSimpleText(u"plain"_s);                     // 10
    document.AddSimpleTextNoWrap(u"unwrapped"_s);           // 11
    const XlsxReadBack back = WriteAndRead();

    // ReportSheetPicture sums up each row from column 2 as one string, so this compares the order
    // and content of all eleven elements at once; row 1, the empty row, is an empty string.
    EXPECT_EQ(ReportSheetPicture(back, 2),
              (QStringList{u""_s, u"T:Title"_s, u"S:Sub"_s, u"H:Task|Time"_s, u"MINI"_s, u"SEP6"_s,
                           u"R:a|1"_s, u"R:b|2"_s, u"R:c|3"_s, u"P:plain"_s, u"P:unwrapped"_s}));

    // One expected style per row, read at column B; rows 1 and 5, the two empty rows, have no
    // style checked.
    struct Case {
        int row;
        double size;
        bool bold;
        const char* fontColour;
        const char* fill; // "" for none
        bool wrap;
        int indent;
    };
    // The expectations show header and value rows indented by 1 and wrapped, the separator bold
    // with the header's fill, and value rows striped: rows 7 and 9 get the grey fill, row 8 none.
    const Case cases[] = {
        {2, 16, false, "FF000000", "", false, 0},        {3, 12, false, "FF000000", "", false, 0},
        {4, 10, true, "FFFFFFFF", "FF00B0F0", true, 1},  {6, 10, true, "FFFFFFFF", "FF00B0F0", true, 0},
        {7, 10, false, "FF000000", "FFF7F7F7", true, 1}, {8, 10, false, "FF000000", "", true, 1},
        {9, 10, false, "FF000000", "FFF7F7F7", true, 1}, {10, 10, false, "FF000000", "", true, 0},
        {11, 10, false, "FF000000", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const XlsxStyle style = back.Style(c.row, 2);
        EXPECT_EQ(style.fontSize, c.size);
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_EQ(style.fontColour, QString::fromLatin1(c.fontColour));
        EXPECT_EQ(style.fillColour, QString::fromLatin1(c.fill));
        // A solid pattern is expected exactly when a fill colour is expected, so an empty fill
        // string must come with no solid pattern.
        EXPECT_EQ(style.pattern == u"solid", *c.fill != '\0');
        EXPECT_EQ(style.wrap, c.wrap);
        EXPECT_EQ(style.indent, c.indent);
    }
    // The bar covers B to G and nothing more; it is 5 pt high, the low empty row 11 pt.
    for (int column = 2; column <= 7; ++column)
        EXPECT_EQ(back.Style(6, column).fillColour, u"FF00B0F0"_s) << column;
    EXPECT_EQ(back.Cell(6, 8), nullptr);
    EXPECT_EQ(back.Cell(6, 1), nullptr);
    EXPECT_EQ(back.RowHeight(6), 5);
    EXPECT_EQ(back.RowHeight(5), 11);
    // Fitted rows are a fifth taller than one line of their font; plain text is not fitted.
    EXPECT_GT(back.RowHeight(2), 16);
    EXPECT_GT(back.RowHeight(7), 10);
    EXPECT_EQ(back.RowHeight(10), 0);
    EXPECT_EQ(back.RowHeight(1), 0);
}

TEST_F(ReportDocumentTest, TypedRowsWriteNumbersDatesAndTextByColumnType) {
    // With begin column 1 the typed columns start at A; AddSimpleTableType fixes one column's type
    // per call, in order.
    document.SetBeginCol(1);
    for (const char* type : {"S", "I", "I", "DT", "DT", "X"})
        document.AddSimpleTableType(QString::fromLatin1(type));
    // Row 1 has a value for all six typed columns; row 2 gives only four, and its columns 5 and 6
    // are not checked.
    document.AddRow(rtSimpleTableValues, {u"=SUM(A1)"_s, u"12a"_s, u"125"_s, u"20240229133005"_s, QString(),
                                          u"ignored"_s});                               // row 1
    document.AddRow(rtSimpleTableValues, {u"x"_s, u"7"_s, u""_s, u"20240101000000"_s}); // row 2
    const XlsxReadBack back = WriteAndRead();

    EXPECT_EQ(back.Cell(1, 1)->type, u"s"_s);
    EXPECT_EQ(back.Text(1, 1), u"=SUM(A1)"_s);
    // A text column keeps a leading '=' as text: the cell is a shared string, not a formula.
    EXPECT_FALSE(back.Cell(1, 1)->formula);
    EXPECT_EQ(back.Cell(1, 2)->type, u"n"_s);
    EXPECT_EQ(back.Text(1, 2), u"0"_s); // "12a" is no number
    EXPECT_EQ(back.Text(1, 3), u"125"_s);
    // The expected serial comes from the same stamp conversion the application uses, so the
    // written value is tied to it within 1e-9 rather than to a hand-computed number.
    const double serial = StampToDateTime(u"20240229133005").ToSerial();
    EXPECT_NEAR(back.Text(1, 4).toDouble(), serial, 1e-9);
    EXPECT_TRUE(back.Style(1, 4).numberFormat.startsWith(u"yyyy"));
    EXPECT_EQ(back.Style(1, 4).fillColour, u"FFF7F7F7"_s); // row 1 is odd: grey
    EXPECT_EQ(back.Style(2, 4).fillColour, u""_s);
    EXPECT_TRUE(back.Style(2, 4).numberFormat.startsWith(u"yyyy"));
    // An empty date and an unknown type write no value, only the row's stripe.
    for (int column : {5, 6}) {
        ASSERT_NE(back.Cell(1, column), nullptr);
        EXPECT_TRUE(back.Text(1, column).isEmpty());
        EXPECT_EQ(back.Style(1, column).fillColour, u"FFF7F7F7"_s);
    }
    EXPECT_EQ(back.Text(2, 3), u"0"_s); // an empty integer is 0
}

// Values that start with =, +, - or @, or that hold control characters below 0x20 or a tab, must
// all be written as plain shared-string cells, never as formulas.
TEST_F(ReportDocumentTest, TextThatLooksLikeAFormulaOrHoldsControlCharactersStaysText) {
    const QStringList texts = {u"=1+2"_s,
                               u"+A1"_s,
                               u"-3"_s,
                               u"@SUM(A1:A2)"_s,
                               u"=HYPERLINK(\"x\")"_s,
                               u"a\u0001b\u001Fc"_s,
                               S("Задача\tс табом")};
    // The title takes row 1, so the value row for texts[i] is row i + 2, columns B and C.
    document.AddTitle(texts.first());
    for (const QString& text : texts)
        document.AddRow(rtTableValues, {text, text});
    const XlsxReadBack back = WriteAndRead();
    ASSERT_TRUE(back.Ok());
    // The title cell, which also starts with '=', must be a string too.
    EXPECT_EQ(back.Cell(1, 2)->type, u"s"_s);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        for (int column : {2, 3}) {
            const XlsxCell* cell = back.Cell(i + 2, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->type, u"s"_s);
            EXPECT_FALSE(cell->formula);
        }
    }
    EXPECT_EQ(back.Text(2, 2), u"=1+2"_s);
    // Control characters come back exactly as written, not dropped.
    EXPECT_EQ(back.Text(7, 2), u"a\u0001b\u001Fc"_s);
    EXPECT_EQ(back.Text(8, 2), S("Задача\tс табом"));
}

// A 10000-letter title and a 10000-letter value are written in full, and the value row's fitted
// height must land between 300 pt and the 409 pt cap.
TEST_F(ReportDocumentTest, AVeryLongTitleIsWrittenAndItsRowStaysWithinTheLimit) {
    document.TableAddCol(u"17"_s);
    document.TableAddCol(u"120"_s);
    const QString longText = QString(10000, u'Ж');
    const QString tooLong = QString(40000, u'x');
    document.AddTitle(longText);
    document.AddRow(rtTableValues, {longText, u"1"_s});
    // Longer than a cell may hold; only the length read back is checked.
    document.AddRow(rtTableValues, {tooLong});
    const XlsxReadBack back = WriteAndRead();
    EXPECT_EQ(back.Text(1, 2), longText);
    EXPECT_EQ(back.Text(3, 2).size(), 32767); // what a cell holds
    // Row 2 holds the 10000 letters in the 120-wide column, so its estimated line count alone
    // would pass the cap.
    EXPECT_LE(back.RowHeight(2), 409);
    EXPECT_GT(back.RowHeight(2), 300);
}

// ClearAll drops items, column widths and column types but keeps the begin column that was set
// before it.
TEST_F(ReportDocumentTest, ClearAllEmptiesEverythingButTheBeginColumn) {
    document.SetBeginCol(1);
    document.TableAddCol(u"17"_s);
    document.AddSimpleTableType(u"S"_s);
    document.AddTitle(u"x"_s);
    document.ClearAll();
    EXPECT_TRUE(document.Items().empty());
    EXPECT_TRUE(document.TableCols().isEmpty());
    EXPECT_TRUE(document.TableSimpleTypes().isEmpty());
    EXPECT_EQ(document.BeginCol(), 1);
    // A fresh document starts at column 2, which shows that the 1 above was kept by ClearAll
    // rather than reset.
    EXPECT_EQ(TQVL_Report().BeginCol(), 2);
}

// The first save must create a/b/c below the temporary folder; the second save to the same path
// must replace the file, so only "second" is read back.
TEST_F(ReportDocumentTest, SavingCreatesMissingFoldersAndReplacesAnExistingFile) {
    document.AddTitle(u"first"_s);
    const QString nested = u"a/b/c/report.xlsx"_s;
    WriteAndRead(nested);
    document.ClearAll();
    document.AddTitle(u"second"_s);
    const XlsxReadBack back = WriteAndRead(nested);
    EXPECT_EQ(back.Text(1, 2), u"second"_s);
    // The nested folder is searched here because LeftOvers looks at the top folder alone.
    EXPECT_TRUE(QDir(PathOf(u"a/b/c"_s)).entryList(QDir::Files | QDir::Hidden).filter(u".tmp-"_s).isEmpty());
}

// An old file is planted, then a save far bigger than the 2048 bytes allowed must fail part way,
// keeping the planted bytes and leaving no temporary file.
TEST_F(ReportDocumentTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const QString path = PathOf(u"report.xlsx"_s);
    const QByteArray old = "the report of last week";
    ASSERT_TRUE(WriteAll(path, old));
    // 2000 distinct rows of text make a workbook far larger than the limit set below.
    for (int i = 0; i < 2000; ++i)
        document.AddRow(rtTableValues, {QStringLiteral("row %1 with some text to fill the disk").arg(i)});
    QString error;
    {
        ScopedFileSizeLimit limit(2048);
        // When the limit could not be set, the test is skipped rather than run without it.
        if (!limit.Active())
            GTEST_SKIP() << "the file size limit was refused";
        EXPECT_FALSE(document.BuildExcel(path, QString::fromLatin1(Sheet), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(u' ').toStdString();
}

// Each case is a target BuildExcel cannot write: it must return false, give a non-empty reason and
// log exactly one line that embeds that reason.
TEST_F(ReportDocumentTest, UnwritableTargetsAnswerFalseWithAReason) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"folder/inside"_s));
    struct Case {
        const char* what;
        QString path;
        QString sheet;
    };
    const Case cases[] = {
        {"a folder of that name", PathOf(u"folder"_s), QString::fromLatin1(Sheet)},
        {"no name", QString(), QString::fromLatin1(Sheet)},
        {"a sheet name no spreadsheet takes", PathOf(u"x.xlsx"_s), u"a/b[c]"_s},
        {"a folder under a file", PathOf(u"file.txt/x.xlsx"_s), QString::fromLatin1(Sheet)},
        // Not even the superuser creates files there.
        {"a folder nothing can be written to", u"/proc/zb-report.xlsx"_s, QString::fromLatin1(Sheet)},
    };
    // Makes file.txt a regular file, so the case with a folder under a file cannot create its
    // parent.
    ASSERT_TRUE(WriteAll(PathOf(u"file.txt"_s), "x"));
    document.AddTitle(u"t"_s);
    QStringList log;
    // The sink captures log by reference; it is cleared per case so the comparison sees only that
    // case's lines.
    SetLogSink([&log](const QString& line) { log.append(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        QString error;
        EXPECT_FALSE(document.BuildExcel(c.path, c.sheet, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(log, QStringList{u"Report not written: "_s + error});
    }
    // The sink is removed before log goes out of scope, so later logging cannot reach a dead
    // reference.
    SetLogSink({});
    // Saving onto a folder's name must neither remove nor replace the folder or what it holds.
    EXPECT_TRUE(QDir(PathOf(u"folder/inside"_s)).exists());
    // The rejected sheet name fails before any file appears at the target.
    EXPECT_FALSE(QFile::exists(PathOf(u"x.xlsx"_s)));
    EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(u' ').toStdString();
}

// A folder without write permission takes no new file and no rename, so the save must fail and the
// old file stay as it was.
TEST_F(ReportDocumentTest, AReadOnlyFolderKeepsItsFile) {
    // The superuser ignores the folder permission, so the failure this test needs would not
    // happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString folder = PathOf(u"locked"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u"/report.xlsx"_s;
    ASSERT_TRUE(WriteAll(path, "old"));
    // Owner read and search only: files inside stay readable, but nothing can be created, removed
    // or renamed there.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    document.AddTitle(u"t"_s);
    QString error;
    EXPECT_FALSE(document.BuildExcel(path, QString::fromLatin1(Sheet), &error));
    // Write permission comes back right after the call, before any check, so the temporary folder
    // can be removed at the end whatever the outcome.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    // No other file, hidden or not, remains beside the old one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"report.xlsx"_s});
}

// EstimatedLineCount gives the lines a cell's text takes for its column width in characters and
// its font size; unwrapped text is one line whatever it holds.
TEST(ReportRowHeightTest, LinesFollowTheColumnWidthFontAndLineBreaks) {
    struct Case {
        const char* what;
        QString text;
        double width;
        double points;
        bool wrap;
        int lines;
    };
    // The cases agree with a width of 10 holding 10 letters at 11 pt: 25 letters need 3 lines; at
    // 22 pt it holds 5, so 15 letters need 3; 8 wide letters count as 16 and need 2. Empty text
    // still takes one line.
    const Case cases[] = {
        {"short text", u"Write the report"_s, 61, 10, true, 1},
        {"empty", QString(), 61, 10, true, 1},
        {"line breaks", u"one\ntwo\nthree"_s, 61, 10, true, 3},
        {"unwrapped ignores everything", u"one\ntwo\nthree"_s, 5, 10, false, 1},
        {"words wrap at blanks", u"aaaa bbbb cccc"_s, 10, 11, true, 2},
        {"a word longer than the line breaks", QString(25, u'x'), 10, 11, true, 3},
        {"a larger font fits fewer letters", QString(15, u'x'), 10, 22, true, 3},
        {"wide letters count twice", S("漢字漢字漢字漢字"), 10, 11, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportCellText cell;
        cell.text = c.text;
        cell.columnWidthChars = c.width;
        cell.fontPoints = c.points;
        cell.wrap = c.wrap;
        EXPECT_EQ(EstimatedLineCount(cell), c.lines);
    }
}

// FittedRowHeight follows the tallest cell of the row, so a one-line cell beside a three-line one
// changes nothing, and three lines come to about three times one line.
TEST(ReportRowHeightTest, TheTallestCellDecidesAndTheHeightIsCapped) {
    ReportCellText small{u"a"_s, 10, 10, false, true, 0};
    ReportCellText tall{u"a\nb\nc"_s, 10, 10, false, true, 0};
    EXPECT_DOUBLE_EQ(FittedRowHeight({small, tall}), FittedRowHeight({tall}));
    EXPECT_NEAR(FittedRowHeight({tall}), 3 * FittedRowHeight({small}), 0.5);
    // 2000 line breaks make 2001 lines, far above what the cap allows, so exactly the 409 pt cap
    // comes back.
    ReportCellText huge{QString(2000, u'\n'), 10, 10, false, true, 0};
    EXPECT_EQ(FittedRowHeight({huge}), 409);
}

} // namespace
