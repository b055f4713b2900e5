/*
 * Builds and runs the page for choosing or editing clients and categories: a filterable list of
 * folder rows and item rows, filled from the task store's category list. Each row keeps a raw
 * pointer to its category under kEntryRole and a folder flag under kFolderRole, and it shows a
 * widget made by MakeRowWidget. f_BuildList clears and rebuilds every row, so every held row or
 * entry pointer is reset there. The chosen item is fTicked, the entry whose radio button is
 * checked, kept apart from the list's current row, and Select takes only that. Renames and new
 * rows use an in-place line edit that f_EndEdit discards and FinishEdit commits.
 */
#include "ui/forms/FrmCatCli.h"

#include "core/rules/RulesSeam.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/CatCliRows.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/DialogHostWindow.h"

#include <QButtonGroup>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Points at the form last made; the destructor clears it only if it still points at that form.
TfrmCatCli* frmCatCli = nullptr;

namespace {

// The row data roles: the category pointer, and whether the row is a folder.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;
constexpr int kFolderRowHeight = 35;
constexpr int kItemRowHeight = 45;
// Image indices passed to dlg_SetTitle with the page's title.
constexpr int kClientImage = 18;
constexpr int kCategoryImage = 17;
constexpr int kNameLimit = 100;
constexpr int kFilterLimit = 200;
// Margins passed to DialogHost->ShowDialog when the page opens.
constexpr int kPageMarginW = 250;
constexpr int kPageMarginH = 50;

// A missing row counts as not a folder.
bool IsFolderRow(const QListWidgetItem* row) {
    return row && row->data(kFolderRole).toBool();
}

QLabel* NewMoveGlyph(QWidget* parent) {
    auto* glyph = new QLabel(u"\u2195"_s, parent);
    glyph->setObjectName(u"imgMove"_s);
    glyph->setFixedWidth(18);
    glyph->setAlignment(Qt::AlignCenter);
    return glyph;
}

} // namespace

// ---- the list ----

CatCliList::CatCliList(QWidget* parent) : QListWidget(parent) {
    setObjectName(u"lstBoxCatCliChoose"_s);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Drags are enabled, but dragMoveEvent and dropEvent turn away any drag that does not start in
    // this list.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void CatCliList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CatCliList::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The dragged row is the current item. The target is the row under the drop point and is null
    // below the last row, in which case nothing is emitted.
    QListWidgetItem* dragged = currentItem();
    QListWidgetItem* target = itemAt(event->position().toPoint());
    // The page moves the row itself; the list must not take it away as a moved row.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (dragged && target)
        emit Dropped(dragged, target);
}

void CatCliList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QListWidgetItem* row = itemAt(event->position().toPoint());
        // A left press on a folder row is consumed, so the press alone never makes a folder
        // current.
        if (row && row->data(kFolderRole).toBool()) {
            event->accept();
            return;
        }
    }
    QListWidget::mousePressEvent(event);
}

void CatCliList::contextMenuEvent(QContextMenuEvent* event) {
    // The event may come from the viewport or from a row's widget: the pointer decides the row.
    emit MenuAsked(itemAt(viewport()->mapFromGlobal(event->globalPos())), event->globalPos());
}

// ---- the form ----

TfrmCatCli::TfrmCatCli(QWidget* parent)
    : PageHostForm(QStringLiteral("frmCatCli"), {QStringLiteral("lyFullCatCliBlock")}, parent) {
    // The global lets other forms reach this one.
    frmCatCli = this;
    // The page's controls are built at its first opening.
    page_ = Page(u"lyFullCatCliBlock"_s);
}

TfrmCatCli::~TfrmCatCli() {
    if (frmCatCli == this)
        frmCatCli = nullptr;
}

void TfrmCatCli::BuildPageOnce() {
    if (pageBuilt_)
        return;
    pageBuilt_ = true;
    BuildPage();
    // The texts are set after the flag is raised, because SetLanguageToForm returns early while
    // the page is unbuilt.
    SetLanguageToForm();
}

void TfrmCatCli::BuildPage() {
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    rctSearch = new QWidget(page_);
    rctSearch->setObjectName(u"rctSearch"_s);
    rctSearch->setFixedHeight(42);
    auto* searchRow = new QHBoxLayout(rctSearch);
    edFilter = new QLineEdit(rctSearch);
    edFilter->setObjectName(u"edFilter"_s);
    edFilter->setMaxLength(kFilterLimit);
    // Enter, Escape and focus-in on the filter field are handled in this form's eventFilter.
    edFilter->installEventFilter(this);
    glCancel = new QToolButton(rctSearch);
    glCancel->setObjectName(u"glCancel"_s);
    glCancel->setText(u"\u2715"_s);
    glCancel->setCursor(Qt::PointingHandCursor);
    connect(glCancel, &QToolButton::clicked, this, [this] {
        // The list keeps its rows until the next build; the focus goes to its first item.
        edFilter->clear();
        // Clearing the field also resets the two-step Enter, so the next Enter filters again.
        fFilterLastEnter = false;
        SelectFirstItemRow();
    });
    searchRow->addWidget(edFilter, 1);
    searchRow->addWidget(glCancel);
    // The bar starts hidden. Whether it is shown is what f_BuildList and btnCatCliCancelClick read
    // as a filter being active.
    rctSearch->hide();
    column->addWidget(rctSearch);

    lstBoxCatCliChoose = new CatCliList(page_);
    column->addWidget(lstBoxCatCliChoose, 1);
    connect(lstBoxCatCliChoose, &CatCliList::Dropped, this, &TfrmCatCli::f_DragDrop);
    connect(lstBoxCatCliChoose, &CatCliList::MenuAsked, this,
            [this](QListWidgetItem* row, const QPoint& pos) {
                PrepareMenu(row);
                // No menu entry is highlighted when the menu opens.
                ppMain->setActiveAction(nullptr);
                ppMain->popup(pos);
            });
    connect(lstBoxCatCliChoose, &QListWidget::itemSelectionChanged, this, &TfrmCatCli::UpdateApplyEnabled);
    // A click anywhere on an item's row chooses it, as its button does: the button takes only
    // clicks on its circle and text, and the rest of the row would otherwise be highlighted
    // without being chosen.
    connect(lstBoxCatCliChoose, &QListWidget::itemClicked, this, [this](QListWidgetItem* row) {
        // Clicks on folder rows, on rows without a category (a new row not yet named) and on the
        // row being edited are ignored.
        if (!EntryOf(row) || IsFolderRow(row) || (fTextEdit && (row == fEditRow || row == fNewRow)))
            return;
        // f_EndEdit saves nothing: clicking elsewhere drops an unfinished new row, or restores a
        // renamed row unchanged.
        ppMain->hide();
        f_EndEdit();
        ChooseRow(row);
    });
    // A double click or Enter on an item confirms it, as "Select" does.
    connect(lstBoxCatCliChoose, &QListWidget::itemActivated, this, [this](QListWidgetItem* row) {
        if (EntryOf(row) && !IsFolderRow(row) && !EditorMode()) {
            ChooseRow(row);
            btnCatCliApplyClick();
        }
    });

    auto* bar = new QWidget(page_);
    bar->setFixedHeight(65);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(15, 15, 15, 15);
    buttons->addStretch(1);
    btnCatCliApply = new QPushButton(bar);
    btnCatCliApply->setObjectName(u"btnCatCliApply"_s);
    btnCatCliCancel = new QPushButton(bar);
    btnCatCliCancel->setObjectName(u"btnCatCliCancel"_s);
    for (QPushButton* button : {btnCatCliApply, btnCatCliCancel}) {
        button->setFixedSize(110, 33);
        buttons->addWidget(button);
    }
    connect(btnCatCliApply, &QPushButton::clicked, this, &TfrmCatCli::btnCatCliApplyClick);
    connect(btnCatCliCancel, &QPushButton::clicked, this, &TfrmCatCli::btnCatCliCancelClick);
    column->addWidget(bar);

    // One exclusive group holds every item's radio button, so checking one unchecks the rest.
    radios_ = new QButtonGroup(this);
    radios_->setExclusive(true);

    ppMain = new QMenu(page_);
    ppMain->setObjectName(u"ppMain"_s);
    // The actions start without text; SetLanguageToForm fills it in.
    lbNewFolder = ppMain->addAction(QString(), this, &TfrmCatCli::lbNewFolderClick);
    lbNewCatCli = ppMain->addAction(QString(), this, &TfrmCatCli::lbNewCatCliClick);
    ppMain->addSeparator();
    lbRename = ppMain->addAction(QString(), this, &TfrmCatCli::lbRenameClick);
    lbToDelete = ppMain->addAction(QString(), this, &TfrmCatCli::lbToDeleteClick);
    ppMain->addSeparator();
    lbSearch = ppMain->addAction(QString(), this, &TfrmCatCli::acSearchExecute);
    lbSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    lbSearch->setShortcutContext(Qt::WidgetShortcut); // the window's Ctrl+F reaches acSearchExecute
    ppMain->addSeparator();

    // The deletion callout, above the row it asks about.
    ppInfo = new QFrame(page_);
    ppInfo->setObjectName(u"ppInfo"_s);
    ppInfo->setFrameShape(QFrame::StyledPanel);
    // The callout is not in the page's layout. lbToDeleteClick sizes it and moves it by hand over
    // the list, so it fills its own background.
    ppInfo->setAutoFillBackground(true);
    auto* callout = new QVBoxLayout(ppInfo);
    lblInfo = new QLabel(ppInfo);
    lblInfo->setObjectName(u"lblInfo"_s);
    lblInfo->setWordWrap(true);
    callout->addWidget(lblInfo);
    auto* calloutButtons = new QHBoxLayout;
    btnCatDel = new QPushButton(ppInfo);
    btnCatDel->setObjectName(u"btnCatDel"_s);
    btnCatCancel = new QPushButton(ppInfo);
    btnCatCancel->setObjectName(u"btnCatCancel"_s);
    calloutButtons->addStretch(1);
    calloutButtons->addWidget(btnCatDel);
    calloutButtons->addWidget(btnCatCancel);
    callout->addLayout(calloutButtons);
    connect(btnCatDel, &QPushButton::clicked, this, &TfrmCatCli::btnCatDelClick);
    connect(btnCatCancel, &QPushButton::clicked, this, &TfrmCatCli::btnCatCancelClick);
    ppInfo->hide();
}

void TfrmCatCli::SetLanguageToForm() {
    // A page built later takes the texts then.
    if (!pageBuilt_)
        return;
    glCancel->setToolTip(lng_frmHint_FilterClear);
    btnCatCliApply->setText(lib_lng_btn_Select);
    // In editor mode there is no Select button, so Cancel reads Exit.
    btnCatCliCancel->setText(EditorMode() ? lib_lng_btn_Exit : lib_lng_btn_Cancel);
    lbNewFolder->setText(lng_frmCatCli_NewFolder);
    lbNewCatCli->setText(fIsClient ? lng_frmCatCli_NewClient : lng_frmCatCli_NewCategory);
    lbRename->setText(lng_frmCatCli_Rename);
    lbToDelete->setText(lng_frmCatCli_Remove);
    lbSearch->setText(lng_frmCatCli_Filter);
    btnCatDel->setText(lib_lng_btn_Delete);
    btnCatCancel->setText(lib_lng_btn_Cancel);
}

bool TfrmCatCli::EditorMode() const {
    // DialogKind is read on every call, so texts and visibility follow its value at the time
    // ShowIt runs.
    return DialogKind == DialogKinds::ClientEditor || DialogKind == DialogKinds::CategoryEditor;
}

bool TfrmCatCli::PageShown() const {
    return page_->isVisible();
}

TZB_Category* TfrmCatCli::EntryOf(const QListWidgetItem* row) {
    // The entry pointer is stored as void* in the row's data. A null row, or one without a
    // pointer, gives null.
    return row ? static_cast<TZB_Category*>(row->data(kEntryRole).value<void*>()) : nullptr;
}

void TfrmCatCli::ShowIt(bool IsClient, const QString& nCurrent, const QStringList& nIskl) {
    // The order matters. The page is built before any control is touched, fIsClient is set before
    // SetLanguageToForm picks the new-client or new-category text, and the list is filled before
    // the page is shown and placed.
    BuildPageOnce();
    if (frmForms)
        frmForms->HideAllDialogs();
    fIsClient = IsClient;
    const bool editor = EditorMode();
    btnCatCliApply->setVisible(!editor);
    SetLanguageToForm();
    if (frmForms) {
        const QString& title = IsClient ? (editor ? lng_frmCatCli_EditorClient : lng_frmCatCli_ChooseCli)
                                        : (editor ? lng_frmCatCli_EditorCategory : lng_frmCatCli_ChooseCat);
        frmForms->dlg_SetTitle(title, IsClient ? kClientImage : kCategoryImage);
    }
    // The result is cleared on every opening, so a cancelled dialog leaves it null.
    DialogResultCatCli = nullptr;
    f_BuildList(IsClient, nCurrent, nIskl);
    page_->show();
    if (DialogHost)
        DialogHost->ShowDialog(false, kPageMarginW, kPageMarginH);
    PlacePage();
    lstBoxCatCliChoose->setFocus();
    if (QListWidgetItem* current = lstBoxCatCliChoose->currentItem())
        lstBoxCatCliChoose->scrollToItem(current);
}

// ---- rows ----

void TfrmCatCli::f_BuildList(bool IsClient, const QString& nCurrent, const QStringList& nIskl) {
    fNowIskl = nIskl;
    fIsClient = IsClient;
    // The filter text counts only while the search bar is shown; with the bar hidden, the full
    // list is built.
    const QString filter = !rctSearch->isHidden() ? edFilter->text() : QString();
    // clear() below deletes the rows that the edit state, the menu target and the checked row may
    // refer to. So the edit is ended first, and those pointers and fTicked are reset before the
    // clear.
    f_EndEdit();
    fCatCliPopupCategory = nullptr;
    fCatCliPopupRow = nullptr;
    DialogResultCatCli = nullptr;
    fTicked = nullptr;
    lstBoxCatCliChoose->clear();
    if (!TaskStore) {
        UpdateApplyEnabled();
        return;
    }
    TaskStore->SortCategories();
    QListWidgetItem* chosen = nullptr;
    // BuildCatCliRows decides which folders and items appear, from the client flag, the excluded
    // list and the filter; the rows follow the order the store has just sorted.
    for (const CatCliRow& row : BuildCatCliRows(TaskStore->fCatList, {IsClient, fNowIskl, filter})) {
        QListWidgetItem* added = AddRow(lstBoxCatCliChoose->count(), row.entry, row.isFolder);
        // The first item row whose UID equals nCurrent is chosen. A UID not among the shown items
        // leaves nothing chosen.
        if (!row.isFolder && !chosen && row.entry->fUID == nCurrent)
            chosen = added;
    }
    if (chosen) {
        ChooseRow(chosen);
        lstBoxCatCliChoose->scrollToItem(chosen);
    }
    UpdateApplyEnabled();
}

void TfrmCatCli::f_Rebuild() {
    // The checked item stays chosen when it is still shown; else the selected row's.
    const TZB_Category* current = fTicked ? fTicked : EntryOf(lstBoxCatCliChoose->currentItem());
    // A folder's UID is never passed on, so a highlighted folder gives no choice after the
    // rebuild.
    f_BuildList(fIsClient, current && !current->fIsFolder ? current->fUID : QString(), fNowIskl);
}

QListWidgetItem* TfrmCatCli::AddRow(int at, TZB_Category* entry, bool isFolder) {
    auto* row = new QListWidgetItem;
    row->setData(kEntryRole, QVariant::fromValue(static_cast<void*>(entry)));
    row->setData(kFolderRole, isFolder);
    row->setSizeHint(QSize(0, isFolder ? kFolderRowHeight : kItemRowHeight));
    // Every row accepts drops, but only entries that CanDrag allows can be dragged.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (CanDrag(entry))
        flags |= Qt::ItemIsDragEnabled;
    row->setFlags(flags);
    // The item has to be in the list before MakeRowWidget runs, because setItemWidget works on a
    // row the list holds.
    lstBoxCatCliChoose->insertItem(at, row);
    MakeRowWidget(row);
    return row;
}

void TfrmCatCli::MakeRowWidget(QListWidgetItem* row) {
    TZB_Category* entry = EntryOf(row);
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(6, 0, 4, 0);
    if (IsFolderRow(row)) {
        auto* title = new QLabel(entry ? entry->fTitle : QString(), cell);
        title->setObjectName(u"Title"_s);
        auto* bar = new QFrame(cell);
        bar->setObjectName(u"Seporator"_s);
        bar->setFrameShape(QFrame::HLine);
        line->addWidget(title);
        line->addWidget(bar, 1);
    } else {
        auto* rb = new QRadioButton(entry ? entry->fTitle : QString(), cell);
        rb->setObjectName(u"rb"_s);
        // In editor mode there is nothing to pick: no circle to check.
        if (EditorMode())
            rb->setStyleSheet(u"QRadioButton::indicator { width: 0; height: 0; }"_s);
        radios_->addButton(rb);
        // A remade widget is checked only when its entry is fTicked, so the check survives
        // f_EndEdit and moves that rebuild the widget.
        rb->setChecked(entry && entry == fTicked);
        rb->installEventFilter(this); // a double click on the item confirms it
        // Clicking the button makes its entry the choice and its row current.
        connect(rb, &QRadioButton::clicked, this, [this, row] {
            ppMain->hide();
            f_EndEdit();
            fTicked = EntryOf(row);
            lstBoxCatCliChoose->setCurrentItem(row);
            UpdateApplyEnabled();
        });
        line->addWidget(rb, 1);
    }
    // Every row, folder or item, ends with the move glyph.
    line->addWidget(NewMoveGlyph(cell));
    // setItemWidget replaces any widget the row had before, such as the in-place edit's cell, and
    // deletes it.
    lstBoxCatCliChoose->setItemWidget(row, cell);
}

void TfrmCatCli::ChooseRow(QListWidgetItem* row) {
    lstBoxCatCliChoose->setCurrentItem(row);
    QWidget* cell = lstBoxCatCliChoose->itemWidget(row);
    // Folder rows and new rows still being edited have no button, so they only become current and
    // fTicked stays as it was.
    if (auto* rb = cell ? cell->findChild<QRadioButton*>(u"rb"_s) : nullptr) {
        rb->setChecked(true);
        fTicked = EntryOf(row);
    }
    UpdateApplyEnabled();
}

// The checked entry counts only while an item row for it is in the list; after a filter hides it
// or it is removed, this gives null.
QListWidgetItem* TfrmCatCli::TickedRow() const {
    if (!fTicked)
        return nullptr;
    for (int i = 0; i < lstBoxCatCliChoose->count(); ++i)
        if (EntryOf(lstBoxCatCliChoose->item(i)) == fTicked && !IsFolderRow(lstBoxCatCliChoose->item(i)))
            return lstBoxCatCliChoose->item(i);
    return nullptr;
}

// Select also stays off while an in-place edit is open.
void TfrmCatCli::UpdateApplyEnabled() {
    // "Select" takes the checked item and nothing else: a highlighted folder or row is no choice.
    btnCatCliApply->setEnabled(TickedRow() && !fTextEdit);
}

// The list takes the focus even when it has no item row.
void TfrmCatCli::SelectFirstItemRow() {
    lstBoxCatCliChoose->setFocus();
    for (int i = 0; i < lstBoxCatCliChoose->count(); ++i) {
        QListWidgetItem* row = lstBoxCatCliChoose->item(i);
        if (!IsFolderRow(row) && EntryOf(row)) {
            // The filter's second Enter chooses the first item shown.
            ChooseRow(row);
            return;
        }
    }
}

// ---- choosing and closing ----

void TfrmCatCli::btnCatCliApplyClick() {
    ppInfo->hide();
    // A hidden button, as in editor mode, or a disabled one makes this do nothing, which also
    // guards the double-click and activation paths.
    if (!btnCatCliApply->isEnabled() || btnCatCliApply->isHidden())
        return;
    // Only a checked entry that is still shown becomes the result; the page then closes as Cancel
    // closes it.
    DialogResultCatCli = TickedRow() ? fTicked : nullptr;
    btnCatCliCancelClick();
}

void TfrmCatCli::btnCatCliCancelClick() {
    ppInfo->hide();
    f_EndEdit();
    if (DialogHost)
        DialogHost->CloseDialog();
    else
        page_->hide();
    // An open search bar is closed as the page closes, by the same path Ctrl+F takes.
    if (!rctSearch->isHidden())
        acSearchExecute();
}

// ---- the row menu ----

void TfrmCatCli::PrepareMenu(QListWidgetItem* row) {
    f_EndEdit();
    fCatCliPopupCategory = nullptr;
    fCatCliPopupRow = nullptr;
    // The menu target is set only for a row that holds a category; empty space, or a new row
    // without a name, leaves no target.
    if (row && EntryOf(row)) {
        fCatCliPopupCategory = EntryOf(row);
        fCatCliPopupRow = row;
        // An item row is also chosen; a folder has no button, so it only becomes current.
        if (!IsFolderRow(row))
            ChooseRow(row);
        else
            lstBoxCatCliChoose->setCurrentItem(row);
    }
    // Every entry is enabled again before rename and delete are narrowed below.
    for (QAction* entry : ppMain->actions())
        entry->setEnabled(true);
    // Rename and delete need a target that CanRenameOrRemove allows and that is still the current
    // row.
    const bool editable = fCatCliPopupCategory && CanRenameOrRemove(fCatCliPopupCategory) &&
                          lstBoxCatCliChoose->currentItem() == fCatCliPopupRow;
    lbRename->setEnabled(editable);
    lbToDelete->setEnabled(editable);
}

void TfrmCatCli::lbNewFolderClick() {
    f_EndEdit();
    // Select goes off at once, and f_StartEdit keeps it off through fTextEdit.
    btnCatCliApply->setEnabled(false);
    auto* row = new QListWidgetItem;
    // The row has no entry yet. FinishEdit creates the category, and an edit that ends without it
    // removes the row.
    row->setData(kFolderRole, true);
    row->setSizeHint(QSize(0, kFolderRowHeight));
    lstBoxCatCliChoose->addItem(row);
    // fNowAddNew and fNewRow together mark the row as unfinished for f_EndEdit.
    fNowAddNew = true;
    fNewRow = row;
    lstBoxCatCliChoose->setCurrentItem(row);
    lstBoxCatCliChoose->scrollToItem(row);
    f_StartEdit(row, lng_frmCatCli_edNewFolder);
}

void TfrmCatCli::lbNewCatCliClick() {
    f_EndEdit();
    btnCatCliApply->setEnabled(false);
    QListWidgetItem* anchor = lstBoxCatCliChoose->currentItem();
    // A new item goes below the selected row, or after the last row when none is selected. In an
    // empty list item(-1) is null, so it goes in at index 0.
    if (!anchor || !anchor->isSelected())
        anchor = lstBoxCatCliChoose->item(lstBoxCatCliChoose->count() - 1);
    auto* row = new QListWidgetItem;
    row->setData(kFolderRole, false);
    row->setSizeHint(QSize(0, kItemRowHeight));
    lstBoxCatCliChoose->insertItem(anchor ? lstBoxCatCliChoose->row(anchor) + 1 : 0, row);
    fNowAddNew = true;
    fNewRow = row;
    lstBoxCatCliChoose->setCurrentItem(row);
    lstBoxCatCliChoose->scrollToItem(row);
    f_StartEdit(row, fIsClient ? lng_frmCatCli_edNewСlient : lng_frmCatCli_edNewСategory);
}

void TfrmCatCli::lbRenameClick() {
    // The target is checked here again, not only when the menu was prepared.
    if (!fCatCliPopupRow || !CanRenameOrRemove(fCatCliPopupCategory))
        return;
    f_EndEdit();
    btnCatCliApply->setEnabled(false);
    // The edit opens with the current title, fully selected.
    f_StartEdit(fCatCliPopupRow, fCatCliPopupCategory->fTitle);
}

void TfrmCatCli::lbToDeleteClick() {
    if (!fCatCliPopupRow || !CanRenameOrRemove(fCatCliPopupCategory))
        return;
    const QString& pattern = fCatCliPopupCategory->fIsFolder ? lng_frmDlg_RemoveFolder
                             : fIsClient                     ? lng_frmDlg_RemoveClient
                                                             : lng_frmDlg_RemoveCategory;
    lblInfo->setText(FormatText(pattern, {fCatCliPopupCategory->fTitle}));
    ppInfo->adjustSize();
    // The callout takes its size hint's width, but at least 320 and never more than the page's
    // width. A 250 hint on a 600-wide page gives 320, and a 700 hint gives 600.
    ppInfo->resize(qMin(page_->width(), qMax(ppInfo->sizeHint().width(), 320)), ppInfo->sizeHint().height());
    const QRect rowRect = lstBoxCatCliChoose->visualItemRect(fCatCliPopupRow);
    const QPoint rowTop = lstBoxCatCliChoose->viewport()->mapTo(page_, rowRect.topLeft());
    // The callout is centred across the page and set just above the row, clamped at the page's top
    // and left edges. When the row's top is higher than the callout is tall, it sits at y 0 and
    // may cover the row.
    ppInfo->move(qMax(0, (page_->width() - ppInfo->width()) / 2), qMax(0, rowTop.y() - ppInfo->height()));
    ppInfo->show();
    ppInfo->raise();
    // The focus goes to Cancel, not to Delete.
    btnCatCancel->setFocus();
}

void TfrmCatCli::btnCatCancelClick() {
    ppInfo->hide();
}

void TfrmCatCli::btnCatDelClick() {
    ppInfo->hide();
    if (!fCatCliPopupRow || !fCatCliPopupCategory || !TaskStore)
        return;
    // The target state is cleared before the store removes the entry, so no member still points at
    // it afterwards.
    TZB_Category* removed = std::exchange(fCatCliPopupCategory, nullptr);
    QListWidgetItem* row = std::exchange(fCatCliPopupRow, nullptr);
    if (removed->fIsFolder) {
        TaskStore->RemoveCategory(removed);
        // Its items now show under the blank folder; the checked one stays checked.
        f_BuildList(fIsClient, fTicked ? fTicked->fUID : QString(), fNowIskl);
    } else {
        // The item's row is taken out and deleted before the store removes its category, and
        // fTicked is dropped if it was that entry. So no row or member keeps the pointer.
        delete lstBoxCatCliChoose->takeItem(lstBoxCatCliChoose->row(row));
        if (fTicked == removed)
            fTicked = nullptr;
        TaskStore->RemoveCategory(removed);
        UpdateApplyEnabled();
    }
    // After either kind of removal the rules seam, when one is set, runs CheckForBroken.
    if (rules_)
        rules_->CheckForBroken();
}

// ---- the in-place edit ----

void TfrmCatCli::f_StartEdit(QListWidgetItem* row, const QString& text) {
    // The callers end a running edit before they set up the adding state.
    if (!row)
        return;
    // The cell holds only the edit. It replaces the row's widget, and f_EndEdit later builds a
    // fresh one.
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(8, 0, 4, 0);
    fTextEdit = new QLineEdit(cell);
    fTextEdit->setObjectName(u"edInPlace"_s);
    fTextEdit->setMaxLength(kNameLimit);
    fTextEdit->setText(text);
    fTextEdit->selectAll();
    // The form's event filter takes Escape and Enter from the edit.
    fTextEdit->installEventFilter(this);
    line->addWidget(fTextEdit, 1);
    fEditRow = row;
    // The row's own parts come back when the edit ends.
    lstBoxCatCliChoose->setItemWidget(row, cell);
    fTextEdit->setFocus();
    // fTextEdit is set by now, so Select goes off.
    UpdateApplyEnabled();
}

void TfrmCatCli::f_EndEdit() {
    // The edit state is taken and cleared before any widget changes. With no edit open, the call
    // only clears the adding flags.
    QListWidgetItem* row = std::exchange(fEditRow, nullptr);
    fTextEdit = nullptr;
    // The new row counts as unfinished only while fNowAddNew is set.
    QListWidgetItem* unfinished = fNowAddNew ? std::exchange(fNewRow, nullptr) : nullptr;
    fNowAddNew = false;
    fNewRow = nullptr;
    if (!row)
        return;
    // A new row that still has no category is removed. Any other row, including a new one that
    // FinishEdit has just given a category, gets its normal widget back.
    if (row == unfinished && !EntryOf(row)) {
        // The menu target is dropped if it is this row, before the row is deleted.
        ForgetRow(row);
        delete lstBoxCatCliChoose->takeItem(lstBoxCatCliChoose->row(row));
    } else {
        MakeRowWidget(row);
    }
    UpdateApplyEnabled();
}

void TfrmCatCli::ForgetRow(const QListWidgetItem* row) {
    if (fCatCliPopupRow == row) {
        fCatCliPopupRow = nullptr;
        fCatCliPopupCategory = nullptr;
    }
}

bool TfrmCatCli::FinishEdit() {
    // The text is trimmed. An empty name, or no store, returns false and leaves the edit open.
    const QString text = fTextEdit->text().trimmed();
    if (text.isEmpty() || !TaskStore)
        return false;
    QListWidgetItem* row = fEditRow;
    TZB_Category* entry = EntryOf(row);
    if (!entry) {
        // A new row: a folder, or an item in the folder of the row above it.
        QString parent;
        if (!IsFolderRow(row)) {
            const int at = lstBoxCatCliChoose->row(row);
            // item(at - 1) is the row above, or null at the top, and NewItemParentUid works out
            // the new item's parent from that entry.
            parent = NewItemParentUid(EntryOf(lstBoxCatCliChoose->item(at - 1)), *TaskStore, fIsClient);
        }
        entry = TaskStore->CreateCategory(QString(), text, parent, fIsClient, CurrentClock().Now());
        // The row takes the new entry's pointer and the flags AddRow would have given it.
        row->setData(kEntryRole, QVariant::fromValue(static_cast<void*>(entry)));
        if (CanDrag(entry))
            row->setFlags(row->flags() | Qt::ItemIsDragEnabled);
        row->setFlags(row->flags() | Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
        // Clearing fNewRow stops f_EndEdit from deleting the row now that it is finished.
        fNewRow = nullptr;
    } else {
        entry->UpdateIt(text);
    }
    f_EndEdit();
    // A new or renamed item becomes the choice and Select is enabled; folders are not chosen.
    if (!IsFolderRow(row)) {
        ChooseRow(row);
        btnCatCliApply->setEnabled(true);
    }
    // A settings save of the category kind is queued after each commit.
    QueueSettingsSave(ssCategory);
    return true;
}

// ---- moving ----

void TfrmCatCli::f_DragDrop(QListWidgetItem* dragged, QListWidgetItem* target) {
    ppMain->hide();
    // A drop onto its own row, a drag of a folder row or of an entry CanDrag refuses, and a target
    // without a category all change nothing.
    if (!dragged || !target || dragged == target || !TaskStore)
        return;
    TZB_Category* item = EntryOf(dragged);
    if (!CanDrag(item) || IsFolderRow(dragged) || !EntryOf(target))
        return;
    // The folder is worked out from the target's entry before the list changes; DropTargetFolder
    // may give null.
    TZB_Category* folder = DropTargetFolder(EntryOf(target), *TaskStore, fIsClient);
    f_EndEdit();
    lstBoxCatCliChoose->clearSelection();
    // The row is moved by hand to just below the target, and it needs a new widget once it has
    // been taken out.
    QListWidgetItem* moved = lstBoxCatCliChoose->takeItem(lstBoxCatCliChoose->row(dragged));
    lstBoxCatCliChoose->insertItem(lstBoxCatCliChoose->row(target) + 1, moved);
    MakeRowWidget(moved);
    // The store's parent changes, and a save is queued, only when a folder was found, it differs
    // from the item's parent and UpdateCategoryParent reports success. Otherwise only the order in
    // the list changes.
    if (folder && item->fParentUID != folder->fUID && TaskStore->UpdateCategoryParent(item, folder))
        QueueSettingsSave(ssCategory);
}

// ---- search ----

void TfrmCatCli::acSearchExecute() {
    // The call toggles: an open bar is closed and its filter cleared, while a hidden bar opens
    // with the focus in its field.
    fFilterLastEnter = false;
    if (!rctSearch->isHidden()) {
        f_ClearFilter();
        return;
    }
    rctSearch->show();
    edFilter->setFocus();
}

void TfrmCatCli::f_ClearFilter() {
    rctSearch->hide();
    edFilter->clear();
    // f_BuildList ignores a hidden bar's text, so the rebuild shows every row again.
    f_Rebuild();
}

// Enter works in two steps: the first rebuilds the list with the filter and arms fFilterLastEnter,
// and the second chooses the first item shown. Typing, then Enter, then Enter again checks the
// first match. Any other key disarms the flag, and Escape closes the bar.
bool TfrmCatCli::FilterKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (fFilterLastEnter) {
            fFilterLastEnter = false;
            SelectFirstItemRow();
        } else {
            f_Rebuild();
            fFilterLastEnter = true;
            edFilter->setFocus();
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        acSearchExecute();
        return true;
    }
    fFilterLastEnter = false;
    // Only Enter and Escape are consumed; every other key reaches the field.
    return false;
}

void TfrmCatCli::PlacePage() {
    QWidget* host = page_->parentWidget();
    // There is nothing to place while the page has no parent other than this form.
    if (!host || host == this)
        return;
    // Removing the filter before installing it keeps one filter on the host across repeated calls.
    host->removeEventFilter(this);
    host->installEventFilter(this); // follows the frame when the window is resized
    if (frmForms)
        frmForms->PlaceUnderTitle(page_);
    else
        page_->setGeometry(host->rect());
}

bool TfrmCatCli::eventFilter(QObject* watched, QEvent* event) {
    // Resizes of the host move the page again only while the page is shown.
    if (page_ && watched == page_->parentWidget() && watched != this && event->type() == QEvent::Resize &&
        page_->isVisible())
        PlacePage();
    // Putting the focus in the filter field ends any in-place edit without saving it.
    if (watched == edFilter && event->type() == QEvent::FocusIn)
        f_EndEdit();
    // A double click on an item's button, found by its object name, looks for the row whose widget
    // holds that button and confirms it as Select does; the event is consumed.
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == u"rb"_s && !EditorMode()) {
        for (int i = 0; i < lstBoxCatCliChoose->count(); ++i) {
            QListWidgetItem* row = lstBoxCatCliChoose->item(i);
            QWidget* cell = lstBoxCatCliChoose->itemWidget(row);
            if (cell && cell->isAncestorOf(static_cast<QWidget*>(watched)) && EntryOf(row)) {
                ChooseRow(row);
                btnCatCliApplyClick();
                return true;
            }
        }
    }
    if (event->type() != QEvent::KeyPress)
        return PageHostForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Every key on the filter field goes to FilterKey, whose result decides whether the field
    // still sees it.
    if (watched == edFilter)
        return FilterKey(key);
    // In the in-place edit, Escape discards and Enter commits. Both are consumed even when
    // FinishEdit refuses an empty name.
    if (fTextEdit && watched == fTextEdit) {
        if (key == Qt::Key_Escape) {
            f_EndEdit();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FinishEdit();
            return true;
        }
    }
    return PageHostForm::eventFilter(watched, event);
}
