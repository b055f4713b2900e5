#pragma once

#include "ui/forms/PageHostForm.h"
#include "ui/logic/notes/NoteEditorSession.h"

#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class QToolButton;
class TZB_Task;

// The note editor's form; its page `lyTRichView` joins the main window's dialog layer when it
// first opens. It edits one note at a time, a task's or the working note. The note is stored when
// the page goes away, however it goes: its close glyph, the dimmed background, Esc, or another
// page opened over it; from then on no shortcut and no timer reaches it.
class TfrmRichView : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmRichView(QWidget* parent = nullptr);
    ~TfrmRichView() override;

    // The editor's texts after a language change.
    void f_SetLang();

    // Opens the note of `nTask` (nothing when null); the caller sets DialogKind.
    void dlg_TRichView(TZB_Task* nTask);
    // Opens the working note.
    void dlg_WorkingNote();
    // Closes the editor, storing a changed note.
    void dlg_Close();
    // Stores the open note when it changed (nothing for a note that could not be read).
    void f_CompressNoteRV();
    bool IsOpen() const { return session_.IsOpen(); }
    const NoteEditorSession& Session() const { return session_; }

    // The handlers of the main window's shortcut actions and of the page's controls.
    void acRVBoldExecute();
    void acRVItalicExecute();
    void acRVUnderlineExecute();
    void acRVStrikeoutExecute();
    void acRVSaveExecute();
    void acRVSaveToFileExecute();
    void acRVSelectAllExecute();
    // Ctrl+F while the page shows: the search bar opens, or closes with the focus back on the note.
    void acSearchExecute();
    // The search bar's search: the next match after the caret, whatever the case.
    void glySearchNowClick();
    void cbFontSizeChange();
    void spbIncClick();
    void spbDecClick();
    void lblRVTrelloDescClick();
    // "Clear note": empties the note and stores it, even over a note that could not be read.
    void btnClearNoteClick();
    // One autosave tick.
    void tmrSaveRichViewTimer();
    // The right-click menu, opened at a point of the screen.
    void ShowMenu(const QPoint& globalPos);

    // The description of the Trello card a task is linked to; empty when there is none or the
    // Trello client does not know the card. Until the Trello client comes, no card is known.
    using CardDescriptionSource = std::function<QString(const TZB_Task&)>;
    void SetCardDescriptionSource(CardDescriptionSource source) { cardDescription_ = std::move(source); }
    // The file a note is saved to; empty when the user cancels (tests answer at once).
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& filter)>;
    void SetSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
    // Asked when a note that cannot be stored is about to close: true keeps it open.
    using KeepNoteQuestion = std::function<bool(QWidget* parent, const QString& text)>;
    void SetKeepNoteQuestion(KeepNoteQuestion ask) { askKeepNote_ = std::move(ask); }

    // The page's parts, for the window and the tests; all but the page and the menu are null
    // until the editor first opens.
    QWidget* PageWidget() const { return page_; }
    QTextEdit* Editor() const { return edit_; }
    QComboBox* FontSizeBox() const { return cbFontSize_; }
    QLineEdit* SearchField() const { return edFilter_; }
    QWidget* SearchBar() const { return rctSearch_; }
    QLabel* MessageLabel() const { return lblMessage_; }
    QMenu* Menu() const { return ppRichView_; }
    const QTimer& AutosaveTimer() const { return tmrSaveRichView; }
    int FontSize() const { return iFontSize; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class WindowHost;

    // The page's controls, at the first opening.
    void BuildPageOnce();
    void BuildPage();
    void BuildToolBar(QWidget* bar);
    void BuildSearchBar(QWidget* bar);
    void BuildMenu();
    void Show(const QString& title);
    void PlacePage();
    void ShowReadOnly(bool unreadable);
    // Closes the open note; false when it could not be stored and the user kept it open.
    bool CloseKeepingUnstored();
    void ToggleStyle(QAbstractButton* button);
    void ApplyStyle(QAbstractButton* button);
    void ApplyAlignment(QAbstractButton* button);
    void UpdateToolBar();
    void Tell(const QString& text);
    // True while a note is open and its page is on screen; the handlers act only then.
    bool Editing() const;

    std::unique_ptr<WindowHost> host_;
    NoteEditorSession session_;
    QTimer tmrSaveRichView;
    QTimer tmrStoreSoon_; // what is typed goes to its task (or the working note) a moment later
    int iFontSize = 10;
    bool bIgnoreChanges = false;
    bool pageBuilt_ = false;
    bool showAgainPending_ = false; // a note kept open shows again from the event loop
    CardDescriptionSource cardDescription_;
    SaveFileChooser chooseSaveFile_;
    KeepNoteQuestion askKeepNote_;
    QString noteTitle_; // the title the page shows

    // The page lives on in the window that hosts it and may go with that window first.
    QPointer<QWidget> page_;
    QPointer<QTextEdit> edit_;
    QWidget* toolBar_ = nullptr;
    QButtonGroup* alignGroup_ = nullptr;
    QToolButton* spbJALeft_ = nullptr;
    QToolButton* spbJACenter_ = nullptr;
    QToolButton* spbJARight_ = nullptr;
    QToolButton* spbJAJustify_ = nullptr;
    QToolButton* spbFBold_ = nullptr;
    QToolButton* spbFItalic_ = nullptr;
    QToolButton* spbFUnderline_ = nullptr;
    QToolButton* spbFStrikeOut_ = nullptr;
    QToolButton* spbInc_ = nullptr;
    QToolButton* spbDec_ = nullptr;
    QToolButton* spbSaveToFile_ = nullptr;
    QComboBox* cbFontSize_ = nullptr;
    QWidget* rctSearch_ = nullptr;
    QLineEdit* edFilter_ = nullptr;
    QWidget* messageBar_ = nullptr;
    QLabel* lblMessage_ = nullptr;
    QPushButton* btnClearNote_ = nullptr;
    QMenu* ppRichView_ = nullptr;
    QAction* lbRVSave_ = nullptr;
    QAction* lbRVSaveTo_ = nullptr;
    QAction* lbRVTrelloDesc_ = nullptr;
    QAction* lbRVSearch_ = nullptr;
};

extern TfrmRichView* frmRichView;
