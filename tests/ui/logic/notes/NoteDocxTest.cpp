/*
 * Checks the DOCX export of a note. DocxFromNote turns a QTextDocument into paragraphs of styled
 * runs, with sizes and indents in points. ExportNoteDocx writes that to a file and returns a
 * FileWriteResult. The tests compare the model with a hand-built one, read the written file back
 * through DocxReadBack, and force a failed write with a file size limit to show the earlier file
 * is kept.
 */
#include "ui/logic/notes/NoteDocx.h"

#include "core/log/Log.h"

#include "tests/support/DocxReadBack.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/Utf8Text.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Builds the expected run. The style flags default to false, so each table entry lists only the
// styles it sets.
DocxRun StyledRun(const QString& text, double size, bool bold = false, bool italic = false,
                  bool underline = false, bool strike = false) {
    DocxRun run;
    run.text = text;
    run.pointSize = size;
    run.bold = bold;
    run.italic = italic;
    run.underline = underline;
    run.strike = strike;
    return run;
}

class NoteDocxTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    // A 10-point default font means runs without a size of their own come out as 10 in the
    // expected paragraphs.
    void SetUp() override {
        SetLogSink([this](const QString& line) { log.append(line); });
        QFont font = document.defaultFont();
        font.setPointSize(10);
        document.setDefaultFont(font);
    }
    void TearDown() override { SetLogSink({}); }

    // A null change leaves the format default, so the text goes in unstyled.
    void Insert(const QString& text, const std::function<void(QTextCharFormat&)>& change = {}) {
        QTextCharFormat format;
        if (change)
            change(format);
        cursor.insertText(text, format);
    }
    void NewParagraph(Qt::Alignment alignment, qreal leftMargin, int indent = 0) {
        QTextBlockFormat block;
        block.setAlignment(alignment);
        block.setLeftMargin(leftMargin);
        block.setIndent(indent);
        // The empty character format keeps the new paragraph from taking over the styles of the
        // text just before it.
        cursor.insertBlock(block, QTextCharFormat());
    }

    // Every style the editor offers, in Cyrillic, with a picture in the middle.
    void WriteEveryStyle() {
        Insert(S("Жирный"), [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
        Insert(S(" курсив"), [](QTextCharFormat& f) { f.setFontItalic(true); });
        Insert(S(" подчёркнутый"), [](QTextCharFormat& f) { f.setFontUnderline(true); });
        Insert(S(" зачёркнутый"), [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
        Insert(S(" крупный"), [](QTextCharFormat& f) { f.setFontPointSize(32); });
        Insert(S(" всё"), [](QTextCharFormat& f) {
            f.setFontWeight(QFont::Bold);
            f.setFontItalic(true);
            f.setFontUnderline(true);
            f.setFontStrikeOut(true);
            f.setFontPointSize(14);
        });
        NewParagraph(Qt::AlignHCenter, 40);
        Insert(S("По"));
        // The image is added as a resource before insertImage names it, so the document holds an
        // image character in the middle of "По центру".
        document.addResource(QTextDocument::ImageResource, QUrl(u"mem:dot"_s),
                             QImage(2, 2, QImage::Format_RGB32));
        cursor.insertImage(u"mem:dot"_s);
        Insert(S(" центру"));
        NewParagraph(Qt::AlignRight, 0);
        Insert(S("Справа"));
        NewParagraph(Qt::AlignJustify, 20, 1); // 20 pixels and one step of the document's indent
        Insert(S("По ширине"));
        // This last call leaves an empty paragraph at the end, which the model keeps as an
        // aligned-left paragraph with no runs.
        NewParagraph(Qt::AlignLeft, 0);
    }

    QStringList log;
    QTextDocument document;
    QTextCursor cursor{&document};
};

TEST_F(NoteDocxTest, TheNoteBecomesParagraphsOfStyledRuns) {
    WriteEveryStyle();
    const DocxDocument docx = DocxFromNote(document);
    // Pixels become points at 0.75, so the 20-pixel margin plus one indent step is (20 +
    // indentWidth) * 0.75. In the same way, the 40-pixel margin becomes 30.
    const double indentPoints = (20 + document.indentWidth()) * 0.75;
    const QList<DocxParagraph> expected = {
        {DocxAlignment::Left,
         0,
         {StyledRun(S("Жирный"), 10, true), StyledRun(S(" курсив"), 10, false, true),
          StyledRun(S(" подчёркнутый"), 10, false, false, true),
          StyledRun(S(" зачёркнутый"), 10, false, false, false, true), StyledRun(S(" крупный"), 32),
          StyledRun(S(" всё"), 14, true, true, true, true)}},
        {DocxAlignment::Center, 30, {StyledRun(S("По центру"), 10)}}, // the picture left out
        {DocxAlignment::Right, 0, {StyledRun(S("Справа"), 10)}},
        {DocxAlignment::Justify, indentPoints, {StyledRun(S("По ширине"), 10)}},
        {DocxAlignment::Left, 0, {}},
    };
    ASSERT_EQ(docx.paragraphs.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(docx.paragraphs[i], expected[i]);
    }
}

TEST_F(NoteDocxTest, ExportedFileReadsBackAsTheNote) {
    WriteEveryStyle();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Заметка.docx"_s);
    const FileWriteResult result = ExportNoteDocx(document, path);
    // The reason is printed so that a failed write says why.
    ASSERT_TRUE(result.ok) << result.reason.toStdString();

    const DocxReadBack back = DocxReadBack::Read(path);
    ASSERT_TRUE(back.Ok()) << back.error.toStdString();
    const DocxDocument expected = DocxFromNote(document);
    ASSERT_EQ(back.document.paragraphs.size(), expected.paragraphs.size());
    for (qsizetype i = 0; i < expected.paragraphs.size(); ++i) {
        SCOPED_TRACE(i);
        // The read-back paragraphs must equal the in-memory model, so nothing is lost between the
        // model and the file.
        EXPECT_EQ(back.document.paragraphs[i], expected.paragraphs[i]);
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(NoteDocxTest, AFailedExportKeepsTheFileItWouldReplaceAndSaysWhy) {
    // Three thousand numbered lines make the export far larger than the 2048-byte limit set below.
    for (int i = 0; i < 3000; ++i) {
        Insert(QString::number(i * 104729) + S(" строка"));
        NewParagraph(Qt::AlignLeft, 0);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"note.docx"_s);
    const QByteArray old = "the previous export";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file already at the path is what a failed export must leave in place.
        ASSERT_EQ(file.write(old), old.size());
    }
    FileWriteResult result;
    {
        // The limit lasts only for this block, so the file can be read back after it ends.
        ScopedFileSizeLimit limit(2048);
        ASSERT_TRUE(limit.Active());
        result = ExportNoteDocx(document, path);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    // One log line, starting with the DOCX export failure text, reports the failure next to the
    // non-empty reason.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(u"Note: DOCX export failed"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old content is unchanged, so the failed write did not truncate or replace the file.
    EXPECT_EQ(file.readAll(), old);
}

} // namespace
