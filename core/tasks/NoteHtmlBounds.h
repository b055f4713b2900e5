#pragma once

#include <QStringView>

// What a note's HTML may hold before a document is built from it. Building a rich-text document
// costs time and memory that grow faster than the HTML's bytes for deep nesting and for many
// small paragraphs, so a stored note or a paste past these bounds is never built.

struct NoteHtmlBounds {
    int maxDepth = 64;           // elements open inside each other
    qsizetype maxBlocks = 20000; // block elements, and apart line feeds that may start a block
    qsizetype maxRuns = 100000;  // elements and pieces of text
};

enum class NoteHtmlFit { Within, TooDeep, TooManyBlocks, TooManyRuns };

// One pass over the HTML, never building anything; it stops at the first bound crossed. An
// element left open counts as open until something closes it, so the depth is never less than a
// document built from the HTML would have, and its blocks are at most twice the bound.
NoteHtmlFit MeasureNoteHtml(QStringView html, const NoteHtmlBounds& bounds = {});

// How many blocks plain text brings: one, and one more per line feed.
qsizetype NotePlainTextBlocks(QStringView text);
