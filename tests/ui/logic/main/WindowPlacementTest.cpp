/*
 * Checks the WindowPlacement helpers against one work area whose origin is (100, 40) and whose far
 * edges are x 1500 and y 900. Centred places a whole window, and KeptInside, UnderAnchor and
 * BesidePointer place a callout. Each table case pulls the result back into the area, and the left
 * and top edges win when it cannot fit.
 */
#include "ui/logic/main/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// A work area that starts away from the origin, as on a second screen or below a top panel.
const QRect kArea(100, 40, 1400, 860);

TEST(WindowPlacement, CentresWhatFitsAndKeepsTheStartOfWhatDoesNot) {
    struct Case {
        const char* name;
        QSize size;
        QPoint expected;
    };
    // Spare room is split evenly: 1400 - 1060 = 340 gives 170 and 860 - 590 = 270 gives 135. With
    // 341 and 271 spare, the halves round down to the same 170 and 135.
    const Case cases[] = {
        {"fits", {1060, 590}, {100 + 170, 40 + 135}},
        {"odd spare pixels round down", {1059, 589}, {100 + 170, 40 + 135}},
        {"exactly the area", {1400, 860}, {100, 40}},
        {"too wide: left edge on screen, still centred in height", {1600, 590}, {100, 40 + 135}},
        {"too tall: title bar on screen, still centred in width", {1060, 1000}, {100 + 170, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::Centred(kArea, c.size), c.expected);
    }
}

TEST(WindowPlacement, KeepsACalloutInsideTheWindow) {
    struct Case {
        const char* name;
        QRect wanted;
        QPoint expected;
    };
    // A 300-wide callout at x 1350 would end at 1650, so it moves to 1500 - 300 = 1200. At x 1200
    // it ends exactly at 1500 and stays.
    const Case cases[] = {
        {"inside stays", {400, 300, 300, 100}, {400, 300}},
        {"past the right edge moves left", {1350, 300, 300, 100}, {1500 - 300, 300}},
        {"touching the right edge stays", {1200, 300, 300, 100}, {1200, 300}},
        {"past the bottom moves up", {400, 850, 300, 100}, {400, 900 - 100}},
        {"past the left and top edges moves in", {60, 10, 300, 100}, {100, 40}},
        {"past a corner moves both ways", {1400, 880, 300, 100}, {1200, 800}},
        {"wider than the window: its left edge shows", {300, 300, 1600, 100}, {100, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::KeptInside(kArea, c.wanted), c.expected);
    }
}

TEST(WindowPlacement, PutsACalloutUnderItsAnchorAlongItsRightEdge) {
    struct Case {
        const char* name;
        QRect anchor;
        QPoint expected;
    };
    const QSize size(240, 90);
    // Right edges meet: 700 + 18 = 718 gives x 478, and y is the anchor's bottom, 238. At x 150
    // this would be -72, so the left edge 100 wins.
    const Case cases[] = {
        {"under the glyph, right edges together", {700, 200, 18, 38}, {718 - 240, 238}},
        {"a glyph near the left edge: the callout moves right", {150, 200, 18, 38}, {100, 238}},
        {"a glyph near the bottom: the callout moves up", {700, 850, 18, 38}, {718 - 240, 900 - 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::UnderAnchor(kArea, c.anchor, size), c.expected);
    }
}

TEST(WindowPlacement, PutsACalloutBesideThePointerOnTheSideWithRoom) {
    struct Case {
        const char* name;
        QPoint pointer;
        QPoint expected;
    };
    const QSize size(210, 88);
    const QPoint offset(12, -44);
    // At 1450 the right side would end at 1672, so the callout goes left to 1228. At 1600 neither
    // side fits, so it is clamped to 1500 - 210.
    const Case cases[] = {
        {"room on the right", {400, 300}, {412, 256}},
        {"just room on the right", {1500 - 12 - 210, 300}, {1500 - 210, 256}},
        {"no room on the right: left of the pointer", {1450, 300}, {1450 - 12 - 210, 256}},
        {"near the top: moved down into the area", {400, 60}, {412, 40}},
        {"a pointer beyond the right edge: kept inside", {1600, 300}, {1500 - 210, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::BesidePointer(kArea, c.pointer, size, offset), c.expected);
    }
}

} // namespace
