#pragma once

#include <vector>

// The task list's selection rules, apart from any widget. Rows are list rows (headers count as
// items); -1 is the list's empty area.
class TaskSelection {
public:
    TaskSelection() = default;
    explicit TaskSelection(std::vector<int> rows);

    // Selected rows, ascending.
    const std::vector<int>& Rows() const { return rows_; }
    bool IsSelected(int row) const;
    void Clear() { rows_.clear(); }
    void Select(int row);

    // A left press: the pressed row flips and, without Ctrl, every other row is unselected, so a
    // plain click on the only selected row leaves nothing selected. The empty area clears all.
    void LeftPress(int row, bool ctrl);
    // Whether a left press would leave nothing selected by unselecting the only selected row.
    // Where the press may become a drag, that waits for the release: the drag takes the row
    // along, and the side panel it chose stays.
    bool LeftPressUnselectsTheOnlyRow(int row, bool ctrl) const;
    // A left press on a board card: without Ctrl the card ends up selected alone (also when it
    // was the only one selected); with Ctrl it flips.
    void CardLeftPress(int row, bool ctrl);
    // A right press opens the menu for what is selected: a selected row keeps the selection as
    // it is; an unselected one is selected, alone unless Ctrl is held.
    void RightPress(int row, bool ctrl);

private:
    void SetSelected(int row, bool selected);

    std::vector<int> rows_;
};
