/*
 * Handles drag-and-drop on the board. DecideBoardDrop classifies a drop, and then MoveBoardColumn
 * or MoveBoardCards rearranges the store's fMainList order of group and task entries. Both queue
 * the main list for saving and emit OrderChanged only when something moved.
 */
#include "core/store/BoardMoves.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/store/OrderBlocks.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include <algorithm>

BoardDropAction DecideBoardDrop(const BoardItem& source, const BoardItem& target) {
    if (source.kind == BoardItemKind::None || target.kind == BoardItemKind::None)
        return BoardDropAction::Nothing;
    if (!source.group || !target.group)
        return BoardDropAction::Nothing;
    if (source.kind == BoardItemKind::Header) {
        if (target.kind == BoardItemKind::Header && target.group == source.group)
            return BoardDropAction::Nothing;
        return BoardDropAction::MoveColumn;
    }
    if (source.kind != BoardItemKind::Card || !source.task)
        return BoardDropAction::Nothing;
    if (target.kind == BoardItemKind::Card) {
        if (!target.task || target.task == source.task)
            return BoardDropAction::Nothing;
        if (target.selected && target.group == source.group)
            return BoardDropAction::Nothing;
    }
    return BoardDropAction::MoveCards;
}

bool MoveBoardColumn(TZB_Main& store, const TZB_Group* source, const TZB_Group* target) {
    const TZB_Group* defaultGroup = store.GetDefaultGroup();
    if (!source || !target || source == target || source == defaultGroup || target == defaultGroup)
        return false;
    QStringList& order = store.fMainList;
    const qsizetype sourceAt = order.indexOf(source->fUID);
    const qsizetype targetAt = order.indexOf(target->fUID);
    if (sourceAt < 0 || targetAt < 0)
        return false;
    // OrderBlockEnd gives the index just past a block; when that equals sourceAt, the source
    // already follows the target's block.
    if (OrderBlockEnd(order, targetAt) == sourceAt)
        return false;
    const qsizetype sourceEnd = OrderBlockEnd(order, sourceAt);
    const QStringList block = order.mid(sourceAt, sourceEnd - sourceAt);
    order.remove(sourceAt, sourceEnd - sourceAt);
    // Looked up again after the removal, since removing a block that stands before the target
    // shifts it. Example: with blocks G1,a,b and G2,c, moving G1 removes three entries, finds G2's
    // block ending at 2 and gives G2,c,G1,a,b.
    const qsizetype place = OrderBlockEnd(order, order.indexOf(target->fUID));
    for (qsizetype i = 0; i < block.size(); ++i)
        order.insert(place + i, block.at(i));
    QueueSettingsSave(ssMainList);
    emit store.OrderChanged();
    return true;
}

bool MoveBoardCards(TZB_Main& store, const QList<TZB_Task*>& cards, const TZB_Task* dragged,
                    TZB_Group* targetGroup, const TZB_Task* targetCard) {
    if (cards.isEmpty() || !targetGroup || (targetCard && cards.contains(targetCard)))
        return false;
    QStringList& order = store.fMainList;
    const QString anchor = targetCard ? targetCard->fUID : targetGroup->fUID;
    const qsizetype anchorAt = order.indexOf(anchor);
    if (anchorAt < 0)
        return false;
    const qsizetype draggedAt = dragged ? order.indexOf(dragged->fUID) : -1;
    const QString key = TaskGroupKey(store, targetGroup);
    const bool sameGroup = dragged && dragged->fGroupID == key;
    // A move down its own column lands after the target card. Example: in G,t1,t2,t3 with t1
    // dropped on t3, t1 is removed, t3 is then at 2, down adds 1, and the result is G,t2,t3,t1.
    const bool down = sameGroup && draggedAt >= 0 && draggedAt < anchorAt;

    for (TZB_Task* task : cards) {
        // The default group's tasks carry no identifier, so a move inside it changes no task.
        if (task->fGroupID != key)
            task->SetGroup(targetGroup, false, true);
        order.removeAll(task->fUID);
    }
    qsizetype place = order.indexOf(anchor);
    // A drop on the header anchors on the group entry, so the tasks go right after it, at the top
    // of the column.
    if (IsGroupOrderEntry(anchor))
        ++place;
    if (down)
        ++place;
    // Keeps the insert inside the list and never at index 0.
    place = std::clamp<qsizetype>(place, 1, order.size());
    for (TZB_Task* task : cards)
        order.insert(place++, task->fUID);
    QueueSettingsSave(ssMainList);
    emit store.OrderChanged();
    return true;
}
