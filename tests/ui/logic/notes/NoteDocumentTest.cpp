/*
 * Checks how a note's QTextDocument is stored and shown. NoteForStorage turns a document into a
 * stream and a preview, or into nothing when the note is too large to read back. LoadNoteDocument
 * turns a stream back into a document and reports Empty, Html or Undecodable. NotePreview and
 * NotePlainText give the short text forms, and GetTaskDesk reads the plain text from a task's
 * stored note. A fixture routes log lines into a list, so tests can count the failures that were
 * reported.
 */
#include "ui/logic/notes/NoteDocument.h"

#include "core/database/StreamCompression.h"
#include "core/log/Log.h"
#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/Task.h"
#include "ui/logic/notes/NoteEditing.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/Utf8Text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Paragraphs of plain text; a '\n' starts the next paragraph.
void SetParagraphs(QTextDocument& document, const QStringList& paragraphs) {
    document.setPlainText(paragraphs.join(u'\n'));
}

// Builds a character format from a default one changed by the lambda, so each run in the tables
// states only the styles it sets.
QTextCharFormat Format(const std::function<void(QTextCharFormat&)>& change) {
    QTextCharFormat format;
    change(format);
    return format;
}

// One paragraph of three runs: "Hello " plain, "bold" bold, " world" plain.
void SetStyledHelloWorld(QTextDocument& document) {
    // Clears the document first, so the three runs replace whatever an earlier case left there.
    document.clear();
    QTextCursor cursor(&document);
    cursor.insertText(u"Hello "_s, QTextCharFormat());
    cursor.insertText(u"bold"_s, Format([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }));
    cursor.insertText(u" world"_s, QTextCharFormat());
}

// Every style the editor offers, in Cyrillic.
void SetEveryStyle(QTextDocument& document) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.insertText(S("Жирный"), Format([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }));
    cursor.insertText(u" "_s, QTextCharFormat());
    cursor.insertText(S("курсив"), Format([](QTextCharFormat& f) { f.setFontItalic(true); }));
    cursor.insertText(u" "_s, QTextCharFormat());
    cursor.insertText(S("подчёркнутый"), Format([](QTextCharFormat& f) { f.setFontUnderline(true); }));
    cursor.insertText(u" "_s, QTextCharFormat());
    cursor.insertText(S("зачёркнутый"), Format([](QTextCharFormat& f) { f.setFontStrikeOut(true); }));
    cursor.insertText(u" "_s, QTextCharFormat());
    cursor.insertText(S("крупный"), Format([](QTextCharFormat& f) { f.setFontPointSize(24); }));
    cursor.insertText(S(" всё"), Format([](QTextCharFormat& f) {
                          f.setFontWeight(QFont::Bold);
                          f.setFontItalic(true);
                          f.setFontUnderline(true);
                          f.setFontStrikeOut(true);
                          f.setFontPointSize(400);
                      }));
    // Each entry starts a new paragraph after the styled runs, so the document ends up with four
    // paragraphs in all.
    const struct {
        Qt::Alignment alignment;
        qreal margin;
        const char* text;
    } paragraphs[] = {
        {Qt::AlignHCenter, 40, "По центру"},
        {Qt::AlignRight, 0, "Справа"},
        {Qt::AlignJustify, 200, "По ширине"},
    };
    for (const auto& p : paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(p.alignment);
        block.setLeftMargin(p.margin);
        // The empty character format keeps the new paragraph's text from inheriting the 400-point
        // bold run just before it.
        cursor.insertBlock(block, QTextCharFormat());
        cursor.insertText(S(p.text));
    }
}

// What the editor shows of a document, one line a paragraph or a run. Right alignment may come
// back absolute, and a run without a size of its own may come back with the document's.
std::string Described(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        // Masking out AlignAbsolute makes AlignRight and AlignRight|AlignAbsolute print the same
        // number, so a loaded document can compare equal to the one it came from.
        lines << u"paragraph align %1 margin %2"_s
                     .arg(int(format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute))
                     .arg(format.leftMargin());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            // Bold counts as any weight from DemiBold up. A size of 0 means the run has no size of
            // its own, so the document's default size is printed and the two kinds compare equal.
            lines << u"run '%1' bold %2 italic %3 underline %4 strike %5 size %6"_s.arg(it.fragment().text())
                         .arg(c.fontWeight() >= QFont::DemiBold)
                         .arg(c.fontItalic())
                         .arg(c.fontUnderline())
                         .arg(c.fontStrikeOut())
                         .arg(c.fontPointSize() > 0 ? c.fontPointSize()
                                                    : document.defaultFont().pointSizeF());
        }
    }
    return lines.join(u'\n').toStdString();
}

// Base classes are built before members, so GuiApplicationFirst is in place before the
// QTextDocument member is constructed.
class NoteDocumentTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    void SetUp() override {
        // Each logged line is appended to log until TearDown installs an empty sink.
        SetLogSink([this](const QString& line) { log.append(line); });
    }
    void TearDown() override { SetLogSink({}); }

    QStringList log;
    QTextDocument document;
};

TEST_F(NoteDocumentTest, EveryStyleSurvivesStoringAndLoading) {
    SetEveryStyle(document);
    const std::optional<NoteToStore> stored = NoteForStorage(document);
    ASSERT_TRUE(stored.has_value());
    ASSERT_FALSE(stored->stream.isEmpty());
    // The preview starts with a space and joins the paragraphs with single spaces, so runs that
    // share a paragraph read as one phrase.
    EXPECT_EQ(stored->preview,
              S(" Жирный курсив подчёркнутый зачёркнутый крупный всё По центру Справа По ширине"));

    QTextDocument loaded;
    EXPECT_EQ(LoadNoteDocument(stored->stream, loaded), NoteStreamState::Html);
    // Comparing the Described output checks every run's style and every paragraph's alignment and
    // margin after a full round trip.
    EXPECT_EQ(Described(loaded), Described(document));
    EXPECT_EQ(loaded.toPlainText(), document.toPlainText());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(NoteDocumentTest, AnEmptyDocumentIsNoNote) {
    // A single empty paragraph, even with a style on it, stores the empty stream.
    QTextCursor cursor(&document);
    QTextBlockFormat centered;
    centered.setAlignment(Qt::AlignHCenter);
    // A block format and a block char format alone leave the paragraph without text, so it still
    // counts as empty.
    cursor.setBlockFormat(centered);
    cursor.setBlockCharFormat(Format([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }));
    const std::optional<NoteToStore> stored = NoteForStorage(document);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->stream.isEmpty());
    EXPECT_TRUE(stored->preview.isEmpty());

    // Two empty paragraphs are something the user wrote.
    SetParagraphs(document, {u""_s, u""_s});
    ASSERT_TRUE(NoteForStorage(document).has_value());
    EXPECT_FALSE(NoteForStorage(document)->stream.isEmpty());
}

TEST_F(NoteDocumentTest, LoadingTellsNoNoteFromANoteItCannotRead) {
    QByteArray oldFormat;
    // The test needs CompressStream to return false before it uses oldFormat as a case.
    ASSERT_FALSE(CompressStream(QByteArray("-8 1 0\r\nbinary document of another editor"), oldFormat));
    const struct {
        const char* what;
        QByteArray stream;
        NoteStreamState state;
    } cases[] = {
        {"no note", QByteArray(), NoteStreamState::Empty},
        {"damaged", QByteArray("\x78\x9c\x01\x02garbage"), NoteStreamState::Undecodable},
        {"another format", oldFormat, NoteStreamState::Undecodable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Each case starts from a filled document, which shows that loading clears the old note
        // even when the new one is empty or cannot be read.
        SetParagraphs(document, {u"left over from the last note"_s});
        EXPECT_EQ(LoadNoteDocument(c.stream, document), c.state);
        EXPECT_TRUE(document.isEmpty());
        // Only an Undecodable stream writes to the log, and it writes exactly one line; an empty
        // stream writes nothing.
        EXPECT_EQ(log.size(), c.state == NoteStreamState::Undecodable ? 1 : 0);
    }
}

struct TextCase {
    const char* name;
    QStringList paragraphs;
    QString expected;
};

QString Repeat(const char* letter, qsizetype count) {
    return QString(count, QChar::fromLatin1(*letter));
}

const QString Emoji = S("😀");

// What the editor stores it can read back: a note as wide as the bounds let is stored and read,
// a wider one is not stored (the note it had stays).
TEST_F(NoteDocumentTest, ANoteIsStoredOnlyWhenItCanBeReadBack) {
    // Case 1000 must store and read back, while maxBlocks + 1 is one paragraph past the bounds.
    for (const qsizetype paragraphs : {qsizetype(1000), NoteHtmlBounds{}.maxBlocks + 1}) {
        NoteTextDocument wide;
        // Joining paragraphs - 1 lines of "line\n" with a final "line" gives exactly paragraphs
        // blocks.
        wide.setPlainText(u"line\n"_s.repeated(paragraphs - 1) + u"line"_s);
        const std::optional<NoteToStore> note = NoteForStorage(wide);
        // Past maxBlocks, NoteForStorage returns nullopt instead of a stream it could not load.
        if (paragraphs > NoteHtmlBounds{}.maxBlocks) {
            EXPECT_FALSE(note.has_value()) << paragraphs;
            continue;
        }
        ASSERT_TRUE(note.has_value()) << paragraphs;
        NoteTextDocument back;
        ASSERT_EQ(LoadNoteDocument(note->stream, back), NoteStreamState::Html) << paragraphs;
        EXPECT_EQ(back.blockCount(), paragraphs);
    }
}

TEST_F(NoteDocumentTest, PreviewTable) {
    // The preview is at most 100 characters after its leading space. Three 60-character paragraphs
    // give 60 a's, one joining space and 39 b's. An emoji is two UTF-16 units, so it is dropped
    // whole when only one unit is left.
    const TextCase cases[] = {
        {"one paragraph begins with a space", {u"Hello world"_s}, u" Hello world"_s},
        {"trimmed, empty and blank paragraphs skipped", {u"  a  "_s, u""_s, u"   "_s, u"b"_s}, u" a b"_s},
        {"Cyrillic", {S("Привет"), S("мир")}, S(" Привет мир")},
        {"cut to 100 characters plus the first space",
         {Repeat("a", 60), Repeat("b", 60), Repeat("c", 60)},
         u" "_s + Repeat("a", 60) + u" "_s + Repeat("b", 39)},
        {"one long paragraph", {Repeat("x", 150)}, u" "_s + Repeat("x", 100)},
        {"stops once 100 are gathered", {Repeat("a", 99), u"b"_s}, u" "_s + Repeat("a", 99)},
        {"a line break inside a paragraph is a space", {u"a"_s + QChar::LineSeparator + u"b"_s}, u" a b"_s},
        {"never half an emoji", {Repeat("a", 99) + Emoji}, u" "_s + Repeat("a", 99)},
        {"a whole emoji that fits", {Repeat("a", 98) + Emoji}, u" "_s + Repeat("a", 98) + Emoji},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetParagraphs(document, c.paragraphs);
        const QString preview = NotePreview(document);
        EXPECT_EQ(preview, c.expected);
        // The leading space plus 100 characters gives the hard limit of 101.
        EXPECT_LE(preview.size(), 101);
    }
    SetStyledHelloWorld(document);
    // Runs inside one paragraph join with no added space, because "Hello " and " world" already
    // carry their own spaces.
    EXPECT_EQ(NotePreview(document), u" Hello bold world"_s);
}

TEST_F(NoteDocumentTest, PlainTextTable) {
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << Repeat("a", 98) + QString::number(i % 10);
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << Repeat("b", 98);
    // Every paragraph ends in CRLF, and whitespace is trimmed only from the front of the whole
    // text. "", "  x ", "" first gives "\r\n  x \r\n\r\n", which becomes "x \r\n\r\n". Thirty
    // lines of 99 characters plus CRLF make 3030 units, cut to 2000, while twenty lines of 98 plus
    // CRLF are exactly 2000.
    const TextCase cases[] = {
        {"empty", {u""_s}, u""_s},
        {"each paragraph a line", {S("Один"), S("два")}, S("Один\r\nдва\r\n")},
        {"leading white space removed, the rest kept", {u""_s, u"  x "_s, u""_s}, u"x \r\n\r\n"_s},
        {"a line break inside a paragraph", {u"a"_s + QChar::LineSeparator + u"b"_s}, u"a\r\nb\r\n"_s},
        {"cut at 2000", thirty, (thirty.join(u"\r\n"_s) + u"\r\n"_s).left(2000)},
        {"2000 exactly is not cut", twenty, twenty.join(u"\r\n"_s) + u"\r\n"_s},
        {"never half an emoji", {Repeat("c", 1999) + Emoji}, Repeat("c", 1999)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetParagraphs(document, c.paragraphs);
        const QString text = NotePlainText(document);
        EXPECT_EQ(text, c.expected);
        EXPECT_LE(text.size(), 2000);
    }
    // Each run of one style is a line of its own.
    SetStyledHelloWorld(document);
    // Unlike the preview, the plain text puts each styled run on its own line.
    EXPECT_EQ(NotePlainText(document), u"Hello \r\nbold\r\n world\r\n"_s);
}

TEST_F(NoteDocumentTest, TaskDeskReadsTheStoredNote) {
    // Both a null task and a task with no note give an empty string.
    EXPECT_EQ(GetTaskDesk(nullptr), QString());
    TZB_Task task;
    EXPECT_EQ(GetTaskDesk(&task), QString());

    QStringList long_;
    for (int i = 0; i < 40; ++i)
        long_ << S("Заметка номер ") + QString::number(i) + u" "_s + Repeat("z", 80);
    SetParagraphs(document, long_);
    const std::optional<NoteToStore> stored = NoteForStorage(document);
    ASSERT_TRUE(stored.has_value());
    task.SetRichView(stored->stream, stored->preview);
    const QString desk = GetTaskDesk(&task);
    EXPECT_EQ(desk.size(), 2000);
    EXPECT_TRUE(desk.startsWith(S("Заметка номер 0 zzz")));
    EXPECT_EQ(desk, NotePlainText(document));

    // A memo that is not a stored note gives an empty string and logs one line.
    task.fMS_Memo = "not a note";
    EXPECT_EQ(GetTaskDesk(&task), QString());
    EXPECT_EQ(log.size(), 1);
}

} // namespace
