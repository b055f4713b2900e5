#pragma once

#include "ui/logic/list/TaskListEntry.h"

#include <QSet>

#include <vector>

class TZB_Filter;
class TZB_Main;
class TZB_Task;
struct TaskSearch;

// The rows view 1 should show after the order or the groups changed, without rebuilding: the
// headers and the tasks in the order's sequence, nothing under a collapsed header, each task
// once. A task that has a row now (`shown`) keeps it even when the view would no longer list it
// (completed a moment ago, say); others get one only when they are open and pass the view and
// the search. Unlike a build, the order is left as it is.
std::vector<TaskListEntry> MainListRows(const TZB_Main& store, const TZB_Filter& view,
                                        const TaskSearch& search, const QSet<const TZB_Task*>& shown);
