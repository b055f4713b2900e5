#include "core/database/StreamCompression.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/NoteStream.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "lang/LangTexts.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/notes/NoteDocument.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/DocxReadBack.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The real window with all its forms and the note editor's page in its dialog layer.
class RichViewPageTest : public WindowTestBase {
protected:
    void SetUp() override {
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        SetLogSink([](const QString&) {});
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        CurrentFilter = FilterActive;
        Window().resize(1000, 700);
        ASSERT_TRUE(ShowActive(Window()));
        task_ = TestWindow::AddListedTask(u"Write the report"_s);
        TestWindow::BuildList(Window());
    }

    void TearDown() override {
        forms_.reset();
        WindowTestBase::TearDown();
        ResetDialogState();
        AppClosing = false;
    }

    TfrmMain& Window() const { return forms_->Main(); }
    TfrmRichView& Editor() const { return *frmRichView; }
    QTextEdit& Edit() const { return *Editor().Editor(); }
    bool PageShown() const { return Editor().PageWidget()->isVisible(); }
    QAction* Action(const char* name) const {
        return Window().findChild<QAction*>(QString::fromLatin1(name));
    }

    void Type(const QString& text) {
        Edit().moveCursor(QTextCursor::End);
        Edit().insertPlainText(text);
    }
    void SelectAllText() {
        QTextCursor cursor = Edit().textCursor();
        cursor.select(QTextCursor::Document);
        Edit().setTextCursor(cursor);
    }

    std::unique_ptr<AppForms> forms_;
    TZB_Task* task_ = nullptr;
};

TEST_F(RichViewPageTest, ATasksNoteOpensIsEditedAndIsStoredWhenThePageCloses) {
    Window().f_OpenTaskNote(task_);
    EXPECT_EQ(DialogKind, DialogKinds::NoteEditor);
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(frmForms->lblTitle()->text(), u"Write the report"_s);
    EXPECT_FALSE(frmForms->lyBottomButtons()->isVisible());
    EXPECT_TRUE(Editor().AutosaveTimer().isActive());
    EXPECT_EQ(Action("acRVBold1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));

    Type(u"Hello world"_s);
    SelectAllText();
    Action("acRVBold1")->trigger();
    EXPECT_EQ(Edit().textCursor().charFormat().fontWeight(), QFont::Bold);

    frmForms->glyCloseDialogClick();
    EXPECT_FALSE(PageShown());
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_EQ(task_->fDescription, u" Hello world"_s);
    EXPECT_TRUE(task_->fHaveMemo);
    EXPECT_TRUE(DecodeNoteStream(task_->fMS_Memo).html.contains(u"font-weight"_s));
    EXPECT_FALSE(Editor().AutosaveTimer().isActive());
    EXPECT_TRUE(Action("acRVBold1")->shortcut().isEmpty());
}

// What is typed goes to the task a moment later, while the page stays open, so the store's own
// early write takes it to the disk: a crash loses seconds of typing, not a minute.
TEST_F(RichViewPageTest, TypedTextIsStoredAMomentLaterWhileThePageStaysOpen) {
    Window().f_OpenTaskNote(task_);
    ASSERT_TRUE(PageShown());
    Edit().setFocus();
    QTest::keyClicks(&Edit(), u"Typed"_s);
    EXPECT_FALSE(task_->fHaveMemo) << "not at every key";
    QTest::qWait(1500);
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(task_->fDescription, u" Typed"_s);
    EXPECT_TRUE(task_->fNeedToSave) << "and marked for the store's early write";
}

// Another page opened over the note: the note is stored, and neither a shortcut nor the timer
// reaches it any more.
TEST_F(RichViewPageTest, AReplacedPageStoresItsNoteAndLetsGoOfShortcutsAndTimer) {
    Window().f_OpenTaskNote(task_);
    Type(u"draft"_s);
    frmForms->dlg_Ok(u"Title"_s, u"Something else"_s);
    EXPECT_FALSE(PageShown());
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_EQ(task_->fDescription, u" draft"_s);
    EXPECT_FALSE(Editor().AutosaveTimer().isActive());
    for (const char* name :
         {"acRVBold1", "acRVItalic1", "acRVUnderline1", "acRVSave1", "acRVSaveToFile1", "acRVSelectAll1"}) {
        EXPECT_TRUE(Action(name)->shortcut().isEmpty()) << name;
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    }

    // Even a handler run directly leaves the hidden note alone.
    const QByteArray stored = task_->fMS_Memo;
    const QString html = Edit().toHtml();
    Editor().acRVBoldExecute();
    Editor().spbIncClick();
    Editor().tmrSaveRichViewTimer();
    EXPECT_EQ(Edit().toHtml(), html);
    EXPECT_EQ(task_->fMS_Memo, stored);
}

TEST_F(RichViewPageTest, ANoteThatCannotBeReadOpensReadOnlyAndKeepsItsBytes) {
    const QByteArray damaged("\x78\x9c\xff\xfe not a note at all", 21);
    task_->SetRichView(damaged, u" old"_s);
    Window().f_OpenTaskNote(task_);
    ASSERT_TRUE(PageShown());
    EXPECT_TRUE(Edit().isReadOnly());
    EXPECT_EQ(Editor().MessageLabel()->text(), lng_frmRVEdit_Unreadable);
    EXPECT_TRUE(Editor().MessageLabel()->isVisible());
    auto* clear = Editor().PageWidget()->findChild<QPushButton*>(u"btnClearNote"_s);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());

    // An edit attempt, Ctrl+S, an autosave tick and the close.
    Type(u"over it"_s);
    Action("acRVBold1")->trigger();
    Action("acRVSave1")->trigger();
    Editor().tmrSaveRichViewTimer();
    frmForms->glyCloseDialogClick();
    EXPECT_EQ(task_->fMS_Memo, damaged);
    EXPECT_EQ(task_->fDescription, u" old"_s);

    // Only the explicit clear replaces it.
    Window().f_OpenTaskNote(task_);
    Editor().btnClearNoteClick();
    EXPECT_FALSE(Edit().isReadOnly());
    EXPECT_TRUE(task_->fMS_Memo.isEmpty());
    EXPECT_FALSE(task_->fHaveMemo);
}

// A short stored note that would take the editor minutes to build opens read-only, without
// building it (how long the decode takes is measured by the notes' benchmark).
TEST_F(RichViewPageTest, ANoteNestedFarTooDeeplyOpensReadOnly) {
    QByteArray stream;
    ASSERT_FALSE(CompressStream(NoteFormatTag.toByteArray() + "<b><i>"_ba.repeated(40000) + "x", stream));
    ASSERT_LT(stream.size(), 1000);
    task_->SetRichView(stream, u" x"_s);
    Window().f_OpenTaskNote(task_);
    ASSERT_TRUE(PageShown());
    EXPECT_TRUE(Edit().isReadOnly());
    EXPECT_EQ(Editor().MessageLabel()->text(), lng_frmRVEdit_Unreadable);
    frmForms->glyCloseDialogClick();
    EXPECT_EQ(task_->fMS_Memo, stream);
}

// A paste of HTML past what a note may hold, with no plain text to take instead, is refused
// with the note's "too large" message.
TEST_F(RichViewPageTest, APasteNoNoteCouldHoldIsRefusedAndSaysSo) {
    Window().f_OpenTaskNote(task_);
    Type(u"kept"_s);
    auto* mime = new QMimeData;
    mime->setHtml(u"<b><i>"_s.repeated(40000) + u"deep"_s);
    QGuiApplication::clipboard()->setMimeData(mime);
    Edit().setFocus();
    QTest::keyClick(&Edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit().toPlainText(), u"kept"_s);
    EXPECT_EQ(Editor().MessageLabel()->text(), lng_frmRVEdit_NotStored);
    EXPECT_TRUE(Editor().MessageLabel()->isVisible());
}

// `paragraphs` paragraphs of three styled pieces, as the clipboard or a stored note holds them.
QString StyledParagraphs(int paragraphs) {
    return u"<p><b>one</b><i>two</i><u>three</u></p>"_s.repeated(paragraphs);
}

// What the editor took is what is stored: a stored note the editor would write past the bounds
// shows but takes no edit, and pastes that together would pass the bounds are taken only while
// they fit. Each time the user is told, and what the page showed at its close is the stored note.
TEST_F(RichViewPageTest, ANoteAtTheBoundsLosesNothingAndSaysSo) {
    const struct {
        const char* name;
        QString stored; // the note as it was stored
        QString paste;  // pasted twice at the end
        bool typed;     // a key typed at the end first
    } cases[] = {
        // Stored within the bounds, but written again each piece carries its own style: past them.
        {"a stored note past the bounds once written again",
         u"<p style=\"font-weight:600\">a<i>b</i>c</p>"_s.repeated(16000),
         {},
         true},
        {"two pastes that together pass the bounds", StyledParagraphs(7000), StyledParagraphs(3000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> stream = EncodeNoteStream(c.stored);
        ASSERT_TRUE(stream.has_value());
        task_->SetRichView(*stream, u" a"_s);
        Window().f_OpenTaskNote(task_);
        ASSERT_TRUE(PageShown());
        Edit().setFocus();
        Edit().moveCursor(QTextCursor::End);
        if (c.typed)
            QTest::keyClick(&Edit(), Qt::Key_X);
        for (int i = 0; i < 2 && !c.paste.isEmpty(); ++i) {
            auto* mime = new QMimeData;
            mime->setHtml(c.paste);
            QGuiApplication::clipboard()->setMimeData(mime);
            Edit().moveCursor(QTextCursor::End);
            QTest::keyClick(&Edit(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(Editor().MessageLabel()->text(), lng_frmRVEdit_NotStored);
        EXPECT_TRUE(Editor().MessageLabel()->isVisible());
        const QString shown = Edit().toPlainText();

        frmForms->glyCloseDialogClick();
        ASSERT_FALSE(Editor().IsOpen()) << "nothing was left unstored to ask about";
        const DecodedNote stored = DecodeNoteStream(task_->fMS_Memo);
        ASSERT_EQ(stored.state, NoteStreamState::Html);
        QTextDocument back;
        back.setHtml(stored.html);
        EXPECT_EQ(back.toPlainText(), shown) << "what the page showed is what was stored";
    }
}

// Paragraphs of ten pieces, plain and italic by turns: a plain piece is written without an element
// of its own until a style change gives it one.
QString AlternatingParagraphs(int paragraphs) {
    return u"<p>a<i>b</i>c<i>d</i>e<i>f</i>g<i>h</i>i<i>j</i></p>"_s.repeated(paragraphs);
}

// A style or size change over a selection is checked by what the note would be after it: one that
// would take the note past the bounds is refused, says so and leaves the note as it was and
// storable; one that fits applies.
TEST_F(RichViewPageTest, AStyleChangeOverASelectionIsTakenOnlyWhileTheNoteFitsAfterIt) {
    const struct {
        const char* name;
        int paragraphs;
        bool bySize; // the size box rather than bold
        bool applied;
    } cases[] = {
        {"bold past the bounds", 5800, false, false},
        {"a size past the bounds", 5800, true, false},
        {"bold within the bounds", 3000, false, true},
        {"a size within the bounds", 3000, true, true},
    };
    QStringList asked;
    Editor().SetKeepNoteQuestion([&asked](QWidget*, const QString& text) {
        asked.append(text);
        return false;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        const std::optional<QByteArray> stream = EncodeNoteStream(AlternatingParagraphs(c.paragraphs));
        ASSERT_TRUE(stream.has_value());
        task_->SetRichView(*stream, u" a"_s);
        Window().f_OpenTaskNote(task_);
        ASSERT_TRUE(PageShown());
        ASSERT_FALSE(Editor().MessageLabel()->isVisible()) << "the note as stored may be edited";
        Edit().setFocus();
        SelectAllText();
        const QString before = Edit().toHtml();
        if (c.bySize) {
            Editor().FontSizeBox()->setCurrentText(u"30"_s);
            Editor().cbFontSizeChange();
        } else {
            Action("acRVBold1")->trigger();
        }

        QTextCursor plainPiece(Edit().document());
        plainPiece.setPosition(1); // after the first paragraph's "a"
        const QTextCharFormat format = plainPiece.charFormat();
        const bool changed = c.bySize ? format.fontPointSize() == 30 : format.fontWeight() == QFont::Bold;
        EXPECT_EQ(changed, c.applied);
        EXPECT_EQ(Editor().MessageLabel()->isVisible(), !c.applied);
        if (!c.applied) {
            EXPECT_EQ(Editor().MessageLabel()->text(), lng_frmRVEdit_NotStored);
            EXPECT_EQ(Edit().toHtml(), before) << "the note is left as it was";
        }
        EXPECT_TRUE(NoteForStorage(*Edit().document()).has_value()) << "the note can still be stored";

        frmForms->glyCloseDialogClick();
        EXPECT_FALSE(Editor().IsOpen());
        EXPECT_TRUE(asked.isEmpty()) << "nothing was left unstored to ask about";
    }
}

// A change that cannot be stored is never closed over unasked: kept, the note shows again with
// it; let go, the stored note stays as it was.
TEST_F(RichViewPageTest, ANoteThatCannotBeStoredIsClosedOnlyWhenTheUserSaysSo) {
    const QByteArray before = *EncodeNoteStream(u"<p>kept</p>"_s);
    QStringList asked;
    bool keep = true;
    Editor().SetKeepNoteQuestion([&](QWidget*, const QString& text) {
        asked.append(text);
        return keep;
    });
    for (const bool keepIt : {true, false}) {
        SCOPED_TRACE(keepIt ? "kept" : "let go");
        keep = keepIt;
        asked.clear();
        task_->SetRichView(before, u" kept"_s);
        Window().f_OpenTaskNote(task_);
        // Past what a note may hold, however it came there.
        Edit().moveCursor(QTextCursor::End);
        Edit().insertPlainText(QString(NoteHtmlBounds().maxBlocks + 10, u'\n'));

        frmForms->glyCloseDialogClick();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.first().startsWith(lng_frmRVEdit_NotStored));
        EXPECT_EQ(task_->fMS_Memo, before);
        EXPECT_EQ(Editor().IsOpen(), keepIt);
        QCoreApplication::processEvents();
        EXPECT_EQ(PageShown(), keepIt) << "kept, the page shows again";
        if (keepIt) {
            Edit().clear();
            frmForms->glyCloseDialogClick();
            EXPECT_FALSE(Editor().IsOpen());
            EXPECT_TRUE(task_->fMS_Memo.isEmpty()) << "made storable, it was stored";
        }
    }
}

TEST_F(RichViewPageTest, TheSizeBoxTakesTheDefaultForNoNumberAndKeepsItsSizeOutsideOneTo400) {
    Window().f_OpenTaskNote(task_);
    Type(u"sized"_s);
    SelectAllText();
    QComboBox* box = Editor().FontSizeBox();
    struct Step {
        const char* typed;
        int size;
    };
    const Step steps[] = {{"13", 13},   {"abc", 10}, {"0", 10}, {"401", 10},
                          {"400", 400}, {"-1", 400}, {"1", 1}};
    for (const Step& step : steps) {
        box->setCurrentText(QString::fromLatin1(step.typed));
        Editor().cbFontSizeChange();
        EXPECT_EQ(Editor().FontSize(), step.size) << step.typed;
        EXPECT_EQ(box->currentText(), QString::number(step.size)) << step.typed;
        EXPECT_EQ(Edit().textCursor().charFormat().fontPointSize(), step.size) << step.typed;
    }
}

TEST_F(RichViewPageTest, PastedHtmlBringsNoImageLinkOrScript) {
    Window().f_OpenTaskNote(task_);
    auto* mime = new QMimeData;
    mime->setHtml(uR"html(<p><b>kept</b><script>alert(1)</script><img src="https://example.com/x.png">)html"
                  uR"html(<img src="file:///etc/passwd"><a href="https://example.com/">link</a></p>)html"_s);
    QGuiApplication::clipboard()->setMimeData(mime);
    Edit().paste();
    EXPECT_EQ(Edit().toPlainText(), u"keptlink"_s);
    const QString html = Edit().toHtml();
    for (const char* gone : {"<img", "href", "script", "example.com"})
        EXPECT_FALSE(html.contains(QString::fromLatin1(gone))) << gone;
}

TEST_F(RichViewPageTest, TheWorkingNoteOpensFromItsLinkAndCtrlSStoresIt) {
    Window().f_OpenWorkingNote();
    EXPECT_EQ(DialogKind, 0);
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(frmForms->lblTitle()->text(), lng_frmHint_FilterMemo);
    Type(u"Рабочая заметка"_s);
    Action("acRVSave1")->trigger();
    const DecodedNote stored = DecodeNoteStream(TaskStore->fWorkingNote);
    ASSERT_EQ(stored.state, NoteStreamState::Html);
    EXPECT_TRUE(stored.html.contains(u"Рабочая заметка"_s));
    frmForms->glyCloseDialogClick();
    EXPECT_FALSE(PageShown());
}

TEST_F(RichViewPageTest, SaveToFileWritesAWordDocumentAndSaysWhenItCannot) {
    const QString path = dir_.filePath(u"note.docx"_s);
    QString chosen = path;
    Editor().SetSaveFileChooser([&chosen](QWidget*, const QString&) { return chosen; });
    Window().f_OpenTaskNote(task_);
    Type(u"exported"_s);
    Action("acRVSaveToFile1")->trigger();
    ASSERT_TRUE(QFile::exists(path));
    const DocxReadBack docx = DocxReadBack::Read(path);
    ASSERT_TRUE(docx.Ok()) << docx.error.toStdString();
    ASSERT_EQ(docx.document.paragraphs.size(), 1);
    ASSERT_EQ(docx.document.paragraphs[0].runs.size(), 1);
    EXPECT_EQ(docx.document.paragraphs[0].runs[0].text, u"exported"_s);

    chosen = dir_.filePath(u"missing/folder/note.docx"_s);
    Action("acRVSaveToFile1")->trigger();
    EXPECT_TRUE(Editor().MessageLabel()->isVisible());
    EXPECT_FALSE(Editor().MessageLabel()->text().isEmpty());
}

TEST_F(RichViewPageTest, SearchFindsTheNextMatchWhateverTheCase) {
    Window().f_OpenTaskNote(task_);
    Type(u"alpha Beta gamma beta"_s);
    Edit().moveCursor(QTextCursor::Start);
    Window().acSearchExecute();
    ASSERT_TRUE(Editor().SearchBar()->isVisible());
    Editor().SearchField()->setText(u"BETA"_s);
    Editor().glySearchNowClick();
    EXPECT_EQ(Edit().textCursor().selectionStart(), 6);
    Editor().glySearchNowClick();
    EXPECT_EQ(Edit().textCursor().selectionStart(), 17);
    Window().acSearchExecute();
    EXPECT_FALSE(Editor().SearchBar()->isVisible());
}

// Hidden with its window (to the tray) the note stays open with its shortcuts.
TEST_F(RichViewPageTest, TheNoteStaysOpenWhileTheWindowIsHidden) {
    Window().f_OpenTaskNote(task_);
    Type(u"kept open"_s);
    Window().hide();
    EXPECT_TRUE(Editor().IsOpen());
    EXPECT_TRUE(Editor().AutosaveTimer().isActive());
    EXPECT_FALSE(Action("acRVSave1")->shortcut().isEmpty());
    Window().show();
    EXPECT_TRUE(PageShown());
    Editor().tmrSaveRichViewTimer();
    EXPECT_EQ(task_->fDescription, u" kept open"_s);
}

TEST_F(RichViewPageTest, TheTaskMenuAndTheLeftColumnOpenTheirNotes) {
    Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(task_), Qt::LeftButton, false);
    Window().f_ShowTaskMenu(QPoint(100, 100));
    auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
    ASSERT_NE(menu, nullptr);
    QAction* note = menu->findChild<QAction*>(u"glyTaskOpenMemo"_s);
    ASSERT_NE(note, nullptr);
    note->trigger();
    menu->close();
    ASSERT_TRUE(Editor().IsOpen());
    EXPECT_EQ(Editor().Session().Task(), task_);
    frmForms->glyCloseDialogClick();

    QWidget* link = Window().findChild<QWidget*>(u"loMemo"_s);
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_TRUE(Editor().IsOpen());
    EXPECT_TRUE(Editor().Session().IsWorkingNote());
}

TEST_F(RichViewPageTest, F4OpensTheCurrentTasksNoteButNotOverAnotherPage) {
    Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(task_), Qt::LeftButton, false);
    frmForms->dlg_Ok(u"Title"_s, u"A message"_s);
    Window().FormKeyDown(Qt::Key_F4);
    EXPECT_FALSE(Editor().IsOpen());
    frmForms->glyCloseDialogClick();
    Window().FormKeyDown(Qt::Key_F4);
    ASSERT_TRUE(Editor().IsOpen());
    EXPECT_EQ(Editor().Session().Task(), task_);
}

// The card's description goes in as plain text without the planning tool's hidden data; the
// menu offers it only for a task linked to a card whose description is known.
TEST_F(RichViewPageTest, TheCardsDescriptionIsInsertedAsPlainText) {
    const QString description = u"<b>Text</b>[](Planyway_Data-DO_NOT_DELETE)[](abc) more"_s;
    Editor().SetCardDescriptionSource([&description](const TZB_Task&) { return description; });
    Window().f_OpenTaskNote(task_);
    QAction* insert = Editor().Menu()->findChild<QAction*>(u"lbRVTrelloDesc"_s);
    ASSERT_NE(insert, nullptr);
    Editor().ShowMenu(QPoint(10, 10));
    EXPECT_FALSE(insert->isEnabled());
    Editor().ShowMenu(QPoint(10, 10));
    Editor().lblRVTrelloDescClick();
    EXPECT_TRUE(Edit().toPlainText().isEmpty());

    task_->fLinkType = lnk_Trello;
    Editor().ShowMenu(QPoint(10, 10));
    EXPECT_TRUE(insert->isEnabled());
    insert->trigger();
    EXPECT_EQ(Edit().toPlainText(), u"<b>Text</b> more"_s);
    EXPECT_TRUE(Editor().Session().Modified());
}

// Closing the program with the note open and changed: the note reaches the database file.
TEST_F(RichViewPageTest, ANoteOpenAtCloseIsSavedWithTheTasks) {
    Window().f_OpenTaskNote(task_);
    Type(u"last words"_s);
    const QString uid = task_->fUID;
    Window().close();
    Window().tmrCloseTimer();
    ASSERT_TRUE(AppClosing);

    TZB_Main reread;
    reread.SetDatabase(dir_.filePath(u"appdata/Quintavel Zorbatik/zb_Tasks.xml"_s), false);
    reread.LoadDatabase();
    TZB_Task* saved = reread.GetTaskByUID(uid);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->fDescription, u" last words"_s);
    EXPECT_TRUE(saved->fHaveMemo);
}

} // namespace
