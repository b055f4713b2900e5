#pragma once

#include <QtGlobal>

class QTextCursor;
class QTextDocument;

// What a note's document counts against the bounds of a stored note (NoteHtmlBounds and the
// payload limit) once it is written as HTML, found from the document's blocks and pieces without
// writing it. Never less than the written HTML measures, so a document that fits can be stored.
struct NoteStoredSize {
    qsizetype blocks = 0;
    qsizetype runs = 0;
    qint64 bytes = 0;

    NoteStoredSize& operator+=(const NoteStoredSize& more) {
        blocks += more.blocks;
        runs += more.runs;
        bytes += more.bytes;
        return *this;
    }
};

NoteStoredSize StoredSizeOf(const QTextDocument& document);
bool FitsStoredNote(const NoteStoredSize& size);

// What an insertion of `characters` with `paragraphs` new paragraphs may add at most, wherever it
// lands and whatever its styles.
NoteStoredSize StoredSizeOfInsertion(qsizetype characters, qsizetype paragraphs);

// What a change of style or size over the cursor's selection (or of the style typing takes next,
// without one) may add at most: each piece it touches that is written in the document's own style
// gains an element, and the pieces at its two ends may be split.
NoteStoredSize StoredSizeOfRestyle(const QTextCursor& cursor);

// Keeps what the editor takes within what can be stored, cheaply: a running bound, raised by
// every change, that a walk over the document (never a written copy) brings back down only when
// it comes close to the bounds.
class NoteBoundsGuard {
public:
    // The document as loaded: measured once.
    void Reset(const QTextDocument& document);
    // A change of the document: `charsAdded` characters came in (or changed their style).
    void Changed(qsizetype charsAdded);
    // Whether the document with `more` still fits.
    bool Fits(const QTextDocument& document, const NoteStoredSize& more);

private:
    NoteStoredSize bound_;
    bool exact_ = false; // bound_ is the document's own measure, not raised since
};
