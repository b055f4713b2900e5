#pragma once

#include "ui/logic/panels/CheckListRows.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CheckListTabHost;
class TZB_CheckList;
class TZB_Task;

// What the tab does after a step: the row to select (or none at all), the row to scroll to.
struct CheckListStep {
    bool done = false; // false: nothing happened (an edit with an empty title keeps editing)
    std::optional<CheckListRow> select;
    bool clearSelection = false;
    std::optional<CheckListRow> scrollTo;
};

// The check-list menu as it opens on a row (or outside the rows).
struct CheckListMenuState {
    bool editEnabled = false;
    bool deleteEnabled = false;
    QString moveModeText;
    QString showText;
    bool trelloEnabled = false;
};

// The check-list tab's decisions: the rows it shows for the current task, the one in-place edit,
// and what ticks, removals, drops and the menu change. Every change of the data goes through the
// core's check-list edits and is then announced to the host; the rows are built again from the
// data after it, so they always match what is stored.
class CheckListTabLogic {
public:
    explicit CheckListTabLogic(CheckListTabHost& host) : host_(host) {}

    // Builds the rows for `task`. An edit under way stays for the same task as long as its row is
    // still there (the running clock refreshes the editor every second); for another task it ends.
    void ShowFor(TZB_Task* task);
    void Rebuild();
    TZB_Task* Task() const { return task_; }
    const std::vector<CheckListRow>& Rows() const { return rows_; }
    const CheckListRow* RowAt(int row) const;
    int RowOf(const CheckListRow& row) const;

    // --- the in-place edit ---
    // Starts editing a row (an edit under way ends first, unconfirmed); false for the spacer.
    bool StartEdit(int row);
    bool Editing() const { return edited_.has_value(); }
    int EditedRow() const { return edited_ ? RowOf(*edited_) : -1; }
    // What the edit starts with: the title of a header or item, nothing for the add rows.
    QString EditStartText() const;
    // Enter: a text that is empty once trimmed keeps the edit going and confirms nothing;
    // otherwise the edit ends and its text is stored.
    CheckListStep ConfirmEdit(const QString& text);
    // Escape, a lost focus, another row clicked: the edit ends and nothing is stored.
    void CancelEdit();

    // --- the rows' actions ---
    CheckListStep SetTicked(int row, bool ticked);
    // Space on an item row.
    CheckListStep FlipTick(int row);
    // The remove glyph: an item goes at once; a list is only named here (its removal asks first).
    CheckListStep RemoveItem(int row);
    TZB_CheckList* ListToRemove(int row) const;
    CheckListStep RemoveList(TZB_CheckList* list);
    // A drag handle let go on another row's handle (rows as they are now).
    CheckListStep Drop(int sourceRow, int targetRow);

    // --- modes and menu ---
    bool MoveMode() const { return moveMode_; }
    void ToggleMoveMode() { moveMode_ = !moveMode_; }
    bool OnlyUnticked() const { return onlyUnticked_; }
    void ToggleOnlyUnticked();
    // The menu for a right click on `row` (-1: outside the rows).
    CheckListMenuState MenuFor(int row) const;
    void FetchFromTrello();

    // The Trello client's answer for the task `taskUid`: with `setIt` and lists, the task's lists
    // become the card's, completely. Answers whether the task changed.
    bool UpdateFromTrello(const QString& taskUid,
                          std::optional<std::vector<std::unique_ptr<TZB_CheckList>>> lists, bool setIt);

private:
    CheckListStep Changed(std::optional<CheckListRow> select);

    CheckListTabHost& host_;
    TZB_Task* task_ = nullptr;
    std::vector<CheckListRow> rows_{CheckListRow::Of(CheckListRowKind::Spacer)};
    std::optional<CheckListRow> edited_;
    bool moveMode_ = false;
    bool onlyUnticked_ = false;
};
