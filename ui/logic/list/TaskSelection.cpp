/*
 * Keeps the selection as an ascending vector of distinct non-negative rows, so lookups use binary
 * search and each change goes through SetSelected, which inserts or erases at the lower-bound
 * position. The press handlers decide, from the row, Ctrl and the current selection, whether to
 * clear first and which way the pressed row goes.
 */
#include "ui/logic/list/TaskSelection.h"

#include <algorithm>

TaskSelection::TaskSelection(std::vector<int> rows) : rows_(std::move(rows)) {
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
    // Negative rows, such as -1 for the empty area, never enter the selection; the sort before
    // this keeps the rest ascending.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](int row) { return row < 0; }), rows_.end());
}

bool TaskSelection::IsSelected(int row) const {
    return std::binary_search(rows_.begin(), rows_.end(), row);
}

void TaskSelection::Select(int row) {
    SetSelected(row, true);
}

void TaskSelection::SetSelected(int row, bool selected) {
    if (row < 0)
        return;
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row);
    const bool present = at != rows_.end() && *at == row;
    if (selected && !present)
        rows_.insert(at, row);
    else if (!selected && present)
        rows_.erase(at);
}

bool TaskSelection::LeftPressUnselectsTheOnlyRow(int row, bool ctrl) const {
    return !ctrl && row >= 0 && rows_.size() == 1 && rows_.front() == row;
}

void TaskSelection::LeftPress(int row, bool ctrl) {
    if (row < 0) {
        rows_.clear();
        return;
    }
    // Read before the clear, so a plain click on the only selected row still flips it off and
    // leaves nothing.
    const bool wasSelected = IsSelected(row);
    if (!ctrl)
        rows_.clear();
    SetSelected(row, !wasSelected);
}

void TaskSelection::CardLeftPress(int row, bool ctrl) {
    if (row < 0 || ctrl) {
        LeftPress(row, ctrl);
        return;
    }
    // Unlike LeftPress, a plain press never flips: the card stays selected even when it was the
    // only one.
    rows_.clear();
    SetSelected(row, true);
}

void TaskSelection::RightPress(int row, bool ctrl) {
    if (row < 0) {
        rows_.clear();
        return;
    }
    if (IsSelected(row))
        return;
    if (!ctrl)
        rows_.clear();
    SetSelected(row, true);
}
