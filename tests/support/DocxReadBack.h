/*
 * Opens a DOCX archive and rebuilds its main part's paragraphs, runs and run styles into a
 * DocxDocument so tests can inspect what a writer produced. Read reads the content types and
 * package relationships, finds the main part from the relationships, reads that entry, looks up
 * its content type, then walks its XML. Each step returns at the first failure with what was
 * filled so far, and error keeps the first message only.
 */
#pragma once

#include "core/backup/ZipArchive.h"
#include "reports/DocxDocument.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// Reads a DOCX file back the way a word processor would start to: the archive through libzip,
// the package's content types and relationships, and the main part's paragraphs, runs and their
// styles. Every XML part must parse; `error` says what did not.
struct DocxReadBack {
    QStringList entries;
    QString mainPart;            // the office document the package relationships point at
    QString mainPartContentType; // what the content types say of it
    DocxDocument document;
    QString error;

    bool Ok() const { return error.isEmpty(); }

    static DocxReadBack Read(const QString& path) {
        DocxReadBack result;
        ZipReader zip;
        if (!zip.Open(path, &result.error))
            return result;
        result.entries = zip.EntryNames();
        QByteArray types;
        QByteArray rels;
        QByteArray main;
        if (!zip.ReadEntry(QStringLiteral("[Content_Types].xml"), types, &result.error) ||
            !zip.ReadEntry(QStringLiteral("_rels/.rels"), rels, &result.error))
            return result;
        result.ReadRelationships(rels);
        if (!result.Ok())
            return result;
        if (!zip.ReadEntry(result.mainPart, main, &result.error))
            return result;
        // Parsed only now, since the Override it looks for is matched against mainPart from the
        // relationships.
        result.ReadContentTypes(types);
        if (result.Ok())
            result.ReadMain(main);
        return result;
    }

private:
    // An absent w:val counts as on, so <w:b/> is bold, while a w:val of 0, false or none turns the
    // style off.
    static bool IsOn(const QXmlStreamReader& xml) {
        const QStringView value = xml.attributes().value(QStringLiteral("w:val"));
        return value.isEmpty() || (value != u"0" && value != u"false" && value != u"none");
    }

    // Keeps the first error only, so a later part's failure never hides the one before it.
    void Check(const QXmlStreamReader& xml, const char* part) {
        if (xml.hasError() && error.isEmpty())
            error = QString::fromLatin1(part) + QStringLiteral(": ") + xml.errorString();
    }

    void ReadRelationships(const QByteArray& bytes) {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            // When several relationships point at an office document the last one wins; its Target
            // is kept as written, e.g. word/document.xml.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
                xml.attributes().value(QStringLiteral("Type")).endsWith(u"/officeDocument"))
                mainPart = xml.attributes().value(QStringLiteral("Target")).toString();
        }
        Check(xml, "relationships");
        if (Ok() && mainPart.isEmpty())
            error = QStringLiteral("no office document");
    }

    void ReadContentTypes(const QByteArray& bytes) {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            // PartName is absolute while the relationship Target is not, hence the added slash:
            // Target word/document.xml matches PartName /word/document.xml.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Override" &&
                xml.attributes().value(QStringLiteral("PartName")) == u'/' + mainPart)
                mainPartContentType = xml.attributes().value(QStringLiteral("ContentType")).toString();
        }
        Check(xml, "content types");
    }

    void ReadMain(const QByteArray& bytes) {
        QXmlStreamReader xml(bytes);
        DocxParagraph* paragraph = nullptr;
        DocxRun* run = nullptr;
        bool inText = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // Elements are matched by their written qualified name, so only tags spelled with
                // the w: prefix count.
                const QString name = xml.qualifiedName().toString();
                const QXmlStreamAttributes attributes = xml.attributes();
                if (name == u"w:p") {
                    paragraph = &document.paragraphs.emplace_back();
                } else if (name == u"w:r" && paragraph) {
                    run = &paragraph->runs.emplace_back();
                } else if (name == u"w:jc" && paragraph) {
                    const QStringView value = attributes.value(QStringLiteral("w:val"));
                    // Any value other than center, right or both, and a missing one, gives Left.
                    paragraph->alignment = value == u"center"  ? DocxAlignment::Center
                                           : value == u"right" ? DocxAlignment::Right
                                           : value == u"both"  ? DocxAlignment::Justify
                                                               : DocxAlignment::Left;
                } else if (name == u"w:ind" && paragraph) {
                    // w:left is in twentieths of a point: 720 gives 36 points.
                    paragraph->leftIndentPoints = attributes.value(QStringLiteral("w:left")).toDouble() / 20;
                } else if (run) {
                    // w:sz counts half points, so a w:val of 24 gives a 12 point run; w:tab and
                    // w:br add a tab and a line separator to the run's text.
                    if (name == u"w:b")
                        run->bold = IsOn(xml);
                    else if (name == u"w:i")
                        run->italic = IsOn(xml);
                    else if (name == u"w:u")
                        run->underline = IsOn(xml);
                    else if (name == u"w:strike")
                        run->strike = IsOn(xml);
                    else if (name == u"w:sz")
                        run->pointSize = attributes.value(QStringLiteral("w:val")).toDouble() / 2;
                    else if (name == u"w:t")
                        inText = true;
                    else if (name == u"w:tab")
                        run->text += u'\t';
                    else if (name == u"w:br")
                        run->text += QChar::LineSeparator;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                // Closing w:t stops text collection, and closing w:r or w:p drops the current
                // pointer, so tags after them attach to nothing until a new one starts.
                const QStringView name = xml.qualifiedName();
                if (name == u"w:t")
                    inText = false;
                else if (name == u"w:r")
                    run = nullptr;
                else if (name == u"w:p")
                    paragraph = nullptr;
            } else if (token == QXmlStreamReader::Characters && inText && run) {
                // Only characters inside a w:t of a run are text; whitespace between other tags is
                // skipped.
                run->text += xml.text();
            }
        }
        Check(xml, "document");
    }
};
