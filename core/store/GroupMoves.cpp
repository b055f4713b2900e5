/*
 * Edits the store's main-list order and the tasks' groups together. Each move takes the tasks'
 * entries out, puts them back at a place found from the group entry's index, and gives each task
 * its group through SetGroup(group, true, true). Each change that goes ahead queues the main list
 * for saving, and the groups too when one was created or removed. It then calls NoticeOrderChanged
 * last, so listeners see the finished order. MoveTasksToBlockTops builds a new order in one pass
 * instead of inserting task by task.
 */
#include "core/store/GroupMoves.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/store/OrderBlocks.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include <QHash>

#include <algorithm>

namespace {

// removeAll takes out every copy of each identifier, so a task listed twice still ends up with a
// single entry after the move.
void RemoveTaskEntries(QStringList& order, const QList<TZB_Task*>& tasks) {
    for (const TZB_Task* task : tasks)
        order.removeAll(task->fUID);
}

// Puts the task's entry right below its group's header, or at the end without one.
void PlaceBelowGroupHeader(QStringList& order, const QString& taskUID, const TZB_Group* group) {
    // Inserting at groupAt + 1 puts the task above the block's former first task: [G1, t1, G2]
    // with G1 becomes [G1, x, t1, G2].
    const qsizetype groupAt = group ? order.indexOf(group->fUID) : -1;
    if (groupAt < 0)
        order.append(taskUID);
    else
        order.insert(groupAt + 1, taskUID);
}

// Compares raw pointers with the store's owned groups, so UngroupGroup refuses a pointer the store
// does not hold before touching the order.
bool StoreHolds(const TZB_Main& store, const TZB_Group* group) {
    return std::any_of(store.fGroups.begin(), store.fGroups.end(),
                       [group](const auto& held) { return held.get() == group; });
}

} // namespace

bool MoveTasksToGroupEnd(TZB_Main& store, const QList<TZB_Task*>& tasks, const QString& groupUID) {
    TZB_Group* group = store.GetGroupByUID(groupUID);
    // The insertion point comes from the group entry's index, so a group with no entry is refused
    // rather than placed somewhere.
    if (!group || !store.fMainList.contains(group->fUID) || tasks.isEmpty())
        return false;
    QStringList& order = store.fMainList;
    // The entries are taken out before the group's index is read, so the removal cannot shift it.
    // A task already in the block moves to its end and is not listed twice.
    RemoveTaskEntries(order, tasks);
    // Example: [G1, a, b, G2, c] with c moving to G1 becomes [G1, a, b, G2]. The group entry is at
    // 0 and its block ends at 3, so c goes to 3, giving [G1, a, b, c, G2].
    qsizetype at = OrderBlockEnd(order, order.indexOf(group->fUID));
    for (TZB_Task* task : tasks) {
        order.insert(at++, task->fUID);
        task->SetGroup(group, true, true);
    }
    QueueSettingsSave(ssMainList);
    store.NoticeOrderChanged();
    return true;
}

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

bool MoveTasksToBlockTops(TZB_Main& store, const QList<QPair<TZB_Task*, QString>>& moves) {
    struct LastMove {
        int step = 0;
        const TZB_Group* group = nullptr;
    };
    // insert replaces an earlier record for the same task. step counts only the moves that are
    // accepted, so steps stay unique and keep the call order.
    QHash<QString, LastMove> lastMove; // by task identifier: only a task's last move counts
    int step = 0;
    for (const auto& [task, groupUID] : moves) {
        if (!task)
            continue;
        // An empty group name means the task's current group: it goes to the top of its own block
        // and keeps its group.
        TZB_Group* group = groupUID.isEmpty() ? store.GroupOf(*task) : store.GetGroupByUID(groupUID);
        if (!group)
            continue;
        if (!groupUID.isEmpty())
            task->SetGroup(group, true, true);
        lastMove.insert(task->fUID, LastMove{step++, group});
    }
    if (lastMove.isEmpty())
        return false;
    QHash<QString, QList<QPair<int, QString>>> tops; // by group identifier
    for (auto it = lastMove.cbegin(); it != lastMove.cend(); ++it)
        tops[it->group->fUID].append({it->step, it.key()});
    QStringList order;
    order.reserve(store.fMainList.size() + lastMove.size());
    // Moved tasks are left out where they stood, and each group entry that is a target is followed
    // at once by its moved tasks.
    for (const QString& entry : std::as_const(store.fMainList)) {
        if (lastMove.contains(entry))
            continue;
        order.append(entry);
        const auto top = tops.find(entry);
        if (top == tops.end())
            continue;
        // Sorting by step, highest first, puts the last moved task on top, as single insertions at
        // the block top would. Example: a at step 0 and b at step 1 into G1 give [G1, b, a, ...].
        std::sort(top->begin(), top->end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& placed : std::as_const(*top))
            order.append(placed.second);
        // Erasing the handled groups leaves in tops only the groups that have no entry in the
        // order.
        tops.erase(top);
    }
    // Groups without an entry: their tasks went to the end one by one.
    QList<QPair<int, QString>> atEnd;
    for (const auto& left : std::as_const(tops))
        atEnd.append(left);
    // Ascending steps match appending one by one, where the earliest move lands first.
    std::sort(atEnd.begin(), atEnd.end());
    for (const auto& placed : std::as_const(atEnd))
        order.append(placed.second);
    store.fMainList = order;
    QueueSettingsSave(ssMainList);
    store.NoticeOrderChanged();
    return true;
}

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

bool AddGroupAtTop(TZB_Main& store, TZB_Group* group) {
    // A group that is already listed is refused, so its entry cannot appear twice.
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
    // Takes out any entry with the new group's identifier so that the prepend below leaves exactly
    // one.
    order.removeAll(group->fUID);
    RemoveTaskEntries(order, tasks);
    order.prepend(group->fUID);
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

QList<TZB_Task*> UngroupGroup(TZB_Main& store, TZB_Group* group) {
    QList<TZB_Task*> moved;
    // The default group is refused because it receives the tasks.
    if (!group || group == store.GetDefaultGroup() || !StoreHolds(store, group))
        return moved;
    QStringList& order = store.fMainList;
    const qsizetype at = order.indexOf(group->fUID);
    if (at >= 0) {
        // Example: [G1, a, b, G2, c] with the group at 0 has its block end at 3, so the block is
        // [a, b]. The order becomes [G2, c], then [G2, c, a, b]. Entries that name no known task
        // are dropped.
        const qsizetype end = OrderBlockEnd(order, at);
        const QStringList block = order.mid(at + 1, end - at - 1);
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
    // The group's identifier is read in the loops above, so RemoveGroup comes after its last use.
    store.RemoveGroup(group);
    QueueSettingsSave(ssGroups);
    QueueSettingsSave(ssMainList);
    // Last: the group is gone by now, and the rows may follow.
    store.NoticeOrderChanged();
    return moved;
}
