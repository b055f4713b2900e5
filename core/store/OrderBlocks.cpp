/*
 * A block ends at the next entry starting with "G" or at the list's end. The default group, and a
 * null one, map to an empty task group key.
 */
#include "core/store/OrderBlocks.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

qsizetype OrderBlockEnd(const QStringList& order, qsizetype at) {
    qsizetype end = at + 1;
    while (end < order.size() && !IsGroupOrderEntry(order.at(end)))
        ++end;
    return end;
}

QString TaskGroupKey(const TZB_Main& store, const TZB_Group* group) {
    return !group || group == store.GetDefaultGroup() ? QString() : group->fUID;
}
