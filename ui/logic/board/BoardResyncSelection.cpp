/*
 * Works out which cards stay selected after the board's columns were rebuilt, keeping the
 * selection within one column.
 */
#include "ui/logic/board/BoardResyncSelection.h"

#include <QSet>

#include <algorithm>

namespace {

BoardSelection SelectedIn(const BoardColumn& column, const QSet<const TZB_Task*>& selected) {
    BoardSelection kept{column.group, {}};
    for (TZB_Task* card : column.cards)
        if (selected.contains(card))
            kept.cards.push_back(card);
    // A null group marks a column that keeps none of the selected cards.
    if (kept.cards.empty())
        kept.group = nullptr;
    return kept;
}

} // namespace

BoardSelection KeepBoardSelection(const std::vector<BoardColumn>& columns, const TZB_Group* heldBy,
                                  const QList<TZB_Task*>& selected) {
    if (selected.isEmpty())
        return {};
    const QSet<const TZB_Task*> wanted(selected.cbegin(), selected.cend());
    // The held column is tried first; if it is gone or keeps none of the cards, the search below
    // runs.
    if (heldBy) {
        const auto held = std::find_if(columns.cbegin(), columns.cend(), [heldBy](const BoardColumn& column) {
            return column.group == heldBy;
        });
        if (held != columns.cend())
            if (BoardSelection kept = SelectedIn(*held, wanted); kept.group)
                return kept;
    }
    // Goes through the selection in its own order, so the column holding the earliest selected
    // task that still has a card wins.
    for (const TZB_Task* first : selected)
        for (const BoardColumn& column : columns)
            if (std::find(column.cards.cbegin(), column.cards.cend(), first) != column.cards.cend())
                return SelectedIn(column, wanted);
    return {};
}
