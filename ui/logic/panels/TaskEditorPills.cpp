/*
 * Lays out label pills in rows that run left to right and wrap, both for the editor's labels block
 * and for the label callout. The width functions turn text widths into pill or box widths. Those
 * widths, in display order, go to the placers, which return one point per width and the height the
 * block or callout needs.
 */
#include "ui/logic/panels/TaskEditorPills.h"

#include <algorithm>

namespace {

constexpr int kStartX = 44;
constexpr int kStartY = 64;
constexpr int kLineStep = 36;
constexpr int kGap = 10;
constexpr int kRightReserve = 26;

} // namespace

int LabelPillWidth(int textWidth) {
    // Text 10 wide gives 60. Text 0 wide gives the minimum of 52. Text 200 wide is capped at 150.
    return std::clamp(textWidth + 50, 52, 150);
}

int AddPillWidth(int textWidth) {
    // There is no minimum here: text 20 wide gives 50, and anything from 90 up gives 120.
    return std::min(textWidth + 30, 120);
}

PillPlacement PlacePills(const QList<int>& widths, int panelWidth, bool emptyAndCardMissing) {
    PillPlacement placement;
    QPoint cursor(kStartX, kStartY);
    for (const int width : widths) {
        // A pill wider than a whole line still starts at the line's beginning, never further down.
        if (cursor.x() != kStartX && cursor.x() + width + kRightReserve > panelWidth)
            cursor = QPoint(kStartX, cursor.y() + kLineStep);
        placement.places.append(cursor);
        cursor.rx() += width + kGap;
    }
    // The height is measured from the last line's top: a single line gives 64 + 44 = 108, or 74
    // when the block closes early.
    placement.blockHeight = cursor.y() + (emptyAndCardMissing ? 10 : 44);
    return placement;
}

int LabelBoxWidth(int textWidth) {
    return std::clamp(textWidth + 30, 52, 150);
}

CalloutPlacement PlaceLabelBoxes(const QList<int>& widths, int calloutWidth) {
    constexpr int kCalloutStart = 12;
    constexpr int kCalloutBottom = 55;
    CalloutPlacement placement;
    QPoint cursor(kCalloutStart, kCalloutStart);
    for (const int width : widths) {
        if (cursor.x() != kCalloutStart && cursor.x() + width + kRightReserve > calloutWidth)
            cursor = QPoint(kCalloutStart, cursor.y() + kLineStep);
        placement.places.append(cursor);
        cursor.rx() += width + kGap;
    }
    // With no boxes the cursor never moves, so the callout is 12 + 55 = 67 high.
    placement.height = cursor.y() + kCalloutBottom;
    return placement;
}
