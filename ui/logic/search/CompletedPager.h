#pragma once

// The pager under view 6: which numbered buttons show and which pages they open.
struct CompletedPager {
    bool visible = false;
    int page = 1; // the current page, kept within 1..pages
    int pages = 1;
    // The five numbered buttons in their order: first, three middle ones, last. 0 = hidden.
    int buttons[5] = {1, 2, 0, 0, 0};
    bool leftDots = false;
    bool rightDots = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
};

// The pager for `taskCount` tasks in the view while `page` is asked for.
CompletedPager ComputeCompletedPager(int taskCount, int page);

// The page a pager click leads to, kept within 1 and the number of pages.
int ClampCompletedPage(int page, int taskCount);
