#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window and its callouts go, widget-free: the window centred on the screen's work
// area, a callout kept inside the window.
namespace WindowPlacement {

// The top-left corner that centres `size` in `area`. Along an axis where it does not fit, the
// area's start, so that the title bar and the left edge stay within reach.
QPoint Centred(const QRect& area, const QSize& size);

// `wanted` moved the least that makes it lie inside `area`: back from the right and bottom edges,
// then from the left and top ones, which win when it is larger than the area.
QPoint KeptInside(const QRect& area, const QRect& wanted);

} // namespace WindowPlacement
