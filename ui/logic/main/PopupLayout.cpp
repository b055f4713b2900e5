#include "ui/logic/main/PopupLayout.h"

namespace PopupLayout {

namespace {

int RightEdge(const QRect& desktop) {
    return desktop.x() + desktop.width();
}

int BottomEdge(const QRect& desktop) {
    return desktop.y() + desktop.height();
}

int ColumnX(const QRect& desktop, int width) {
    return RightEdge(desktop) - kGap - width;
}

// Above this top a popup would come closer than one gap to the top of the work area.
int HighestTop(const QRect& desktop) {
    return desktop.y() + kGap;
}

// Stacking downwards, a popup must still end well above the bottom of the work area.
int LowestTop(const QRect& desktop, int height) {
    return BottomEdge(desktop) - 2 * kGap - kGap - height;
}

// The new popup claims its own height plus one gap below it; it clashes with an open popup
// when those spans overlap.
bool Clashes(int y, int height, const QRect& open) {
    const int claimedEnd = y + height + kGap;
    const int openBottom = open.y() + open.height();
    return y < openBottom && open.y() < claimedEnd;
}

} // namespace

int ColumnStartY(const QRect& desktop, int height, bool fromTop) {
    if (fromTop)
        return HighestTop(desktop);
    return BottomEdge(desktop) - kGap - height - kGap - kBottomReserve;
}

QPoint PlaceNewPopup(const QRect& desktop, const QSize& size, const QList<QRect>& openPopups, bool fromTop) {
    const int width = size.width();
    const int height = size.height();
    int x = ColumnX(desktop, width);
    int y = ColumnStartY(desktop, height, fromTop);

    // Every move goes strictly up (or down) within a column, or to a new column, so the passes end.
    bool moved = true;
    while (moved) {
        moved = false;
        for (const QRect& open : openPopups) {
            if (open.x() != x || !Clashes(y, height, open))
                continue;
            if (fromTop) {
                y = open.y() + open.height() + kGap;
                if (y > LowestTop(desktop, height)) {
                    x -= width + kGap;
                    y = HighestTop(desktop);
                }
            } else {
                y = open.y() - height - kGap;
                if (y < HighestTop(desktop)) {
                    x -= width + kGap;
                    y = ColumnStartY(desktop, height, false);
                }
            }
            moved = true;
            break;
        }
    }
    return {x, y};
}

QList<QPoint> LayOutPopups(const QRect& desktop, const QList<QSize>& sizes, bool fromTop) {
    QList<QPoint> places;
    places.reserve(sizes.size());
    int x = 0;
    int y = 0;
    int previousHeight = 0;
    for (const QSize& size : sizes) {
        const int width = size.width();
        const int height = size.height();
        if (places.isEmpty()) {
            x = ColumnX(desktop, width);
            y = ColumnStartY(desktop, height, fromTop);
        } else if (fromTop) {
            y += previousHeight + kGap;
            if (y > LowestTop(desktop, height)) {
                x -= width + kGap;
                y = HighestTop(desktop);
            }
        } else {
            y -= height + kGap;
            if (y < HighestTop(desktop)) {
                x -= width + kGap;
                y = ColumnStartY(desktop, height, false);
            }
        }
        places.append({x, y});
        previousHeight = height;
    }
    return places;
}

} // namespace PopupLayout
