#pragma once

#include <QString>

class TZB_Group;
class TZB_Task;

// What a row of the task list stands for.
enum class TaskListEntryKind { GroupHeader, MonthHeader, Task };

// One row of the task list: a group's header (view 1), a month's header (view 6) or a task.
struct TaskListEntry {
    TaskListEntryKind kind = TaskListEntryKind::Task;
    TZB_Task* task = nullptr;   // task rows only
    TZB_Group* group = nullptr; // group headers, and the section a task row of view 1 sits in
    QString text;               // month headers: "2023, March"
};
