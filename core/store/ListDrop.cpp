/*
 * Turns a drag-and-drop on the task list into changes to the store's main-list order.
 * ApplyListDrop checks the source and target rows and collects the moving tasks, or the moving
 * groups when no task is among them. MoveTasks or MoveGroups then edit fMainList in place.
 * Comparing the order from before with the one after, along with any group change, decides whether
 * to queue a save and emit OrderChanged.
 */
#include "core/store/ListDrop.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/store/OrderBlocks.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

namespace {

// Rows of different kinds never match. Task rows compare by task pointer and headers by group
// pointer.
bool SameRow(const ListItem& a, const ListItem& b) {
    if (a.kind != b.kind)
        return false;
    return a.kind == ListItemKind::Task ? a.task == b.task : a.group == b.group;
}

// Where moved groups go: before the first group entry after the target's block that is not moved
// itself. Skipping the moved ones keeps groups dropped on the group right above them in place.
QString GroupPlace(const TZB_Main& store, const TZB_Group* target, const QList<TZB_Group*>& moving) {
    const QStringList& order = store.fMainList;
    // For the default group's header the blocks land just before its entry, so its block stays
    // last.
    if (target == store.GetDefaultGroup())
        return target->fUID;
    // With no target entry, indexOf gives -1 and i starts at 0, which i > 0 stops at once, so the
    // blocks go to the end. Example: [G1, a, G2, b, G3] with target G1 and G2 moving skips a and
    // G2 and answers G3.
    for (qsizetype i = order.indexOf(target->fUID) + 1; i > 0 && i < order.size(); ++i) {
        if (!IsGroupOrderEntry(order.at(i)))
            continue;
        const TZB_Group* group = store.GetGroupByUID(order.at(i));
        if (!group || !moving.contains(group))
            return order.at(i);
    }
    return {};
}

void MoveGroups(TZB_Main& store, TZB_Group* target, const QList<TZB_Group*>& groups) {
    QStringList& order = store.fMainList;
    const QString place = GroupPlace(store, target, groups);
    // The blocks in order, taken out from the last so earlier indexes stay valid.
    QList<QStringList> blocks;
    // Walks backwards so removals leave the earlier indexes valid; prepend keeps the blocks in
    // list order.
    for (qsizetype at = order.size() - 1; at >= 0; --at) {
        if (!IsGroupOrderEntry(order.at(at)))
            continue;
        const TZB_Group* group = store.GetGroupByUID(order.at(at));
        if (!group || !groups.contains(group))
            continue;
        const qsizetype end = OrderBlockEnd(order, at);
        blocks.prepend(order.mid(at, end - at));
        order.remove(at, end - at);
    }
    // An empty place means the end of the order. A place no longer found puts the blocks at the
    // front.
    qsizetype at = place.isEmpty() ? -1 : order.indexOf(place);
    if (at < 0)
        at = place.isEmpty() ? order.size() : 0;
    for (const QStringList& block : std::as_const(blocks)) {
        for (const QString& entry : block)
            order.insert(at++, entry);
    }
}

void MoveTasks(TZB_Main& store, const ListItem& target, TZB_Group* targetGroup,
               const QList<TZB_Task*>& tasks) {
    QStringList& order = store.fMainList;
    for (const TZB_Task* task : tasks)
        order.removeAll(task->fUID);
    // A task row anchors after itself. A header anchors right after its group's entry, at the top
    // of that block. The entries are removed first, so the index read here already fits the
    // shortened order.
    const QString anchor = target.kind == ListItemKind::Task ? target.task->fUID : targetGroup->fUID;
    const qsizetype anchorAt = order.indexOf(anchor);
    qsizetype at = anchorAt < 0 ? order.size() : anchorAt + 1;
    const QString key = TaskGroupKey(store, targetGroup);
    for (TZB_Task* task : tasks) {
        order.insert(at++, task->fUID);
        // Comparing with TaskGroupKey means a default-group task, which carries an empty
        // identifier, is not reassigned when dropped in its own group.
        if (task->fGroupID != key)
            task->SetGroup(targetGroup, true, true);
    }
}

} // namespace

ListDropResult ApplyListDrop(TZB_Main& store, const ListItem& source, const ListItem& target,
                             const QList<ListItem>& selected) {
    ListDropResult result;
    TZB_Group* defaultGroup = store.GetDefaultGroup();
    if (source.kind == ListItemKind::None || target.kind == ListItemKind::None || SameRow(source, target))
        return result;
    if (source.kind == ListItemKind::Header && (!source.group || source.group == defaultGroup))
        return result;
    if (target.selected)
        return result;
    if (target.kind == ListItemKind::Task && !target.task)
        return result;
    TZB_Group* targetGroup = target.kind == ListItemKind::Task ? store.GroupOf(*target.task) : target.group;
    if (!targetGroup)
        return result;
    result.targetGroup = targetGroup;

    QList<TZB_Task*> tasks;
    QList<TZB_Group*> groups;
    // The unselected dragged row comes first, then the selected rows in list order. contains drops
    // repeats.
    if (source.kind == ListItemKind::Task && !source.selected && source.task)
        tasks.append(source.task);
    if (source.kind == ListItemKind::Header && !source.selected)
        groups.append(source.group);
    for (const ListItem& item : selected) {
        if (item.kind == ListItemKind::Task && item.task && !tasks.contains(item.task))
            tasks.append(item.task);
        // The default group's block stays last.
        else if (item.kind == ListItemKind::Header && item.group && item.group != defaultGroup &&
                 !groups.contains(item.group))
            groups.append(item.group);
    }

    const QStringList before = store.fMainList;
    if (!tasks.isEmpty()) {
        bool groupChanged = false;
        const QString key = TaskGroupKey(store, targetGroup);
        // Read before MoveTasks, because it rewrites fGroupID and the change could no longer be
        // seen afterwards.
        for (const TZB_Task* task : std::as_const(tasks))
            groupChanged |= task->fGroupID != key;
        MoveTasks(store, target, targetGroup, tasks);
        result.movedTasks = tasks;
        result.changed = groupChanged || store.fMainList != before;
    } else if (!groups.isEmpty()) {
        MoveGroups(store, targetGroup, groups);
        result.movedGroups = groups;
        result.changed = store.fMainList != before;
    }
    if (result.changed) {
        QueueSettingsSave(ssMainList);
        // Emits the signal directly rather than through NoticeOrderChanged.
        emit store.OrderChanged();
    }
    return result;
}
