#include "ui/logic/main/IdleRestore.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "core/text/DateHelpers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace {

TZB_Attempt* AttemptBeganAt(TZB_Task& task, DateTime begin) {
    for (const auto& attempt : task.fAttempts)
        if (attempt->dtBegin == begin)
            return attempt.get();
    return nullptr;
}

// The latest end the restored attempt may have: the day's last second, and one second before
// any later attempt of the task (touching counts as overlapping in the attempt editor).
DateTime LatestEnd(const TZB_Task& task, const TZB_Attempt& restored) {
    DateTime latest = EndOfDayTime(restored.dtBegin);
    for (const auto& attempt : task.fAttempts)
        if (attempt.get() != &restored && attempt->dtBegin > restored.dtBegin)
            latest = std::min(latest, attempt->dtBegin.AddSeconds(-1));
    return latest;
}

// The attempt the idle stop erased at `begin`, back among the task's attempts; nullptr when the
// stop kept none aside.
TZB_Attempt* TakeBackErasedRun(TZB_Main& store, TZB_Task& task, DateTime begin) {
    std::optional<TZB_Main::ErasedRun>& erased = store.fIdleCutErased;
    if (!erased || erased->taskUid != task.fUID || erased->attempt.dtBegin != begin)
        return nullptr;
    task.fAttempts.push_back(std::make_unique<TZB_Attempt>(std::move(erased->attempt)));
    erased.reset();
    return task.fAttempts.back().get();
}

} // namespace

DateTime StoppedAttemptBegin(const TZB_Main& store, const TZB_Attempt* stopped) {
    if (!stopped)
        return {};
    const TZB_Task* task = store.GetTaskByUID(store.fLastActiveTask);
    if (!task)
        return {};
    for (const auto& attempt : task->fAttempts)
        if (attempt.get() == stopped)
            return attempt->dtBegin;
    // Erased by the stop just now, and kept for the answer.
    if (store.fIdleCutErased && store.fIdleCutErased->taskUid == task->fUID)
        return store.fIdleCutErased->attempt.dtBegin;
    return {};
}

TZB_Task* RestoreIdleCut(TZB_Main& store, DateTime stoppedBegin, DateTime now) {
    if (stoppedBegin.IsZero())
        return nullptr;
    TZB_Task* task = store.GetTaskByUID(store.fLastActiveTask);
    TZB_Attempt* attempt = task ? AttemptBeganAt(*task, stoppedBegin) : nullptr;
    if (!attempt && task)
        attempt = TakeBackErasedRun(store, *task, stoppedBegin);
    if (!attempt)
        return nullptr;

    const DateTime editTime = TruncToSeconds(now);
    const DateTime end = std::min(editTime, LatestEnd(*task, *attempt));
    const std::int64_t seconds = (end.Ms() - attempt->dtBegin.Ms()) / DateTime::MsPerSecond;

    attempt->SetModifiedAt(editTime);
    attempt->SetDefSeconds(attempt->iAllSec);
    attempt->SetDefBegin(attempt->dtBegin);
    // Never shorter than the cut left it, even when the clock went back.
    attempt->iAllSec = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(seconds, attempt->iAllSec, std::numeric_limits<std::int32_t>::max()));
    store.ModifiedTask(task, editTime);
    return task;
}
