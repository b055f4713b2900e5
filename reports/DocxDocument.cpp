/*
 * Writes a minimal Word document as three package parts zipped into one file. DocxContentTypesXml
 * and DocxPackageRelationshipsXml are fixed texts. DocxMainDocumentXml walks the paragraphs and
 * runs through QXmlStreamWriter, cleaning each run's text with XmlSafe and splitting it at tabs
 * and line breaks. WriteDocx zips the three parts in memory and then writes the bytes with
 * AtomicFile. Every element of the main part is in the WordprocessingML namespace, bound once to
 * the prefix w on the root.
 */
#include "reports/DocxDocument.h"

#include "core/backup/ZipArchive.h"
#include "lang/AtomicFile.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The namespace of every element and of the val and left attributes; writeNamespace binds it to w
// before the root starts, so each name comes out as w:name.
const QString WordNamespace = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;

// Word refuses a file whose XML holds characters XML does not allow (most control characters,
// U+FFFE and U+FFFF, halves of surrogate pairs); they carry no text anyway.
QString XmlSafe(QStringView text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair is copied whole and both halves are skipped; a lone half fails
        // the range test below and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe.append(c);
            safe.append(text[++i]);
            continue;
        }
        const char16_t u = c.unicode();
        // The ranges leave out 0xD800 to 0xDFFF and 0xFFFE to 0xFFFF; a vertical tab (0xB) is
        // dropped, while a tab (0x9) is kept.
        const bool allowed =
            u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            safe.append(c);
    }
    return safe;
}

QString AlignmentValue(DocxAlignment alignment) {
    switch (alignment) {
    case DocxAlignment::Center:
        return u"center"_s;
    case DocxAlignment::Right:
        return u"right"_s;
    case DocxAlignment::Justify:
        return u"both"_s;
    case DocxAlignment::Left:
        break;
    }
    // Left, and any value the switch does not name, falls back to "left".
    return u"left"_s;
}

void WriteEmpty(QXmlStreamWriter& xml, const QString& name) {
    xml.writeEmptyElement(WordNamespace, name);
}

void WriteValue(QXmlStreamWriter& xml, const QString& name, const QString& value) {
    xml.writeEmptyElement(WordNamespace, name);
    xml.writeAttribute(WordNamespace, u"val"_s, value);
}

// Word reads the properties in the schema's order only.
void WriteRunProperties(QXmlStreamWriter& xml, const DocxRun& run) {
    // A pointSize of zero or less writes no size at all.
    const bool sized = run.pointSize > 0;
    // A run with no formatting gets no rPr element.
    if (!run.bold && !run.italic && !run.strike && !sized && !run.underline)
        return;
    xml.writeStartElement(WordNamespace, u"rPr"_s);
    if (run.bold)
        WriteEmpty(xml, u"b"_s);
    if (run.italic)
        WriteEmpty(xml, u"i"_s);
    if (run.strike)
        WriteEmpty(xml, u"strike"_s);
    if (sized) {
        // Half points, within what Word accepts.
        const long halfPoints = std::clamp(std::lround(run.pointSize * 2), 2L, 3276L);
        // For example, 10.5 points becomes 21 half points; 0.2 points rounds to 0 and is clamped
        // up to 2, and 2000 points is clamped down to 3276.
        WriteValue(xml, u"sz"_s, QString::number(halfPoints));
        // szCs repeats the same size for complex-script text.
        WriteValue(xml, u"szCs"_s, QString::number(halfPoints));
    }
    if (run.underline)
        WriteValue(xml, u"u"_s, u"single"_s);
    xml.writeEndElement();
}

void WriteText(QXmlStreamWriter& xml, const QString& text) {
    // An empty piece, as between two adjacent tabs, writes no t element.
    if (text.isEmpty())
        return;
    xml.writeStartElement(WordNamespace, u"t"_s);
    // Without xml:space="preserve", leading and trailing spaces of a piece may be dropped on
    // reading.
    xml.writeAttribute(u"xml:space"_s, u"preserve"_s);
    xml.writeCharacters(text);
    xml.writeEndElement();
}

// Tabs and line breaks are elements of their own between pieces of text.
void WriteRunContent(QXmlStreamWriter& xml, const QString& text) {
    QString piece;
    for (const QChar c : text) {
        // "a\tb\nc" becomes t "a", tab, t "b", br, t "c"; U+2028 also becomes br.
        if (c == u'\t' || c == u'\n' || c == QChar::LineSeparator) {
            WriteText(xml, piece);
            piece.clear();
            WriteEmpty(xml, c == u'\t' ? u"tab"_s : u"br"_s);
        } else if (c != u'\r') {
            piece.append(c);
        }
    }
    WriteText(xml, piece);
}

void WriteParagraph(QXmlStreamWriter& xml, const DocxParagraph& paragraph) {
    xml.writeStartElement(WordNamespace, u"p"_s);
    // Points become twentieths of a point, so a 12-point indent gives 240, and a negative indent
    // counts as zero.
    const long indentTwips = std::lround(std::max(0.0, paragraph.leftIndentPoints) * 20);
    if (indentTwips > 0 || paragraph.alignment != DocxAlignment::Left) {
        xml.writeStartElement(WordNamespace, u"pPr"_s);
        if (indentTwips > 0) {
            xml.writeEmptyElement(WordNamespace, u"ind"_s);
            xml.writeAttribute(WordNamespace, u"left"_s, QString::number(indentTwips));
        }
        // Also written for Left when only an indent made pPr necessary, giving jc "left".
        WriteValue(xml, u"jc"_s, AlignmentValue(paragraph.alignment));
        xml.writeEndElement();
    }
    for (const DocxRun& run : paragraph.runs) {
        // The text is cleaned before the empty check, so a run made only of disallowed characters
        // writes no r element.
        const QString text = XmlSafe(run.text);
        if (text.isEmpty())
            continue;
        xml.writeStartElement(WordNamespace, u"r"_s);
        WriteRunProperties(xml, run);
        WriteRunContent(xml, text);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Prepends the declaration, with standalone="yes", to the fixed parts, which are built as strings
// rather than through the writer.
QByteArray Declared(const QByteArray& body) {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "\n" +
           body;
}

} // namespace

QByteArray DocxContentTypesXml() {
    return Declared(
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" )"
        R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
        R"(</Types>)");
}

QByteArray DocxPackageRelationshipsXml() {
    return Declared(
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" )"
        R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
        R"(Target="word/document.xml"/>)"
        R"(</Relationships>)");
}

QByteArray DocxMainDocumentXml(const DocxDocument& document) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // The true argument writes standalone="yes", matching the declaration Declared gives the other
    // parts.
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeNamespace(WordNamespace, u"w"_s);
    xml.writeStartElement(WordNamespace, u"document"_s);
    xml.writeStartElement(WordNamespace, u"body"_s);
    for (const DocxParagraph& paragraph : document.paragraphs)
        WriteParagraph(xml, paragraph);
    // Word wants at least one paragraph in a body.
    if (document.paragraphs.isEmpty())
        WriteEmpty(xml, u"p"_s);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool WriteDocx(const QString& path, const DocxDocument& document, QString* error) {
    // The content types come first, as the format asks.
    const QList<ZipEntrySource> entries = {
        {u"[Content_Types].xml"_s, {}, DocxContentTypesXml()},
        {u"_rels/.rels"_s, {}, DocxPackageRelationshipsXml()},
        {u"word/document.xml"_s, {}, DocxMainDocumentXml(document)},
    };
    // Built whole in memory, then written through a temporary file that replaces the target
    // only once every byte is on disk.
    const QByteArray bytes = ZipArchiveBytes(entries, error);
    // An empty archive is taken as failure, with error left as ZipArchiveBytes set it.
    if (bytes.isEmpty())
        return false;
    const FileWriteResult written = AtomicFile::Write(path, bytes, FileAccess::Document);
    // error is optional; a null pointer only means no reason is passed back.
    if (!written && error)
        *error = written.reason;
    return written.ok;
}
