/*
 * Converts notes between stored streams and QTextDocument, and derives plain text from documents.
 * Loading and storing go through DecodeNoteStream and EncodeNoteStream. The preview and the plain
 * text both walk the document with VisitNoteItems, which hands each style run, cleaned, to a
 * callback that can stop the walk. GetTaskDesk chains loading and plain text for one task.
 */
#include "ui/logic/notes/NoteDocument.h"

#include "core/log/Log.h"
#include "core/tasks/Task.h"
#include "ui/logic/notes/NoteEditing.h"

#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Never ends between the halves of a surrogate pair.
QString LeftWhole(const QString& text, qsizetype length) {
    if (length <= 0)
        return {};
    if (length >= text.size())
        return text;
    // A cut just after a high surrogate would keep half a character; dropping it makes the result
    // one shorter, so a length of 5 returns 4 characters.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

// The note's items in order, each a run of text in one style; an empty paragraph is one empty
// item. Adjacent pieces of one style count as one run, however the document split them.
// Pictures are left out; a line break inside a paragraph becomes `lineBreak`. Stops when
// `visit` answers false.
template <typename Visit>
void VisitNoteItems(const QTextDocument& document, const QString& lineBreak, Visit&& visit) {
    // Pictures sit in the text as object replacement characters and are dropped; Qt's in-paragraph
    // line separators become the caller's break.
    const auto plain = [&lineBreak](QString text) {
        text.remove(QChar::ObjectReplacementCharacter);
        text.replace(QChar::LineSeparator, lineBreak);
        return text;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString run;
        QTextCharFormat runFormat;
        bool started = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // Only a change of format ends the current run, so fragments of equal format merge
            // into one item.
            if (started && fragment.charFormat() != runFormat) {
                if (!visit(plain(run)))
                    return;
                run.clear();
            }
            run += fragment.text();
            runFormat = fragment.charFormat();
            started = true;
        }
        // Every block's final run is visited, even an empty one, so an empty paragraph yields one
        // empty item.
        if (!visit(plain(run)))
            return;
    }
}

} // namespace

NoteStreamState LoadNoteDocument(const QByteArray& stream, QTextDocument& document) {
    // Cleared first, so any state other than Html leaves the document empty.
    document.clear();
    const DecodedNote note = DecodeNoteStream(stream);
    if (note.state == NoteStreamState::Html)
        document.setHtml(note.html);
    else if (note.IsUndecodable())
        LogIt(u"Note: the stored note cannot be read"_s);
    return note.state;
}

std::optional<NoteToStore> NoteForStorage(const QTextDocument& document) {
    // isEmpty holds for a single empty paragraph, which gives an empty stream and preview.
    if (document.isEmpty())
        return NoteToStore{};
    std::optional<QByteArray> stream = EncodeNoteStream(document.toHtml());
    if (!stream) {
        LogIt(u"Note: the note is too large to store"_s);
        return std::nullopt;
    }
    return NoteToStore{*stream, NotePreview(document)};
}

QString NotePreview(const QTextDocument& document) {
    constexpr qsizetype Wanted = 100;
    QString preview;
    VisitNoteItems(document, u" "_s, [&preview](const QString& text) {
        // Checked before appending, so the last part can reach Wanted plus its space: 95 gathered
        // allows 5 more characters, for 101 in all.
        if (preview.size() >= Wanted)
            return false;
        const QString part = LeftWhole(text.trimmed(), Wanted - preview.size());
        // Items that are empty after trimming add nothing, not even a space, so the preview starts
        // with a space when non-empty.
        if (!part.isEmpty())
            preview += u' ' + part;
        return true;
    });
    return preview;
}

QString NotePlainText(const QTextDocument& document, qsizetype maxLength) {
    QString text;
    VisitNoteItems(document, u"\r\n"_s, [&text, maxLength](const QString& item) {
        text += item + u"\r\n"_s;
        if (text.size() <= maxLength)
            return true;
        // Cut once the limit is passed, and the walk stops there; the cut may split the trailing
        // CR LF.
        text = LeftWhole(text, maxLength);
        return false;
    });
    // Leading white space, such as CR LF from empty first paragraphs, is stripped after the cut,
    // so the result may be shorter than maxLength.
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

QString GetTaskDesk(const TZB_Task* nTask) {
    if (!nTask || nTask->fMS_Memo.isEmpty())
        return {};
    NoteTextDocument document;
    // Only a note that decoded as HTML yields text; any other state gives an empty description.
    if (LoadNoteDocument(nTask->fMS_Memo, document) != NoteStreamState::Html)
        return {};
    return NotePlainText(document);
}
