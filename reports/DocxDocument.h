#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A text document as a Word file (DOCX) shows it: paragraphs of runs, each run one style.

enum class DocxAlignment { Left, Center, Right, Justify };

struct DocxRun {
    QString text; // tabs and line breaks (U+2028 or '\n') stay what they are
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    double pointSize = 0; // 0: Word's default size

    friend bool operator==(const DocxRun&, const DocxRun&) = default;
};

struct DocxParagraph {
    DocxAlignment alignment = DocxAlignment::Left;
    double leftIndentPoints = 0;
    QList<DocxRun> runs;

    friend bool operator==(const DocxParagraph&, const DocxParagraph&) = default;
};

struct DocxDocument {
    QList<DocxParagraph> paragraphs;
};

// The archive's three parts.
QByteArray DocxContentTypesXml();
QByteArray DocxPackageRelationshipsXml();
QByteArray DocxMainDocumentXml(const DocxDocument& document);

// Writes the document to `path` whole or not at all: an existing file is replaced only by a
// complete new one. False (with the reason) when nothing was written.
bool WriteDocx(const QString& path, const DocxDocument& document, QString* error = nullptr);
