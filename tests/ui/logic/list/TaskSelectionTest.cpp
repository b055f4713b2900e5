/*
 * Tests how TaskSelection changes the set of selected rows on left presses, right presses and
 * board-card presses, with and without Ctrl. Each case starts a selection from a list of rows,
 * applies one press and compares Rows() with the rows expected afterwards. A row of -1 stands for
 * a press on an empty area. A separate test checks how the constructor tidies its input.
 */
#include "ui/logic/list/TaskSelection.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// before and after are row lists, and right and card choose which press method is called.
struct PressCase {
    const char* name;
    std::vector<int> before;
    int row;
    bool ctrl;
    bool right;
    std::vector<int> after;
    bool card = false; // a press on a board card
};

// This makes gtest print the case's name in failure output instead of its raw bytes.
void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.name;
}

class TaskSelectionPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(TaskSelectionPress, FollowsTheListRules) {
    const PressCase& c = GetParam();
    TaskSelection selection(c.before);
    // A right press is checked first, so card only matters for left presses; no case sets both.
    if (c.right)
        selection.RightPress(c.row, c.ctrl);
    else if (c.card)
        selection.CardLeftPress(c.row, c.ctrl);
    else
        selection.LeftPress(c.row, c.ctrl);
    EXPECT_EQ(selection.Rows(), c.after);
}

const PressCase kCases[] = {
    {"PlainClickSelectsAlone", {1, 4}, 2, false, false, {2}},
    {"PlainClickOnOnlySelectedUnselects", {3}, 3, false, false, {}},
    // The pressed row flips after the others are cleared, so nothing stays selected.
    {"PlainClickOnOneOfSeveralSelectedClearsAll", {1, 3}, 3, false, false, {}},
    {"CtrlAddsARow", {1}, 4, true, false, {1, 4}},
    {"CtrlRemovesARow", {1, 4}, 1, true, false, {4}},
    {"EmptyAreaClearsAll", {0, 2}, -1, false, false, {}},
    {"RightOnUnselectedSelectsAlone", {1, 2}, 5, false, true, {5}},
    {"RightOnSelectedKeepsTheSelection", {1, 2}, 2, false, true, {1, 2}},
    {"RightWithCtrlAddsTheRow", {1}, 3, true, true, {1, 3}},
    {"RightOnEmptyAreaClearsAll", {1}, -1, false, true, {}},
    // A card is cleared with the others first and then flips, so a plain click always selects it.
    {"CardPlainClickOnOnlySelectedKeepsIt", {3}, 3, false, false, {3}, true},
    {"CardPlainClickOnOneOfSeveralSelectsItAlone", {1, 3}, 3, false, false, {3}, true},
    {"CardPlainClickSelectsAlone", {1, 4}, 2, false, false, {2}, true},
    {"CardCtrlRemovesACard", {1, 4}, 1, true, false, {4}, true},
    {"CardCtrlAddsACard", {1}, 4, true, false, {1, 4}, true},
    {"CardEmptyAreaClearsAll", {0, 2}, -1, false, false, {}, true},
};

// The case names become the test names, so they must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, TaskSelectionPress, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TaskSelection, StartsSortedWithoutRepeatsOrNegativeRows) {
    // {5, -1, 2, 5} is sorted, loses its repeated 5 and its negative row, and becomes {2, 5}.
    const TaskSelection selection({5, -1, 2, 5});
    EXPECT_EQ(selection.Rows(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(selection.IsSelected(5));
    EXPECT_FALSE(selection.IsSelected(-1));
}

} // namespace
