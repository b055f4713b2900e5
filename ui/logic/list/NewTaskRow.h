#pragma once

#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/list/TaskListEntry.h"

#include <optional>
#include <vector>

class TZB_Main;
class TZB_Task;

// Where a task that joined the store after the view was built gets its row among the rows shown,
// so that the view shows it as a build would without being built again.
struct NewTaskRow {
    int row = 0;         // the row it is inserted at
    TaskListEntry entry; // the row itself
};

// View 1: after the row of the nearest task before it in the main-list order that has one, or
// right under its group's header; nothing when its group is collapsed. Views 3 and 4: by planned
// completion, after the rows of the same date. The others: important tasks after the last
// important row, any other at the end.
std::optional<NewTaskRow> PlaceNewTaskRow(const TZB_Main& store, TaskView view,
                                          const std::vector<TaskListEntry>& shown, TZB_Task& task);
