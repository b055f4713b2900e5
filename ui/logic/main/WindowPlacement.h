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

// A callout of `size` about a control's `anchor` (a menu glyph at a column's right end): just
// below it, its right edge on the anchor's, kept inside `area`. It stays under the column the
// glyph belongs to rather than spilling over the next one.
QPoint UnderAnchor(const QRect& area, const QRect& anchor, const QSize& size);

// A callout of `size` beside the `pointer`: `offset` right of it and that much up or down; where
// the right side has no room in `area`, as far left of it instead. Kept inside `area`.
QPoint BesidePointer(const QRect& area, const QPoint& pointer, const QSize& size, const QPoint& offset);

} // namespace WindowPlacement
