#pragma once

#include <QList>

class TZB_Group;
class TZB_Main;
class TZB_Task;

// A row of the task list as a drag or a drop sees it.
enum class ListItemKind { None, Task, Header };

struct ListItem {
    ListItemKind kind = ListItemKind::None;
    TZB_Task* task = nullptr;   // task rows
    TZB_Group* group = nullptr; // headers: their group; task rows: the section they stand in
    bool selected = false;
};

struct ListDropResult {
    bool changed = false;        // the order or a task's group changed (queued, OrderChanged sent)
    QList<TZB_Task*> movedTasks; // in their new order; these rows end up selected
    QList<TZB_Group*> movedGroups;
    TZB_Group* targetGroup = nullptr;
};

// A drop in view 1. `source` is the dragged row, `target` the row dropped on, `selected` every
// selected row of the list in list order.
// - Nothing when source and target are the same row, the source is the default group's header,
//   or the target is selected or stands for nothing.
// - Task rows (the selected ones, and an unselected dragged one first) go directly after the
//   target row, or to the top of the target header's group; a task from another group takes the
//   target group (repainted, marked changed).
// - Headers alone (the dragged one counts as selected) move with their blocks, in order, after
//   the target group's block, or just before the default group for its header. Headers and task
//   rows together move only the tasks. Groups already in that place stay where they are.
ListDropResult ApplyListDrop(TZB_Main& store, const ListItem& source, const ListItem& target,
                             const QList<ListItem>& selected);
