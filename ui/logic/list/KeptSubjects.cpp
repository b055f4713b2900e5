/*
 * Remembers tasks and group headers by identifier, so they can be looked up in the store later. It
 * also decides whether a run should start or stop when one is picked.
 */
#include "ui/logic/list/KeptSubjects.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

KeptTasks::KeptTasks(const QList<TZB_Task*>& tasks) {
    for (const TZB_Task* task : tasks)
        if (task)
            uids_.append(task->fUID);
}

// Identifiers the store no longer knows are left out; the kept order is preserved.
QList<TZB_Task*> KeptTasks::In(const TZB_Main& store) const {
    QList<TZB_Task*> tasks;
    for (const QString& uid : uids_)
        if (TZB_Task* task = store.GetTaskByUID(uid))
            tasks.append(task);
    return tasks;
}

bool KeptTasks::Holds(const TZB_Task* task) const {
    return task && uids_.contains(task->fUID);
}

KeptRows::KeptRows(const QList<ListItem>& selected) {
    QList<TZB_Task*> tasks;
    for (const ListItem& row : selected) {
        if (row.kind == ListItemKind::Task && row.task)
            tasks.append(row.task);
        else if (row.kind == ListItemKind::Header && row.group)
            groups_.append(row.group->fUID);
    }
    tasks_ = KeptTasks(tasks);
}

// Task rows come first, then headers, whatever the original order; each task row takes its group
// from the store as it is now.
QList<ListItem> KeptRows::In(const TZB_Main& store) const {
    QList<ListItem> rows;
    for (TZB_Task* task : tasks_.In(store))
        rows.append({ListItemKind::Task, task, store.GroupOf(*task), true});
    for (const QString& uid : groups_)
        if (TZB_Group* group = store.GetGroupByUID(uid))
            rows.append({ListItemKind::Header, nullptr, group, true});
    return rows;
}

bool KeptRows::Holds(const ListItem& row) const {
    if (row.kind == ListItemKind::Task)
        return tasks_.Holds(row.task);
    return row.kind == ListItemKind::Header && row.group && groups_.contains(row.group->fUID);
}

// Example: a task that ran at opening and still runs is stopped. A task that did not run is
// started, unless it runs now or is completed.
RunStopPick RunStopAtPick(bool ranAtOpening, bool runsNow, bool completedNow) {
    if (ranAtOpening)
        return runsNow ? RunStopPick::Stop : RunStopPick::Nothing;
    return runsNow || completedNow ? RunStopPick::Nothing : RunStopPick::Start;
}
