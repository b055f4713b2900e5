/*
 * Turns the task editor's field edits into stored task changes. EditChange decides from trimmed
 * texts whether an edited line means a change at all, and each Apply function compares its new
 * value with the task's own and, only when it differs, sends a change request built from the
 * task's settings with saving, answering whether it changed anything. EditedTask finds the task
 * again by identifier, so an edit never reaches a freed task; RemoveOwnLabel alters the label list
 * directly instead of through a request.
 */
#include "ui/logic/panels/TaskEditorEdits.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "ui/logic/panels/TaskEditorFill.h"

#include <memory>

namespace {

// A shown text equal, after trimming, to what the editor was filled with or to the task's current
// value is no change; otherwise an emptied field becomes `whenEmpty`. Example: filled "Plan",
// shown " Plan " gives nothing; shown "  " gives the placeholder.
std::optional<QString> EditChange(const QString& shown, const QString& filled, const QString& current,
                                  const QString& whenEmpty) {
    const QString text = shown.trimmed();
    if (text == filled.trimmed() || text == current.trimmed())
        return std::nullopt;
    return text.isEmpty() ? whenEmpty : text;
}

// Applies a request from the task's own values changed by `change`, with saving and new texts.
template <typename Change> bool ApplyChange(TZB_Task& task, Change change) {
    std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
    change(*request);
    request->SetNewText = true;
    task.ApplySettings(*request, true);
    // Answers true unconditionally, so each Apply function can return it directly once its own
    // no-change test has passed.
    return true;
}

} // namespace

std::optional<QString> TitleEditChange(const QString& shown, const QString& filled, const QString& current) {
    return EditChange(shown, filled, current, lng_frmMain_TaskNoname);
}

std::optional<QString> LinkEditChange(const QString& shown, const QString& filled, const QString& current) {
    return EditChange(shown, filled, current, QString::fromUtf16(kEmptyLinkText));
}

// The exact, untrimmed comparison means a field is overwritten only while unfocused and still
// holding precisely what it was filled with, so typed text is never replaced.
bool MayRefillEdit(bool hasFocus, const QString& shown, const QString& filled) {
    return !hasFocus && shown == filled;
}

TZB_Task* EditedTask(const TZB_Main* store, const QString& uid) {
    // No store or an empty identifier means no task; otherwise the store's lookup decides.
    if (!store || uid.isEmpty())
        return nullptr;
    return store->GetTaskByUID(uid);
}

bool ApplyTitle(TZB_Task& task, const QString& title) {
    if (task.fTitle == title)
        return false;
    return ApplyChange(task, [&](TZB_TaskSettings& r) { r.Title = title; });
}

bool ApplyLink(TZB_Task& task, const QString& link) {
    if (task.fLink == link)
        return false;
    return ApplyChange(task, [&](TZB_TaskSettings& r) { r.Link = link; });
}

bool ApplyFlags(TZB_Task& task, TaskFlags flags) {
    if (task.fImportant == flags.important && task.fDontStopOnIdle == flags.dontStopOnIdle &&
        task.fDontSync == flags.dontSync)
        return false;
    return ApplyChange(task, [&](TZB_TaskSettings& r) {
        r.Important = flags.important;
        r.DontStopOnIdle = flags.dontStopOnIdle;
        r.DontSync = flags.dontSync;
    });
}

bool ApplyLimit(TZB_Task& task, int limitMinutes) {
    if (task.fTimeLimit == limitMinutes)
        return false;
    return ApplyChange(task, [&](TZB_TaskSettings& r) { r.TimeLimit = limitMinutes; });
}

bool ApplyPlan(TZB_Task& task, DateTime plan) {
    if (task.fPlanToComplete == plan)
        return false;
    return ApplyChange(task, [&](TZB_TaskSettings& r) { r.PlanToComplete = plan; });
}

bool ApplyRepeat(TZB_Task& task, TTaskRepeat repeat) {
    // A Trello card has its own due dates: its task never repeats.
    if (task.fTaskRepeat == repeat || task.fIsTrelloTask)
        return false;
    return ApplyChange(task, [&](TZB_TaskSettings& r) { r.TaskRepeat = repeat; });
}

bool RemoveOwnLabel(TZB_Main* store, TZB_Task& task, int pill, DateTime now) {
    // `pill` counts only entries that test true: with entries {set, empty, set}, pill 1 removes
    // index 2. A pill past the last set entry changes nothing and answers false.
    int index = -1;
    for (qsizetype i = 0; i < task.fLabColors.size(); ++i) {
        if (task.fLabColors[i] && ++index == pill) {
            task.fLabColors.removeAt(i);
            // Labels are no field of a change request: the store marks the task for saving.
            if (store)
                store->ModifiedTask(&task, now);
            else
                task.fNeedToSave = true;
            return true;
        }
    }
    return false;
}

bool RemoveTrelloLink(TZB_Task& task) {
    if (!task.fIsTrelloTask)
        return false;
    // Answers true for a Trello task even when its link was already empty, as the request is sent
    // regardless.
    return ApplyChange(task, [](TZB_TaskSettings& r) { r.Link.clear(); });
}
