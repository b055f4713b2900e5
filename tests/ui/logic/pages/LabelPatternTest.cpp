#include "ui/logic/pages/LabelPattern.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Boxes written as ten characters: '.' untouched, 'v' touched and ticked, 'o' touched and clear;
// an untouched box's tick does not matter, so '+' is untouched but ticked.
std::array<LabelBoxState, LabelPatternLength> Boxes(const char* marks) {
    std::array<LabelBoxState, LabelPatternLength> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const char mark = marks[i];
        boxes[i] = {mark == 'v' || mark == 'o', mark == 'v' || mark == '+'};
    }
    return boxes;
}

struct BoxesCase {
    const char* name;
    const char* boxes;
    const char* pattern;
};

void PrintTo(const BoxesCase& c, std::ostream* out) {
    *out << c.name;
}

class LabelPatternBoxes : public ::testing::TestWithParam<BoxesCase> {};

TEST_P(LabelPatternBoxes, TouchedBoxesSetOrClearAndTheRestAreLeft) {
    EXPECT_EQ(LabelPatternFromBoxes(Boxes(GetParam().boxes)), QString::fromLatin1(GetParam().pattern));
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelPatternBoxes,
                         ::testing::Values(BoxesCase{"NothingTouched", "..........", "XXXXXXXXXX"},
                                           BoxesCase{"TickedButUntouchedStaysLeft", "++++++++++",
                                                     "XXXXXXXXXX"},
                                           BoxesCase{"OnlyRedTicked", "..v.......", "XX1XXXXXXX"},
                                           BoxesCase{"FirstSetLastCleared", "v........o", "1XXXXXXXX0"},
                                           // One task: every box counts, so the pattern holds no 'X'.
                                           BoxesCase{"OneTask", "vovooooovo", "1010000010"},
                                           BoxesCase{"Mixed", "+.vo+.ov..", "XX10XX01XX"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
