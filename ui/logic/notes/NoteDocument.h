#pragma once

#include "core/tasks/NoteStream.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QTextDocument;
class TZB_Task;

// A note between its stream and the rich-text document the editor shows.

// Replaces the document's content with the note in `stream` and answers what the stream held.
// An undecodable stream leaves the document empty and is logged; the caller must then leave the
// stored bytes alone rather than store the empty document over them.
NoteStreamState LoadNoteDocument(const QByteArray& stream, QTextDocument& document);

// What storing a note gives its owner: the stream and the plain preview kept with the task.
struct NoteToStore {
    QByteArray stream;
    QString preview;
};

// An empty document (one empty paragraph) is no note: the empty stream and no preview. Nothing
// when the note cannot be stored (too large to read back), logged; the stored note stays.
std::optional<NoteToStore> NoteForStorage(const QTextDocument& document);

// The preview kept with a task: the document's runs of text in one style, each trimmed and put
// after one space, until 100 characters are gathered; at most 101 characters.
QString NotePreview(const QTextDocument& document);

// The note as plain text: each run of text in one style followed by CR LF, cut to `maxLength`
// characters, leading white space removed.
inline constexpr qsizetype MaxNotePlainTextLength = 2000;
QString NotePlainText(const QTextDocument& document, qsizetype maxLength = MaxNotePlainTextLength);

// The plain text of a task's note for a Trello card's description; empty for no task, no note or
// a note that cannot be read.
QString GetTaskDesk(const TZB_Task* nTask);
