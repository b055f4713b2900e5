/*
 * Reorders the store's main order list, a flat list of group and task identifiers in which a
 * group's block runs from its header entry up to the next group entry (see OrderBlockEnd). Each
 * public function edits fMainList, reassigns moved tasks with SetGroup, queues a save of the main
 * list (and of the groups when a group is added or removed), and calls NoticeOrderChanged last so
 * observers see the finished order. Missing or refused input returns false, null or an empty list,
 * and all but CreateGroupFromTasks refuse it before the order is touched.
 */
#include "core/GroupMoves.h"

#include "core/Group.h"
#include "core/OrderBlocks.h"
#include "core/SaveSettingsKind.h"
#include "core/Task.h"
#include "core/TaskStore.h"

#include <algorithm>

namespace {

// Removes every occurrence of each task's identifier, so a duplicated entry does not survive the
// move.
void RemoveTaskEntries(QStringList& order, const QList<TZB_Task*>& tasks) {
    for (const TZB_Task* task : tasks)
        order.removeAll(task->fUID);
}

// Puts the task's entry right below its group's header, or at the end without one.
void PlaceBelowGroupHeader(QStringList& order, const QString& taskUID, const TZB_Group* group) {
    // A null group, or one whose header is not in the order, sends the task to the end. Example:
    // order [G1, a, G2] with group G1 finds index 0 and inserts at 1, giving [G1, t, a, G2].
    const qsizetype groupAt = group ? order.indexOf(group->fUID) : -1;
    if (groupAt < 0)
        order.append(taskUID);
    else
        order.insert(groupAt + 1, taskUID);
}

// Compares pointers only, so a group pointer the store does not own (for one already removed) is
// refused.
bool StoreHolds(const TZB_Main& store, const TZB_Group* group) {
    return std::any_of(store.fGroups.begin(), store.fGroups.end(),
                       [group](const auto& held) { return held.get() == group; });
}

} // namespace

// The group must be listed in the main order. The tasks keep the given sequence and go to the end
// of the group's block.
bool MoveTasksToGroupEnd(TZB_Main& store, const QList<TZB_Task*>& tasks, const QString& groupUID) {
    TZB_Group* group = store.GetGroupByUID(groupUID);
    if (!group || !store.fMainList.contains(group->fUID) || tasks.isEmpty())
        return false;
    QStringList& order = store.fMainList;
    RemoveTaskEntries(order, tasks);
    // The end is found after the entries are removed, so a task already inside the block does not
    // shift it. Example: [G1, a, b, G2] moving a becomes [G1, b, G2], the end is 2, and the result
    // is [G1, b, a, G2].
    qsizetype at = OrderBlockEnd(order, order.indexOf(group->fUID));
    for (TZB_Task* task : tasks) {
        order.insert(at++, task->fUID);
        task->SetGroup(group, true, true);
    }
    QueueSettingsSave(ssMainList);
    store.NoticeOrderChanged();
    return true;
}

// With onlyFromOtherGroup, a task already in the target group is left where it is and false is
// returned.
bool MoveTaskToGroupTop(TZB_Main& store, TZB_Task* task, const QString& groupUID, bool onlyFromOtherGroup) {
    if (!task)
        return false;
    TZB_Group* group = store.GetGroupByUID(groupUID);
    if (!group)
        return false;
    if (onlyFromOtherGroup && store.GroupOf(*task) == group)
        return false;
    task->SetGroup(group, true, true);
    QStringList& order = store.fMainList;
    order.removeAll(task->fUID);
    PlaceBelowGroupHeader(order, task->fUID, group);
    QueueSettingsSave(ssMainList);
    store.NoticeOrderChanged();
    return true;
}

// The task keeps its group; only its entry moves up to just below that group's header. A task
// missing from the order is refused.
bool MoveImportantToTop(TZB_Main& store, const TZB_Task* task) {
    if (!task)
        return false;
    QStringList& order = store.fMainList;
    const qsizetype at = order.indexOf(task->fUID);
    if (at < 0)
        return false;
    order.removeAt(at);
    PlaceBelowGroupHeader(order, task->fUID, store.GroupOf(*task));
    QueueSettingsSave(ssMainList);
    store.NoticeOrderChanged();
    return true;
}

// A group already in the order is refused, so its header never appears twice.
bool AddGroupAtTop(TZB_Main& store, TZB_Group* group) {
    if (!group || store.fMainList.contains(group->fUID))
        return false;
    store.fMainList.prepend(group->fUID);
    QueueSettingsSave(ssGroups);
    QueueSettingsSave(ssMainList);
    store.NoticeOrderChanged();
    return true;
}

TZB_Group* CreateGroupFromTasks(TZB_Main& store, const QString& title, const QString& colorName,
                                bool closedOnStart, const QList<TZB_Task*>& tasks) {
    TZB_Group* group = TZB_Group::CreateFast(QString(), title, colorName, closedOnStart, &store);
    if (!group)
        return nullptr;
    QStringList& order = store.fMainList;
    // Drops any entry the new group's identifier may already have, so the header inserted at the
    // top is its only one.
    order.removeAll(group->fUID);
    RemoveTaskEntries(order, tasks);
    order.prepend(group->fUID);
    // Tasks go at indices 1, 2, ... directly under the new header, in the given sequence.
    qsizetype at = 1;
    for (TZB_Task* task : tasks) {
        order.insert(at++, task->fUID);
        task->SetGroup(group, true, true);
    }
    QueueSettingsSave(ssGroups);
    QueueSettingsSave(ssMainList);
    store.NoticeOrderChanged();
    return group;
}

// The default group is never ungrouped. The returned tasks are the ones from the group's block,
// now appended at the end of the order in their old sequence.
QList<TZB_Task*> UngroupGroup(TZB_Main& store, TZB_Group* group) {
    QList<TZB_Task*> moved;
    if (!group || group == store.GetDefaultGroup() || !StoreHolds(store, group))
        return moved;
    QStringList& order = store.fMainList;
    const qsizetype at = order.indexOf(group->fUID);
    if (at >= 0) {
        const qsizetype end = OrderBlockEnd(order, at);
        const QStringList block = order.mid(at + 1, end - at - 1);
        // Removes the header together with its block. Block entries that name no task are dropped
        // from the order.
        order.remove(at, end - at);
        for (const QString& entry : block) {
            if (TZB_Task* task = store.GetTaskByUID(entry)) {
                order.append(entry);
                moved.append(task);
            }
        }
    }
    // Tasks outside the block that still name the group would otherwise keep a dead identifier.
    for (const auto& task : store.fItems) {
        if (task->fGroupID == group->fUID && !moved.contains(task.get()))
            task->SetGroup(store.GetDefaultGroup(), true, true);
    }
    for (TZB_Task* task : std::as_const(moved))
        task->SetGroup(store.GetDefaultGroup(), true, true);
    // Removed only after every task that named it has been moved to the default group.
    store.RemoveGroup(group);
    QueueSettingsSave(ssGroups);
    QueueSettingsSave(ssMainList);
    // Last: the group is gone by now, and the rows may follow.
    store.NoticeOrderChanged();
    return moved;
}
