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
