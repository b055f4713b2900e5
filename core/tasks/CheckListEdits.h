#pragma once

#include <QString>

#include <memory>
#include <vector>

class TZB_CheckItem;
class TZB_CheckList;
class TZB_Task;

// Changes to a task's check lists. Each keeps the task's counts of ticked items and of all items
// right and answers whether anything changed; marking the task modified is the caller's part.
// Titles are trimmed; an empty title is never taken. Pointers that are not the task's own are
// refused, never followed.

// A new list at the end of the task's lists; nullptr for an empty title.
TZB_CheckList* AddCheckList(TZB_Task& task, const QString& title);
// A new unticked item at the end of `list`; nullptr for an empty title or a list of another task.
TZB_CheckItem* AddCheckItem(TZB_Task& task, const TZB_CheckList* list, const QString& title);
// A new title; false for an empty one or one equal to the stored title.
bool RenameCheckList(TZB_Task& task, const TZB_CheckList* list, const QString& title);
bool RenameCheckItem(TZB_Task& task, const TZB_CheckItem* item, const QString& title);
bool SetCheckItemTicked(TZB_Task& task, const TZB_CheckItem* item, bool ticked);
bool RemoveCheckItem(TZB_Task& task, const TZB_CheckItem* item);
// Removes the list with all its items.
bool RemoveCheckList(TZB_Task& task, const TZB_CheckList* list);

// Moves: the moved element takes the target's index (the ones between shift by one), in the
// target's list for an item dropped on another list's item.
bool MoveCheckItemOnto(TZB_Task& task, const TZB_CheckItem* item, const TZB_CheckItem* onto);
// The item becomes the first of `list`.
bool MoveCheckItemToTop(TZB_Task& task, const TZB_CheckItem* item, const TZB_CheckList* list);
bool MoveCheckListOnto(TZB_Task& task, const TZB_CheckList* list, const TZB_CheckList* onto);

// The task's lists become `lists` (a card's lists, say); the ones it had are freed.
void ReplaceCheckLists(TZB_Task& task, std::vector<std::unique_ptr<TZB_CheckList>> lists);

// The list of the task that holds `item`; nullptr when none does.
TZB_CheckList* ListOfCheckItem(const TZB_Task& task, const TZB_CheckItem* item);
bool HasCheckList(const TZB_Task& task, const TZB_CheckList* list);
