/*
 * Finds where a group's block ends in the main order, and gives the key a task's group is filed
 * under: empty for no group or the default group.
 */
#include "core/OrderBlocks.h"

#include "core/Group.h"
#include "core/Task.h"
#include "core/TaskStore.h"

qsizetype OrderBlockEnd(const QStringList& order, qsizetype at) {
    qsizetype end = at + 1;
    while (end < order.size() && !IsGroupOrderEntry(order.at(end)))
        ++end;
    return end;
}

QString TaskGroupKey(const TZB_Main& store, const TZB_Group* group) {
    return !group || group == store.GetDefaultGroup() ? QString() : group->fUID;
}
