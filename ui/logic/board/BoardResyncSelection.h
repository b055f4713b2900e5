#pragma once

#include "ui/logic/board/BoardLayout.h"

#include <QList>

#include <vector>

class TZB_Group;
class TZB_Task;

// The cards a column keeps selected after the board followed the order.
struct BoardSelection {
    TZB_Group* group = nullptr;   // the column that holds them; null when none stays selected
    std::vector<TZB_Task*> cards; // top to bottom

    bool operator==(const BoardSelection&) const = default;
};

// The board holds its selection in one column. After a resync, every selected card that still
// stands in that column (`heldBy`; null when the column went) stays selected, wherever the order
// put it. When none stands there any more, the selection goes with the cards to the column where
// the first of them now stands, as a drop or an ungroup takes them there.
BoardSelection KeepBoardSelection(const std::vector<BoardColumn>& columns, const TZB_Group* heldBy,
                                  const QList<TZB_Task*>& selected);
