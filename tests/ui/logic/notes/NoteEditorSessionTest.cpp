/*
 * Tests NoteEditorSession against a recording host that logs each callback in order. Each test
 * drives the session's public calls (open, type, save, close, clear) on one QTextDocument and
 * task. It then checks three things: the callback sequence, the bytes and preview that reach the
 * task or the working-note slot, and the session's flags. The fixture types through a helper that
 * appends text and then reports the change, so autosave requests can be counted.
 */
#include "ui/logic/notes/NoteEditorSession.h"

#include "core/log/Log.h"
#include "core/tasks/NoteStream.h"
#include "core/tasks/Task.h"

#include "tests/support/TestGuiApplication.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Host that records calls, in order, as strings. StoreTaskNote writes the note into the task
// through SetRichView, so tests can read the result back from the task's fields.
class RecordingNoteHost final : public NoteEditorHost {
public:
    void StoreTaskNote(TZB_Task& task, const NoteToStore& note) override {
        calls.append(u"StoreTaskNote"_s);
        task.SetRichView(note.stream, note.preview);
    }
    void StoreWorkingNote(const QByteArray& stream) override {
        calls.append(u"StoreWorkingNote"_s);
        workingNote = stream;
    }
    void SaveTasks() override { calls.append(u"SaveTasks"_s); }
    void TaskNoteClosed(TZB_Task&) override { calls.append(u"TaskNoteClosed"_s); }
    void SetEditing(bool on) override { calls.append(on ? u"Editing on"_s : u"Editing off"_s); }
    // Counted rather than logged, so the exact call lists checked elsewhere are not disturbed by
    // autosave requests.
    void StoreSoon() override { ++storeSoonAsked; }
    // Logs the question and answers with closeAnyway, letting a test refuse or allow closing over
    // an unstorable change.
    bool CloseWithoutStoring() override {
        calls.append(u"Asked"_s);
        return closeAnyway;
    }

    QStringList calls;
    int storeSoonAsked = 0;
    bool closeAnyway = true;
    // A non-empty start value, so a test can tell whether StoreWorkingNote ran at all.
    QByteArray workingNote = "untouched";
};

class NoteEditorSessionTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    // Silences logging for each test; TearDown passes an empty sink to undo this.
    void SetUp() override {
        SetLogSink([](const QString&) {});
    }
    void TearDown() override { SetLogSink({}); }

    // Appends at the end and then calls DocumentChanged, as an editor's change signal would, since
    // editing the document alone does not notify the session.
    void Type(const QString& text) {
        QTextCursor cursor(&document_);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        session_.DocumentChanged();
    }

    RecordingNoteHost host_;
    // Declared after host_ because members are built in declaration order and the session takes a
    // reference to the host.
    NoteEditorSession session_{host_};
    QTextDocument document_;
    TZB_Task task_;
};

TEST_F(NoteEditorSessionTest, AChangedNoteIsStoredAtCloseAndTheTaskShownAgain) {
    session_.OpenTaskNote(task_, document_);
    Type(u"Hello world"_s);
    // One DocumentChanged on an open, writable note asks the host once to store soon.
    EXPECT_EQ(host_.storeSoonAsked, 1) << "what is typed is stored a moment later, not only at close";
    session_.Close(document_);
    EXPECT_EQ(host_.calls,
              (QStringList{u"Editing on"_s, u"StoreTaskNote"_s, u"Editing off"_s, u"TaskNoteClosed"_s}));
    // The stored preview carries a leading space, as the expected value shows.
    EXPECT_EQ(task_.fDescription, u" Hello world"_s);
    const DecodedNote stored = DecodeNoteStream(task_.fMS_Memo);
    EXPECT_EQ(stored.state, NoteStreamState::Html);
    EXPECT_FALSE(session_.IsOpen());
}

TEST_F(NoteEditorSessionTest, AnUnchangedNoteIsNotStoredButTheTaskIsShownAgain) {
    task_.SetRichView(*EncodeNoteStream(u"<p>kept</p>"_s), u" kept"_s);
    const QByteArray before = task_.fMS_Memo;
    // Cleared so that the check below proves Close did not mark the task for saving.
    task_.fNeedToSave = false;
    session_.OpenTaskNote(task_, document_);
    EXPECT_FALSE(session_.Modified());
    session_.Close(document_);
    // No StoreTaskNote between the editing calls, yet TaskNoteClosed still runs.
    EXPECT_EQ(host_.calls, (QStringList{u"Editing on"_s, u"Editing off"_s, u"TaskNoteClosed"_s}));
    EXPECT_EQ(task_.fMS_Memo, before);
    EXPECT_FALSE(task_.fNeedToSave);
}

// The stored bytes of a note that cannot be read survive an edit, Ctrl+S, the autosave and the
// close; only the explicit clear replaces them.
TEST_F(NoteEditorSessionTest, AnUndecodableNoteIsNeverStoredOverUntilCleared) {
    const QByteArray damaged("\x78\x9c\x01\x02garbage that is no note", 26);
    task_.SetRichView(damaged, u" old preview"_s);
    // Bytes that do not decode as a note open as read-only with an empty document, and the stored
    // bytes stay as they were.
    EXPECT_EQ(session_.OpenTaskNote(task_, document_), NoteStreamState::Undecodable);
    EXPECT_TRUE(session_.ReadOnly());
    EXPECT_TRUE(document_.isEmpty());

    Type(u"typed over it"_s);
    // Changes to a read-only note do not trigger an autosave request.
    EXPECT_EQ(host_.storeSoonAsked, 0);
    EXPECT_FALSE(session_.StoreIfModified(document_));
    session_.Save(document_); // Ctrl+S
    session_.Save(document_); // an autosave tick
    EXPECT_FALSE(host_.calls.contains(u"StoreTaskNote"_s));
    EXPECT_EQ(task_.fMS_Memo, damaged);
    EXPECT_EQ(task_.fDescription, u" old preview"_s);

    session_.Close(document_);
    EXPECT_EQ(task_.fMS_Memo, damaged);

    // Reopened because the earlier Close ended the session; ClearNote acts only on an open note.
    session_.OpenTaskNote(task_, document_);
    session_.ClearNote(document_);
    EXPECT_FALSE(session_.ReadOnly());
    EXPECT_TRUE(task_.fMS_Memo.isEmpty());
    EXPECT_FALSE(task_.fHaveMemo);
    EXPECT_TRUE(task_.fDescription.isEmpty());
}

TEST_F(NoteEditorSessionTest, TheWorkingNoteGoesToItsOwnPlace) {
    session_.OpenWorkingNote(QByteArray(), document_);
    EXPECT_TRUE(session_.IsWorkingNote());
    // Non-Latin text checks that the stored HTML survives a round trip through decoding.
    Type(u"Рабочая заметка"_s);
    session_.Save(document_);
    EXPECT_EQ(host_.calls, (QStringList{u"Editing on"_s, u"StoreWorkingNote"_s, u"SaveTasks"_s}));
    const DecodedNote stored = DecodeNoteStream(host_.workingNote);
    ASSERT_EQ(stored.state, NoteStreamState::Html);
    QTextDocument back;
    back.setHtml(stored.html);
    EXPECT_EQ(back.toPlainText(), u"Рабочая заметка"_s);
    // Saved again without a change: nothing more to store.
    host_.calls.clear();
    session_.Save(document_);
    // The second Save finds no change, so only SaveTasks runs.
    EXPECT_EQ(host_.calls, QStringList{u"SaveTasks"_s});
}

TEST_F(NoteEditorSessionTest, OpeningAnotherNoteClosesTheOpenOneFirst) {
    TZB_Task other;
    session_.OpenTaskNote(task_, document_);
    Type(u"first"_s);
    // Opening a second task first stores the typed text into the first task, then leaves the
    // document empty and the session unmodified.
    session_.OpenTaskNote(other, document_);
    EXPECT_EQ(task_.fDescription, u" first"_s);
    EXPECT_EQ(session_.Task(), &other);
    EXPECT_TRUE(document_.isEmpty());
    EXPECT_FALSE(session_.Modified());
}

// A change the note cannot be stored with is closed over only when the host says so; kept, the
// note stays open with it. A note too large to be written again takes no edit at all.
TEST_F(NoteEditorSessionTest, AChangeThatCannotBeStoredIsNeverClosedOverUnasked) {
    const QByteArray before = *EncodeNoteStream(u"<p>kept</p>"_s);
    task_.SetRichView(before, u" kept"_s);
    session_.OpenTaskNote(task_, document_);
    EXPECT_FALSE(session_.TooLarge());
    // A small insertion fits; 30000 inserted blocks do not. Typing that many line breaks then
    // gives a change the note cannot store.
    EXPECT_TRUE(session_.MayTake(document_, StoredSizeOfInsertion(10, 1)));
    EXPECT_FALSE(session_.MayTake(document_, StoredSizeOfInsertion(0, 30000)));
    Type(QString(30000, u'\n'));

    host_.closeAnyway = false;
    EXPECT_FALSE(session_.Close(document_));
    EXPECT_TRUE(session_.IsOpen());
    EXPECT_TRUE(session_.Modified());
    host_.closeAnyway = true;
    EXPECT_TRUE(session_.Close(document_));
    // Both Close calls asked the host, and neither stored anything.
    EXPECT_EQ(host_.calls.count(u"Asked"_s), 2);
    EXPECT_FALSE(host_.calls.contains(u"StoreTaskNote"_s));
    EXPECT_EQ(task_.fMS_Memo, before);

    // Stored within the bounds, but each piece written again with its own style: past them.
    const QByteArray large =
        *EncodeNoteStream(u"<p style=\"font-weight:600\">a<i>b</i>c</p>"_s.repeated(16000));
    task_.SetRichView(large, u" a"_s);
    host_.calls.clear();
    session_.OpenTaskNote(task_, document_);
    // The stored bytes fit, but the note rewritten with a style per piece would not. It opens as
    // TooLarge, refuses even a one-character insertion, and closes without touching the stored
    // bytes.
    EXPECT_TRUE(session_.TooLarge());
    EXPECT_FALSE(session_.MayTake(document_, StoredSizeOfInsertion(1, 0)));
    EXPECT_TRUE(session_.Close(document_));
    EXPECT_EQ(task_.fMS_Memo, large);
}

// Without an open note, typing, saving, closing and clearing reach the host not at all.
TEST_F(NoteEditorSessionTest, NothingHappensWithoutAnOpenNote) {
    Type(u"stray"_s);
    session_.Save(document_);
    session_.Close(document_);
    session_.ClearNote(document_);
    EXPECT_TRUE(host_.calls.isEmpty());
}

} // namespace
