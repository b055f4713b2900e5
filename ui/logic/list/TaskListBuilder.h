#pragma once

#include "lang/DateTime.h"
#include "ui/logic/list/TaskListEntry.h"
#include "ui/logic/search/TaskSearch.h"

#include <QStringList>

#include <vector>

class TZB_Filter;
class TZB_Group;
class TZB_Main;

// The six views, in the order of the left column's links.
enum class TaskView { All = 1, Important, PlanWeek, PlanMonth, Trello, Completed };

// The view a filter object stands for (the shared view objects); All for an unknown one.
TaskView ViewOf(const TZB_Filter* filter);

// View 6 shows this many tasks a page.
inline constexpr int CompletedPageSize = 100;

struct TaskListBuild {
    std::vector<TaskListEntry> entries;
    int allTasks = 0;             // view 6: every task of the view after the search
    QStringList removedFromOrder; // view 1: completed tasks dropped from the main-list order
};

// View 1: the group headers and the open tasks in the main-list order. A collapsed group shows
// its header only and its entries are not examined. Completed tasks met on the way leave the
// order (see removedFromOrder); a task is listed once however often the order names it.
TaskListBuild BuildMainList(TZB_Main& store, const TZB_Filter& view, const TaskSearch& search);

// Views 2 to 6. Views 2 and 5 keep store order with important tasks first; views 3 and 4 go by
// planned completion, earliest first, view 6 by completion, newest first, both keeping store
// order among equal dates. View 6 shows only the tasks of `page` (from 1), each month's tasks
// under a header.
TaskListBuild BuildFlatView(const TZB_Main& store, const TZB_Filter& view, TaskView kind,
                            const TaskSearch& search, int page);

// The header over view 6's tasks completed in the month of `when`, in the language in use.
QString MonthHeaderText(DateTime when);

// Builds whichever view `view` is.
TaskListBuild BuildView(TZB_Main& store, const TZB_Filter& view, const TaskSearch& search, int page);

// The rows a group's section shows when it is expanded: the tasks of its block in the order that
// exist, are open and pass the search.
std::vector<TaskListEntry> GroupSectionRows(const TZB_Main& store, TZB_Group& group, const TZB_Filter& view,
                                            const TaskSearch& search);
