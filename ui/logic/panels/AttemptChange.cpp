/*
 * Changes a task's attempts by hand: it adds one, changes a begin and length, flips the ignored
 * flag, or moves an attempt to another task. Changes within one task go through the task's change
 * request, applied with saving, which brings totals and texts up to date. A move instead marks
 * both tasks modified, through the task store when there is one. Every edit time is `now`
 * truncated to whole seconds.
 */
#include "ui/logic/panels/AttemptChange.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"

#include <algorithm>
#include <memory>

namespace {

// The attempts changed: totals, texts and saving through a change request.
void ApplyAttemptChange(TZB_Task& task) {
    std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
    // Both flags are set, so the applied request recomputes the attempt data and the task's text;
    // the true argument applies it with saving.
    request->UpdateAttData = true;
    request->SetNewText = true;
    task.ApplySettings(*request, true);
}

void MarkModified(TZB_Task& task, DateTime now) {
    if (TaskStore) {
        TaskStore->ModifiedTask(&task, now);
        return;
    }
    // Without a task store the task is marked for saving, and its data and text are rebuilt from
    // its attempts here.
    task.fNeedToSave = true;
    task.UpdateDataFromAtt();
    task.SetText();
}

} // namespace

TZB_Attempt* AddManualAttempt(TZB_Task& task, DateTime date, DateTime time, int seconds, DateTime now) {
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->bManualAdd = true;
    attempt->SetModifiedAt(TruncToSeconds(now));
    attempt->dtBegin = CombineDateTime(date, time);
    attempt->iAllSec = seconds;
    // The pointer is taken before ownership passes to the task's list; it points at the attempt
    // for as long as the attempt stays in that list.
    TZB_Attempt* added = attempt.get();
    task.fAttempts.push_back(std::move(attempt));
    ApplyAttemptChange(task);
    return added;
}

bool ChangeAttempt(TZB_Task& task, TZB_Attempt& attempt, DateTime date, DateTime time, int seconds,
                   DateTime now) {
    const DateTime begin = CombineDateTime(date, time);
    // When nothing changed, neither the edit time nor the kept original values are touched, so
    // confirming an unchanged editor leaves the attempt plain.
    if (attempt.iAllSec == seconds && attempt.dtBegin == begin)
        return false;
    // A zero DefBegin marks an attempt never edited. Only then are the current values kept, so
    // later edits never overwrite the very first begin and length.
    if (attempt.DefBegin().IsZero()) {
        attempt.SetDefBegin(attempt.dtBegin);
        attempt.SetDefSeconds(attempt.iAllSec);
    }
    attempt.SetModifiedAt(TruncToSeconds(now));
    attempt.iAllSec = seconds;
    attempt.dtBegin = begin;
    ApplyAttemptChange(task);
    return true;
}

void ToggleAttemptIgnored(TZB_Task& task, TZB_Attempt& attempt, DateTime now) {
    attempt.SetModifiedAt(TruncToSeconds(now));
    attempt.bDeleted = !attempt.bDeleted;
    ApplyAttemptChange(task);
}

bool MoveAttempt(TZB_Task& from, TZB_Attempt* attempt, TZB_Task& to, DateTime now) {
    // The stopwatch keeps counting into the running attempt: it stays where it is.
    if (!attempt || &from == &to || from.RunningAttempt() == attempt)
        return false;
    // The attempt is found by pointer identity. One that belongs to another task is not found, and
    // nothing moves.
    const auto found = std::find_if(from.fAttempts.begin(), from.fAttempts.end(),
                                    [attempt](const auto& held) { return held.get() == attempt; });
    if (found == from.fAttempts.end())
        return false;
    // Ownership is taken out of the slot before the erase, so the erased element holds only an
    // empty pointer.
    std::unique_ptr<TZB_Attempt> moved = std::move(*found);
    from.fAttempts.erase(found);
    // Both tasks are stamped with the same time.
    const DateTime stamp = TruncToSeconds(now);
    MarkModified(from, stamp);
    to.fAttempts.push_back(std::move(moved));
    MarkModified(to, stamp);
    return true;
}
