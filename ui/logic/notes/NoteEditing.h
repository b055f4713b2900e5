#pragma once

#include "ui/logic/notes/NoteStoredSize.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QVariant>

#include <functional>

class QMimeData;
class QTextCursor;
class QUrl;

// The note editor's edits, on the document alone.

// Font sizes the size box offers; any whole number from 1 to 400 may be typed.
inline constexpr int NoteFontSizes[] = {8, 10, 12, 14, 16, 18, 20, 24, 32, 48};
inline constexpr int DefaultNoteFontSize = 10;
inline constexpr int MinNoteFontSize = 1;
inline constexpr int MaxNoteFontSize = 400;

// The size typed in the size box: the default size when the text is no whole number, `previous`
// when it is blank or a whole number outside 1 to 400. Digits of any script are read.
int NoteFontSizeFromText(const QString& text, int previous);

// A paragraph's left indent moves in steps of 20 between 0 and 200.
inline constexpr int NoteIndentStep = 20;
inline constexpr int MaxNoteIndent = 200;
int NoteIndentAfter(double current, bool more);
// Indents every paragraph the cursor touches, each from its own indent.
void ChangeNoteIndent(QTextCursor cursor, bool more);

// The four character styles of the tool bar.
enum class NoteCharStyle { Bold, Italic, Underline, StrikeOut };
// The format that turns one style on or off, merged into the text.
QTextCharFormat NoteCharStyleFormat(NoteCharStyle style, bool on);
QTextCharFormat NoteFontSizeFormat(int size);

// A card's description as it goes into a note: the planning tool's hidden data (its marker
// through the first ")" after it, or to the end) is left out.
QString CardDescriptionForNote(const QString& description);

// A note's document: it never loads an image or any other resource, from the disk or the
// network, whatever its HTML names.
class NoteTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// What a paste or a drop brings into a note: text with its bold, italic, underline,
// strike-through, size, alignment and indent; images, links, colours, fonts, tables and every
// resource are left out. Plain text when the data holds no HTML. False when it holds neither.
bool CanInsertIntoNote(const QMimeData& source);
// HTML past the bounds of a note (NoteHtmlBounds, with the blocks the document already has) is
// never parsed: its plain text comes instead when that fits. With `mayTake`, what is inserted
// must also leave a note that can be stored (see NoteStoredSize). False, logged, when nothing
// fits and nothing was inserted.
bool InsertIntoNote(const QMimeData& source, QTextCursor& cursor,
                    const std::function<bool(const NoteStoredSize&)>& mayTake = {});
// The HTML part of that: `html` cleaned into `cursor`'s document at the cursor.
void InsertNoteHtml(const QString& html, QTextCursor& cursor);
