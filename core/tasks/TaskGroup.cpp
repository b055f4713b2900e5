// Putting a task into a group.
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/text/UniqueId.h"

void TZB_Task::SetGroup(const TZB_Group* nWhatGroup, bool bNeedRepaint, bool bSetModified) {
    // A null group falls back to the store's default group. Without a store it stays null: the
    // identifier is cleared and the colours are kept.
    if (!nWhatGroup && TaskStore)
        nWhatGroup = TaskStore->GetDefaultGroup();
    // The default group's tasks keep an empty identifier.
    if (!nWhatGroup || nWhatGroup->fUID == FixedIdGroup)
        fGroupID.clear();
    else
        fGroupID = nWhatGroup->fUID;
    if (nWhatGroup) {
        fLeftBlockColor = nWhatGroup->fColorBlock;
        fLeftBlockCompletedColor = nWhatGroup->fColorGroup;
    }
    // Repainting and saving go through the store and are skipped without one. The task's own save
    // flag is set regardless.
    if (bNeedRepaint && TaskStore)
        emit TaskStore->UpdateTasksLBItemValues(this, false);
    if (bSetModified) {
        fNeedToSave = true;
        if (TaskStore)
            TaskStore->MarkForSaving();
    }
}
