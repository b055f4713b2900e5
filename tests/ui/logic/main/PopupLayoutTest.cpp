/*
 * Checks PopupLayout, which places notification popups in columns along the right edge of a work
 * area. PlaceNewPopup finds a spot for one new popup among those already open; LayOutPopups stacks
 * a whole list of open popups afresh. Columns fill from the bottom up, or from the top down when
 * fromTop is set, with 16 pixels between popups. A popup that no longer fits starts a new column
 * to the left. Table cases check exact points, and a churn test checks that no placement overlaps
 * another popup or leaves the area.
 */
#include "ui/logic/main/PopupLayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Popup width, and the two heights the cases use: a plain popup and one with a link.
constexpr int kWidth = 320;
constexpr int kSimple = 130;
constexpr int kWithLink = 146;

// Bottom-up, the first plain popup sits at 1040 - 52 - 130 = 858, the next at 858 - 16 - 130 =
// 712, then 566.
const QRect kDesktop(0, 0, 1920, 1040);
// Three simple popups fill a column of this one.
const QRect kShortDesktop(0, 0, 1920, 500);
// A second screen below and right of the first.
const QRect kOffsetDesktop(1920, 1080, 1280, 500);

constexpr int kColumn1 = 1920 - 16 - kWidth; // 1584
// One popup width and a 16-pixel gap left of the first column: 1584 - 320 - 16 = 1248.
constexpr int kColumn2 = kColumn1 - kWidth - 16;

// Rectangle of a popup already open at the given top-left corner.
QRect Open(int x, int y, int height = kSimple) {
    return {x, y, kWidth, height};
}

struct PlaceCase {
    const char* name;
    QRect desktop;
    int height;
    QList<QRect> open;
    bool fromTop;
    QPoint expected;
};

// Lets the test framework print a failing case by its name rather than as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PlaceNewPopupTest : public testing::TestWithParam<PlaceCase> {};

// On the offset area the right edge is 1920 + 1280 = 3200, so x = 3200 - 16 - 320 = 2864, and the
// first y is 1580 - 52 - 130 = 1398. After 1106 the column counts as full, measured from the
// area's own top at 1080, not from 0.
TEST_P(PlaceNewPopupTest, PutsThePopupWhereItBelongs) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PopupLayout::PlaceNewPopup(c.desktop, QSize(kWidth, c.height), c.open, c.fromTop), c.expected);
}

// Instances are named after their cases, so the names must stay valid test-name characters. On the
// 500-high area a column holds 318, 172 and 26; a fourth popup would start at 26 - 146 = -120,
// above the top margin, so it opens kColumn2 at 318. From the top, 16, 162 and 308 fill it, since
// 454 + 130 passes 500 - 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceNewPopupTest,
    testing::Values(
        // Bottom edge 52 above the work area's bottom, 16 from its right edge.
        PlaceCase{"First", kDesktop, kSimple, {}, false, {kColumn1, 858}},
        PlaceCase{"SecondSixteenAbove", kDesktop, kSimple, {Open(kColumn1, 858)}, false, {kColumn1, 712}},
        PlaceCase{"ThirdAboveSecond",
                  kDesktop,
                  kSimple,
                  {Open(kColumn1, 858), Open(kColumn1, 712)},
                  false,
                  {kColumn1, 566}},
        PlaceCase{"LinkPopupAboveSimple", kDesktop, kWithLink, {Open(kColumn1, 858)}, false, {kColumn1, 696}},
        PlaceCase{"SimpleAboveLinkPopup",
                  kDesktop,
                  kSimple,
                  {Open(kColumn1, 842, kWithLink)},
                  false,
                  {kColumn1, 696}},
        PlaceCase{"FreedBottomSlotReused", kDesktop, kSimple, {Open(kColumn1, 712)}, false, {kColumn1, 858}},
        PlaceCase{"FreedMiddleSlotReused",
                  kDesktop,
                  kSimple,
                  {Open(kColumn1, 858), Open(kColumn1, 566)},
                  false,
                  {kColumn1, 712}},
        PlaceCase{"FullColumnOpensNewOne",
                  kShortDesktop,
                  kSimple,
                  {Open(kColumn1, 318), Open(kColumn1, 172), Open(kColumn1, 26)},
                  false,
                  {kColumn2, 318}},
        PlaceCase{"SecondColumnStacks",
                  kShortDesktop,
                  kSimple,
                  {Open(kColumn1, 318), Open(kColumn1, 172), Open(kColumn1, 26), Open(kColumn2, 318)},
                  false,
                  {kColumn2, 172}},
        PlaceCase{
            "OtherColumnNoClash", kShortDesktop, kSimple, {Open(kColumn2, 318)}, false, {kColumn1, 318}},
        PlaceCase{"OffsetWorkAreaColumnsByItsOwnTop",
                  kOffsetDesktop,
                  kSimple,
                  {Open(2864, 1398), Open(2864, 1252), Open(2864, 1106)},
                  false,
                  {2864 - kWidth - 16, 1398}},
        PlaceCase{"FromTopFirst", kDesktop, kSimple, {}, true, {kColumn1, 16}},
        PlaceCase{"FromTopBelowLinkPopup",
                  kDesktop,
                  kSimple,
                  {Open(kColumn1, 16, kWithLink)},
                  true,
                  {kColumn1, 178}},
        PlaceCase{"FromTopFullColumn",
                  kShortDesktop,
                  kSimple,
                  {Open(kColumn1, 16), Open(kColumn1, 162), Open(kColumn1, 308)},
                  true,
                  {kColumn2, 16}}),
    [](const testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.name); });

struct LayoutCase {
    const char* name;
    QRect desktop;
    QList<int> heights;
    bool fromTop;
    QList<QPoint> expected;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class LayOutPopupsTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayOutPopupsTest, StacksOpenPopupsWithoutGaps) {
    const LayoutCase& c = GetParam();
    QList<QSize> sizes;
    for (int height : c.heights)
        sizes.append(QSize(kWidth, height));
    // Only heights are given: LayOutPopups places them in list order with no gaps, while
    // PlaceNewPopup fills freed slots among popups that stay put.
    EXPECT_EQ(PopupLayout::LayOutPopups(c.desktop, sizes, c.fromTop), c.expected);
}

// MixedHeights: 1040 - 52 - 146 = 842, then 842 - 16 - 130 = 696, then 696 - 16 - 146 = 534.
// FromTopMixed: 16, then 16 + 130 + 16 = 162, then 162 + 146 + 16 = 324.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayOutPopupsTest,
    testing::Values(
        LayoutCase{"None", kDesktop, {}, false, {}},
        LayoutCase{"Three",
                   kDesktop,
                   {kSimple, kSimple, kSimple},
                   false,
                   {{kColumn1, 858}, {kColumn1, 712}, {kColumn1, 566}}},
        // After the middle one of three closed, the newest moves down into its place.
        LayoutCase{
            "AfterMiddleClosed", kDesktop, {kSimple, kSimple}, false, {{kColumn1, 858}, {kColumn1, 712}}},
        LayoutCase{"MixedHeights",
                   kDesktop,
                   {kWithLink, kSimple, kWithLink},
                   false,
                   {{kColumn1, 842}, {kColumn1, 696}, {kColumn1, 534}}},
        LayoutCase{"NewColumn",
                   kShortDesktop,
                   {kSimple, kSimple, kSimple, kSimple},
                   false,
                   {{kColumn1, 318}, {kColumn1, 172}, {kColumn1, 26}, {kColumn2, 318}}},
        LayoutCase{"FromTopMixed",
                   kDesktop,
                   {kSimple, kWithLink, kSimple},
                   true,
                   {{kColumn1, 16}, {kColumn1, 162}, {kColumn1, 324}}}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

// Popups of mixed heights come and go; however they are placed, a new one never meets an open
// one (nor comes closer than 16 pixels above it) and never leaves the work area.
TEST(PopupLayout, MixedHeightsComingAndGoingNeverOverlap) {
    // Runs once bottom-up and once top-down, both on the short area, so columns fill and new ones
    // open.
    for (const bool fromTop : {false, true}) {
        QList<QRect> open;
        const QList<int> heights = {kSimple, kWithLink, kSimple, kSimple, kWithLink};
        // Forty popups cycle through five heights. Every third step one popup closes, so gaps open
        // in the stack.
        for (int n = 0; n < 40; ++n) {
            const int height = heights[n % heights.size()];
            const QPoint place =
                PopupLayout::PlaceNewPopup(kShortDesktop, QSize(kWidth, height), open, fromTop);
            const QRect added(place, QSize(kWidth, height));
            ASSERT_GE(added.top(), kShortDesktop.top() + 16) << n;
            // Both limits keep 16 pixels inside the area; bottom() is the last row, hence the + 1.
            ASSERT_LE(added.top() + added.height(), kShortDesktop.bottom() + 1 - 16) << n;
            // The new popup and the 16 pixels below it stay clear of every open popup.
            const QRect claimed = added.adjusted(0, 0, 0, 16);
            for (const QRect& other : std::as_const(open))
                ASSERT_FALSE(claimed.intersects(other))
                    << "popup " << n << " at " << place.y() << " meets one at " << other.y();
            open.append(added);
            // The index n % size moves around: at n = 2 it removes the popup just added, and at n
            // = 5, with five open, it removes the oldest.
            if (n % 3 == 2)
                open.removeAt(n % open.size());
        }
    }
}

} // namespace
