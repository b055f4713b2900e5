#pragma once

#include <QList>

class TZB_Group;
class TZB_Main;
class TZB_Task;

// What was dragged on the board, or what it was dropped on. The widget fills in the column's
// group itself, so nothing here guesses a card's column from its task.
enum class BoardItemKind { None, Card, Header, Column };

struct BoardItem {
    BoardItemKind kind = BoardItemKind::None;
    TZB_Task* task = nullptr;   // cards
    TZB_Group* group = nullptr; // the column the item belongs to
    bool selected = false;      // cards: selected in their column
};

enum class BoardDropAction { Nothing, MoveColumn, MoveCards };

// Whether a drop moves a column, moves the selected cards, or does nothing: nothing without a
// source or target, on itself, without both groups, and for a card dropped on a selected card of
// its own column. Whether a column move is allowed is MoveBoardColumn's to say.
BoardDropAction DecideBoardDrop(const BoardItem& source, const BoardItem& target);

// Moves the source group's block of the main-list order directly after the target group's block
// and queues the order. Nothing (false) when either group is the default group or has no entry,
// when both are the same, or when the source already stands directly after the target. Both moves
// send the store's OrderChanged when they move anything.
bool MoveBoardColumn(TZB_Main& store, const TZB_Group* source, const TZB_Group* target);

// Moves cards to the target column: `cards` are the selected cards of the source column, top to
// bottom (the dragged card among them); `dragged` is the pressed card; `targetCard` the card
// dropped on, or null for a drop on the header or the empty part of the column. The tasks land
// before the target card, or after it when the move goes down its own column, and at the top of
// the column for a header. Tasks from another group take the target group (marked changed, not
// repainted); the order is queued. Answers whether anything moved.
bool MoveBoardCards(TZB_Main& store, const QList<TZB_Task*>& cards, const TZB_Task* dragged,
                    TZB_Group* targetGroup, const TZB_Task* targetCard);
