/*
 * Checks LayOutCard, which places a board card's marks and label pills and gives the card's
 * height. A text measure of seven pixels a character lets positions be worked out by hand. The
 * cases cover the height for each mix of marks and pill lines, the order and wrapping of marks,
 * where pills break onto a second line, and the ten-pill cap with a count of the labels left over.
 */
#include "ui/logic/board/BoardCardLayout.h"

#include "core/tasks/ColorLabel.h"
#include "tests/ui/logic/list/TaskListFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Seven pixels a character, so that widths are easy to reckon with.
int SevenEach(const QString& text) {
    return 7 * int(text.size());
}

// A Card display with count pills, each with a different colour.
TaskRowDisplay WithPills(int count) {
    TaskRowDisplay d;
    d.shape = RowShape::Card;
    d.pillCount = count;
    for (int n = 0; n < count; ++n)
        d.pillColors[std::size_t(n)] = 0xFF000000u + std::uint32_t(n);
    return d;
}

TEST(BoardCardLayoutTest, HeightsFollowTheLinesOfMarksAndPills) {
    struct Case {
        const char* name;
        bool memo;
        int pills;
        int height;
    };
    // From these numbers: a bare card is 102, a line of marks adds 24, the first line of pills
    // adds 8, and a second line of pills adds 24 more.
    const Case cases[] = {
        {"nothing in the bottom band", false, 0, 102},
        {"one line of marks", true, 0, 126},
        {"marks and one line of pills", true, 5, 134},
        {"marks and two lines of pills", true, 6, 158},
        {"pills only", false, 3, 110},
    };
    for (const Case& c : cases) {
        TaskRowDisplay d = WithPills(c.pills);
        d.hasMemo = c.memo;
        EXPECT_EQ(LayOutCard(d, 322, SevenEach).height, c.height) << c.name;
    }
}

TEST(BoardCardLayoutTest, MarksGoInTheirOrderAndTheLongPlanWraps) {
    TaskRowDisplay d = WithPills(0);
    d.checkListText = u"3/5"_s;
    d.hasMemo = true;
    d.repeats = true;
    d.limitText = u"2 h"_s;
    d.planText = u"Tomorrow 10:00"_s;
    // 8 + (14+6+21+12) + (14+12) + (14+12) + (14+6+21+12) = 166; the plan needs 14+6+98 more.
    const BoardCardLayout wide = LayOutCard(d, 322, SevenEach);
    ASSERT_EQ(wide.marks.size(), 5u);
    const CardMark order[] = {CardMark::CheckList, CardMark::Memo, CardMark::Repeat, CardMark::TimeLimit,
                              CardMark::PlanToComplete};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(wide.marks[i].mark, order[i]);
    // At width 322 the plan fits on the first line, straight after the other four marks.
    EXPECT_EQ(wide.marks[4].x, 166);
    EXPECT_EQ(wide.marks[4].y, 8);
    EXPECT_EQ(wide.marks[4].textY, 7) << "the plan's text sits 1 higher, the others 2";
    EXPECT_EQ(wide.marks[0].textY, 6);

    // At 280 the plan no longer fits after x 166, so it wraps to x 8 on the next line, y 32, and
    // the card grows from 126 to 150.
    const BoardCardLayout narrow = LayOutCard(d, 280, SevenEach);
    EXPECT_EQ(narrow.marks[4].x, 8);
    EXPECT_EQ(narrow.marks[4].y, 32);
    EXPECT_EQ(narrow.height, 150);

    // A plan text alone never wraps into an empty first line, however long it is.
    TaskRowDisplay alone = WithPills(0);
    alone.planText = QString(60, u'x');
    const BoardCardLayout lone = LayOutCard(alone, 280, SevenEach);
    EXPECT_EQ(lone.marks.front().y, 8);
    // The plan stays on the first line at y 8, and the card keeps the height of one line of marks,
    // 126.
    EXPECT_EQ(lone.height, 126);
}

TEST(BoardCardLayoutTest, SixthPillStartsASecondLine) {
    // At width 322 five pills fit on a line, 48 pixels apart from x 8.
    const BoardCardLayout layout = LayOutCard(WithPills(7), 322, SevenEach);
    ASSERT_EQ(layout.pills.size(), 7u);
    EXPECT_EQ(layout.pills[4].x, 8 + 4 * 48);
    EXPECT_EQ(layout.pills[5].x, 8);
    EXPECT_EQ(layout.pills[5].y, layout.pills[0].y + 24);
    EXPECT_EQ(layout.moreLabelsX, -1);
}

class BoardCardPillsTest : public TaskListFixture {};

TEST_F(BoardCardPillsTest, AtMostTenPillsAreDrawnAndTheRestAreCounted) {
    ASSERT_TRUE(LabelPack);
    TZB_Task& task = AddTask(u"T001"_s);
    for (int n = 0; n < 14; ++n)
        task.fLabColors.append(LabelPack->Labels.at(std::size_t(n)).get());
    // With no running task and the Card shape, Describe takes the pills from the task's labels in
    // order.
    const TaskRowDisplay d = Describe(task, {nullptr, 0, RowShape::Card});

    const BoardCardLayout layout = LayOutCard(d, 322, SevenEach);

    ASSERT_EQ(layout.pills.size(), 10u);
    EXPECT_EQ(layout.pills[9].color, LabelPack->Labels.at(9)->ColorBlock);
    EXPECT_EQ(d.labelsNotShown, 4);
    // The tenth pill is the fifth on the second line, at 8 + 4 * 48, so the count starts one step
    // further along.
    EXPECT_EQ(layout.moreLabelsX, 8 + 5 * 48) << "the count follows the last pill";
    EXPECT_EQ(layout.moreLabelsY, layout.pills[9].y);

    // Even a display that claims more pills than it may hold draws ten.
    TaskRowDisplay claimed = WithPills(10);
    claimed.pillCount = 12;
    EXPECT_EQ(LayOutCard(claimed, 322, SevenEach).pills.size(), 10u);
}

} // namespace
