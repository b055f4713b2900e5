/*
 * Edits a task's note, or the working note, as rich text on a page hosted in the dialog area, and
 * exports it to a .docx file. The session_ object holds the open note and decides what may be
 * stored. WindowHost connects the session to the task, the task store, the form's timers and the
 * main window. NoteEdit turns away keys and pastes that the session says would make the note too
 * large to store. The page's controls are built once, on the first opening, while the context menu
 * exists from construction. Every opening first goes through CloseKeepingUnstored. Hiding the page
 * within its window closes the note and stores it.
 */
#include "ui/forms/FrmRichView.h"
#include "ui/controls/BlueIcons.h"

#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/notes/NoteDocx.h"
#include "ui/logic/notes/NoteEditing.h"
#include "ui/logic/notes/NoteStoredSize.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/DialogFrameBars.h"
#include "ui/pages/DialogHostWindow.h"

#include "ui/controls/FileDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

// Set by the constructor, and cleared by the destructor only while it still points at that form.
TfrmRichView* frmRichView = nullptr;

namespace {

constexpr int kTitleImage = 26;
// The page fills the window less these margins.
constexpr int kMarginX = 150;
constexpr int kMarginY = 70;
// What is typed is stored this long after the first change; the store then writes it a moment later.
constexpr int NoteStoreSoonMs = 1000;
// Picture indexes in the painted blue set.
constexpr int kSaveToImage = 64;
constexpr int kSearchImage = 12;

// A note's edit control: pastes and drops bring text and its styles only, and nothing is ever
// loaded from a name the note carries.
class NoteEdit : public QTextEdit {
public:
    using MayTake = std::function<bool(const NoteStoredSize&)>;
    // The three callbacks are kept and called later: menu on a right-click, refused when an
    // insertion is turned down, and mayTake to check a size before anything is inserted. The
    // document is a NoteTextDocument parented to the edit.
    NoteEdit(QWidget* parent, std::function<void(const QPoint&)> menu, std::function<void()> refused,
             MayTake mayTake)
        : QTextEdit(parent), menu_(std::move(menu)), refused_(std::move(refused)),
          mayTake_(std::move(mayTake)) {
        setDocument(new NoteTextDocument(this));
    }

protected:
    // A key that brings text in is taken only while the note can still be stored with it.
    void keyPressEvent(QKeyEvent* event) override {
        // Refused only when the key adds something, the edit is writable and the session would not
        // take it; the event is then accepted so it goes no further.
        const std::optional<NoteStoredSize> adds = KeyInsertion(*event);
        if (adds && !isReadOnly() && !mayTake_(*adds)) {
            event->accept();
            refused_();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
    // Which data may be inserted is decided by CanInsertIntoNote; a null source is refused.
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source && CanInsertIntoNote(*source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!source || isReadOnly())
            return;
        // The cursor is set back on the edit only after a successful insert; on refusal it stays
        // where it was.
        QTextCursor cursor = textCursor();
        if (!InsertIntoNote(*source, cursor, mayTake_)) {
            refused_();
            return;
        }
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    // Returns nothing for every resource, so no image or other reference in a note is ever loaded.
    QVariant loadResource(int, const QUrl&) override { return {}; }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // Every context-menu request goes to the form's own menu, never to the standard edit menu.
        event->accept();
        menu_(event->globalPos());
    }

private:
    // What a key may add: a paragraph for Enter, its text for a character; nothing for the rest.
    static std::optional<NoteStoredSize> KeyInsertion(const QKeyEvent& event) {
        // Enter asks for one character and one paragraph; a printable character or a tab asks for
        // its text length and no paragraph, so typing "ab" in one event asks
        // StoredSizeOfInsertion(2, 0).
        if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
            return StoredSizeOfInsertion(1, 1);
        const QString text = event.text();
        // Keys held with Ctrl, Alt or Meta count as shortcuts and are never checked here, even
        // when they carry text.
        const bool shortcut = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (text.isEmpty() || shortcut || (!text.at(0).isPrint() && text.at(0) != u'\t'))
            return std::nullopt;
        return StoredSizeOfInsertion(text.size(), 0);
    }

    std::function<void(const QPoint&)> menu_;
    std::function<void()> refused_;
    MayTake mayTake_;
};

// Pictures of the blue set.
constexpr int kAlignLeftImage = 29;
constexpr int kAlignCenterImage = 30;
constexpr int kAlignRightImage = 31;
constexpr int kAlignJustifyImage = 32;

// Makes a flat 28×28 button that never takes focus and adds it to the bar's layout, so the bar
// must already have a layout.
QToolButton* NewToolButton(QWidget* bar, const QString& name, const QString& text, bool checkable) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(28, 28);
    bar->layout()->addWidget(button);
    return button;
}

// A 1×24 dark strip between groups of buttons; as with NewToolButton, the bar needs a layout.
void AddDivider(QWidget* bar) {
    auto* line = new QWidget(bar);
    line->setFixedSize(1, 24);
    line->setStyleSheet(u"background: #263238;"_s);
    bar->layout()->addWidget(line);
}

} // namespace

// The program around the editor: the task and the store take the note, the main window its
// shortcuts and the task's row.
class TfrmRichView::WindowHost final : public NoteEditorHost {
public:
    // Holds a reference to its form, which owns it through host_, so it never outlives the form.
    explicit WindowHost(TfrmRichView& form) : form_(form) {}

    void StoreTaskNote(TZB_Task& task, const NoteToStore& note) override {
        // Writes the stream and its preview straight into the task.
        task.SetRichView(note.stream, note.preview);
    }
    void StoreWorkingNote(const QByteArray& stream) override {
        if (!TaskStore)
            return;
        // Without a task store the working note is dropped; otherwise it is set and a working-note
        // settings save is queued.
        TaskStore->fWorkingNote = stream;
        QueueSettingsSave(ssWorkingNote);
    }
    void SaveTasks() override {
        if (TaskStore)
            TaskStore->SaveAllTasks();
    }
    void StoreSoon() override {
        // The single-shot timer starts only when idle, so later changes do not push the store
        // back: changes at 0 ms and at 600 ms are both stored at 1000 ms.
        if (!form_.tmrStoreSoon_.isActive())
            form_.tmrStoreSoon_.start();
    }
    bool CloseWithoutStoring() override {
        // "Yes" keeps the note open to be made smaller and stored; "No" closes it as it was.
        const QString text = lng_frmRVEdit_NotStored + u"\n"_s + lib_lng_Dlg_Text_CloseSaveChangesConfirm;
        // Returns true to close without storing; the question's Yes means keep the note, so its
        // answer is inverted.
        return !form_.askKeepNote_(form_.page_, text);
    }
    void TaskNoteClosed(TZB_Task& task) override {
        if (!frmMain)
            return;
        // After a task note closes, its row is refreshed and the task is marked modified.
        frmMain->f_RefreshTaskItem(&task);
        frmMain->f_TaskModified(&task);
    }
    void SetEditing(bool on) override {
        // The minute-long save timer runs only while editing, and the main window's note shortcuts
        // follow the same flag; the store-soon timer stops in both cases.
        if (on)
            form_.tmrSaveRichView.start();
        else
            form_.tmrSaveRichView.stop();
        form_.tmrStoreSoon_.stop();
        if (frmMain)
            frmMain->f_SetRVShortkeys(on);
    }

private:
    TfrmRichView& form_;
};

// session_ is built from *host_, so host_ must be declared before session_ for it to exist at that
// point.
TfrmRichView::TfrmRichView(QWidget* parent)
    : PageHostForm(QStringLiteral("frmRichView"), {QStringLiteral("lyTRichView")}, parent),
      host_(std::make_unique<WindowHost>(*this)), session_(*host_) {
    // Registers the global pointer that the destructor clears again.
    frmRichView = this;
    // The document is named after the task, or the note's title for the working note.
    chooseSaveFile_ = [this](QWidget* owner, const QString& filter) {
        const TZB_Task* task = session_.Task();
        return AskSaveFileName(owner, filter, u"docx"_s,
                               SuggestedFileName({task ? task->fTitle : noteTitle_}, u"docx"_s));
    };
    // The default answer is Yes, which keeps the note open.
    askKeepNote_ = [](QWidget* owner, const QString& text) {
        return QMessageBox::question(owner, lib_lng_Dlg_Title_Warning, text,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    // Saves every 60 seconds while SetEditing(true) keeps the timer running.
    tmrSaveRichView.setInterval(60000);
    connect(&tmrSaveRichView, &QTimer::timeout, this, &TfrmRichView::tmrSaveRichViewTimer);
    // One-shot: it is restarted by StoreSoon, not repeating.
    tmrStoreSoon_.setSingleShot(true);
    tmrStoreSoon_.setInterval(NoteStoreSoonMs);
    connect(&tmrStoreSoon_, &QTimer::timeout, this, [this] {
        // Does nothing once no note is open.
        if (session_.IsOpen())
            f_CompressNoteRV();
    });
    // The page may be moved into a host window later; this filter watches its show and hide events
    // to follow that.
    page_ = Page(u"lyTRichView"_s);
    page_->installEventFilter(this);
    // The page's controls are built at its first opening; the menu, which the window's actions
    // reach, is the form's from the start.
    BuildMenu();
    f_SetLang();
}

TfrmRichView::~TfrmRichView() {
    // The page may live on in the window that hosts it; it stops watching for this form.
    if (page_)
        page_->removeEventFilter(this);
    // Nobody is left to ask: what can be stored is, and the note ends.
    if (edit_)
        session_.StoreIfModified(*edit_->document());
    session_.Abandon();
    // Clears the global pointer only if no other form has replaced it.
    if (frmRichView == this)
        frmRichView = nullptr;
}

// ---- building ----

void TfrmRichView::BuildPageOnce() {
    // Guards against a second build; pageBuilt_ is set before building, so the f_SetLang call
    // below fills the page's texts instead of returning early.
    if (pageBuilt_)
        return;
    pageBuilt_ = true;
    BuildPage();
    f_SetLang();
}

void TfrmRichView::BuildPage() {
    // Laid out from top to bottom: the tool bar, the hidden search bar, the hidden message bar,
    // and the editor, which takes the remaining height.
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    toolBar_ = new QWidget(page_);
    toolBar_->setObjectName(u"tbRichView"_s);
    BuildToolBar(toolBar_);
    column->addWidget(toolBar_);

    rctSearch_ = new QWidget(page_);
    rctSearch_->setObjectName(u"rctSearch"_s);
    rctSearch_->setAttribute(Qt::WA_StyledBackground);
    rctSearch_->setStyleSheet(u"#rctSearch { background: #4b5a62; }"_s);
    BuildSearchBar(rctSearch_);
    rctSearch_->hide();
    column->addWidget(rctSearch_);

    messageBar_ = new QWidget(page_);
    messageBar_->setObjectName(u"lyNoteMessage"_s);
    auto* message = new QHBoxLayout(messageBar_);
    message->setContentsMargins(8, 4, 8, 4);
    lblMessage_ = new QLabel(messageBar_);
    lblMessage_->setObjectName(u"lblNoteMessage"_s);
    lblMessage_->setWordWrap(true);
    message->addWidget(lblMessage_, 1);
    btnClearNote_ = new QPushButton(messageBar_);
    btnClearNote_->setObjectName(u"btnClearNote"_s);
    connect(btnClearNote_, &QPushButton::clicked, this, &TfrmRichView::btnClearNoteClick);
    message->addWidget(btnClearNote_);
    messageBar_->hide();
    column->addWidget(messageBar_);

    // A paste past what a note may hold is refused: the note could not be stored with it.
    edit_ = new NoteEdit(
        page_, [this](const QPoint& at) { ShowMenu(at); }, [this] { Tell(lng_frmRVEdit_NotStored); },
        [this](const NoteStoredSize& more) { return session_.MayTake(*edit_->document(), more); });
    edit_->setObjectName(u"RichViewEdit"_s);
    edit_->setAcceptRichText(true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Every note starts with the system font at DefaultNoteFontSize.
    font.setPointSize(DefaultNoteFontSize);
    edit_->document()->setDefaultFont(font);
    QPalette palette = edit_->palette();
    // White text, with the same blue-grey highlight for active and inactive windows.
    palette.setColor(QPalette::Text, Qt::white);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, QColor(0x5F, 0x88, 0xA3));
    edit_->setPalette(palette);
    edit_->setCursorWidth(1);
    column->addWidget(edit_, 1);
    // contentsChange passes the added character count to the session, textChanged tells it the
    // document changed, and both cursor signals refresh the tool bar.
    connect(edit_->document(), &QTextDocument::contentsChange, this,
            [this](int, int, int added) { session_.ContentsChanged(added); });
    connect(edit_, &QTextEdit::textChanged, this, [this] { session_.DocumentChanged(); });
    connect(edit_, &QTextEdit::currentCharFormatChanged, this, [this] { UpdateToolBar(); });
    connect(edit_, &QTextEdit::cursorPositionChanged, this, [this] { UpdateToolBar(); });
}

void TfrmRichView::BuildToolBar(QWidget* bar) {
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    // Exclusive group, so only one alignment button is checked at a time.
    alignGroup_ = new QButtonGroup(this);
    alignGroup_->setExclusive(true);
    // Painted pictures: the program's font need not hold arrows and other symbols.
    const ImageList pictures = PaintedBlueIcons();
    spbJALeft_ = NewToolButton(bar, u"spbJALeft"_s, QString(), true);
    spbJACenter_ = NewToolButton(bar, u"spbJACenter"_s, QString(), true);
    spbJARight_ = NewToolButton(bar, u"spbJARight"_s, QString(), true);
    spbJAJustify_ = NewToolButton(bar, u"spbJAJustify"_s, QString(), true);
    spbJALeft_->setIcon(pictures.Icon(kAlignLeftImage));
    spbJACenter_->setIcon(pictures.Icon(kAlignCenterImage));
    spbJARight_->setIcon(pictures.Icon(kAlignRightImage));
    spbJAJustify_->setIcon(pictures.Icon(kAlignJustifyImage));
    for (QToolButton* button : {spbJALeft_, spbJACenter_, spbJARight_, spbJAJustify_}) {
        alignGroup_->addButton(button);
        // Each button is captured so that ApplyAlignment can tell which one was clicked.
        connect(button, &QToolButton::clicked, this, [this, button] { ApplyAlignment(button); });
    }
    // Left starts checked; UpdateToolBar then sets it from the text under the cursor.
    spbJALeft_->setChecked(true);
    AddDivider(bar);
    spbFBold_ = NewToolButton(bar, u"spbFBold"_s, u"B"_s, true);
    spbFItalic_ = NewToolButton(bar, u"spbFItalic"_s, u"I"_s, true);
    spbFUnderline_ = NewToolButton(bar, u"spbFUnderline"_s, u"U"_s, true);
    spbFStrikeOut_ = NewToolButton(bar, u"spbFStrikeOut"_s, u"S"_s, true);
    for (QToolButton* button : {spbFBold_, spbFItalic_, spbFUnderline_, spbFStrikeOut_})
        connect(button, &QToolButton::clicked, this, [this, button] { ApplyStyle(button); });
    // Each style button shows its letter in its own style.
    QFont bold = spbFBold_->font();
    bold.setBold(true);
    spbFBold_->setFont(bold);
    QFont italic = spbFItalic_->font();
    italic.setItalic(true);
    spbFItalic_->setFont(italic);
    QFont underline = spbFUnderline_->font();
    underline.setUnderline(true);
    spbFUnderline_->setFont(underline);
    QFont strike = spbFStrikeOut_->font();
    strike.setStrikeOut(true);
    spbFStrikeOut_->setFont(strike);
    AddDivider(bar);
    // These change the indent, not the font size: they call ChangeNoteIndent.
    spbInc_ = NewToolButton(bar, u"spbInc"_s, u"→"_s, false);
    spbDec_ = NewToolButton(bar, u"spbDec"_s, u"←"_s, false);
    connect(spbInc_, &QToolButton::clicked, this, &TfrmRichView::spbIncClick);
    connect(spbDec_, &QToolButton::clicked, this, &TfrmRichView::spbDecClick);
    AddDivider(bar);
    cbFontSize_ = new QComboBox(bar);
    cbFontSize_->setObjectName(u"cbFontSize"_s);
    // Editable, but typed sizes are not added to the list; both choosing an item and finishing an
    // edit run cbFontSizeChange.
    cbFontSize_->setEditable(true);
    cbFontSize_->setInsertPolicy(QComboBox::NoInsert);
    cbFontSize_->setFixedWidth(78);
    for (int size : NoteFontSizes)
        cbFontSize_->addItem(QString::number(size));
    cbFontSize_->setCurrentText(QString::number(DefaultNoteFontSize));
    cbFontSize_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(cbFontSize_, &QComboBox::textActivated, this, [this] { cbFontSizeChange(); });
    connect(cbFontSize_->lineEdit(), &QLineEdit::editingFinished, this, &TfrmRichView::cbFontSizeChange);
    // Added to the row directly, since it is not made by NewToolButton.
    row->addWidget(cbFontSize_);
    AddDivider(bar);
    spbSaveToFile_ = NewToolButton(bar, u"spbSaveToFile"_s, QString(), false);
    spbSaveToFile_->setIcon(pictures.Icon(kSaveToImage));
    connect(spbSaveToFile_, &QToolButton::clicked, this, &TfrmRichView::acRVSaveToFileExecute);
    row->addStretch();
}

void TfrmRichView::BuildSearchBar(QWidget* bar) {
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    edFilter_ = new QLineEdit(bar);
    edFilter_->setObjectName(u"edFilter"_s);
    // The search text is capped at 200 characters, and the filter catches Enter and Escape in it.
    edFilter_->setMaxLength(200);
    edFilter_->installEventFilter(this);
    row->addWidget(edFilter_, 1);
    auto* clear = new QToolButton(bar);
    clear->setObjectName(u"glCancel"_s);
    clear->setText(u"✕"_s);
    clear->setAutoRaise(true);
    connect(clear, &QToolButton::clicked, this, [this] {
        // Clearing also drops the edit's selection, which is where a found match shows.
        edFilter_->clear();
        QTextCursor cursor = edit_->textCursor();
        cursor.clearSelection();
        edit_->setTextCursor(cursor);
    });
    row->addWidget(clear);
    auto* search = new QToolButton(bar);
    search->setObjectName(u"glySearchNow"_s);
    search->setIcon(PaintedBlueIcons().Icon(kSearchImage));
    search->setAutoRaise(true);
    connect(search, &QToolButton::clicked, this, &TfrmRichView::glySearchNowClick);
    row->addWidget(search);
}

void TfrmRichView::BuildMenu() {
    // The form keeps the menu: it outlives the page.
    ppRichView_ = new QMenu(this);
    ppRichView_->setObjectName(u"ppRichView"_s);
    lbRVSave_ = ppRichView_->addAction(QString(), this, &TfrmRichView::acRVSaveExecute);
    lbRVSave_->setObjectName(u"lbRVSave"_s);
    lbRVSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    lbRVSaveTo_ = ppRichView_->addAction(QString(), this, &TfrmRichView::acRVSaveToFileExecute);
    lbRVSaveTo_->setObjectName(u"lbRVSaveTo"_s);
    lbRVSaveTo_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    ppRichView_->addSeparator();
    lbRVTrelloDesc_ = ppRichView_->addAction(QString(), this, &TfrmRichView::lblRVTrelloDescClick);
    lbRVTrelloDesc_->setObjectName(u"lbRVTrelloDesc"_s);
    lbRVSearch_ = ppRichView_->addAction(QString(), this, &TfrmRichView::acSearchExecute);
    lbRVSearch_->setObjectName(u"lbRVSearch"_s);
    lbRVSearch_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The menu shows the keys; the window's actions carry them.
    for (QAction* action : ppRichView_->actions())
        action->setShortcutContext(Qt::WidgetShortcut);
}

void TfrmRichView::f_SetLang() {
    // Menu texts are always set; the page's texts only once the page is built.
    lbRVSave_->setText(lng_frmRVEdit_Save);
    lbRVSaveTo_->setText(lng_frmRVEdit_SaveToFile);
    lbRVTrelloDesc_->setText(lng_frmRVEdit_ppPasteDescription);
    lbRVSearch_->setText(lng_frmRVEdit_ppFindText);
    // A page built later takes the texts then.
    if (!pageBuilt_)
        return;
    spbJALeft_->setToolTip(lng_frmRVEdit_TAlignLeft);
    spbJACenter_->setToolTip(lng_frmRVEdit_TAlignCenter);
    spbJARight_->setToolTip(lng_frmRVEdit_TAlignRight);
    spbJAJustify_->setToolTip(lng_frmRVEdit_TAlignJustify);
    spbFBold_->setToolTip(lng_frmRVEdit_TFontBold);
    spbFItalic_->setToolTip(lng_frmRVEdit_TFontItalic);
    spbFStrikeOut_->setToolTip(lng_frmRVEdit_TFontStrikethrough);
    spbInc_->setToolTip(lng_frmRVEdit_TFontIndentInc);
    spbDec_->setToolTip(lng_frmRVEdit_TFontIndentDec);
    spbSaveToFile_->setToolTip(lng_frmRVEdit_SaveToFile);
    btnClearNote_->setText(lng_frmRVEdit_ClearNote);
    // While the session is read-only, the message is reset to the unreadable text in the new
    // language.
    if (session_.ReadOnly())
        lblMessage_->setText(lng_frmRVEdit_Unreadable);
}

// ---- opening and closing ----

void TfrmRichView::dlg_TRichView(TZB_Task* nTask) {
    // A null task is ignored before anything is built.
    if (!nTask)
        return;
    BuildPageOnce();
    // An open note that cannot be stored yet stops the new one from opening, and the old note
    // stays.
    if (!CloseKeepingUnstored())
        return;
    if (frmForms)
        frmForms->HideAllDialogs();
    // The stored stream is decoded into the edit's document; a stream that cannot be decoded is
    // shown read-only.
    const NoteStreamState state = session_.OpenTaskNote(*nTask, *edit_->document());
    ShowReadOnly(state == NoteStreamState::Undecodable);
    // Titled by fTXT_Title, or by fTitle when that is empty.
    Show(nTask->fTXT_Title.isEmpty() ? nTask->fTitle : nTask->fTXT_Title);
}

void TfrmRichView::dlg_WorkingNote() {
    BuildPageOnce();
    if (!CloseKeepingUnstored())
        return;
    if (frmForms)
        frmForms->HideAllDialogs();
    const NoteStreamState state =
        session_.OpenWorkingNote(TaskStore ? TaskStore->fWorkingNote : QByteArray(), *edit_->document());
    ShowReadOnly(state == NoteStreamState::Undecodable);
    Show(lng_frmHint_FilterMemo);
}

void TfrmRichView::Show(const QString& title) {
    noteTitle_ = title;
    // Each opening resets the kept size to the default, hides and empties the search bar, and puts
    // the cursor at the start.
    iFontSize = DefaultNoteFontSize;
    rctSearch_->hide();
    edFilter_->clear();
    edit_->moveCursor(QTextCursor::Start);
    UpdateToolBar();
    if (frmForms) {
        frmForms->dlg_SetTitle(title, kTitleImage);
        frmForms->lyBottomButtons()->hide();
        frmForms->lyTopView()->show();
    }
    // PlacePage runs before and after ShowDialog, so the page fits whatever parent it has once it
    // is shown.
    PlacePage();
    page_->show();
    if (DialogHost)
        DialogHost->ShowDialog(false, kMarginX, kMarginY);
    // Raised where it shows: it joins the dialog layer only on its way there.
    page_->raise();
    PlacePage();
    edit_->setFocus();
}

void TfrmRichView::PlacePage() {
    QWidget* host = page_->parentWidget();
    // Nothing to place while the page has no parent or sits on this form itself.
    if (!host || host == this)
        return;
    if (frmForms)
        frmForms->PlaceUnderTitle(page_);
    else
        page_->setGeometry(host->rect());
}

void TfrmRichView::ShowReadOnly(bool unreadable) {
    // A note too large to store again is shown as it is, and only clearing it is taken.
    const bool readOnly = unreadable || session_.TooLarge();
    // The tool bar is disabled along with the edit; the message bar and the clear button show only
    // for a read-only note, and the unreadable message takes precedence over the too-large one.
    edit_->setReadOnly(readOnly);
    toolBar_->setEnabled(!readOnly);
    lblMessage_->setText(unreadable ? lng_frmRVEdit_Unreadable
                         : readOnly ? lng_frmRVEdit_NotStored
                                    : QString());
    btnClearNote_->setVisible(readOnly);
    messageBar_->setVisible(readOnly);
}

bool TfrmRichView::CloseKeepingUnstored() {
    // With no editor or no open note there is nothing to store, so closing may go on.
    if (!edit_ || !session_.IsOpen())
        return true;
    // The page hides more than once on its way out; the user is asked once.
    if (showAgainPending_)
        return false;
    // true lets the caller go on; false means the note stays open.
    if (session_.Close(*edit_->document()))
        return true;
    // Kept open: the note shows again with what was typed.
    Tell(lng_frmRVEdit_NotStored);
    showAgainPending_ = true;
    // Queued with zero delay so the page finishes hiding first; the flag blocks a second question
    // meanwhile, and the note shows again only if it is still open and still hidden.
    QTimer::singleShot(0, this, [this] {
        showAgainPending_ = false;
        if (session_.IsOpen() && page_ && !page_->isVisible())
            Show(noteTitle_);
    });
    return false;
}

void TfrmRichView::dlg_Close() {
    // With no page built, there is only the session to end.
    if (!edit_) {
        session_.Abandon();
        return;
    }
    if (!CloseKeepingUnstored())
        return;
    rctSearch_->hide();
    ppRichView_->close();
    // Stops watching the host for resizes; the page's next show event installs the filter again.
    if (QWidget* host = page_->parentWidget(); host && host != this)
        host->removeEventFilter(this);
}

bool TfrmRichView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_) {
        if (event->type() == QEvent::Show) {
            // Each showing watches the current host for resizes, and that host may differ from the
            // last one.
            if (QWidget* host = page_->parentWidget(); host && host != this)
                host->installEventFilter(this);
        } else if (event->type() == QEvent::Hide && session_.IsOpen()) {
            // Hidden with its window (minimised, in the tray) the note stays open; hidden within
            // the window (closed, or replaced by another page) it is closed and stored.
            if (!page_->isVisibleTo(page_->window()))
                dlg_Close();
        }
    } else if (page_ && watched == page_->parentWidget() && event->type() == QEvent::Resize) {
        // Resizes of the host refit the page only while a note is open.
        if (session_.IsOpen())
            PlacePage();
    } else if (watched == edFilter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter searches and Escape closes the search bar; both are consumed, and other keys
            // go on to the line edit.
            glySearchNowClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            rctSearch_->hide();
            edit_->setFocus();
            return true;
        }
    }
    return PageHostForm::eventFilter(watched, event);
}

bool TfrmRichView::Editing() const {
    // Editing means an open note on a visible page; most actions check this first.
    return session_.IsOpen() && page_ && edit_ && page_->isVisible();
}

// ---- storing ----

void TfrmRichView::f_CompressNoteRV() {
    if (!edit_)
        return;
    // A refusal is reported as unreadable while the session is read-only, and otherwise as too
    // large to store.
    if (!session_.StoreIfModified(*edit_->document()))
        Tell(session_.ReadOnly() ? lng_frmRVEdit_Unreadable : lng_frmRVEdit_NotStored);
}

void TfrmRichView::acRVSaveExecute() {
    ppRichView_->close();
    if (!Editing())
        return;
    // Stores into the task or working note first, then calls Save with the same document.
    f_CompressNoteRV();
    session_.Save(*edit_->document());
}

void TfrmRichView::tmrSaveRichViewTimer() {
    ppRichView_->close();
    // With no editor the session is abandoned, after which the open check below stops the timer.
    if (!edit_)
        session_.Abandon();
    if (!session_.IsOpen()) {
        tmrSaveRichView.stop();
        return;
    }
    session_.Save(*edit_->document());
}

void TfrmRichView::btnClearNoteClick() {
    if (!Editing())
        return;
    // Clears the note, makes it editable again, and saves the empty note at once.
    session_.ClearNote(*edit_->document());
    ShowReadOnly(false);
    session_.Save(*edit_->document());
    edit_->setFocus();
}

void TfrmRichView::Tell(const QString& text) {
    lblMessage_->setText(text);
    messageBar_->setVisible(!text.isEmpty());
    // The clear button shows only while the session is read-only, whatever text is being told.
    btnClearNote_->setVisible(session_.ReadOnly());
}

void TfrmRichView::acRVSaveToFileExecute() {
    ppRichView_->close();
    if (spbSaveToFile_)
        spbSaveToFile_->setDown(false);
    if (!Editing() || !chooseSaveFile_)
        return;
    // The filter joins the .docx mask and the all-files mask with a bar; an empty path means no
    // file was chosen.
    const QString path = chooseSaveFile_(page_, lib_lng_FileMask_DocX + u"|"_s + lib_lng_FileMask_All);
    if (path.isEmpty())
        return;
    const FileWriteResult result = ExportNoteDocx(*edit_->document(), path);
    // A failed export is told with its reason filled into the message.
    if (!result)
        Tell(FormatText(lng_frmRVEdit_NotSavedToFile, {result.reason}));
}

// ---- styles ----

void TfrmRichView::acRVBoldExecute() {
    // Keyboard actions flip the button first, then apply it as a click would.
    ToggleStyle(spbFBold_);
}

void TfrmRichView::acRVItalicExecute() {
    ToggleStyle(spbFItalic_);
}

void TfrmRichView::acRVUnderlineExecute() {
    ToggleStyle(spbFUnderline_);
}

void TfrmRichView::acRVStrikeoutExecute() {
    ToggleStyle(spbFStrikeOut_);
}

void TfrmRichView::ToggleStyle(QAbstractButton* button) {
    if (!Editing() || edit_->isReadOnly())
        return;
    button->setChecked(!button->isChecked());
    ApplyStyle(button);
}

void TfrmRichView::ApplyStyle(QAbstractButton* button) {
    if (!Editing() || edit_->isReadOnly())
        return;
    // Bold is the fallback for any button not matched below.
    NoteCharStyle style = NoteCharStyle::Bold;
    if (button == spbFItalic_)
        style = NoteCharStyle::Italic;
    else if (button == spbFUnderline_)
        style = NoteCharStyle::Underline;
    else if (button == spbFStrikeOut_)
        style = NoteCharStyle::StrikeOut;
    // Checked by what the note would be after the change: over a selection, every plain piece
    // gains an element of its own.
    if (!session_.MayTake(*edit_->document(), StoredSizeOfRestyle(edit_->textCursor()))) {
        // Flipped back so that, when the change is refused, the button still matches the text.
        button->setChecked(!button->isChecked());
        Tell(lng_frmRVEdit_NotStored);
        return;
    }
    // Merged into the current format: over a selection it styles the selection, otherwise it
    // styles the text typed next.
    edit_->mergeCurrentCharFormat(NoteCharStyleFormat(style, button->isChecked()));
}

void TfrmRichView::ApplyAlignment(QAbstractButton* button) {
    if (!Editing() || edit_->isReadOnly())
        return;
    Qt::Alignment alignment = Qt::AlignJustify;
    // Left and right are absolute, so they do not swap in right-to-left text; justify is the
    // fallback.
    if (button == spbJALeft_)
        alignment = Qt::AlignLeft | Qt::AlignAbsolute;
    else if (button == spbJARight_)
        alignment = Qt::AlignRight | Qt::AlignAbsolute;
    else if (button == spbJACenter_)
        alignment = Qt::AlignHCenter;
    edit_->setAlignment(alignment);
}

// Both indent buttons do nothing on a read-only note or a hidden page.
void TfrmRichView::spbIncClick() {
    if (Editing() && !edit_->isReadOnly())
        ChangeNoteIndent(edit_->textCursor(), true);
}

void TfrmRichView::spbDecClick() {
    if (Editing() && !edit_->isReadOnly())
        ChangeNoteIndent(edit_->textCursor(), false);
}

void TfrmRichView::cbFontSizeChange() {
    // bIgnoreChanges stops the combo's own update below, and UpdateToolBar's, from applying a size
    // again.
    if (bIgnoreChanges || cbFontSize_->currentText().isEmpty())
        return;
    // iFontSize is handed in as the size to keep when the text is refused.
    iFontSize = NoteFontSizeFromText(cbFontSize_->currentText(), iFontSize);
    // A size refused shows the size kept.
    bIgnoreChanges = true;
    cbFontSize_->setCurrentText(QString::number(iFontSize));
    bIgnoreChanges = false;
    // The combo is updated even with no note open; the size is applied only to an editable note
    // that the session can still store with it.
    if (!Editing() || edit_->isReadOnly())
        return;
    if (!session_.MayTake(*edit_->document(), StoredSizeOfRestyle(edit_->textCursor()))) {
        Tell(lng_frmRVEdit_NotStored);
        return;
    }
    edit_->mergeCurrentCharFormat(NoteFontSizeFormat(iFontSize));
}

void TfrmRichView::UpdateToolBar() {
    bIgnoreChanges = true;
    const QTextCharFormat format = edit_->currentCharFormat();
    // A format with no size of its own falls back to the document's default; 11.6 points shows as
    // 12.
    double size = format.fontPointSize();
    if (size <= 0)
        size = edit_->document()->defaultFont().pointSizeF();
    if (size > 0)
        cbFontSize_->setCurrentText(QString::number(qRound(size)));
    // Bold is shown from DemiBold up, so semi-bold text also checks the button.
    spbFBold_->setChecked(format.fontWeight() >= QFont::DemiBold);
    spbFItalic_->setChecked(format.fontItalic());
    spbFUnderline_->setChecked(format.fontUnderline());
    spbFStrikeOut_->setChecked(format.fontStrikeOut());
    const Qt::Alignment alignment = edit_->alignment();
    // Tested in the order justify, centre, right; anything else, including no flag at all, shows
    // left.
    if (alignment & Qt::AlignJustify)
        spbJAJustify_->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        spbJACenter_->setChecked(true);
    else if (alignment & Qt::AlignRight)
        spbJARight_->setChecked(true);
    else
        spbJALeft_->setChecked(true);
    bIgnoreChanges = false;
}

void TfrmRichView::acRVSelectAllExecute() {
    if (Editing())
        edit_->selectAll();
}

// ---- search, menu and the card's description ----

void TfrmRichView::acSearchExecute() {
    ppRichView_->close();
    if (!Editing())
        return;
    // The search command toggles: a second use hides the bar and returns the focus to the text.
    if (rctSearch_->isVisible()) {
        rctSearch_->hide();
        edit_->setFocus();
        return;
    }
    rctSearch_->show();
    edFilter_->setFocus();
}

void TfrmRichView::glySearchNowClick() {
    if (!Editing() || edFilter_->text().isEmpty())
        return;
    // Searches forward from the cursor and selects the next match; it does not wrap to the start.
    edit_->find(edFilter_->text());
}

void TfrmRichView::ShowMenu(const QPoint& globalPos) {
    // A second right-click while the menu is open only closes it.
    if (ppRichView_->isVisible()) {
        ppRichView_->close();
        return;
    }
    const TZB_Task* task = session_.Task();
    // Pasting the description is offered only for a writable note of a Trello-linked task whose
    // card description is not empty.
    lbRVTrelloDesc_->setEnabled(!session_.ReadOnly() && task && task->fLinkType == lnk_Trello &&
                                cardDescription_ && !cardDescription_(*task).isEmpty());
    lbRVSave_->setEnabled(!session_.ReadOnly());
    // No action is preselected when the menu pops up.
    ppRichView_->setActiveAction(nullptr);
    ppRichView_->popup(globalPos);
}

void TfrmRichView::lblRVTrelloDescClick() {
    ppRichView_->close();
    const TZB_Task* task = session_.Task();
    // Checked again at click time, this time also against the edit's read-only state.
    if (!Editing() || edit_->isReadOnly() || !task || task->fLinkType != lnk_Trello || !cardDescription_)
        return;
    const QString text = CardDescriptionForNote(cardDescription_(*task));
    if (text.isEmpty())
        return;
    // Sized as its characters plus one new paragraph for each block after the first, so a
    // three-line description asks for its length and 2 paragraphs.
    if (!session_.MayTake(*edit_->document(),
                          StoredSizeOfInsertion(text.size(), NotePlainTextBlocks(text) - 1))) {
        Tell(lng_frmRVEdit_NotStored);
        return;
    }
    // Plain text, whatever the description holds.
    edit_->textCursor().insertText(text);
}
