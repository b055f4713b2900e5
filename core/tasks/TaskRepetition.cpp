// Repeating tasks: the period check and the renewal of a completed repeating task.

#include "core/tasks/TaskRepetition.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskRenewal.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "core/text/UniqueId.h"
#include "lang/Clock.h"

#include <algorithm>

namespace {

bool IsHeldBy(const std::vector<std::unique_ptr<TZB_Task>>& items, const TZB_Task& task) {
    return std::any_of(items.begin(), items.end(), [&task](const auto& item) { return item.get() == &task; });
}

// An open task with the same values that already stands for the period holding `now`: the task
// for this period exists, and a second one must not be made (a reopened task that is completed
// again would otherwise spawn it).
bool HasOpenOccurrence(const std::vector<std::unique_ptr<TZB_Task>>& items, const TZB_Task& task,
                       DateTime now) {
    const DateTime period = RepeatPeriodStart(task.fTaskRepeat, now);
    return std::any_of(items.begin(), items.end(), [&](const auto& item) {
        const TZB_Task& other = *item;
        return &other != &task && !other.fCompleted && other.fTaskRepeat == task.fTaskRepeat &&
               other.fTitle == task.fTitle && other.fClient == task.fClient &&
               other.fCategory == task.fCategory && other.fLink == task.fLink &&
               RepeatPeriodStart(other.fTaskRepeat, other.fDT_Created) == period;
    });
}

} // namespace

DateTime RepeatPeriodStart(TTaskRepeat repeat, DateTime value) {
    DateTime first;
    DateTime last;
    switch (repeat) {
    case tsk_rp_Weekly:
        WeekRange(value, first, last);
        return first;
    case tsk_rp_Monthly:
        MonthRange(value, first, last);
        return first;
    case tsk_rp_None:
    default:
        return DateTime();
    }
}

void InstallTaskRepetition() {
    SetTaskRenewalHandler([](TZB_Task& completedTask) {
        if (TaskStore)
            TaskStore->RenewTask(completedTask);
    });
}

void TZB_Main::CheckTasksForRepeat() {
    const DateTime now = CurrentClock().Now();
    const DateTime weekStart = RepeatPeriodStart(tsk_rp_Weekly, now);
    const DateTime monthStart = RepeatPeriodStart(tsk_rp_Monthly, now);
    // By index: each renewal appends its copy. The copies are visited too and, created now, stay.
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        TZB_Task* task = fItems[i].get();
        if (task->fCompleted || task->fTaskRepeat == tsk_rp_None)
            continue;
        const DateTime periodStart = task->fTaskRepeat == tsk_rp_Weekly ? weekStart : monthStart;
        if (task->fDT_Created >= periodStart)
            continue;
        const std::unique_ptr<TZB_TaskSettings> request = task->GetSettings();
        request->SetCompleted = true;
        request->SetCompletedDT = task->GetDTCompleted();
        // An attempt without a begin would give 0, which reopens instead of completing.
        if (request->SetCompletedDT.IsZero())
            request->SetCompletedDT = TruncToSeconds(now);
        task->ApplySettings(*request, true);
        emit UpdateTasksLBItemValues(task, false);
    }
}

TZB_Task* TZB_Main::RenewTask(TZB_Task& nTask) {
    // A task that is not in the store yet (one CreateNewTask is still building) has no place to
    // follow.
    if (nTask.fTaskRepeat == tsk_rp_None || !IsHeldBy(fItems, nTask))
        return nullptr;
    if (HasOpenOccurrence(fItems, nTask, CurrentClock().Now()))
        return nullptr;

    const std::unique_ptr<TZB_TaskSettings> request = nTask.GetSettings();
    request->UID.clear();
    request->SetCompleted = false;
    request->SetCompletedDT = DateTime();
    request->PlanToComplete = DateTime();
    request->AddLabels = nTask.fLabColors;
    request->PrevTaskUID = &nTask;
    // Announced below, once the copy has its group and its place in the display order.
    request->AddItToList = false;
    TZB_Task* copy = CreateNewTask(*request);

    // The group first: the display order places a task by its group.
    copy->SetGroup(GroupOf(nTask), false, true);
    // Right after the task it follows; without that task's entry, first in its group; without
    // the group's entry either, at the end.
    const qsizetype previousAt = fMainList.indexOf(nTask.fUID);
    const QString groupId = copy->fGroupID.isEmpty() ? FixedIdGroup.toString() : copy->fGroupID;
    const qsizetype groupAt = fMainList.indexOf(groupId);
    if (previousAt >= 0)
        fMainList.insert(previousAt + 1, copy->fUID);
    else if (groupAt >= 0)
        fMainList.insert(groupAt + 1, copy->fUID);
    else
        fMainList.append(copy->fUID);
    QueueSettingsSave(ssMainList);

    copy->fNeedToSave = true;
    MarkForSaving();
    copy->SetText();
    TZB_RepeatTask pair;
    pair.NowTask = copy;
    pair.PrevTask = &nTask;
    emit NT_AddTaskToList(&pair);
    return copy;
}
