/*
 * Shows a task's attempts as a list, with a popup of four glyph buttons for adding, editing,
 * ignoring and moving. The rows come from BuildAttemptRows into AttemptListModel, which
 * AttemptRowDelegate paints. Presses on the list's viewport are taken by the panel's event filter
 * and turned into selection, menu opening and double-click editing. A menu click reads the
 * selected attempt and passes it, with the host and the current time, to RunAttemptMenuEntry. The
 * list, model and popup are created by BuildBlocks and used unchecked by most of the other
 * methods.
 */
#include "ui/panels/AttemptsPanel.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/ListPresses.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptRowDelegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMargin = 8;
constexpr int kMenuButtonSide = 36;
constexpr qreal kMenuButtonOpacity = 0.65;
// A glyph draws the same enabled or not: a disabled button is shown fainter.
constexpr qreal kDisabledButtonOpacity = 0.25;

// Pairs each menu entry with its button's object name and starting image. The table's order is the
// left-to-right order of the buttons in the popup.
struct MenuButtonPlace {
    AttemptMenuEntry entry;
    const char* name;
    int image;
};

constexpr MenuButtonPlace kMenuButtons[] = {
    {AttemptMenuEntry::AddNew, "glyAttEditNew", AttemptImages::AddNew},
    {AttemptMenuEntry::EditData, "glyAttEditData", AttemptImages::EditData},
    {AttemptMenuEntry::IgnoreToggle, "glyAttEditEnDis", AttemptImages::Ignore},
    {AttemptMenuEntry::MoveTo, "glyAttMoveIt", AttemptImages::MoveTo},
};

} // namespace

AttemptsPanel::AttemptsPanel(QWidget* parent, AttemptsPanelHost& host, const ImageList& images)
    : SidePanel(parent), host_(host), images_(images) {
    setObjectName(QStringLiteral("pnlTaskAtt"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void AttemptsPanel::BuildBlocks() {
    model_ = new AttemptListModel(this);
    lbTaskAtt = new QListView(this);
    lbTaskAtt->setObjectName(QStringLiteral("lbTaskAtt"));
    lbTaskAtt->setFrameShape(QFrame::NoFrame);
    lbTaskAtt->setModel(model_);
    // The delegate reads rows through a reference to this model and keeps its own copy of the
    // images, which SetIcons has to renew.
    lbTaskAtt->setItemDelegate(new AttemptRowDelegate(*model_, images_, lbTaskAtt));
    lbTaskAtt->setSelectionMode(QAbstractItemView::SingleSelection);
    lbTaskAtt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbTaskAtt->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lbTaskAtt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The presses are the panel's own: the selection and the menu follow its rules.
    lbTaskAtt->viewport()->installEventFilter(this);
    // The list fills the panel; the base's blocks stay empty.
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The cast relies on the base panel's layout being a QVBoxLayout. The stretch of 1 lets the
    // list take all the free height.
    box->setContentsMargins(kMargin, 0, kMargin, kMargin);
    box->insertWidget(0, lbTaskAtt, 1);
    BuildMenu();
}

void AttemptsPanel::BuildMenu() {
    ppEditorTasksAtt = new QFrame(this, Qt::Popup);
    ppEditorTasksAtt->setObjectName(QStringLiteral("ppEditorTasksAtt"));
    auto* row = new QWidget(ppEditorTasksAtt);
    row->setObjectName(QStringLiteral("lbEditorTasksAtt"));
    auto* frame = new QVBoxLayout(ppEditorTasksAtt);
    frame->setContentsMargins(4, 4, 4, 4);
    frame->addWidget(row);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (const MenuButtonPlace& place : kMenuButtons) {
        auto* button = new Glyph(row);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setFixedSize(kMenuButtonSide, kMenuButtonSide);
        button->SetImages(images_);
        button->SetImageIndex(place.image);
        const AttemptMenuEntry entry = place.entry;
        // A click is acted on only while the button is enabled, which OpenMenuAt sets for each
        // target.
        OnLeftClick(button, [this, button, entry] {
            if (button->isEnabled())
                f_AttemptMenuClick(entry);
        });
        buttons->addWidget(button);
        // Buttons are stored by the entry's enum value, so MenuButton finds each one by its entry.
        menuButtons_[static_cast<int>(entry)] = button;
    }
    ppEditorTasksAtt->hide();
}

void AttemptsPanel::SetIcons(const ImageList& images) {
    SidePanel::SetIcons(images);
    images_ = images;
    // The delegate holds its own copy of the images, so the new ones are handed to it, and the
    // viewport update repaints the rows with them.
    if (auto* rows = dynamic_cast<AttemptRowDelegate*>(lbTaskAtt->itemDelegate()))
        rows->SetImages(images_);
    for (Glyph* button : menuButtons_) {
        if (button)
            button->SetImages(images_);
    }
    lbTaskAtt->viewport()->update();
}

void AttemptsPanel::ApplyLanguage() {
    // Build runs before the menu buttons are used, as it does in f_BuildAttemptsList.
    Build();
    MenuButton(AttemptMenuEntry::AddNew)->setToolTip(lng_frmMain_TaskAttAddNew);
    MenuButton(AttemptMenuEntry::EditData)->setToolTip(lng_frmMain_TaskAttEditData);
    MenuButton(AttemptMenuEntry::IgnoreToggle)->setToolTip(lng_frmMain_TaskAttDisable);
    MenuButton(AttemptMenuEntry::MoveTo)->setToolTip(lng_frmMain_AttMoveTo);
    // The headers and the start format are read when the rows are drawn.
    lbTaskAtt->viewport()->update();
}

Glyph* AttemptsPanel::MenuButton(AttemptMenuEntry entry) const {
    return menuButtons_[static_cast<int>(entry)];
}

// The argument is not used: the list is built from Task(), with nothing selected.
void AttemptsPanel::ShowTask(TZB_Task*) {
    f_BuildAttemptsList(nullptr);
}

void AttemptsPanel::f_BuildAttemptsList(const TZB_Attempt* select) {
    Build();
    // The popup is hidden because the rows it was opened for are about to be replaced.
    if (ppEditorTasksAtt->isVisible())
        ppEditorTasksAtt->hide();
    const TZB_Task* task = Task();
    if (!task) {
        model_->SetRows({});
        return;
    }
    const TZB_Attempt* running = TaskStore ? TaskStore->ActiveAtt() : nullptr;
    // The running attempt and the clock's bucket limits are read at build time, and the rows keep
    // them until the next build.
    model_->SetRows(BuildAttemptRows(*task, running, AttemptBucketLimits::From(CurrentClock())));
    // A null select, or an attempt no longer among the rows, gives -1 and leaves nothing selected.
    const int row = model_->RowOfAttempt(select);
    if (row < 0)
        return;
    SelectRow(row);
    lbTaskAtt->scrollTo(model_->index(row));
}

void AttemptsPanel::Refresh() {
    // The selection survives a rebuild by attempt pointer rather than row number, since rows can
    // move between groups. It is read before the rows are replaced.
    f_BuildAttemptsList(SelectedAttempt());
}

TZB_Attempt* AttemptsPanel::SelectedAttempt() const {
    if (!lbTaskAtt || !Task())
        return nullptr;
    const QModelIndexList selected = lbTaskAtt->selectionModel()->selectedIndexes();
    // Only the first selected index is used; the list allows a single selection.
    const AttemptRow* row = selected.isEmpty() ? nullptr : model_->RowAt(selected.first().row());
    if (!row || row->IsHeader())
        return nullptr;
    // A row may outlive its attempt when the task's attempts changed elsewhere since the build.
    const auto& held = Task()->fAttempts;
    const bool owned = std::any_of(held.begin(), held.end(),
                                   [row](const auto& attempt) { return attempt.get() == row->attempt; });
    return owned ? row->attempt : nullptr;
}

void AttemptsPanel::SelectRow(int row) {
    QItemSelectionModel* selection = lbTaskAtt->selectionModel();
    if (row < 0) {
        selection->clear();
        return;
    }
    const QModelIndex index = model_->index(row);
    // ClearAndSelect replaces any earlier selection and also moves the current index to this row.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void AttemptsPanel::lbTaskAttMouseDown(const QPoint& pos, Qt::MouseButton button) {
    // A press below the last row gives an invalid index and row -1, so a left click there clears
    // the selection.
    const int row = lbTaskAtt->indexAt(pos).row();
    if (button == Qt::LeftButton) {
        SelectRow(row);
        return;
    }
    if (button != Qt::RightButton)
        return;
    const AttemptRow* under = model_->RowAt(row);
    if (!under) {
        SelectRow(-1);
        OpenMenuAt(pos, nullptr);
        return;
    }
    // If this row is already the only one selected, that selection is kept; otherwise the row
    // becomes the only selection. The menu's target is the attempt of the row under the press.
    if (!lbTaskAtt->selectionModel()->isSelected(model_->index(row)) ||
        lbTaskAtt->selectionModel()->selectedIndexes().size() != 1)
        SelectRow(row);
    OpenMenuAt(pos, under->attempt);
}

void AttemptsPanel::OpenMenuAt(const QPoint& pos, const TZB_Attempt* target) {
    const AttemptMenuState state = AttemptMenuFor(target);
    // Adding a new attempt is offered for any target, including none.
    MenuButton(AttemptMenuEntry::AddNew)->setEnabled(true);
    MenuButton(AttemptMenuEntry::EditData)->setEnabled(state.editEnabled);
    MenuButton(AttemptMenuEntry::MoveTo)->setEnabled(state.moveEnabled);
    Glyph* ignore = MenuButton(AttemptMenuEntry::IgnoreToggle);
    ignore->setEnabled(state.ignoreEnabled);
    ignore->setToolTip(state.ignoreHint);
    ignore->SetImageIndex(state.ignoreImage);
    // Opacity is set after the enabled states, because a glyph looks the same whether or not it is
    // enabled.
    for (Glyph* button : menuButtons_)
        button->SetOpacity(button->isEnabled() ? kMenuButtonOpacity : kDisabledButtonOpacity);
    ppEditorTasksAtt->adjustSize();
    // The popup opens at the press point, mapped from viewport to screen coordinates.
    ppEditorTasksAtt->move(lbTaskAtt->viewport()->mapToGlobal(pos));
    ppEditorTasksAtt->show();
}

void AttemptsPanel::f_AttemptMenuClick(AttemptMenuEntry entry) {
    // The selection is read before the popup hides and before AddNew clears it, so it is the
    // attempt the menu was opened for.
    TZB_Attempt* attempt = SelectedAttempt();
    ppEditorTasksAtt->hide();
    TZB_Task* task = Task();
    if (!task)
        return;
    // A new attempt is one the editor's result adds: no row may stay selected for it.
    if (entry == AttemptMenuEntry::AddNew)
        SelectRow(-1);
    RunAttemptMenuEntry(entry, task, attempt, host_, CurrentClock().Now());
    if (entry == AttemptMenuEntry::IgnoreToggle)
        model_->RefreshAttempt(attempt);
}

void AttemptsPanel::f_AttemptDblClick(const QPoint& pos) {
    const AttemptRow* under = model_->RowAt(lbTaskAtt->indexAt(pos).row());
    if (!under || under->IsHeader())
        return;
    // The row is selected first because f_AttemptMenuClick takes its attempt from the selection.
    SelectRow(lbTaskAtt->indexAt(pos).row());
    f_AttemptMenuClick(AttemptMenuEntry::EditData);
}

bool AttemptsPanel::eventFilter(QObject* watched, QEvent* event) {
    // When TakeListPress takes a press, returning true keeps the view from handling it as well;
    // every other event goes to the base panel.
    if (lbTaskAtt && watched == lbTaskAtt->viewport() &&
        TakeListPress(
            event, [this](const QPoint& pos, Qt::MouseButton button) { lbTaskAttMouseDown(pos, button); },
            [this](const QPoint& pos) { f_AttemptDblClick(pos); }))
        return true;
    return SidePanel::eventFilter(watched, event);
}
