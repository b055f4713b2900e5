/*
 * Shows a task's check lists in one painted list view, with an inline line edit, a context menu, a
 * confirmation popup for removing a whole list, and drag-and-drop in move mode. logic_ holds the
 * rows and decides every change. Each user action calls logic_, then Sync copies logic_'s rows
 * into the model and places or hides the edit, and Apply turns the returned step into selection
 * and scrolling. Input reaches the tab through one event filter on the view, its viewport and the
 * edit. Clicks are tested against the delegate's static rectangles, and a dragged row is found
 * again through a text key.
 */
#include "ui/panels/CheckListTab.h"

#include "core/store/TaskStore.h"
#include "core/tasks/CheckList.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/controls/CalloutPlace.h"
#include "ui/controls/ClosingPopup.h"
#include "ui/logic/panels/CheckListTabHost.h"
#include "ui/panels/CheckListModel.h"
#include "ui/panels/CheckListRowDelegate.h"
#include "ui/panels/CheckListView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Only drags carrying this format are accepted by the viewport.
const QString kRowMime = u"application/x-zorbatik-checklist-row"_s;

// A row's identity as text: its kind and the addresses it stands for. Only compared with the
// rows shown when it comes back, never followed.
QString RowKey(const CheckListRow& row) {
    // The key has the form kind:list:item, with the two addresses in hexadecimal; a row with no
    // item gives 0 in the last part.
    return u"%1:%2:%3"_s.arg(static_cast<int>(row.kind))
        .arg(reinterpret_cast<quintptr>(row.list), 0, 16)
        .arg(reinterpret_cast<quintptr>(row.item), 0, 16);
}

} // namespace

CheckListTab::CheckListTab(CheckListTabHost& host, QWidget* parent) : SidePanel(parent), logic_(host) {
    setObjectName(u"checkListTab"_s);
    lstBoxCheckLists = new CheckListView(this);
    lstBoxCheckLists->setObjectName(u"lstBoxCheckLists"_s);
    lstBoxCheckLists->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBoxCheckLists->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstBoxCheckLists->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstBoxCheckLists->setMouseTracking(true);
    lstBoxCheckLists->setAcceptDrops(true);
    lstBoxCheckLists->viewport()->setAcceptDrops(true);
    model_ = new CheckListModel(this);
    delegate_ = new CheckListRowDelegate(this);
    lstBoxCheckLists->setModel(model_);
    lstBoxCheckLists->setItemDelegate(delegate_);
    // The view goes first in the side panel's column with stretch 1, only when that layout is a
    // box layout.
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        column->setContentsMargins(8, 0, 0, 0);
        column->insertWidget(0, lstBoxCheckLists, 1);
    }
    // Key presses reach the view itself, while mouse, hover and drag events reach its viewport, so
    // both are filtered.
    lstBoxCheckLists->installEventFilter(this);
    lstBoxCheckLists->viewport()->installEventFilter(this);
    // Each layout pass can move the edited row, so the edit is placed again after it.
    connect(lstBoxCheckLists, &CheckListView::laidOut, this, &CheckListTab::PlaceEdit);

    // As a child of the viewport, the edit shares the coordinates of visualRect and is clipped
    // with the rows.
    edCheckListEdit = new QLineEdit(lstBoxCheckLists->viewport());
    edCheckListEdit->setObjectName(u"edCheckListEdit"_s);
    edCheckListEdit->setFrame(false);
    edCheckListEdit->setStyleSheet(u"QLineEdit { background: transparent; color: white; }"_s);
    edCheckListEdit->hide();
    edCheckListEdit->installEventFilter(this);

    ppCheckListMain = new QMenu(this);
    ppCheckListMain->setObjectName(u"ppCheckListMain"_s);
    const auto entry = [this](const QString& name) {
        QAction* action = ppCheckListMain->addAction(QString());
        action->setObjectName(name);
        // Every entry goes to the same handler, which tells them apart by the action pointer.
        connect(action, &QAction::triggered, this, [this, action] { lblChkLstEditClick(action); });
        return action;
    };
    glyChkLstEdit = entry(u"glyChkLstEdit"_s);
    glyChkLstRemove = entry(u"glyChkLstRemove"_s);
    ppCheckListMain->addSeparator();
    lbChkLstMoveMode = entry(u"lbChkLstMoveMode"_s);
    ppCheckListMain->addSeparator();
    lbChkLstFullList = entry(u"lbChkLstFullList"_s);
    lbChkLstTrelloSync = entry(u"lbChkLstTrelloSync"_s);

    // Closing the popup, however it happens, forgets the list that was waiting to be removed.
    ppCheckListRemove = new ClosingPopup(this, [this] { listToRemove_ = nullptr; });
    ppCheckListRemove->setObjectName(u"ppCheckListRemove"_s);
    auto* callout = new QFrame(ppCheckListRemove);
    callout->setObjectName(u"cpCheckListRemove"_s);
    auto* outer = new QVBoxLayout(ppCheckListRemove);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(callout);
    auto* column = new QVBoxLayout(callout);
    column->setContentsMargins(16, 12, 16, 12);
    lblCheckListRemove = new QLabel(callout);
    lblCheckListRemove->setObjectName(u"lblCheckListRemove"_s);
    lblCheckListRemove->setTextFormat(Qt::PlainText);
    lblCheckListRemove->setWordWrap(true);
    column->addWidget(lblCheckListRemove);
    auto* buttons = new QHBoxLayout;
    btnCheckListRemove = new QPushButton(callout);
    btnCheckListRemove->setObjectName(u"btnCheckListRemove"_s);
    btnCheckListCancel = new QPushButton(callout);
    btnCheckListCancel->setObjectName(u"btnCheckListCancel"_s);
    connect(btnCheckListRemove, &QPushButton::clicked, this, &CheckListTab::btnCheckListRemoveClick);
    connect(btnCheckListCancel, &QPushButton::clicked, this, &CheckListTab::btnCheckListCancelClick);
    buttons->addWidget(btnCheckListRemove);
    buttons->addWidget(btnCheckListCancel);
    column->addLayout(buttons);

    // A task that goes while shown takes its rows with it.
    if (TaskStore)
        connect(TaskStore, &TZB_Main::NT_OnRemoveItem, this, [this](TZB_Task* task) {
            // The removed task is compared both with the panel's task and with the one logic_ is
            // showing.
            if (task && (task == Task() || task == logic_.Task()))
                ShowFor(nullptr);
        });
    ApplyLanguage();
    // The texts are set first so the delegate has its add-row texts before the first rows are
    // measured.
    Sync();
}

void CheckListTab::BuildBlocks() {
    // The list is made with the tab: it has no blocks of rows.
}

void CheckListTab::ApplyLanguage() {
    delegate_->SetAddText(lib_lng_btn_AddElement, lng_frmMain_NewChecklist);
    glyChkLstEdit->setText(lib_lng_btn_Edit);
    glyChkLstRemove->setText(lib_lng_btn_Delete);
    lbChkLstTrelloSync->setText(lng_frmMain_TrelloSyncChkLst);
    // With no row (-1) the menu state is used here only for its two texts.
    const CheckListMenuState menu = logic_.MenuFor(-1);
    lbChkLstMoveMode->setText(menu.moveModeText);
    lbChkLstFullList->setText(menu.showText);
    lblCheckListRemove->setText(lng_frmDlg_btnCheckListRemove);
    btnCheckListRemove->setText(lib_lng_btn_Delete);
    btnCheckListCancel->setText(lib_lng_btn_Cancel);
    // New texts can change row heights, so the rows are laid out again and repainted.
    lstBoxCheckLists->doItemsLayout();
    lstBoxCheckLists->viewport()->update();
}

void CheckListTab::ShowTask(TZB_Task* task) {
    logic_.ShowFor(task);
    Sync();
}

void CheckListTab::Refresh() {
    // The task the tab was last shown for; none once it was hidden as a panel.
    logic_.ShowFor(Task());
    Sync();
}

void CheckListTab::UpdateFromTrello(const QString& taskUid,
                                    std::optional<std::vector<std::unique_ptr<TZB_CheckList>>> lists,
                                    bool setIt) {
    // Nothing is redrawn unless logic_ reports that the rows changed.
    if (logic_.UpdateFromTrello(taskUid, std::move(lists), setIt))
        Sync();
}

// ---- rows and the edit ----

void CheckListTab::Sync() {
    // A full layout happens only when a height may have changed; a tick change only repaints.
    if (model_->SetRows(logic_.Rows(), logic_.EditedRow()))
        lstBoxCheckLists->doItemsLayout();
    if (!logic_.Editing() && !edCheckListEdit->isHidden()) {
        // Its row is gone: nothing is left to edit.
        HideEdit();
    }
    // The edit is placed on every sync, since rows above it may have come or gone.
    PlaceEdit();
}

void CheckListTab::PlaceEdit() {
    const int row = logic_.EditedRow();
    const CheckListRow* at = model_->RowAt(row);
    // There is nothing to place when no row is edited or the edit is hidden.
    if (!at || edCheckListEdit->isHidden())
        return;
    const QRect rect = lstBoxCheckLists->visualRect(model_->index(row));
    const bool header = at->kind == CheckListRowKind::ListHeader || at->kind == CheckListRowKind::NewList;
    edCheckListEdit->setGeometry(CheckListRowDelegate::EditRect(rect, header));
}

void CheckListTab::StartEdit(int row) {
    // An edit under way is cancelled first, so only one row is edited at a time.
    if (logic_.Editing())
        EndEdit(false);
    if (!logic_.StartEdit(row))
        return;
    // The edit is shown before Sync so that Sync's PlaceEdit positions it on the row now marked
    // edited; scrolling and focus follow once the row has its new height.
    SelectRow(row);
    edCheckListEdit->setText(logic_.EditStartText());
    edCheckListEdit->show();
    Sync();
    lstBoxCheckLists->scrollTo(model_->index(row));
    edCheckListEdit->selectAll();
    edCheckListEdit->setFocus();
}

void CheckListTab::EndEdit(bool enter) {
    // endingEdit_ stops a second run while HideEdit's focus-out is being handled.
    if (!logic_.Editing() || endingEdit_)
        return;
    if (enter) {
        const CheckListStep step = logic_.ConfirmEdit(edCheckListEdit->text());
        // An empty title keeps the edit going.
        if (!step.done)
            return;
        HideEdit();
        Sync();
        // The step is applied after Sync so that RowOf looks in the rows as rebuilt.
        Apply(step);
        lstBoxCheckLists->setFocus();
        return;
    }
    logic_.CancelEdit();
    HideEdit();
    Sync();
}

void CheckListTab::HideEdit() {
    // Hiding takes the focus away: the focus-out must not end the edit a second time.
    endingEdit_ = true;
    edCheckListEdit->hide();
    endingEdit_ = false;
}

void CheckListTab::Apply(const CheckListStep& step) {
    if (step.clearSelection)
        lstBoxCheckLists->clearSelection();
    if (step.select) {
        // SelectRow ignores an invalid index, so a row that is no longer shown leaves the
        // selection empty.
        const int row = logic_.RowOf(*step.select);
        SelectRow(row);
        lstBoxCheckLists->scrollTo(model_->index(row));
    }
    if (step.scrollTo)
        lstBoxCheckLists->scrollTo(model_->index(logic_.RowOf(*step.scrollTo)),
                                   QAbstractItemView::PositionAtTop);
}

void CheckListTab::SelectRow(int row) {
    const QModelIndex index = model_->index(row);
    // For example -1, or a row past the end, selects nothing.
    if (!index.isValid())
        return;
    lstBoxCheckLists->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

int CheckListTab::SelectedRow() const {
    const QModelIndexList selected = lstBoxCheckLists->selectionModel()->selectedIndexes();
    // The view allows a single selection, so the first selected index is the only one.
    return selected.isEmpty() ? -1 : selected.first().row();
}

// ---- events ----

bool CheckListTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edCheckListEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EndEdit(true);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                EndEdit(false);
                lstBoxCheckLists->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a popup taking the focus for a while leaves the edit as it is.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The edit is also left alone while it is being hidden by the code itself, or when it
            // is not visible.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !endingEdit_ &&
                edCheckListEdit->isVisible())
                EndEdit(false);
        }
        // Other events, and keys that are not handled, go on to the line edit so typing works.
        return false;
    }
    if (watched == lstBoxCheckLists && event->type() == QEvent::KeyPress)
        return ListKey(static_cast<QKeyEvent*>(event));
    if (watched == lstBoxCheckLists->viewport())
        return ViewportEvent(event);
    return false;
}

bool CheckListTab::ListKey(QKeyEvent* event) {
    const int row = SelectedRow();
    const CheckListRow* at = model_->RowAt(row);
    // Without a selected row (-1), RowAt gives null and the key goes to the view.
    if (!at || at->kind == CheckListRowKind::Spacer)
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        StartEdit(row);
        return true;
    }
    if (event->key() == Qt::Key_Space) {
        // Space flips the tick of the selected row, like a click on its check box.
        Apply(logic_.FlipTick(row));
        Sync();
        return true;
    }
    return false;
}

bool CheckListTab::ViewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = lstBoxCheckLists->indexAt(pos);
        const CheckListRow* at = model_->RowAt(index.isValid() ? index.row() : -1);
        // Any press closes an open context menu first.
        if (ppCheckListMain->isVisible())
            ppCheckListMain->close();
        // A press anywhere in the list ends an edit under way, unconfirmed.
        if (logic_.Editing() && index.row() != logic_.EditedRow())
            EndEdit(false);
        if (mouse->button() == Qt::RightButton) {
            // A right click on empty space or a spacer opens the menu for row -1, which clears the
            // selection.
            ShowMenuFor(at && at->kind != CheckListRowKind::Spacer ? index.row() : -1,
                        mouse->globalPosition().toPoint());
            return true;
        }
        // Other buttons, and presses on empty space or a spacer, fall through to the view's own
        // handling.
        if (mouse->button() != Qt::LeftButton || !at || at->kind == CheckListRowKind::Spacer)
            return false;
        const QRect rect = lstBoxCheckLists->visualRect(index);
        // The glyph starts a drag in move mode and asks to remove the row otherwise.
        if (at->HasGlyph() && CheckListRowDelegate::GlyphRect(rect).contains(pos)) {
            if (logic_.MoveMode())
                StartDrag(index.row());
            else
                f_ChkLstRemoveClick(index.row());
            return true;
        }
        // The check box exists only on items; the new state is the opposite of the tick the row
        // currently shows.
        if (at->kind == CheckListRowKind::Item && CheckListRowDelegate::CheckBoxRect(rect).contains(pos)) {
            SelectRow(index.row());
            Apply(logic_.SetTicked(index.row(), !at->ticked));
            Sync();
            return true;
        }
        // The add rows start their edit on a click, headers and items on a double click.
        const bool addRow = at->kind == CheckListRowKind::AddItem || at->kind == CheckListRowKind::NewList;
        // A single press on a header or item returns false, so the view still selects the row.
        if (addRow || event->type() == QEvent::MouseButtonDblClick) {
            StartEdit(index.row());
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        UpdateHover(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::Leave:
        UpdateHover(QPoint(-1, -1));
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Returning true in every case keeps the view's own drag handling out.
        if (drag->mimeData() && drag->mimeData()->hasFormat(kRowMime))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop:
        Drop(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

void CheckListTab::UpdateHover(const QPoint& pos) {
    const QModelIndex index = lstBoxCheckLists->indexAt(pos);
    const CheckListRow* at = model_->RowAt(index.isValid() ? index.row() : -1);
    const bool onGlyph = at && at->HasGlyph() &&
                         CheckListRowDelegate::GlyphRect(lstBoxCheckLists->visualRect(index)).contains(pos);
    const bool clickable =
        onGlyph || (at && (at->kind == CheckListRowKind::AddItem || at->kind == CheckListRowKind::NewList));
    delegate_->SetHover(index.isValid() ? index.row() : -1, onGlyph);
    // The open hand marks a drag handle, and the pointing hand marks a glyph or an add row.
    if (onGlyph && logic_.MoveMode())
        lstBoxCheckLists->viewport()->setCursor(Qt::OpenHandCursor);
    else if (clickable)
        lstBoxCheckLists->viewport()->setCursor(Qt::PointingHandCursor);
    else
        lstBoxCheckLists->viewport()->unsetCursor();
    // The whole viewport repaints so that the row left behind loses its hover look too.
    lstBoxCheckLists->viewport()->update();
}

// ---- removing ----

void CheckListTab::f_ChkLstRemoveClick(int row) {
    // logic_ gives a list only when the row stands for a whole list, which then needs confirming.
    // Any other row is removed at once.
    if (TZB_CheckList* list = logic_.ListToRemove(row)) {
        SelectRow(row);
        listToRemove_ = list;
        ppCheckListRemove->adjustSize();
        const QRect rect = lstBoxCheckLists->visualRect(model_->index(row));
        // The popup is centred above the top middle of the row: a 200 by 80 popup over the point
        // (500, 300) is asked for at (400, 220), then kept inside the tab.
        const QPoint top = lstBoxCheckLists->viewport()->mapToGlobal(QPoint(rect.center().x(), rect.top()));
        MoveCalloutInside(*ppCheckListRemove,
                          top - QPoint(ppCheckListRemove->width() / 2, ppCheckListRemove->height()), this);
        ppCheckListRemove->show();
        // The popup's closing forgets the list; it is wanted here.
        listToRemove_ = list;
        btnCheckListCancel->setFocus();
        return;
    }
    Apply(logic_.RemoveItem(row));
    Sync();
}

void CheckListTab::btnCheckListRemoveClick() {
    // The list is read before hiding, because closing the popup clears listToRemove_.
    TZB_CheckList* list = listToRemove_;
    ppCheckListRemove->hide();
    Apply(logic_.RemoveList(list));
    Sync();
}

void CheckListTab::btnCheckListCancelClick() {
    ppCheckListRemove->hide();
}

// ---- the menu ----

void CheckListTab::ShowMenuFor(int row, const QPoint& globalPos) {
    // With a row, the menu acts on it; with -1, the selection is cleared so the menu acts on no
    // row.
    if (row >= 0)
        SelectRow(row);
    else
        lstBoxCheckLists->clearSelection();
    const CheckListMenuState menu = logic_.MenuFor(row);
    glyChkLstEdit->setEnabled(menu.editEnabled);
    glyChkLstRemove->setEnabled(menu.deleteEnabled);
    lbChkLstMoveMode->setText(menu.moveModeText);
    lbChkLstFullList->setText(menu.showText);
    lbChkLstTrelloSync->setEnabled(menu.trelloEnabled);
    // No entry is highlighted when the menu opens.
    ppCheckListMain->setActiveAction(nullptr);
    ppCheckListMain->popup(globalPos);
}

void CheckListTab::lblChkLstEditClick(QAction* entry) {
    ppCheckListMain->close();
    // This is the row ShowMenuFor selected.
    const int row = SelectedRow();
    if (entry == glyChkLstEdit) {
        // The enabled state is checked again for the current row before acting.
        if (logic_.MenuFor(row).editEnabled)
            StartEdit(row);
    } else if (entry == glyChkLstRemove) {
        if (logic_.MenuFor(row).deleteEnabled)
            f_ChkLstRemoveClick(row);
    } else if (entry == lbChkLstMoveMode) {
        logic_.ToggleMoveMode();
        // The delegate draws handles or glyphs according to the mode logic_ now holds.
        delegate_->SetMoveMode(logic_.MoveMode());
        lstBoxCheckLists->viewport()->update();
    } else if (entry == lbChkLstFullList) {
        logic_.ToggleOnlyUnticked();
        Sync();
    } else if (entry == lbChkLstTrelloSync) {
        logic_.FetchFromTrello();
    }
}

// ---- dragging ----

QMimeData* CheckListTab::MimeForRow(int row) const {
    const CheckListRow* at = model_->RowAt(row);
    // Only rows with a glyph can be dragged.
    if (!at || !at->HasGlyph())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(kRowMime, RowKey(*at).toUtf8());
    return mime;
}

int CheckListTab::RowOfMime(const QMimeData* mime) const {
    if (!mime || !mime->hasFormat(kRowMime))
        return -1;
    const QString key = QString::fromUtf8(mime->data(kRowMime));
    // A linear search over the shown rows; it gives -1 when the dragged list or item is no longer
    // shown.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (RowKey(*model_->RowAt(row)) == key)
            return row;
    return -1;
}

void CheckListTab::StartDrag(int row) {
    QMimeData* mime = MimeForRow(row);
    if (!mime)
        return;
    auto* drag = new QDrag(lstBoxCheckLists);
    drag->setMimeData(mime);
    // The drag picture is the row as it is currently painted.
    drag->setPixmap(lstBoxCheckLists->viewport()->grab(lstBoxCheckLists->visualRect(model_->index(row))));
    drag->exec(Qt::MoveAction);
}

void CheckListTab::Drop(QDropEvent* event) {
    const int source = RowOfMime(event->mimeData());
    const QModelIndex target = lstBoxCheckLists->indexAt(event->position().toPoint());
    // Drops carrying another format, or falling below the last row, are refused.
    if (source < 0 || !target.isValid()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const CheckListStep step = logic_.Drop(source, target.row());
    // The rows are always built again from the data after a drop.
    Sync();
    Apply(step);
}
