#pragma once

class QEvent;

// What an event the application sees while a card or a column is dragged on the board does to
// the drag. Only the left button's release drops; whatever takes that release away, or starts
// something else under the held button, ends the drag as Esc does, so that nothing moves that
// the user did not let go.
enum class BoardDragTurn {
    GoesOn,        // the drag goes on; the event goes its way
    Cancelled,     // the drag ends without a drop; the event goes its way
    CancelledByIt, // the drag ends without a drop, and the event is spent on that
};

// Whom the event is sent to.
struct BoardDragReceiver {
    bool popup = false;       // a popup window: a menu, a drop-down list
    bool boardWindow = false; // the window the board stands in
};

BoardDragTurn BoardDragTurnFor(const QEvent& event, const BoardDragReceiver& receiver);
