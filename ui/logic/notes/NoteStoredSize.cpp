#include "ui/logic/notes/NoteStoredSize.h"

#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/NoteStream.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>

namespace {

// The head of the written HTML: its elements, and its bytes with the body's style.
constexpr qsizetype HeadRuns = 16;
constexpr qint64 HeadBytes = 2048;
// A paragraph: the line feed before it and its element; the line break an empty one holds; the
// list's or table's elements around it.
constexpr qsizetype ParagraphRuns = 2;
constexpr qsizetype EmptyParagraphRuns = 1;
constexpr qsizetype FramedParagraphRuns = 4; // a cell's element and its row's, each after a line feed
constexpr qint64 ParagraphBytes = 400;
// A piece of text in one style: its text and the element that carries its style.
constexpr qsizetype PieceRuns = 2;
constexpr qint64 PieceBytes = 400;
// A character at its worst: an escape ("&quot;") or a line break ("<br />") with the text after.
constexpr qint64 CharacterBytes = 8;
constexpr qsizetype LineBreakRuns = 2;

} // namespace

NoteStoredSize StoredSizeOf(const QTextDocument& document) {
    NoteStoredSize size{0, HeadRuns, HeadBytes};
    const QTextFrame* root = document.rootFrame();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ++size.blocks;
        size.runs += ParagraphRuns;
        size.bytes += ParagraphBytes;
        if (block.length() <= 1)
            size.runs += EmptyParagraphRuns;
        if (block.textList() || document.frameAt(block.position()) != root) {
            size.runs += FramedParagraphRuns;
            // The cell's and the row's elements (or the list's) start blocks of their own.
            size.blocks += 2;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // A piece in the document's own style is written without an element of its own.
            const QTextCharFormat format = fragment.charFormat();
            size.runs += format.properties().isEmpty() ? PieceRuns - 1 : PieceRuns;
            if (format.isAnchor())
                ++size.runs;
            size.bytes += PieceBytes + CharacterBytes * fragment.length();
            size.runs += LineBreakRuns * fragment.text().count(QChar::LineSeparator);
        }
    }
    // Each paragraph's line feed may count as a paragraph of its own, and the head adds a few.
    size.blocks += 4;
    return size;
}

bool FitsStoredNote(const NoteStoredSize& size) {
    const NoteHtmlBounds bounds;
    return size.blocks <= bounds.maxBlocks && size.runs <= bounds.maxRuns &&
           size.bytes + NoteFormatTag.size() <= MaxNotePayloadSize;
}

NoteStoredSize StoredSizeOfInsertion(qsizetype characters, qsizetype paragraphs) {
    // Every character may be a piece of its own or a line break, and the piece it lands in may be
    // split in two.
    NoteStoredSize size;
    size.blocks = paragraphs;
    size.runs = (ParagraphRuns + EmptyParagraphRuns + FramedParagraphRuns) * paragraphs +
                (PieceRuns + LineBreakRuns) * characters + 2 * PieceRuns;
    size.bytes = ParagraphBytes * paragraphs + (PieceBytes + CharacterBytes) * characters + 2 * PieceBytes;
    return size;
}

NoteStoredSize StoredSizeOfRestyle(const QTextCursor& cursor) {
    NoteStoredSize size = StoredSizeOfInsertion(0, 0);
    if (!cursor.hasSelection() || !cursor.document())
        return size;
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    const QTextDocument& document = *cursor.document();
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.position() >= to ||
                fragment.position() + fragment.length() <= from)
                continue;
            // A piece that already has an element keeps it; the rest gain one each.
            if (fragment.charFormat().properties().isEmpty())
                size.runs += PieceRuns - 1;
        }
    }
    return size;
}

void NoteBoundsGuard::Reset(const QTextDocument& document) {
    bound_ = StoredSizeOf(document);
    exact_ = true;
}

void NoteBoundsGuard::Changed(qsizetype charsAdded) {
    // A change of style splits at most two pieces; an insertion brings its characters.
    bound_ += StoredSizeOfInsertion(charsAdded, charsAdded);
    exact_ = false;
}

bool NoteBoundsGuard::Fits(const QTextDocument& document, const NoteStoredSize& more) {
    NoteStoredSize after = bound_;
    after += more;
    if (FitsStoredNote(after))
        return true;
    if (exact_)
        return false;
    Reset(document);
    after = bound_;
    after += more;
    return FitsStoredNote(after);
}
