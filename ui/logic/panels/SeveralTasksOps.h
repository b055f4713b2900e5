#pragma once

#include "lang/DateTime.h"

#include <QList>
#include <QString>

#include <vector>

class TZB_Group;
class TZB_Main;
class TZB_Task;

// What the several-tasks panel does to the selected tasks, over the store and without widgets.
// Every operation acts only on the tasks the store still holds (a task deleted while it was
// selected is skipped), goes through change requests applied with saving, leaves alone the tasks
// that already have the value, and answers the tasks it changed (whose rows the window refreshes).

// The tasks of `tasks` that `store` holds, in their order.
QList<TZB_Task*> TasksHeldBy(const TZB_Main& store, const QList<TZB_Task*>& tasks);

// Completes every open task at `now` (whole seconds); a completed task keeps its completion time.
// A repeating task gets its next occurrence from the store, as when one task is completed.
QList<TZB_Task*> CompleteTasks(TZB_Main& store, const QList<TZB_Task*>& tasks, DateTime now);

// Reopens every completed task as the task menu does: it goes back into the main order first
// (the caller queues the order's save). Reopening never makes another occurrence.
QList<TZB_Task*> ReopenTasks(TZB_Main& store, const QList<TZB_Task*>& tasks);

// Sets or clears the importance mark.
QList<TZB_Task*> MarkTasksImportant(TZB_Main& store, const QList<TZB_Task*>& tasks, bool important);

// The field the limit and plan page was opened for from the several-tasks panel: only that one
// changes, the other keeps each task's own value.
enum class SeveralTasksField { Plan, Limit };

// The planned completion (zero: none) or the time limit (minutes, 0: none).
QList<TZB_Task*> PlanTasks(TZB_Main& store, const QList<TZB_Task*>& tasks, DateTime plan);
QList<TZB_Task*> LimitTasks(TZB_Main& store, const QList<TZB_Task*>& tasks, int limitMinutes);
// The page's answer for `field` only.
QList<TZB_Task*> ApplyPageField(TZB_Main& store, const QList<TZB_Task*>& tasks, SeveralTasksField field,
                                DateTime plan, int limitMinutes);

// The client (or category) identifier on every task.
QList<TZB_Task*> AssignCatCli(TZB_Main& store, const QList<TZB_Task*>& tasks, bool client,
                              const QString& uid);

// The groups "Move to a group" offers: every group of the store in its order except the group of
// `first` (the default group for a task without one, or with an unknown one).
std::vector<TZB_Group*> MoveTargetGroups(const TZB_Main& store, const TZB_Task& first);
