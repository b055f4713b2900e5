#include "ui/logic/list/ListDoubleClick.h"

#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include <utility>

void ListDoubleClick::Pressed(const TaskListEntry* entry, ListPressSpot spot) {
    Forget();
    if (!entry)
        return;
    if (entry->kind == TaskListEntryKind::Task && entry->task) {
        act_ = spot == ListPressSpot::Star ? ListDoubleClickAct::Star : ListDoubleClickAct::RunOrStop;
        task_ = true;
        uid_ = entry->task->fUID;
    } else if (entry->kind == TaskListEntryKind::GroupHeader && entry->group &&
               spot != ListPressSpot::Arrow) {
        // The arrow folds on its click; the second click of a double click on it adds nothing.
        act_ = ListDoubleClickAct::ToggleSection;
        uid_ = entry->group->fUID;
    }
}

void ListDoubleClick::Forget() {
    act_ = ListDoubleClickAct::Nothing;
    task_ = false;
    uid_.clear();
}

ListDoubleClickTarget ListDoubleClick::DoubleClicked(const ListRowsHost& rows) {
    const ListDoubleClickAct act = std::exchange(act_, ListDoubleClickAct::Nothing);
    const QString uid = std::exchange(uid_, QString());
    if (act == ListDoubleClickAct::Nothing)
        return {};
    const int row = task_ ? rows.RowOfTask(uid) : rows.RowOfGroup(uid);
    task_ = false;
    if (row < 0)
        return {};
    return {act, row};
}

bool ListDoubleClick::WindowPressed(bool secondOfDouble) {
    if (!secondOfDouble) {
        Forget();
        taken_ = false;
        return false;
    }
    // A press on the header's arrow, the empty area or a month notes no row: its double click
    // goes where it lands, as before.
    taken_ = act_ != ListDoubleClickAct::Nothing;
    return taken_;
}

std::optional<ListDoubleClickTarget> ListDoubleClick::WindowDoubleClicked(const ListRowsHost& rows) {
    if (!taken_)
        return std::nullopt;
    return DoubleClicked(rows);
}

bool ListDoubleClick::WindowReleased() {
    return std::exchange(taken_, false);
}

bool ListDoubleClick::Waiting() const {
    return act_ != ListDoubleClickAct::Nothing || taken_;
}
