/*
 * Holds the check-list tab's rows for the shown task and turns the tab's actions into the core's
 * check-list edits. The rows are rebuilt from the task after every change, so a row index only
 * holds until the next Rebuild. The row being edited is kept as a copy and found again by what it
 * stands for. Each successful change is reported to the host and followed by a rebuild. The answer
 * is a CheckListStep that tells the view what to select, clear or scroll to. Actions do nothing
 * while no task is shown.
 */
#include "ui/logic/panels/CheckListTabLogic.h"

#include "core/tasks/CheckList.h"
#include "core/tasks/CheckListEdits.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/logic/panels/CheckListTabHost.h"

#include <algorithm>

// Any index outside the rows, -1 included, gives null, so callers may pass a view's "no row".
const CheckListRow* CheckListTabLogic::RowAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

// The search compares kind, list and item, not title or tick, so a renamed item is still found; -1
// when the row is absent.
int CheckListTabLogic::RowOf(const CheckListRow& row) const {
    const auto found = std::find(rows_.begin(), rows_.end(), row);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void CheckListTabLogic::ShowFor(TZB_Task* task) {
    // A pending edit belongs to the task it began on. Switching tasks drops it, while showing the
    // same task again keeps it.
    if (task != task_)
        edited_.reset();
    task_ = task;
    Rebuild();
}

void CheckListTabLogic::Rebuild() {
    // While the program closes the tasks are going: the tab shows nothing of them.
    rows_ = BuildCheckListRows(host_.AppClosing() ? nullptr : task_, onlyUnticked_);
    // An edit whose row is gone (its list or item removed or replaced) has nothing left to edit.
    if (edited_ && RowOf(*edited_) < 0)
        edited_.reset();
}

bool CheckListTabLogic::StartEdit(int row) {
    const CheckListRow* at = RowAt(row);
    // Every row but the spacer can be edited.
    if (!task_ || !at || !at->Editable())
        return false;
    edited_ = *at;
    return true;
}

QString CheckListTabLogic::EditStartText() const {
    // Takes the title that the edited row shows in the current rows; empty when it has none.
    const CheckListRow* row = RowAt(EditedRow());
    return row ? row->title : QString();
}

CheckListStep CheckListTabLogic::ConfirmEdit(const QString& text) {
    // Blank text changes nothing and leaves the edit open, because edited_ is kept.
    if (!edited_ || !task_ || text.trimmed().isEmpty())
        return {};
    const CheckListRow edited = *edited_;
    // The edit ends before the core is called, so an edit the core refuses is not kept open.
    edited_.reset();
    switch (edited.kind) {
    case CheckListRowKind::NewList:
        if (TZB_CheckList* list = AddCheckList(*task_, text))
            return Changed(CheckListRow::Of(CheckListRowKind::AddItem, list));
        break;
    case CheckListRowKind::ListHeader:
        if (RenameCheckList(*task_, edited.list, text))
            return Changed(edited);
        break;
    case CheckListRowKind::AddItem:
        // The next Enter in the list starts the next item.
        if (AddCheckItem(*task_, edited.list, text))
            return Changed(edited);
        break;
    case CheckListRowKind::Item:
        if (RenameCheckItem(*task_, edited.item, text))
            return Changed(edited);
        break;
    case CheckListRowKind::Spacer:
        break;
    }
    // Reached when the core refused the change: the host is not told, but the rows are rebuilt,
    // and the edited row is selected if it is still there.
    Rebuild();
    CheckListStep step;
    step.done = true;
    if (RowOf(edited) >= 0)
        step.select = edited;
    return step;
}

void CheckListTabLogic::CancelEdit() {
    edited_.reset();
}

CheckListStep CheckListTabLogic::SetTicked(int row, bool ticked) {
    const CheckListRow* at = RowAt(row);
    if (!task_ || !at || at->kind != CheckListRowKind::Item)
        return {};
    // Kept as a copy because Changed rebuilds rows_, which would leave `at` pointing into the old
    // rows.
    const CheckListRow item = *at;
    if (!SetCheckItemTicked(*task_, item.item, ticked))
        return {};
    // With ticked items hidden the row leaves; nothing is selected in its place.
    return Changed(onlyUnticked_ && ticked ? std::nullopt : std::optional(item));
}

CheckListStep CheckListTabLogic::FlipTick(int row) {
    const CheckListRow* at = RowAt(row);
    if (!at || at->kind != CheckListRowKind::Item)
        return {};
    // The flip is based on the tick shown at the last rebuild.
    return SetTicked(row, !at->ticked);
}

CheckListStep CheckListTabLogic::RemoveItem(int row) {
    const CheckListRow* at = RowAt(row);
    if (!task_ || !at || at->kind != CheckListRowKind::Item)
        return {};
    if (!RemoveCheckItem(*task_, at->item))
        return {};
    // Nothing is selected afterwards, since the row is gone.
    return Changed(std::nullopt);
}

TZB_CheckList* CheckListTabLogic::ListToRemove(int row) const {
    const CheckListRow* at = RowAt(row);
    if (!task_ || !at || at->kind != CheckListRowKind::ListHeader)
        return nullptr;
    // Only names the list a header stands for; it is removed later, through RemoveList.
    return at->list;
}

CheckListStep CheckListTabLogic::RemoveList(TZB_CheckList* list) {
    // The list is only compared: it may have gone while the question was open.
    if (!task_ || !RemoveCheckList(*task_, list))
        return {};
    return Changed(std::nullopt);
}

CheckListStep CheckListTabLogic::Drop(int sourceRow, int targetRow) {
    const CheckListRow* source = RowAt(sourceRow);
    const CheckListRow* target = RowAt(targetRow);
    // Only headers and items can be dragged or dropped onto, and a row dropped on itself does
    // nothing.
    if (!task_ || !source || !target || sourceRow == targetRow || !source->HasGlyph() || !target->HasGlyph())
        return {};
    bool moved = false;
    std::optional<CheckListRow> scrollTo;
    if (source->kind == CheckListRowKind::Item) {
        // An item dropped on an item is moved onto that item; dropped on a header, it goes to the
        // top of that header's list.
        moved = target->kind == CheckListRowKind::Item
                    ? MoveCheckItemOnto(*task_, source->item, target->item)
                    : MoveCheckItemToTop(*task_, source->item, target->list);
    } else {
        // A list may also be dropped on an item row, which carries its list, so the move is then
        // onto that item's list.
        moved = MoveCheckListOnto(*task_, source->list, target->list);
        // After a list moves, the view scrolls to the list's header.
        scrollTo = CheckListRow::Of(CheckListRowKind::ListHeader, source->list);
    }
    if (moved)
        host_.CheckListsChanged(*task_);
    // Built again from the data after every drop, moved or not.
    Rebuild();
    CheckListStep step;
    step.done = moved;
    // The selection is cleared after every drop.
    step.clearSelection = true;
    if (moved)
        step.scrollTo = scrollTo;
    return step;
}

void CheckListTabLogic::ToggleOnlyUnticked() {
    onlyUnticked_ = !onlyUnticked_;
    Rebuild();
}

CheckListMenuState CheckListTabLogic::MenuFor(int row) const {
    CheckListMenuState menu;
    const CheckListRow* at = RowAt(row);
    menu.editEnabled = task_ && at && at->Editable();
    menu.deleteEnabled = task_ && at && at->HasGlyph();
    menu.moveModeText = moveMode_ ? lng_frmCatCli_MoveModeOff : lng_frmCatCli_MoveModeOn;
    menu.showText = onlyUnticked_ ? lng_frmMain_ChecklistShowAll : lng_frmMain_ChecklistHideCompleted;
    // Fetching needs a task linked to Trello and a signed-in client.
    menu.trelloEnabled = task_ && task_->fLinkType == lnk_Trello && host_.TrelloSignedIn();
    return menu;
}

void CheckListTabLogic::FetchFromTrello() {
    // Row -1 stands for no row, and trelloEnabled depends only on the task and the host, so the
    // menu state serves as the check.
    if (MenuFor(-1).trelloEnabled)
        host_.FetchTrelloCheckLists(*task_);
}

bool CheckListTabLogic::UpdateFromTrello(const QString& taskUid,
                                         std::optional<std::vector<std::unique_ptr<TZB_CheckList>>> lists,
                                         bool setIt) {
    TZB_Task* task = host_.TaskByUID(taskUid);
    // The answer may come for a task no longer shown. An unknown UID, an answer not to be set, or
    // missing lists all change nothing.
    if (!task || !setIt || !lists)
        return false;
    ReplaceCheckLists(*task, std::move(*lists));
    host_.CheckListsChanged(*task);
    // Rows are rebuilt only when the changed task is the one shown.
    if (task == task_)
        Rebuild();
    return true;
}

CheckListStep CheckListTabLogic::Changed(std::optional<CheckListRow> select) {
    // Every caller has already checked that task_ is set.
    host_.CheckListsChanged(*task_);
    Rebuild();
    CheckListStep step;
    step.done = true;
    // The row to select may be gone after the rebuild; then the selection is cleared instead.
    if (select && RowOf(*select) >= 0)
        step.select = select;
    else
        step.clearSelection = true;
    return step;
}
