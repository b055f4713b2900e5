#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TZB_Group;
class TZB_Main;
class TZB_Task;

// Changes of groups and of the main-list order that keep the two in step: a task stands in its
// group's block. Each queues the order (and the groups, when they changed) for saving and, when
// it changed anything, sends the store's OrderChanged once at its end.

// Moves the tasks, in the given order, to the end of the group's block; each gets the group
// (repainted, marked changed). Nothing (false) for an unknown group, a group without an entry,
// or no tasks.
bool MoveTasksToGroupEnd(TZB_Main& store, const QList<TZB_Task*>& tasks, const QString& groupUID);

// Moves one task to the top of the group's block (to the end of the order when the group has no
// entry) and gives it the group. With onlyFromOtherGroup nothing happens when the task is there
// already. Nothing (false) for a null task or an unknown group.
bool MoveTaskToGroupTop(TZB_Main& store, TZB_Task* task, const QString& groupUID, bool onlyFromOtherGroup);

// Many moves to the top of a block in one pass over the order, for many tasks at once: each
// pair is a task and the group it moves to (it gets the group, repainted, marked changed), or an
// empty name for the top of its own group's block. The order ends as moving them one by one in
// the given order would leave it: in each block the last moved stands first; a group without an
// entry gets its tasks at the end of the order. Unknown groups are skipped. Answers whether
// anything moved.
bool MoveTasksToBlockTops(TZB_Main& store, const QList<QPair<TZB_Task*, QString>>& moves);

// Moves an important task's entry to the top of its group's block. Answers whether the order
// changed.
bool MoveImportantToTop(TZB_Main& store, const TZB_Task* task);

// Puts a group's entry at the top of the order. False for a null group or one already listed.
bool AddGroupAtTop(TZB_Main& store, TZB_Group* group);

// A new group, first in the order, whose block starts with the tasks in the given order; they
// get the group (repainted, marked changed). Null without a store's group.
TZB_Group* CreateGroupFromTasks(TZB_Main& store, const QString& title, const QString& colorName,
                                bool closedOnStart, const QList<TZB_Task*>& tasks);

// Hands a group's tasks to the default group: its block's tasks go, in their order, to the end of
// the order (the default group's block is last) and are marked changed; the group's entry leaves
// the order and the group leaves the store (freed). Answers the moved tasks. Nothing for the
// default group or one the store does not hold.
QList<TZB_Task*> UngroupGroup(TZB_Main& store, TZB_Group* group);
