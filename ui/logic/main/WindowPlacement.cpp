#include "ui/logic/main/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

int CentredStart(int start, int room, int length) {
    return length >= room ? start : start + (room - length) / 2;
}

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

} // namespace WindowPlacement
