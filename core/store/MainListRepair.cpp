#include "core/store/MainListRepair.h"

#include "core/store/OrderBlocks.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/text/UniqueId.h"

#include <QHash>
#include <QSet>

namespace {

// Entries of three characters or fewer are damage, never identifiers.
bool IsValidEntry(const QString& entry) {
    return entry.size() > 3;
}

// Steps that only drop entries: invalid, stale, unknown, repeated, and tasks before the first
// group. A repeated identifier would show a task twice or split a group, so the first stays.
bool DropBadEntries(TZB_Main& store, QStringList& order) {
    QStringList kept;
    kept.reserve(order.size());
    QSet<QString> seen;
    seen.reserve(order.size());
    bool changed = false;
    for (const QString& entry : std::as_const(order)) {
        bool keep = IsValidEntry(entry) && !seen.contains(entry);
        if (keep && IsGroupOrderEntry(entry)) {
            keep = store.GetGroupByUID(entry) != nullptr;
        } else if (keep) {
            const TZB_Task* task = store.GetTaskByUID(entry);
            keep = task && !task->fCompleted && !kept.isEmpty();
        }
        if (!keep) {
            changed = true;
            continue;
        }
        seen.insert(entry);
        kept.append(entry);
    }
    order = std::move(kept);
    return changed;
}

// Groups without an entry go to the top, the last missing one first.
bool AddMissingGroups(const TZB_Main& store, QStringList& order) {
    const QSet<QString> listed(order.cbegin(), order.cend());
    QStringList missing;
    for (const auto& group : store.fGroups) {
        if (!listed.contains(group->fUID))
            missing.prepend(group->fUID);
    }
    if (missing.isEmpty())
        return false;
    order = missing + order;
    return true;
}

void MoveDefaultBlockToEnd(QStringList& order) {
    const QString defaultId = FixedIdGroup.toString();
    qsizetype lastGroup = -1;
    for (qsizetype i = order.size() - 1; i >= 0 && lastGroup < 0; --i) {
        if (IsGroupOrderEntry(order.at(i)))
            lastGroup = i;
    }
    if (lastGroup < 0 || order.at(lastGroup) == defaultId)
        return;
    const qsizetype begin = order.indexOf(defaultId);
    if (begin < 0)
        return;
    const qsizetype end = OrderBlockEnd(order, begin);
    const QStringList block = order.mid(begin, end - begin);
    order.remove(begin, end - begin);
    order.append(block);
}

// Each placed task goes directly after its group's entry, so several of one group end up in the
// reverse of store order; the rest go to the end.
bool PlaceUnlistedTasks(const TZB_Main& store, const TZB_Filter* view, QStringList& order) {
    const QSet<QString> listed(order.cbegin(), order.cend());
    QHash<QString, QStringList> atGroupTop;
    QStringList atEnd;
    for (const auto& task : store.fItems) {
        if (!view || !view->ShowThisTask(task.get()) || listed.contains(task->fUID))
            continue;
        if (!task->fGroupID.isEmpty() && listed.contains(task->fGroupID))
            atGroupTop[task->fGroupID].prepend(task->fUID);
        else
            atEnd.append(task->fUID);
    }
    if (atGroupTop.isEmpty() && atEnd.isEmpty())
        return false;
    QStringList placed;
    placed.reserve(order.size() + atEnd.size());
    for (const QString& entry : std::as_const(order)) {
        placed.append(entry);
        if (IsGroupOrderEntry(entry)) {
            if (const auto found = atGroupTop.constFind(entry); found != atGroupTop.cend())
                placed.append(*found);
        }
    }
    placed.append(atEnd);
    order = std::move(placed);
    return true;
}

} // namespace

bool RepairMainList(TZB_Main& store, const TZB_Filter* view) {
    QStringList& order = store.fMainList;
    bool changed = false;
    if (!order.contains(FixedIdGroup.toString())) {
        order.append(FixedIdGroup.toString());
        changed = true;
    }
    changed |= DropBadEntries(store, order);
    changed |= AddMissingGroups(store, order);
    MoveDefaultBlockToEnd(order);
    changed |= PlaceUnlistedTasks(store, view, order);
    return changed;
}

void ApplyMainListGroups(TZB_Main& store) {
    const TZB_Group* current = store.GetDefaultGroup();
    for (const QString& entry : std::as_const(store.fMainList)) {
        if (IsGroupOrderEntry(entry)) {
            const TZB_Group* group = store.GetGroupByUID(entry);
            current = group ? group : store.GetDefaultGroup();
        } else if (TZB_Task* task = store.GetTaskByUID(entry)) {
            task->SetGroup(current, false, false);
        }
    }
}
