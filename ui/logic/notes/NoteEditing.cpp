/*
 * Holds the note editor's edits on the document: reading a typed font size, stepping paragraph
 * indents, building character formats, trimming hidden data from card descriptions, and bringing
 * pasted or dropped data into a note. Pasted HTML is parsed into a NoteTextDocument, whose
 * loadResource returns nothing. InsertParsedNote then copies only the text and the styles that
 * KeptCharFormat and KeptBlockFormat let through into the target cursor. InsertIntoNote first
 * measures the HTML against NoteHtmlBounds, less the blocks already in the note, and asks the
 * optional mayTake callback with a size estimate before inserting anything. It falls back to plain
 * text when the HTML is refused.
 */
#include "ui/logic/notes/NoteEditing.h"

#include "core/log/Log.h"
#include "core/tasks/NoteHtmlBounds.h"
#include "core/text/TextHelpers.h"

#include <QFont>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

int NoteFontSizeFromText(const QString& text, int previous) {
    // A digit of any script is read as the one it stands for, as in the dialog pages' fields.
    const QString typed = WithAsciiDigits(text.trimmed());
    if (typed.isEmpty())
        return previous;
    bool ok = false;
    // The text is parsed as a 64-bit number so that a long run of digits reads as an out-of-range
    // number and keeps `previous`, rather than failing into the default. So "12" gives 12, "abc"
    // gives 10, and "0", "500" and "" give `previous`.
    const qlonglong size = typed.toLongLong(&ok);
    if (!ok)
        return DefaultNoteFontSize;
    // A whole number no font can take (0, negative, huge) leaves the size as it was.
    if (size < MinNoteFontSize || size > MaxNoteFontSize)
        return previous;
    // The value fits an int because it was checked against 1..400 just above.
    return int(size);
}

// The current indent is clamped to 0..200 and rounded to the nearest step, then moved one step.
// For example, 47 becomes step 2, giving 60 for more and 20 for less. From 300, the clamp gives
// step 10, and 220 is clamped back to 200.
int NoteIndentAfter(double current, bool more) {
    // An indent from elsewhere (a pasted paragraph) snaps to the steps.
    const int step = int(std::lround(std::clamp(current, 0.0, double(MaxNoteIndent)) / NoteIndentStep));
    const int next = (step + (more ? 1 : -1)) * NoteIndentStep;
    return std::clamp(next, 0, MaxNoteIndent);
}

void ChangeNoteIndent(QTextCursor cursor, bool more) {
    QTextDocument* document = cursor.document();
    if (!document)
        return;
    // Without a selection, both ends fall in the cursor's own block, so only that paragraph
    // changes.
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    // All blocks change inside one edit block, so the change undoes as a single step.
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(
            NoteIndentAfter(format.leftMargin() + format.indent() * document->indentWidth(), more));
        // Indent levels are folded into the margin above and then zeroed, so the next change
        // doesn't count them twice.
        format.setIndent(0);
        QTextCursor at(block);
        at.setBlockFormat(format);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}

// Only the chosen property is set, so merging this format leaves the text's other styles as they
// are. Turning bold off sets Normal weight explicitly.
QTextCharFormat NoteCharStyleFormat(NoteCharStyle style, bool on) {
    QTextCharFormat format;
    switch (style) {
    case NoteCharStyle::Bold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case NoteCharStyle::Italic:
        format.setFontItalic(on);
        break;
    case NoteCharStyle::Underline:
        format.setFontUnderline(on);
        break;
    case NoteCharStyle::StrikeOut:
        format.setFontStrikeOut(on);
        break;
    }
    return format;
}

QTextCharFormat NoteFontSizeFormat(int size) {
    QTextCharFormat format;
    // Out-of-range sizes are clamped, so 0 becomes 1 and 999 becomes 400.
    format.setFontPointSize(std::clamp(size, MinNoteFontSize, MaxNoteFontSize));
    return format;
}

QString CardDescriptionForNote(const QString& description) {
    static const QString marker = u"[](Planyway_Data-DO_NOT_DELETE)[]("_s;
    const qsizetype at = description.indexOf(marker);
    if (at < 0)
        return description;
    // Everything from the marker through the first ")" after it is removed. For example, "A" +
    // marker + "x)" + " B" gives "A B". Without a ")", everything from the marker on is dropped.
    const qsizetype close = description.indexOf(u')', at + marker.size());
    if (close < 0)
        return description.left(at);
    return description.left(at) + description.mid(close + 1);
}

// Every resource request, of any type and any URL, gets an empty value, so nothing named in HTML
// is fetched.
QVariant NoteTextDocument::loadResource(int, const QUrl&) {
    return {};
}

namespace {

// The styles a note keeps of a pasted run of text.
QTextCharFormat KeptCharFormat(const QTextCharFormat& source) {
    // Each style is set only when present, so the run otherwise takes the surrounding format. A
    // point size outside 1..400 is dropped rather than clamped.
    QTextCharFormat kept;
    if (source.fontWeight() >= QFont::DemiBold)
        kept.setFontWeight(QFont::Bold);
    if (source.fontItalic())
        kept.setFontItalic(true);
    if (source.fontUnderline())
        kept.setFontUnderline(true);
    if (source.fontStrikeOut())
        kept.setFontStrikeOut(true);
    if (source.hasProperty(QTextFormat::FontPointSize)) {
        const double size = source.fontPointSize();
        if (size >= MinNoteFontSize && size <= MaxNoteFontSize)
            kept.setFontPointSize(size);
    }
    return kept;
}

QTextBlockFormat KeptBlockFormat(const QTextBlockFormat& source) {
    QTextBlockFormat kept;
    // Only center, right and justify are carried; left alignment stays the default. A left margin
    // is capped at 200, so 350 becomes 200. Indent levels are not carried.
    const Qt::Alignment horizontal = source.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify))
        kept.setAlignment(horizontal);
    if (source.leftMargin() > 0)
        kept.setLeftMargin(std::min(source.leftMargin(), double(MaxNoteIndent)));
    return kept;
}

} // namespace

namespace {

// Only the text and the kept styles of `parsed` travel on, so nothing else of the HTML it came
// from ever reaches the note.
void InsertParsedNote(const QTextDocument& parsed, QTextCursor& cursor) {
    // The whole paste is one edit block, so it undoes in a single step.
    cursor.beginEditBlock();
    bool firstBlock = true;
    for (QTextBlock block = parsed.begin(); block.isValid(); block = block.next()) {
        // The first parsed block merges into the cursor's current block. It restyles that block
        // only when the block is empty (length 1 is just its separator), so pasting mid-paragraph
        // keeps the paragraph's format.
        if (!firstBlock)
            cursor.insertBlock(KeptBlockFormat(block.blockFormat()), QTextCharFormat());
        else if (cursor.atBlockStart() && cursor.block().length() <= 1)
            cursor.setBlockFormat(KeptBlockFormat(block.blockFormat()));
        firstBlock = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            if (!text.isEmpty())
                cursor.insertText(text, KeptCharFormat(fragment.charFormat()));
        }
    }
    cursor.endEditBlock();
}

} // namespace

void InsertNoteHtml(const QString& html, QTextCursor& cursor) {
    // Parsed into a document of its own that loads nothing.
    NoteTextDocument parsed;
    // setHtml runs in a NoteTextDocument, so images and other resources in the HTML are never
    // loaded.
    parsed.setHtml(html);
    InsertParsedNote(parsed, cursor);
}

bool CanInsertIntoNote(const QMimeData& source) {
    return source.hasHtml() || source.hasText();
}

bool InsertIntoNote(const QMimeData& source, QTextCursor& cursor,
                    const std::function<bool(const NoteStoredSize&)>& mayTake) {
    NoteHtmlBounds room;
    // The block limit is reduced by the blocks already in the note, never below 0. For example,
    // with 40 blocks present, the room is the limit less 40.
    room.maxBlocks =
        std::max<qsizetype>(0, room.maxBlocks - (cursor.document() ? cursor.document()->blockCount() : 0));
    if (source.hasHtml()) {
        const QString html = source.html();
        // HTML past the bounds is never parsed; it falls through to its plain text.
        if (MeasureNoteHtml(html, room) == NoteHtmlFit::Within) {
            NoteTextDocument parsed;
            parsed.setHtml(html);
            // The parsed paste as a note of its own, and a piece it may split where it lands.
            if (!mayTake || mayTake(StoredSizeOf(parsed) += StoredSizeOfInsertion(0, 0))) {
                InsertParsedNote(parsed, cursor);
                return true;
            }
        }
        // This is reached both when the HTML is out of bounds and when mayTake refuses it.
        LogIt(u"Note: the pasted HTML holds more than a note may; its plain text is taken"_s);
    }
    if (source.hasText()) {
        const QString text = source.text();
        const qsizetype blocks = NotePlainTextBlocks(text);
        if (blocks <= room.maxBlocks &&
            (!mayTake || mayTake(StoredSizeOfInsertion(text.size(), blocks - 1)))) {
            cursor.insertText(text);
            return true;
        }
    }
    LogIt(u"Note: the paste holds more than a note may; nothing was pasted"_s);
    return false;
}
