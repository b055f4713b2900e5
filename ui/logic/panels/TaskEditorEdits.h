#pragma once

#include "core/tasks/TaskEnums.h"
#include "lang/DateTime.h"

#include <QString>

#include <optional>

class TZB_Main;
class TZB_Task;

// The rules of the task editor's two text edits and the changes its rows make. Every change is a
// change request the task applies with saving, so the save timer writes it.

// The title an edit commits, or nothing. `shown` is the edit's text, `filled` what the editor put
// into it, `current` the task's title. Nothing when the trimmed text is what the editor showed
// (an edit may hold less than a long title, and an untouched edit must not cut it) or what the
// task has; otherwise the trimmed text, "No task name" when that is empty.
std::optional<QString> TitleEditChange(const QString& shown, const QString& filled, const QString& current);
// The same for the link edit: an empty edit stands for "https://".
std::optional<QString> LinkEditChange(const QString& shown, const QString& filled, const QString& current);

// Whether a refresh may write the task's value into an edit: never while the user works in it
// (it has the focus) or while it holds text the user typed and has not committed.
bool MayRefillEdit(bool hasFocus, const QString& shown, const QString& filled);

// The task the editor was filled for, found again by its identifier; null when it is gone.
TZB_Task* EditedTask(const TZB_Main* store, const QString& uid);

// Each answers whether the task changed; a value the task already has changes nothing.
bool ApplyTitle(TZB_Task& task, const QString& title);
bool ApplyLink(TZB_Task& task, const QString& link);
struct TaskFlags {
    bool important = false;
    bool dontStopOnIdle = false;
    bool dontSync = false;
};
bool ApplyFlags(TZB_Task& task, TaskFlags flags);
bool ApplyLimit(TZB_Task& task, int limitMinutes);
bool ApplyPlan(TZB_Task& task, DateTime plan);
bool ApplyRepeat(TZB_Task& task, TTaskRepeat repeat);
// Takes the task's own label shown as pill `pill` (labels in list order) off the task.
bool RemoveOwnLabel(TZB_Main* store, TZB_Task& task, int pill, DateTime now);
// Empties a Trello task's link: the task is no longer a Trello task. Nothing for other tasks.
bool RemoveTrelloLink(TZB_Task& task);
