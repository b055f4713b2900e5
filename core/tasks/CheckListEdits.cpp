/*
 * Edits a task's check lists through pointers the caller holds. Each edit first looks for the
 * pointer among the task's own lists or items by address alone, so a foreign or stale pointer is
 * never dereferenced, and then changes the owning vectors. Edits that change the item counts call
 * Recount afterwards. Renames and moves leave the counts alone and skip it.
 */
#include "core/tasks/CheckListEdits.h"

#include "core/tasks/CheckList.h"
#include "core/tasks/Task.h"

#include <algorithm>
#include <iterator>

namespace {

// Compares addresses only and gives end() when `wanted` is not held.
template <typename T> auto FindHeld(std::vector<std::unique_ptr<T>>& held, const T* wanted) {
    return std::find_if(held.begin(), held.end(), [wanted](const auto& one) { return one.get() == wanted; });
}

// Index by address, or -1 when absent; MoveWithin treats -1 as a refusal.
template <typename T> int IndexOf(const std::vector<std::unique_ptr<T>>& held, const T* wanted) {
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i].get() == wanted)
            return static_cast<int>(i);
    return -1;
}

// Returns the task's own pointer for `list`, or nullptr, without reading through `list`.
TZB_CheckList* OwnList(const TZB_Task& task, const TZB_CheckList* list) {
    for (const auto& own : task.fCheckLists)
        if (own.get() == list)
            return own.get();
    return nullptr;
}

TZB_CheckItem* OwnItem(const TZB_CheckList& list, const TZB_CheckItem* item) {
    for (const auto& own : list.Items)
        if (own.get() == item)
            return own.get();
    return nullptr;
}

// Takes the element at `from` out of `held` and puts it back at `to`.
template <typename T> bool MoveWithin(std::vector<std::unique_ptr<T>>& held, int from, int to) {
    // Example: in [A,B,C,D], moving from 0 to 2 erases A to give [B,C,D], then inserts at 2 to
    // give [B,C,A,D], so A takes C's old index. Moving an element onto itself is reported as no
    // change.
    if (from < 0 || to < 0 || from == to)
        return false;
    std::unique_ptr<T> moved = std::move(held[static_cast<std::size_t>(from)]);
    held.erase(held.begin() + from);
    // Inserting at the new size appends, and the clamp keeps the position from going past it.
    held.insert(held.begin() + std::min<std::ptrdiff_t>(to, std::ssize(held)), std::move(moved));
    return true;
}

void Recount(TZB_Task& task) {
    // The row's refresh comes with marking the task modified.
    task.ChkLst_UpdateValue(false, true, false, 0);
}

} // namespace

TZB_CheckList* ListOfCheckItem(const TZB_Task& task, const TZB_CheckItem* item) {
    if (!item)
        return nullptr;
    for (const auto& list : task.fCheckLists)
        if (OwnItem(*list, item))
            return list.get();
    return nullptr;
}

bool HasCheckList(const TZB_Task& task, const TZB_CheckList* list) {
    return list && OwnList(task, list);
}

TZB_CheckList* AddCheckList(TZB_Task& task, const QString& title) {
    const QString trimmed = title.trimmed();
    // A new list has no items, so the counts stay the same and no Recount is needed.
    if (trimmed.isEmpty())
        return nullptr;
    auto list = std::make_unique<TZB_CheckList>();
    list->SetTitle(trimmed);
    task.fCheckLists.push_back(std::move(list));
    return task.fCheckLists.back().get();
}

TZB_CheckItem* AddCheckItem(TZB_Task& task, const TZB_CheckList* list, const QString& title) {
    TZB_CheckList* own = OwnList(task, list);
    const QString trimmed = title.trimmed();
    if (!own || trimmed.isEmpty())
        return nullptr;
    auto item = std::make_unique<TZB_CheckItem>();
    item->SetTitle(trimmed);
    own->Items.push_back(std::move(item));
    Recount(task);
    return own->Items.back().get();
}

bool RenameCheckList(TZB_Task& task, const TZB_CheckList* list, const QString& title) {
    TZB_CheckList* own = OwnList(task, list);
    const QString trimmed = title.trimmed();
    // The titles are compared after capping, so a long title that cuts to the stored one counts as
    // unchanged.
    if (!own || trimmed.isEmpty() || CheckListTitle(trimmed) == own->Title())
        return false;
    own->SetTitle(trimmed);
    return true;
}

bool RenameCheckItem(TZB_Task& task, const TZB_CheckItem* item, const QString& title) {
    TZB_CheckList* list = ListOfCheckItem(task, item);
    const QString trimmed = title.trimmed();
    if (!list || trimmed.isEmpty())
        return false;
    // Never null here, because ListOfCheckItem found the item in this list.
    TZB_CheckItem* own = OwnItem(*list, item);
    if (CheckListTitle(trimmed) == own->Title())
        return false;
    own->SetTitle(trimmed);
    return true;
}

bool SetCheckItemTicked(TZB_Task& task, const TZB_CheckItem* item, bool ticked) {
    TZB_CheckList* list = ListOfCheckItem(task, item);
    if (!list)
        return false;
    TZB_CheckItem* own = OwnItem(*list, item);
    if (own->IsChecked == ticked)
        return false;
    own->IsChecked = ticked;
    Recount(task);
    return true;
}

bool RemoveCheckItem(TZB_Task& task, const TZB_CheckItem* item) {
    TZB_CheckList* list = ListOfCheckItem(task, item);
    if (!list)
        return false;
    // FindHeld cannot give end() here, since ListOfCheckItem found the item in this list.
    list->Items.erase(FindHeld(list->Items, item));
    Recount(task);
    return true;
}

bool RemoveCheckList(TZB_Task& task, const TZB_CheckList* list) {
    const auto found = FindHeld(task.fCheckLists, list);
    // The null check also refuses a match against an empty slot of the vector.
    if (!list || found == task.fCheckLists.end())
        return false;
    task.fCheckLists.erase(found);
    Recount(task);
    return true;
}

bool MoveCheckItemOnto(TZB_Task& task, const TZB_CheckItem* item, const TZB_CheckItem* onto) {
    TZB_CheckList* from = ListOfCheckItem(task, item);
    TZB_CheckList* to = ListOfCheckItem(task, onto);
    if (!from || !to || item == onto)
        return false;
    // Taken before the removal below; for two different lists the index stays valid, so the item
    // lands just before `onto`.
    const int target = IndexOf(to->Items, onto);
    if (from == to)
        return MoveWithin(from->Items, IndexOf(from->Items, item), target);
    const auto found = FindHeld(from->Items, item);
    std::unique_ptr<TZB_CheckItem> moved = std::move(*found);
    from->Items.erase(found);
    to->Items.insert(to->Items.begin() + target, std::move(moved));
    return true;
}

bool MoveCheckItemToTop(TZB_Task& task, const TZB_CheckItem* item, const TZB_CheckList* list) {
    TZB_CheckList* from = ListOfCheckItem(task, item);
    TZB_CheckList* to = OwnList(task, list);
    if (!from || !to)
        return false;
    // An item that is already first gives from == to in MoveWithin, which returns false.
    if (from == to)
        return MoveWithin(from->Items, IndexOf(from->Items, item), 0);
    const auto found = FindHeld(from->Items, item);
    std::unique_ptr<TZB_CheckItem> moved = std::move(*found);
    from->Items.erase(found);
    to->Items.insert(to->Items.begin(), std::move(moved));
    return true;
}

bool MoveCheckListOnto(TZB_Task& task, const TZB_CheckList* list, const TZB_CheckList* onto) {
    if (!HasCheckList(task, list) || !HasCheckList(task, onto))
        return false;
    return MoveWithin(task.fCheckLists, IndexOf(task.fCheckLists, list), IndexOf(task.fCheckLists, onto));
}

void ReplaceCheckLists(TZB_Task& task, std::vector<std::unique_ptr<TZB_CheckList>> lists) {
    task.ClearCheckLists();
    // Null entries of `lists` are skipped, not stored.
    for (auto& list : lists)
        if (list)
            task.fCheckLists.push_back(std::move(list));
    Recount(task);
}
