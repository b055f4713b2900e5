#pragma once

#include <Qt>

#include <functional>

class QEvent;
class QPoint;

// The presses a panel's row list takes on its viewport: a press goes to `pressed`, a left double
// click to `doubleClicked`, and a move with a button held does nothing, so dragging selects no
// rows. Answers whether `event` was one of those; the caller passes any other event on.
bool TakeListPress(QEvent* event, const std::function<void(const QPoint&, Qt::MouseButton)>& pressed,
                   const std::function<void(const QPoint&)>& doubleClicked);
