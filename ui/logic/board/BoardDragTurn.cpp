#include "ui/logic/board/BoardDragTurn.h"

#include <QKeyEvent>
#include <QMouseEvent>

BoardDragTurn BoardDragTurnFor(const QEvent& event, const BoardDragReceiver& receiver) {
    switch (event.type()) {
    case QEvent::KeyPress:
        return static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape ? BoardDragTurn::CancelledByIt
                                                                            : BoardDragTurn::GoesOn;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A left press means its release went elsewhere: the click starts afresh. Another button
        // would open a menu, or act, under the held left button.
        return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton
                   ? BoardDragTurn::Cancelled
                   : BoardDragTurn::CancelledByIt;
    case QEvent::Show:
        // A menu takes the pointer, and the release with it.
        return receiver.popup ? BoardDragTurn::Cancelled : BoardDragTurn::GoesOn;
    case QEvent::WindowDeactivate:
        return receiver.boardWindow ? BoardDragTurn::Cancelled : BoardDragTurn::GoesOn;
    case QEvent::ApplicationStateChange:
        return static_cast<const QApplicationStateChangeEvent&>(event).applicationState() ==
                       Qt::ApplicationActive
                   ? BoardDragTurn::GoesOn
                   : BoardDragTurn::Cancelled;
    default:
        return BoardDragTurn::GoesOn;
    }
}
