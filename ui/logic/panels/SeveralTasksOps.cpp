/*
 * Carries out the several-tasks panel's bulk changes over the store. Each change function first
 * narrows the given pointers through TasksHeldBy, then skips the tasks whose value already
 * matches, and changes the rest through ApplyChange, which builds a request from the task's own
 * settings, alters one field and applies it with saving. ChangeEach ties the filter, the test and
 * the change together and collects the changed tasks in input order. ReopenTasks follows the same
 * steps by hand because it also reorders the task in the main list before its request is applied.
 */
#include "ui/logic/panels/SeveralTasksOps.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"

#include <QSet>

#include <memory>

namespace {

// Applies a request from the task's own values changed by `change`, with saving and new texts.
template <typename Change> void ApplyChange(TZB_Task& task, Change change) {
    // Starting from the task's current settings means every field the change leaves alone goes
    // back as it was, so only the field set by `change` differs.
    std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
    change(*request);
    request->SetNewText = true;
    task.ApplySettings(*request, true);
}

// Runs `change` on each held task that `needs` it; answers those.
template <typename Needs, typename Change>
QList<TZB_Task*> ChangeEach(const TZB_Main& store, const QList<TZB_Task*>& tasks, Needs needs,
                            Change change) {
    QList<TZB_Task*> changed;
    for (TZB_Task* task : TasksHeldBy(store, tasks)) {
        if (!needs(*task))
            continue;
        ApplyChange(*task, change);
        changed.append(task);
    }
    return changed;
}

} // namespace

QList<TZB_Task*> TasksHeldBy(const TZB_Main& store, const QList<TZB_Task*>& tasks) {
    // A set of the store's own pointers makes each membership test a lookup rather than a scan of
    // fItems per task; null entries and pointers the store no longer holds are dropped, while
    // duplicates in `tasks` are kept as given.
    QSet<const TZB_Task*> held;
    held.reserve(qsizetype(store.fItems.size()));
    for (const auto& item : store.fItems)
        held.insert(item.get());
    QList<TZB_Task*> kept;
    kept.reserve(tasks.size());
    for (TZB_Task* task : tasks) {
        if (task && held.contains(task))
            kept.append(task);
    }
    return kept;
}

QList<TZB_Task*> CompleteTasks(TZB_Main& store, const QList<TZB_Task*>& tasks, DateTime now) {
    // Both the filter and every request share this one truncated instant, so all tasks completed
    // by one call get the same completion time, e.g. 10:15:30.750 becomes 10:15:30.
    const DateTime at = TruncToSeconds(now);
    return ChangeEach(
        store, tasks, [](const TZB_Task& task) { return !task.fCompleted; },
        [at](TZB_TaskSettings& r) {
            r.SetCompleted = true;
            r.SetCompletedDT = at;
        });
}

QList<TZB_Task*> ReopenTasks(TZB_Main& store, const QList<TZB_Task*>& tasks) {
    QList<TZB_Task*> changed;
    for (TZB_Task* task : TasksHeldBy(store, tasks)) {
        if (!task->fCompleted)
            continue;
        // The task returns to the main order before its completion is cleared, and only tasks that
        // were completed reach this step.
        store.MoveTaskInMainList(task);
        ApplyChange(*task, [](TZB_TaskSettings& r) {
            r.SetCompleted = true;
            r.SetCompletedDT = DateTime(); // zero reopens
        });
        changed.append(task);
    }
    return changed;
}

QList<TZB_Task*> MarkTasksImportant(TZB_Main& store, const QList<TZB_Task*>& tasks, bool important) {
    return ChangeEach(
        store, tasks, [important](const TZB_Task& task) { return task.fImportant != important; },
        [important](TZB_TaskSettings& r) { r.Important = important; });
}

QList<TZB_Task*> PlanTasks(TZB_Main& store, const QList<TZB_Task*>& tasks, DateTime plan) {
    return ChangeEach(
        store, tasks, [plan](const TZB_Task& task) { return task.fPlanToComplete != plan; },
        [plan](TZB_TaskSettings& r) { r.PlanToComplete = plan; });
}

QList<TZB_Task*> LimitTasks(TZB_Main& store, const QList<TZB_Task*>& tasks, int limitMinutes) {
    return ChangeEach(
        store, tasks, [limitMinutes](const TZB_Task& task) { return task.fTimeLimit != limitMinutes; },
        [limitMinutes](TZB_TaskSettings& r) { r.TimeLimit = limitMinutes; });
}

QList<TZB_Task*> ApplyPageField(TZB_Main& store, const QList<TZB_Task*>& tasks, SeveralTasksField field,
                                DateTime plan, int limitMinutes) {
    // Any field other than Plan falls to the limit, so each call changes exactly one of the two
    // fields.
    return field == SeveralTasksField::Plan ? PlanTasks(store, tasks, plan)
                                            : LimitTasks(store, tasks, limitMinutes);
}

QList<TZB_Task*> AssignCatCli(TZB_Main& store, const QList<TZB_Task*>& tasks, bool client,
                              const QString& uid) {
    // `client` picks which identifier field is both compared and written, e.g. true compares
    // fClient and sets Client.
    return ChangeEach(
        store, tasks,
        [client, &uid](const TZB_Task& task) { return (client ? task.fClient : task.fCategory) != uid; },
        [client, &uid](TZB_TaskSettings& r) { (client ? r.Client : r.Category) = uid; });
}

std::vector<TZB_Group*> MoveTargetGroups(const TZB_Main& store, const TZB_Task& first) {
    // Only the group matching the first task's is dropped, so a store of three groups offers two,
    // in store order; the groups of the other selected tasks are not consulted.
    const TZB_Group* own = store.GroupOf(first);
    std::vector<TZB_Group*> offered;
    for (const auto& group : store.fGroups) {
        if (group.get() != own)
            offered.push_back(group.get());
    }
    return offered;
}
