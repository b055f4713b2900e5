#pragma once

#include <QString>

#include <vector>

class TZB_CheckItem;
class TZB_CheckList;
class TZB_Task;

// The rows of the check-list tab, top to bottom: a spacer, then per list its header, its items
// and its "Add element" row, then the "New checklist" row.
enum class CheckListRowKind { Spacer, ListHeader, Item, AddItem, NewList };

// A row: which list or item it stands for, and a copy of what it shows, so that showing a row
// never reads a list or item that may have gone since. Rows compare by what they stand for, so a
// row keeps its identity when the tab is built again from the same data; the pointers are only
// compared, or handed to the core's edits, which check them against the task.
struct CheckListRow {
    CheckListRowKind kind = CheckListRowKind::Spacer;
    TZB_CheckList* list = nullptr; // the header's, the item's or the "Add element" row's list
    TZB_CheckItem* item = nullptr;
    QString title; // a header's or an item's
    bool ticked = false;

    static CheckListRow Of(CheckListRowKind kind, TZB_CheckList* list = nullptr,
                           TZB_CheckItem* item = nullptr) {
        CheckListRow row;
        row.kind = kind;
        row.list = list;
        row.item = item;
        return row;
    }

    bool operator==(const CheckListRow& other) const {
        return kind == other.kind && list == other.list && item == other.item;
    }
    // Rows that can be edited in place: headers, items and the two add rows.
    bool Editable() const { return kind != CheckListRowKind::Spacer; }
    // Rows with a remove glyph, or a drag handle in move mode.
    bool HasGlyph() const { return kind == CheckListRowKind::ListHeader || kind == CheckListRowKind::Item; }
};

// The rows for `task` (only the spacer and "New checklist" without lists; only the spacer
// without a task). With `onlyUnticked` ticked items get no row.
std::vector<CheckListRow> BuildCheckListRows(const TZB_Task* task, bool onlyUnticked);
