#pragma once

#include "lang/AtomicFile.h"
#include "reports/DocxDocument.h"

#include <QString>

class QTextDocument;

// A note as a Word document: its paragraphs with their alignment and left indent, its runs of
// text with bold, italic, underline, strike-through and size. Pictures are left out.
DocxDocument DocxFromNote(const QTextDocument& document);

// Writes the note as a Word file; an existing file is replaced only by a complete one. A failure
// is logged and its reason returned for the user.
FileWriteResult ExportNoteDocx(const QTextDocument& document, const QString& path);
