/*
 * Lays out the check-list tab's rows from a task's lists, copying each title and tick into its
 * row.
 */
#include "ui/logic/panels/CheckListRows.h"

#include "core/tasks/CheckList.h"
#include "core/tasks/Task.h"

std::vector<CheckListRow> BuildCheckListRows(const TZB_Task* task, bool onlyUnticked) {
    std::vector<CheckListRow> rows;
    // The spacer comes first even without a task, so the tab always has at least one row.
    rows.push_back(CheckListRow::Of(CheckListRowKind::Spacer));
    if (!task)
        return rows;
    for (const auto& list : task->fCheckLists) {
        // A header is pushed even when onlyUnticked hides all of its items, and each list always
        // keeps its add row.
        rows.push_back({CheckListRowKind::ListHeader, list.get(), nullptr, list->Title(), false});
        for (const auto& item : list->Items)
            if (!onlyUnticked || !item->IsChecked)
                rows.push_back(
                    {CheckListRowKind::Item, list.get(), item.get(), item->Title(), item->IsChecked});
        rows.push_back(CheckListRow::Of(CheckListRowKind::AddItem, list.get()));
    }
    rows.push_back(CheckListRow::Of(CheckListRowKind::NewList));
    return rows;
}
