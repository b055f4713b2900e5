#include "core/tasks/Task.h"

#include "core/store/TaskStore.h"
#include "core/tasks/TaskRenewal.h"
#include "core/tasks/TaskSettings.h"

#include <algorithm>
#include <utility>

namespace {

// The store's reload frees every attempt it finds in the list; the running one must survive it,
// because the store and the stopwatch keep pointing at it. So it leaves the list first.
std::unique_ptr<TZB_Attempt> TakeRunningAttempt(TZB_Task& task) {
    if (!task.IsRunning())
        return nullptr;
    const TZB_Attempt* running = task.RunningAttempt();
    auto it = std::find_if(task.fAttempts.begin(), task.fAttempts.end(),
                           [running](const auto& att) { return att.get() == running; });
    if (it == task.fAttempts.end())
        return nullptr;
    std::unique_ptr<TZB_Attempt> taken = std::move(*it);
    task.fAttempts.erase(it);
    return taken;
}

// The reloaded copy of the running attempt gives way to the object itself, so the stopwatch
// keeps counting into the list; without a copy the running attempt is appended.
void PutBackRunningAttempt(TZB_Task& task, std::unique_ptr<TZB_Attempt> running) {
    for (auto it = task.fAttempts.rbegin(); it != task.fAttempts.rend(); ++it) {
        if (IsSameAttempt(**it, *running)) {
            *it = std::move(running);
            return;
        }
    }
    task.fAttempts.push_back(std::move(running));
}

} // namespace

std::unique_ptr<TZB_TaskSettings> TZB_Task::GetSettings() const {
    auto settings = std::make_unique<TZB_TaskSettings>();
    settings->UID = fUID;
    settings->Title = fTitle;
    settings->Client = fClient;
    settings->Category = fCategory;
    settings->Link = fLink;
    settings->PlanToComplete = fPlanToComplete;
    settings->TimeLimit = fTimeLimit;
    settings->TaskRepeat = fTaskRepeat;
    settings->Important = fImportant;
    settings->DontStopOnIdle = fDontStopOnIdle;
    settings->DontSync = fDontSync;
    settings->SetCompletedDT = fDT_Completed;
    settings->SetCreatedDT = fDT_Created;
    return settings;
}

void TZB_Task::ApplySettings(TZB_TaskSettings& nSet, bool NeedSave) {
    bool changed = false;
    const bool wasOpen = fDT_Completed.IsZero();

    // 1. Saving marks.
    fNeedToSave = NeedSave;
    if (NeedSave && TaskStore)
        TaskStore->MarkForSaving();

    // 2.
    if (nSet.SetIsTrelloTask)
        fIsTrelloTask = true;

    // 3. The note.
    if (nSet.SetMemo) {
        if (nSet.SetMemoMS.isEmpty()) {
            fMS_Memo.clear();
            fHaveMemo = false;
            fDescription.clear();
        } else {
            fMS_Memo = nSet.SetMemoMS;
            fHaveMemo = true;
        }
    }

    // 4. The attempts. Reading them needs the store; there is none only in isolated tests.
    if (nSet.SetAtt) {
        changed = true;
        if (TaskStore) {
            std::unique_ptr<TZB_Attempt> running = TakeRunningAttempt(*this);
            TaskStore->LoadAttFromMS(*this, nSet.SetAttMS);
            if (running) {
                PutBackRunningAttempt(*this, std::move(running));
                UpdateDataFromAtt();
            }
        }
    }

    // 5. The identifier. The due-time element is named by it, so it moves with it (step 12).
    if (fUID != nSet.UID) {
        RemoveTaskCrone();
        fUID = nSet.UID;
        if (TaskStore)
            TaskStore->InvalidateUidIndex();
    }

    // 6.
    for (TZB_ColorLabel* label : std::as_const(nSet.AddLabels))
        if (label && !fLabColors.contains(label))
            fLabColors.append(label);

    // 7. The values.
    if (nSet.SetSData) {
        TZB_Main::LoadSDataFromMS(*this, nSet.SetSDataMS);
        changed = true;
    } else {
        if (fTitle != nSet.Title)
            changed = true;
        fTitle = nSet.Title;
        fClient = nSet.Client;
        fCategory = nSet.Category;
        fLink = nSet.Link;

        fLinkType = LinkKindOf(fLink);
        fIsTrelloTask = fLinkType == lnk_Trello;

        if (fTimeLimit != nSet.TimeLimit || fPlanToComplete != nSet.PlanToComplete ||
            fTaskRepeat != nSet.TaskRepeat)
            changed = true;
        fTimeLimit = nSet.TimeLimit;
        fPlanToComplete = nSet.PlanToComplete;
        fTaskRepeat = nSet.TaskRepeat;

        // A Trello card has its own due dates; it never repeats here.
        if (fIsTrelloTask && fTaskRepeat != tsk_rp_None) {
            fTaskRepeat = tsk_rp_None;
            nSet.SetNewText = true;
            changed = true;
        }

        fImportant = nSet.Important;
        fDontStopOnIdle = nSet.DontStopOnIdle;
        fDontSync = nSet.DontSync;
    }

    // 8.
    if (nSet.SetCreated)
        fDT_Created = nSet.SetCreatedDT;

    // 9. Completion. Only a task that this request completes is renewed: reopening, or completing
    // again, must not spawn another copy of the next period.
    if (nSet.SetCompleted) {
        // A task held over the day change is let go too, so that it stays stopped if reopened.
        if (TaskStore && TaskStore->RunningOrHeldTask() == this)
            TaskStore->StopActiveTask(false);
        fDT_Completed = nSet.SetCompletedDT;
        fCompleted = !fDT_Completed.IsZero();
        if (wasOpen && fCompleted && fTaskRepeat != tsk_rp_None)
            RenewRepeatingTask(*this);
    }

    // 10.
    fCompleted = !fDT_Completed.IsZero();

    // 11.
    if (nSet.UpdateAttData) {
        UpdateDataFromAtt();
        changed = true;
    }

    // 12.
    SetLimits();

    // 13.
    if (TaskStore)
        emit TaskStore->NT_OnTaskModified(this);

    // 14.
    if (nSet.SetNewText && changed)
        SetText();
}

void TZB_Task::ValidateData() {
    if (fTitle.size() > 230)
        fTitle.truncate(230);
    if (fTitle.trimmed().isEmpty())
        fTitle = QStringLiteral("-");
    if (fTimeLimit < 0)
        fTimeLimit = 0;
    if (fLink.size() >= 1000)
        fLink.truncate(999);
    fLinkType = LinkKindOf(fLink);
}
