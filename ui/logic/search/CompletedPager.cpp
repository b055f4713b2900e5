/*
 * Works out the completed view's pager from the task count; up to one page's worth of tasks hides
 * it and keeps the struct's defaults, so the shown pager always has at least two pages.
 */
#include "ui/logic/search/CompletedPager.h"

#include "ui/logic/list/TaskListBuilder.h"

#include <algorithm>

namespace {

int PageCount(int taskCount) {
    // Ceiling division: one task more than a page gives two pages, and zero tasks still count as
    // one page.
    return std::max(1, (taskCount + CompletedPageSize - 1) / CompletedPageSize);
}

} // namespace

int ClampCompletedPage(int page, int taskCount) {
    return std::clamp(page, 1, PageCount(taskCount));
}

CompletedPager ComputeCompletedPager(int taskCount, int page) {
    CompletedPager pager;
    if (taskCount <= CompletedPageSize)
        return pager;
    pager.visible = true;
    pager.pages = PageCount(taskCount);
    pager.page = ClampCompletedPage(page, taskCount);
    const int p = pager.page;
    const int n = pager.pages;
    if (n > 5) {
        // With 10 pages at page 1 the middle is 3, giving buttons 1,2,3,4,10 with dots on the
        // right only; at page 9 the middle is 8, giving 1,7,8,9,10 with dots on the left only.
        // Slot 0 keeps its default of 1.
        int middle = p; // the page the middle button opens
        if (p <= 3)
            middle = 3;
        else if (n - p < 3)
            middle = n - 2;
        pager.buttons[1] = middle - 1;
        pager.buttons[2] = middle;
        pager.buttons[3] = middle + 1;
        pager.buttons[4] = n;
        pager.leftDots = p > 3;
        pager.rightDots = n - pager.buttons[3] > 1;
    } else {
        // Up to five pages show 1..n in order; slots 0 and 1 keep their defaults 1 and 2.
        pager.buttons[2] = n > 2 ? 3 : 0;
        pager.buttons[3] = n > 3 ? 4 : 0;
        pager.buttons[4] = n > 4 ? 5 : 0;
    }
    pager.previousEnabled = p > 1;
    pager.nextEnabled = p < n;
    return pager;
}
