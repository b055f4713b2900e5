/*
 * Tracks the single open note and decides, through NoteEditorHost, when its document is stored.
 * Open closes the previous note first and loads the stream with loading_ set, so change signals
 * during the load neither mark it modified nor raise the bounds. It then marks undecodable notes
 * read-only and too-large notes as taking no edit. StoreIfModified, Save, Close and ClearNote
 * store through the host; a null task_ means the working note.
 */
#include "ui/logic/notes/NoteEditorSession.h"

#include "core/tasks/Task.h"

#include <QTextDocument>

NoteStreamState NoteEditorSession::OpenTaskNote(TZB_Task& task, QTextDocument& document) {
    return Open(&task, task.fMS_Memo, document);
}

NoteStreamState NoteEditorSession::OpenWorkingNote(const QByteArray& stream, QTextDocument& document) {
    return Open(nullptr, stream, document);
}

NoteStreamState NoteEditorSession::Open(TZB_Task* task, const QByteArray& stream, QTextDocument& document) {
    // Kept open with a change it cannot store, the open note stays.
    if (!Close(document))
        return NoteStreamState::Html;
    loading_ = true;
    const NoteStreamState state = LoadNoteDocument(stream, document);
    loading_ = false;
    task_ = task;
    open_ = true;
    readOnly_ = state == NoteStreamState::Undecodable;
    bounds_.Reset(document);
    // Only a note near the bounds is written out to be sure, once.
    tooLarge_ = !readOnly_ && !bounds_.Fits(document, {}) && !NoteForStorage(document);
    modified_ = false;
    host_.SetEditing(true);
    return state;
}

void NoteEditorSession::DocumentChanged() {
    if (!open_ || loading_)
        return;
    modified_ = true;
    if (!readOnly_)
        host_.StoreSoon();
}

void NoteEditorSession::ContentsChanged(int charsAdded) {
    if (!loading_)
        bounds_.Changed(charsAdded);
}

bool NoteEditorSession::MayTake(const QTextDocument& document, const NoteStoredSize& more) {
    return open_ && !readOnly_ && !tooLarge_ && bounds_.Fits(document, more);
}

bool NoteEditorSession::StoreIfModified(const QTextDocument& document) {
    if (!open_ || !modified_)
        return true;
    // Returning false here makes Close ask the host whether to drop the change.
    if (readOnly_ || tooLarge_)
        return false;
    const std::optional<NoteToStore> note = NoteForStorage(document);
    if (!note)
        return false;
    if (task_)
        host_.StoreTaskNote(*task_, *note);
    else
        host_.StoreWorkingNote(note->stream);
    modified_ = false;
    return true;
}

void NoteEditorSession::Save(const QTextDocument& document) {
    if (!open_)
        return;
    StoreIfModified(document);
    host_.SaveTasks();
}

void NoteEditorSession::ClearNote(QTextDocument& document) {
    if (!open_)
        return;
    // loading_ covers the clear; modified_ is then set directly so the empty note is stored.
    loading_ = true;
    document.clear();
    loading_ = false;
    bounds_.Reset(document);
    readOnly_ = false;
    tooLarge_ = false;
    modified_ = true;
    StoreIfModified(document);
}

void NoteEditorSession::Abandon() {
    if (!open_)
        return;
    host_.SetEditing(false);
    open_ = false;
    task_ = nullptr;
    readOnly_ = false;
    tooLarge_ = false;
    modified_ = false;
}

bool NoteEditorSession::Close(const QTextDocument& document) {
    if (!open_)
        return true;
    // A note that could not be read, or is too large to store again, took no edit of its own.
    if (!StoreIfModified(document) && !readOnly_ && !tooLarge_ && !host_.CloseWithoutStoring())
        return false;
    host_.SetEditing(false);
    // The task is kept before the state is reset, so TaskNoteClosed runs with the session already
    // closed.
    TZB_Task* task = task_;
    open_ = false;
    task_ = nullptr;
    readOnly_ = false;
    tooLarge_ = false;
    modified_ = false;
    if (task)
        host_.TaskNoteClosed(*task);
    return true;
}
