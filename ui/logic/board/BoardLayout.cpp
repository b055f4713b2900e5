#include "ui/logic/board/BoardLayout.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "ui/logic/list/OrderTaskPicker.h"

#include <QSet>

#include <algorithm>

BoardBuild BuildBoard(TZB_Main& store, const TZB_Filter& view, const TaskSearch& search,
                      const QSet<const TZB_Task*>& shown) {
    BoardBuild build;
    OrderTaskPicker picker(view, search, shown);
    QSet<const TZB_Group*> known;
    // Tasks standing before any group entry wait for their own group's column.
    std::vector<TZB_Task*> beforeFirstGroup;
    BoardColumn* current = nullptr;
    for (const QString& entry : std::as_const(store.fMainList)) {
        if (entry.size() <= 3)
            continue;
        if (entry.startsWith(u'G')) {
            // An unknown group changes nothing: its tasks stay in the column before it.
            TZB_Group* group = store.GetGroupByUID(entry);
            if (group && !known.contains(group)) {
                known.insert(group);
                build.columns.push_back({group, {}});
                current = &build.columns.back();
            }
            continue;
        }
        TZB_Task* task = picker.Pick(store, entry);
        if (!task)
            continue;
        if (current)
            current->cards.push_back(task);
        else
            beforeFirstGroup.push_back(task);
    }
    for (TZB_Task* task : beforeFirstGroup) {
        const TZB_Group* group = store.GroupOf(*task);
        auto column = std::find_if(build.columns.begin(), build.columns.end(),
                                   [group](const BoardColumn& c) { return c.group == group; });
        if (column != build.columns.end())
            column->cards.push_back(task);
    }
    // The default group closes the board even when a damaged order puts it elsewhere.
    const TZB_Group* defaultGroup = store.GetDefaultGroup();
    std::stable_partition(build.columns.begin(), build.columns.end(),
                          [defaultGroup](const BoardColumn& c) { return c.group != defaultGroup; });
    build.removedFromOrder = picker.Completed();
    DropFromOrder(store, build.removedFromOrder);
    return build;
}
