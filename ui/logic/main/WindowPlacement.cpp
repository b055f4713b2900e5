/*
 * Computes top-left corners on each axis separately: centring, clamping into an area, and two
 * callout placements built on the clamp.
 */
#include "ui/logic/main/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// Integer halving: a room of 1000 and a length of 401 give start + 299; a length at or above the
// room gives the start.
int CentredStart(int start, int room, int length) {
    return length >= room ? start : start + (room - length) / 2;
}

// The min pulls the position back from the far edge, then the max from the near edge, so the near
// edge wins: start 0, room 100, length 150 and wanted 30 give max(0, min(30, -50)) = 0.
int StartInside(int start, int room, int wantedStart, int length) {
    return std::max(start, std::min(wantedStart, start + room - length));
}

} // namespace

QPoint Centred(const QRect& area, const QSize& size) {
    return {CentredStart(area.x(), area.width(), size.width()),
            CentredStart(area.y(), area.height(), size.height())};
}

QPoint KeptInside(const QRect& area, const QRect& wanted) {
    return {StartInside(area.x(), area.width(), wanted.x(), wanted.width()),
            StartInside(area.y(), area.height(), wanted.y(), wanted.height())};
}

QPoint UnderAnchor(const QRect& area, const QRect& anchor, const QSize& size) {
    const QPoint wanted(anchor.x() + anchor.width() - size.width(), anchor.y() + anchor.height());
    return KeptInside(area, QRect(wanted, size));
}

QPoint BesidePointer(const QRect& area, const QPoint& pointer, const QSize& size, const QPoint& offset) {
    int x = pointer.x() + offset.x();
    // Flips to the pointer's left only when the right side overflows; the clamp then settles any
    // overflow that remains.
    if (x + size.width() > area.x() + area.width())
        x = pointer.x() - offset.x() - size.width();
    return KeptInside(area, QRect(QPoint(x, pointer.y() + offset.y()), size));
}

} // namespace WindowPlacement
