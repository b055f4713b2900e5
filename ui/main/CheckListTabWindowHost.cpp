/*
 * Links the check-list tab to the task store, to the Trello functions the window sets, and to the
 * global closing flag.
 */
#include "ui/main/CheckListTabWindowHost.h"

#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"

void CheckListTabWindowHost::CheckListsChanged(TZB_Task& task) {
    if (TaskStore) {
        TaskStore->ModifiedTask(&task, TruncToSeconds(CurrentClock().Now()));
        return;
    }
    // Without a task store, the task is only flagged for saving.
    task.fNeedToSave = true;
}

bool CheckListTabWindowHost::TrelloSignedIn() const {
    // An unset function counts as signed out.
    return trelloSignedIn && trelloSignedIn();
}

void CheckListTabWindowHost::FetchTrelloCheckLists(const TZB_Task& task) {
    if (!fetchTrelloCheckLists) {
        // The entry is disabled while signed out; a call that comes anyway is said, not lost silently.
        LogIt(QStringLiteral("Check lists from Trello: no Trello client"));
        return;
    }
    fetchTrelloCheckLists(task);
}

TZB_Task* CheckListTabWindowHost::TaskByUID(const QString& uid) const {
    return TaskStore ? TaskStore->GetTaskByUID(uid) : nullptr;
}

bool CheckListTabWindowHost::AppClosing() const {
    // The scope qualifier reads the global flag rather than this method of the same name.
    return ::AppClosing;
}
