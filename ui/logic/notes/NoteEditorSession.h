#pragma once

#include "core/tasks/NoteStream.h"
#include "ui/logic/notes/NoteDocument.h"
#include "ui/logic/notes/NoteStoredSize.h"

#include <QByteArray>
#include <QString>

class QTextDocument;
class TZB_Task;

// What the note editor asks of the program around it.
class NoteEditorHost {
public:
    virtual ~NoteEditorHost() = default;
    // The task takes its new note and preview (and is marked for saving).
    virtual void StoreTaskNote(TZB_Task& task, const NoteToStore& note) = 0;
    // The working note takes its new stream and is queued for the settings file.
    virtual void StoreWorkingNote(const QByteArray& stream) = 0;
    // The changed tasks go to the database file.
    virtual void SaveTasks() = 0;
    // The task's row and panels show it again after its note closed.
    virtual void TaskNoteClosed(TZB_Task& task) = 0;
    // While editing: the autosave timer runs and the editing shortcuts act on the note.
    virtual void SetEditing(bool on) = 0;
    // A change waits to be stored: StoreIfModified a moment from now, so what is typed reaches
    // the disk within seconds (asked again at every change; one store follows).
    virtual void StoreSoon() = 0;
    // The note cannot be stored as it stands and is about to close: true to close it all the
    // same, losing its changes; false to keep it open.
    virtual bool CloseWithoutStoring() = 0;
};

// The open note: whose it is, whether it changed, and whether it may be stored at all. A note
// that could not be read is never stored over: its bytes stay until the user clears it.
class NoteEditorSession {
public:
    explicit NoteEditorSession(NoteEditorHost& host) : host_(host) {}

    // Loads the note into `document` and starts editing; the previous note is closed first (and
    // stays, loading nothing, when it is kept open with a change it cannot store).
    NoteStreamState OpenTaskNote(TZB_Task& task, QTextDocument& document);
    NoteStreamState OpenWorkingNote(const QByteArray& stream, QTextDocument& document);

    bool IsOpen() const { return open_; }
    bool IsWorkingNote() const { return open_ && task_ == nullptr; }
    TZB_Task* Task() const { return task_; }
    // The stored note could not be read: the editor shows it empty and stores nothing.
    bool ReadOnly() const { return readOnly_; }
    // The note as loaded is past what can be stored again: it is shown but takes no edit.
    bool TooLarge() const { return tooLarge_; }
    bool Modified() const { return modified_; }

    // Every change of the document; a note that may be stored is asked to be stored soon.
    void DocumentChanged();
    // What a change brought in: `charsAdded` characters, inserted or restyled.
    void ContentsChanged(int charsAdded);
    // Whether the document may take an edit that adds at most `more`: only what can still be
    // stored is taken.
    bool MayTake(const QTextDocument& document, const NoteStoredSize& more);
    // Stores the open note when it changed and may be stored; false when a change stays unstored.
    bool StoreIfModified(const QTextDocument& document);
    // Ctrl+S, the menu's save and each autosave tick: store, then write the changed tasks.
    void Save(const QTextDocument& document);
    // The explicit "clear note": the only way a note that could not be read is replaced. The
    // document is emptied and the empty note stored; editing goes on.
    void ClearNote(QTextDocument& document);
    // Stores a changed note and ends editing; nothing when no note is open. A change that cannot
    // be stored is never dropped unasked: when the host keeps the note, it stays open (false).
    bool Close(const QTextDocument& document);
    // Ends editing without storing, when the document is gone.
    void Abandon();

private:
    NoteStreamState Open(TZB_Task* task, const QByteArray& stream, QTextDocument& document);

    NoteEditorHost& host_;
    TZB_Task* task_ = nullptr;
    bool open_ = false;
    bool readOnly_ = false;
    bool tooLarge_ = false;
    bool modified_ = false;
    NoteBoundsGuard bounds_;
    bool loading_ = false;
};
