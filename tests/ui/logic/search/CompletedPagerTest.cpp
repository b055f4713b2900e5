/*
 * Table-driven checks of ComputeCompletedPager and ClampCompletedPage. The cases imply 100
 * completed tasks per page: 100 tasks give a hidden pager and 101 give two pages. The buttons hold
 * the first page, up to three pages around the current one and the last page, with zeros in unused
 * slots and dots where pages are skipped. A page beyond the end is shown as the last, as page 9 of
 * 5 becomes 5.
 */
#include "ui/logic/search/CompletedPager.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct PagerCase {
    int tasks;
    int page;
    bool visible;
    std::array<int, 5> buttons;
    bool leftDots;
    bool rightDots;
    int shownPage;
};

const PagerCase kPagerCases[] = {
    {100, 3, false, {1, 2, 0, 0, 0}, false, false, 1}, {101, 1, true, {1, 2, 0, 0, 0}, false, false, 1},
    {450, 9, true, {1, 2, 3, 4, 5}, false, false, 5},  {1200, 1, true, {1, 2, 3, 4, 12}, false, true, 1},
    {1200, 7, true, {1, 6, 7, 8, 12}, true, true, 7},  {1200, 11, true, {1, 9, 10, 11, 12}, true, false, 11},
    {600, 4, true, {1, 3, 4, 5, 6}, true, false, 4},
};

class CompletedPagerTest : public ::testing::TestWithParam<PagerCase> {};

TEST_P(CompletedPagerTest, ButtonsAndDots) {
    const PagerCase& c = GetParam();
    const CompletedPager pager = ComputeCompletedPager(c.tasks, c.page);
    EXPECT_EQ(pager.visible, c.visible);
    EXPECT_EQ(pager.page, c.shownPage);
    EXPECT_EQ(std::to_array(pager.buttons), c.buttons);
    EXPECT_EQ(pager.leftDots, c.leftDots);
    EXPECT_EQ(pager.rightDots, c.rightDots);
    EXPECT_EQ(pager.previousEnabled, c.visible && c.shownPage > 1);
    // Previous and next depend only on visibility and the shown page's place among the pages.
    EXPECT_EQ(pager.nextEnabled, c.visible && c.shownPage < pager.pages);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompletedPagerTest, ::testing::ValuesIn(kPagerCases));

TEST(CompletedPagerClamp, KeepsThePageWithinRange) {
    EXPECT_EQ(ClampCompletedPage(0, 250), 1);
    // 250 tasks make three pages, so page 4 is clamped to 3.
    EXPECT_EQ(ClampCompletedPage(4, 250), 3);
    // With no tasks the page is still 1.
    EXPECT_EQ(ClampCompletedPage(2, 0), 1);
}

} // namespace
