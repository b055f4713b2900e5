/*
 * Checks WriteDocx and DocxMainDocumentXml, which turn a DocxDocument (paragraphs with an
 * alignment, an indent and runs of styled text) into a Word package. Most tests write into a
 * temporary folder and read the file back with DocxReadBack, comparing entries, the main part and
 * paragraphs with what was written. One test inspects the generated XML directly. Others cover
 * text the writer must clean, an empty document it must pad, and a write that fails part way.
 */
#include "reports/DocxDocument.h"

#include "tests/support/DocxReadBack.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

DocxRun TextRun(const QString& text) {
    DocxRun run;
    run.text = text;
    return run;
}

// Every paragraph and run style the writer knows, with Cyrillic text.
DocxDocument EveryStyle() {
    DocxRun bold = TextRun(S("Жирный "));
    bold.bold = true;
    DocxRun italic = TextRun(S("курсив "));
    italic.italic = true;
    DocxRun underline = TextRun(S("подчёркнутый "));
    underline.underline = true;
    DocxRun strike = TextRun(S("зачёркнутый"));
    strike.strike = true;
    DocxRun all = TextRun(S("всё сразу"));
    all.bold = all.italic = all.underline = all.strike = true;
    // 10.5 points appear in the XML as 21 in both w:sz and w:szCs.
    all.pointSize = 10.5;
    DocxRun big = TextRun(u"big"_s);
    big.pointSize = 48;

    DocxDocument document;
    // The number after the alignment is an indent: 15 becomes w:left 300 in the XML checked below.
    // The fourth paragraph mixes a tab, a surrogate-pair emoji, a line separator, the XML specials
    // and "]]>", all of which must read back unchanged.
    document.paragraphs = {
        {DocxAlignment::Left, 0, {bold, italic, underline, strike}},
        {DocxAlignment::Center, 15, {all}},
        {DocxAlignment::Right, 150, {big}},
        {DocxAlignment::Justify, 0, {TextRun(S("a\tb 😀") + QChar::LineSeparator + u"<c> & \"d\" ]]>"_s)}},
        {DocxAlignment::Left, 0, {}}, // an empty paragraph stays a paragraph
    };
    return document;
}

class DocxDocumentTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(DocxDocumentTest, ThePackageOpensAndEveryParagraphStyleReadsBack) {
    ASSERT_TRUE(dir.isValid());
    const QString path = Path(u"note.docx"_s);
    QString error;
    ASSERT_TRUE(WriteDocx(path, EveryStyle(), &error)) << error.toStdString();

    const DocxReadBack back = DocxReadBack::Read(path);
    ASSERT_TRUE(back.Ok()) << back.error.toStdString();
    // The package holds exactly these three entries, in this order.
    EXPECT_EQ(back.entries,
              QStringList({u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"word/document.xml"_s}));
    EXPECT_EQ(back.mainPart, u"word/document.xml"_s);
    EXPECT_EQ(back.mainPartContentType,
              u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"_s);
    const DocxDocument expected = EveryStyle();
    ASSERT_EQ(back.document.paragraphs.size(), expected.paragraphs.size());
    for (qsizetype i = 0; i < expected.paragraphs.size(); ++i) {
        SCOPED_TRACE(i);
        // Each paragraph read back equals the one written, including its alignment, indent and
        // every run's styles.
        EXPECT_EQ(back.document.paragraphs[i], expected.paragraphs[i]);
    }
}

TEST_F(DocxDocumentTest, PropertiesComeInTheOrderWordReads) {
    // Word refuses a document whose properties are out of the schema's order.
    const QByteArray xml = DocxMainDocumentXml(EveryStyle());
    // In the fully styled run the order is b, i, strike, the size pair, then u; in the paragraph
    // properties the indent comes before the alignment.
    const qsizetype run =
        xml.indexOf("<w:rPr><w:b/><w:i/><w:strike/><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/>"
                    "<w:u w:val=\"single\"/></w:rPr>");
    EXPECT_GE(run, 0) << xml.toStdString();
    EXPECT_GE(xml.indexOf("<w:pPr><w:ind w:left=\"300\"/><w:jc w:val=\"center\"/></w:pPr>"), 0);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
}

TEST_F(DocxDocumentTest, EmptyDocumentAndCharactersXmlForbidsStillMakeAValidFile) {
    ASSERT_TRUE(dir.isValid());
    const QString empty = Path(u"empty.docx"_s);
    ASSERT_TRUE(WriteDocx(empty, DocxDocument()));
    const DocxReadBack emptyBack = DocxReadBack::Read(empty);
    ASSERT_TRUE(emptyBack.Ok()) << emptyBack.error.toStdString();
    ASSERT_EQ(emptyBack.document.paragraphs.size(), 1); // Word wants one
    EXPECT_TRUE(emptyBack.document.paragraphs[0].runs.isEmpty());

    DocxDocument controls;
    QString text = u"a"_s;
    text += QChar(0x01);
    text += QChar(0xFFFF);
    text += QChar(0xD800); // a lone surrogate
    text += u"b"_s;
    // Characters XML cannot carry (0x01, 0xFFFF, a lone high surrogate and the vertical tab 0x0B)
    // are removed, leaving "ab" in the first run and nothing in the second.
    controls.paragraphs = {{DocxAlignment::Left, 0, {TextRun(text), TextRun(QString(QChar(0x0B)))}}};
    const QString path = Path(u"controls.docx"_s);
    ASSERT_TRUE(WriteDocx(path, controls));
    const DocxReadBack back = DocxReadBack::Read(path);
    ASSERT_TRUE(back.Ok()) << back.error.toStdString();
    ASSERT_EQ(back.document.paragraphs.size(), 1);
    // The run left with nothing is left out.
    EXPECT_EQ(back.document.paragraphs[0].runs, QList<DocxRun>({TextRun(u"ab"_s)}));
}

TEST_F(DocxDocumentTest, AnExistingFileIsReplacedOnlyByACompleteOne) {
    ASSERT_TRUE(dir.isValid());
    const QString path = Path(u"note.docx"_s);
    // Known old bytes show whether a failed write touched the file.
    const QByteArray old(64, 'o');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    DocxDocument large;
    large.paragraphs = {{DocxAlignment::Left, 0, {TextRun(QString(20000, u'x'))}}};
    large.paragraphs[0].runs[0].text += S("ё"); // so it does not compress to almost nothing
    // Two thousand paragraphs with numbers that differ from row to row make the package larger
    // than the 1024-byte limit set below.
    for (int i = 0; i < 2000; ++i)
        large.paragraphs.append({DocxAlignment::Left, 0, {TextRun(QString::number(i * 7919))}});
    {
        // The limit holds until the block ends; inside it WriteDocx must fail and give a reason.
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        QString error;
        EXPECT_FALSE(WriteDocx(path, large, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // The failed write leaves the old bytes untouched.
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({u"note.docx"_s})); // no leftovers

    // With the limit gone the same document writes, and all 2001 paragraphs read back.
    ASSERT_TRUE(WriteDocx(path, large));
    const DocxReadBack back = DocxReadBack::Read(path);
    ASSERT_TRUE(back.Ok()) << back.error.toStdString();
    EXPECT_EQ(back.document.paragraphs.size(), large.paragraphs.size());
}

} // namespace
