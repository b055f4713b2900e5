/*
 * Checks BoardDragTurnFor, which judges from one application event and a description of its
 * receiver whether a board drag goes on or ends. Each case makes a fresh event and compares the
 * turn returned. Esc and presses of other buttons give CancelledByIt. A second left press, a popup
 * showing, the board's window being deactivated and the application going inactive give Cancelled.
 * All other cases go on.
 */
#include "ui/logic/board/BoardDragTurn.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

std::unique_ptr<QEvent> Press(QEvent::Type type, Qt::MouseButton button) {
    // The left button is always among the held buttons, as during a drag.
    return std::make_unique<QMouseEvent>(type, QPointF(5, 5), QPointF(5, 5), button, button | Qt::LeftButton,
                                         Qt::NoModifier);
}

std::unique_ptr<QEvent> Key(int key) {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier);
}

std::unique_ptr<QEvent> Plain(QEvent::Type type) {
    return std::make_unique<QEvent>(type);
}

struct Case {
    const char* name;
    // A factory, so the loop makes each case's event only when it checks that case.
    std::function<std::unique_ptr<QEvent>()> event;
    BoardDragReceiver receiver;
    BoardDragTurn turn;
};

// Only the left button's release drops; whatever takes it away or acts under the held button ends
// the drag, and the rest of what the application sees leaves it alone.
TEST(BoardDragTurn, WhatEndsADrag) {
    // The default receiver. popup sets the first of the two flags and board sets the second.
    const BoardDragReceiver widget;
    const BoardDragReceiver popup{true, false};
    const BoardDragReceiver board{false, true};
    const Case cases[] = {
        {"Esc", [] { return Key(Qt::Key_Escape); }, widget, BoardDragTurn::CancelledByIt},
        {"another key", [] { return Key(Qt::Key_A); }, widget, BoardDragTurn::GoesOn},
        {"the right button", [] { return Press(QEvent::MouseButtonPress, Qt::RightButton); }, widget,
         BoardDragTurn::CancelledByIt},
        {"the middle button", [] { return Press(QEvent::MouseButtonPress, Qt::MiddleButton); }, widget,
         BoardDragTurn::CancelledByIt},
        {"a double click of another button",
         [] { return Press(QEvent::MouseButtonDblClick, Qt::RightButton); }, widget,
         BoardDragTurn::CancelledByIt},
        {"the left button again: its release went elsewhere",
         [] { return Press(QEvent::MouseButtonPress, Qt::LeftButton); }, widget, BoardDragTurn::Cancelled},
        {"the left button's release", [] { return Press(QEvent::MouseButtonRelease, Qt::LeftButton); },
         widget, BoardDragTurn::GoesOn},
        {"a move", [] { return Press(QEvent::MouseMove, Qt::NoButton); }, widget, BoardDragTurn::GoesOn},
        {"a menu shows", [] { return Plain(QEvent::Show); }, popup, BoardDragTurn::Cancelled},
        {"a widget shows", [] { return Plain(QEvent::Show); }, widget, BoardDragTurn::GoesOn},
        {"the board's window shows", [] { return Plain(QEvent::Show); }, board, BoardDragTurn::GoesOn},
        {"the board's window is deactivated", [] { return Plain(QEvent::WindowDeactivate); }, board,
         BoardDragTurn::Cancelled},
        {"another window is deactivated", [] { return Plain(QEvent::WindowDeactivate); }, widget,
         BoardDragTurn::GoesOn},
        {"the application goes inactive",
         [] { return std::make_unique<QApplicationStateChangeEvent>(Qt::ApplicationInactive); }, widget,
         BoardDragTurn::Cancelled},
        {"the application is active",
         [] { return std::make_unique<QApplicationStateChangeEvent>(Qt::ApplicationActive); }, widget,
         BoardDragTurn::GoesOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The event made by c.event() lives only until the end of this statement.
        EXPECT_EQ(BoardDragTurnFor(*c.event(), c.receiver), c.turn);
    }
}

} // namespace
