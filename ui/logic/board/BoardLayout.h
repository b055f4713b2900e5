#pragma once

#include "ui/logic/search/TaskSearch.h"

#include <QSet>
#include <QStringList>

#include <vector>

class TZB_Filter;
class TZB_Group;
class TZB_Main;
class TZB_Task;

// One column of the board: a group and the cards of its open tasks, top to bottom.
struct BoardColumn {
    TZB_Group* group = nullptr;
    std::vector<TZB_Task*> cards;

    bool operator==(const BoardColumn&) const = default;
};

struct BoardBuild {
    std::vector<BoardColumn> columns;
    QStringList removedFromOrder; // completed tasks dropped from the main-list order
};

// The board of view 1: a column per known group in the main-list order, each holding the open
// tasks of its block that pass the search. Unlike the list, a collapsed group shows its cards.
// The default group's column always comes last. Completed tasks met on the way leave the order
// (see removedFromOrder); a task gets one card however often the order names it. A resync passes
// the tasks that have a card now (`shown`): like the list's rows, they keep their cards and their
// entries, completed a moment ago or no longer searched for, until the next build.
BoardBuild BuildBoard(TZB_Main& store, const TZB_Filter& view, const TaskSearch& search,
                      const QSet<const TZB_Task*>& shown = {});
