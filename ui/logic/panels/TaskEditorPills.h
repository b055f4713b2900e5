#pragma once

#include <QList>
#include <QPoint>

// The places of the label pills in the editor's labels block: they run left to right from
// (44, 64) with 10 pixels between them, and a pill that would reach within 26 pixels of the
// panel's right edge starts a new line 36 lower at x 44.

struct PillPlacement {
    QList<QPoint> places; // one per width given, the "Add" pill last when there is one
    int blockHeight = 0;
};

// The width of a pill whose text is `textWidth` wide, and that of the "Add" pill.
int LabelPillWidth(int textWidth);
int AddPillWidth(int textWidth);

// `widths`: the pills' widths, the "Add" pill's last when it shows. `emptyAndCardMissing`: the
// task has no labels and its Trello card is not loaded, so the block closes right under the line.
PillPlacement PlacePills(const QList<int>& widths, int panelWidth, bool emptyAndCardMissing);

// The boxes of the label callout: from (12, 12), 10 pixels apart, a box that would reach within
// 26 pixels of the callout's right edge starting a new line 36 lower; the callout is as high as
// the last line's top plus 55.
struct CalloutPlacement {
    QList<QPoint> places;
    int height = 0;
};
int LabelBoxWidth(int textWidth);
CalloutPlacement PlaceLabelBoxes(const QList<int>& widths, int calloutWidth);
