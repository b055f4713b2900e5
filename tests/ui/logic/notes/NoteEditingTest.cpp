/*
 * Checks the editing helpers for notes. These cover font size parsing, indent steps, trimming card
 * descriptions, and NoteTextDocument, which loads no outside resources. They also cover
 * CanInsertIntoNote and InsertIntoNote, which decide what a paste or drop may bring into a note.
 * The paste tests check the text, the char and block formats, and the stored HTML, so they can see
 * what was removed. The last test uses NoteHtmlBounds to show that an oversized paste falls back
 * to plain text or inserts nothing.
 */
#include "ui/logic/notes/NoteEditing.h"

#include "core/log/Log.h"
#include "core/tasks/NoteHtmlBounds.h"

#include "tests/support/TestGuiApplication.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Tests that make documents use this fixture, so the GUI application exists before any document is
// built.
class NoteEditingTest : public GuiApplicationFirst, public ::testing::Test {};

// A text that is no whole number gives the default size; a whole number outside 1 to 400 keeps
// the size there was. Digits of other scripts (Arabic-Indic, full-width) are the digits they stand
// for; a superscript two is none.
TEST(NoteFontSizeTest, AcceptsWholeSizesFromOneTo400AndTakesTheDefaultForNoNumber) {
    struct Case {
        const char* typed;
        int expected;
    };
    constexpr int previous = 14;
    // Text that is not a whole number gives 10, as with "abc", "12.5", "1e2", "12abc" and "1²". An
    // empty or blank entry and any whole number outside 1 to 400 keep the previous 14.
    // Arabic-Indic "٢٤" reads as 24, while its zero reads as 0 and so keeps 14.
    const Case cases[] = {
        {"12", 12},           {" 24 ", 24},         {"1", 1},          {"400", 400},
        {"13", 13},           {"0", previous},      {"401", previous}, {"-5", previous},
        {"abc", 10},          {"", previous},       {"12.5", 10},      {"99999999999", previous},
        {"1e2", 10},          {"  ", previous},     {"12abc", 10},     {"\u0662\u0664", 24},
        {"\uFF11\uFF12", 12}, {"\u0660", previous}, {"1\u00B2", 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteFontSizeFromText(QString::fromUtf8(c.typed), previous), c.expected) << c.typed;
}

TEST(NoteIndentTest, StepsOfTwentyBetweenNoneAnd200) {
    struct Case {
        double current;
        bool more;
        int expected;
    };
    // Indents move in steps of 20 and are clamped to 0 through 200. A current value of 37 first
    // snaps to 40, so more gives 60 and less gives 20, and -40 going down gives 0.
    const Case cases[] = {
        {0, true, 20},
        {20, true, 40},
        {180, true, 200},
        {200, true, 200},
        {500, true, 200},
        {0, false, 0},
        {20, false, 0},
        {200, false, 180},
        {-40, false, 0},
        // An indent from a paste snaps to the nearest step first.
        {37, true, 60},
        {37, false, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteIndentAfter(c.current, c.more), c.expected) << c.current << " " << c.more;
}

TEST_F(NoteEditingTest, IndentStopsAt200AndAtNoneForEveryParagraphOfTheSelection) {
    QTextDocument document;
    document.setPlainText(u"one\ntwo\nthree"_s);
    QTextCursor cursor(&document);
    // The selection runs from the start of "one" to the start of "two", so it covers two
    // paragraphs and leaves "three" alone.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor); // "one" and "two"
    // Twelve steps of 20 would reach 240, so the last two steps are stopped at 200.
    for (int i = 0; i < 12; ++i)
        ChangeNoteIndent(cursor, true);
    EXPECT_EQ(document.findBlockByNumber(0).blockFormat().leftMargin(), 200);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().leftMargin(), 200);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().leftMargin(), 0);
    for (int i = 0; i < 12; ++i)
        ChangeNoteIndent(cursor, false);
    EXPECT_EQ(document.findBlockByNumber(0).blockFormat().leftMargin(), 0);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().leftMargin(), 0);
}

TEST(CardDescriptionTest, ThePlanningToolsHiddenDataIsLeftOut) {
    const QString marker = u"[](Planyway_Data-DO_NOT_DELETE)[]("_s;
    EXPECT_EQ(marker.size(), 34);
    // The 34-character marker and everything after it up to the first ")" are removed. Without a
    // ")", the marker and the rest of the text are dropped, which leaves "Text".
    EXPECT_EQ(CardDescriptionForNote(u"Text"_s + marker + u"abc) more"_s), u"Text more"_s);
    EXPECT_EQ(CardDescriptionForNote(u"Text"_s + marker + u"abc more"_s), u"Text"_s);
    EXPECT_EQ(CardDescriptionForNote(u"Plain (with) brackets"_s), u"Plain (with) brackets"_s);
    EXPECT_EQ(CardDescriptionForNote(QString()), QString());
}

// The fault the note's document mends: a plain document reads a local file an <img> names.
TEST_F(NoteEditingTest, TheNotesDocumentLoadsNoResourceAPlainOneWould) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"secret.png"_s);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    const QUrl url = QUrl::fromLocalFile(path);

    QTextDocument plain;
    // A plain QTextDocument loads the local file, so the NoteTextDocument results below show a
    // difference between the two.
    EXPECT_TRUE(plain.resource(QTextDocument::ImageResource, url).isValid());

    NoteTextDocument note;
    // A NoteTextDocument returns no resource for a local file, a data URL image or a remote
    // stylesheet.
    EXPECT_FALSE(note.resource(QTextDocument::ImageResource, url).isValid());
    EXPECT_FALSE(
        note.resource(QTextDocument::ImageResource, QUrl(u"data:image/png;base64,iVBORw0KGgo="_s)).isValid());
    EXPECT_FALSE(
        note.resource(QTextDocument::StyleSheetResource, QUrl(u"https://example.com/a.css"_s)).isValid());
}

TEST_F(NoteEditingTest, PastedHtmlKeepsTextAndStylesOnly) {
    // The HTML mixes styles a note keeps with content that must not reach it: a style sheet, a
    // script, images, links, a colour, a font family and a table.
    const QString html =
        uR"html(<html><head><style>p { background-image: url(https://example.com/track.png); }</style>
<script>alert('pasted')</script></head><body>
<p align="center" style="margin-left:40px"><b>Bold</b> <i>it</i> <u>under</u> <s>gone</s>
<span style="font-size:24pt; color:#ff0000; font-family:Courier">big</span></p>
<p><img src="https://example.com/pixel.png"><img src="file:///etc/passwd">
<a href="https://example.com/phish">link text</a> <a href="javascript:alert(1)">js</a></p>
<table><tr><td>cell</td></tr></table></body></html>)html"_s;
    NoteTextDocument document;
    QTextCursor cursor(&document);
    QMimeData mime;
    mime.setHtml(html);
    // When HTML is present, the HTML is used and the plain text fallback is not inserted.
    mime.setText(u"plain fallback"_s);
    ASSERT_TRUE(CanInsertIntoNote(mime));
    InsertIntoNote(mime, cursor);

    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(u"Bold it under gone big"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"link text"_s));
    EXPECT_TRUE(text.contains(u"cell"_s));
    EXPECT_FALSE(text.contains(u"alert"_s));
    // An image in the document would show as the object replacement character, so its absence
    // means no picture got in.
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    EXPECT_FALSE(text.contains(u"plain fallback"_s));

    bool sawBold = false, sawItalic = false, sawUnder = false, sawStrike = false, sawBig = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        EXPECT_FALSE(block.blockFormat().hasProperty(QTextFormat::BackgroundBrush));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            EXPECT_FALSE(format.isAnchor());
            EXPECT_FALSE(format.isImageFormat());
            // Colour, font family, anchors and images are removed from every run, while bold,
            // italic, underline, strike-out and the 24-point size are kept.
            EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush));
            EXPECT_FALSE(format.hasProperty(QTextFormat::FontFamilies));
            const QString piece = it.fragment().text();
            sawBold |= piece == u"Bold"_s && format.fontWeight() == QFont::Bold;
            sawItalic |= piece == u"it"_s && format.fontItalic();
            sawUnder |= piece == u"under"_s && format.fontUnderline();
            sawStrike |= piece == u"gone"_s && format.fontStrikeOut();
            sawBig |= piece == u"big"_s && format.fontPointSize() == 24;
        }
    }
    EXPECT_TRUE(sawBold && sawItalic && sawUnder && sawStrike && sawBig);
    const QTextBlockFormat first = document.begin().blockFormat();
    EXPECT_TRUE(first.alignment() & Qt::AlignHCenter);
    EXPECT_EQ(first.leftMargin(), 40);

    const QString stored = document.toHtml();
    // The stored HTML must not keep these names as attributes or style text either.
    for (const char* gone : {"img", "href", "script", "example.com", "passwd", "Courier", "#ff0000"})
        EXPECT_FALSE(stored.contains(QString::fromLatin1(gone))) << gone;
}

TEST_F(NoteEditingTest, PlainTextPastesAsItIsAndImagesOrFilesAloneAreRefused) {
    NoteTextDocument document;
    QTextCursor cursor(&document);
    QMimeData text;
    text.setText(u"<b>not bold</b>"_s);
    // Text-only data goes in word for word, so markup in it stays visible as characters.
    InsertIntoNote(text, cursor);
    EXPECT_EQ(document.toPlainText(), u"<b>not bold</b>"_s);

    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_ARGB32));
    // An image alone is refused outright.
    EXPECT_FALSE(CanInsertIntoNote(picture));
    // A dropped file comes in as its name at most, never as its content or a picture.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u"/etc/hostname"_s)});
    NoteTextDocument dropped;
    QTextCursor at(&dropped);
    // Whether or not a file list is accepted, the note gets neither the file's content nor a
    // picture.
    if (CanInsertIntoNote(files))
        InsertIntoNote(files, at);
    EXPECT_FALSE(dropped.toPlainText().contains(QChar::ObjectReplacementCharacter));
    EXPECT_FALSE(dropped.toHtml().contains(u"<img"_s));
}

// A paste whose HTML holds more than a note may is never parsed: its plain text comes instead, or
// nothing when that does not fit either. How long such a paste takes is measured by the notes'
// benchmark.
TEST_F(NoteEditingTest, APastePastWhatANoteMayHoldTakesItsPlainTextOrNothing) {
    // Oversized pastes write to the log, so the sink is silenced here and restored at the end.
    SetLogSink([](const QString&) {});
    // Forty thousand pairs of nested tags put the HTML past what a note may hold.
    const QString deep = u"<b><i>"_s.repeated(40000) + u"deep"_s;
    const NoteHtmlBounds bounds;
    const struct {
        const char* name;
        QString html;
        QString text; // empty: the data has no plain text
        qsizetype blocksBefore;
        bool inserted;
        QString shown; // what the document then holds after the blocks there before
    } cases[] = {
        {"deep HTML with its text", deep, u"deep"_s, 1, true, u"deep"_s},
        {"deep HTML alone", deep, {}, 1, false, {}},
        {"many paragraphs with their text", u"<p>x</p>"_s.repeated(bounds.maxBlocks + 1), u"x"_s, 1, true,
         u"x"_s},
        {"plain text of too many lines", {}, QString(bounds.maxBlocks, u'\n'), 1, false, {}},
        {"HTML that fits only an emptier note",
         u"<p>a</p><p>b</p><p>c</p>"_s,
         {},
         bounds.maxBlocks - 1,
         false,
         {}},
    };
    // Each case has blocksBefore blocks, made from blocksBefore - 1 newlines, with the cursor at
    // the end. In the last case, three pasted paragraphs added to maxBlocks - 1 blocks pass
    // maxBlocks even if the first joins the last block: maxBlocks - 1 + 2 = maxBlocks + 1.
    for (const auto& c : cases) {
        NoteTextDocument document;
        document.setPlainText(QString(c.blocksBefore - 1, u'\n'));
        const QString before = document.toPlainText();
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        QMimeData data;
        // Only non-empty parts are set, so the "alone" cases carry HTML with no plain text to fall
        // back on.
        if (!c.html.isEmpty())
            data.setHtml(c.html);
        if (!c.text.isEmpty())
            data.setText(c.text);
        EXPECT_EQ(InsertIntoNote(data, cursor), c.inserted) << c.name;
        // A refused paste leaves the document exactly as it was, and an accepted one adds only the
        // plain text.
        EXPECT_EQ(document.toPlainText(), before + c.shown) << c.name;
    }
    SetLogSink({});
}

} // namespace
