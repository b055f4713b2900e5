/*
 * Carries out the rules engine's answers on tasks in the main store. Each entry point asks
 * TQVL_Rules::ApplyRulesToTask for a settings request, drops it unless RulesUpdate is set, and
 * adjusts it for the occasion. It then applies the request with ApplySettings and moves the task
 * in the order. The single-task path moves at once, while the open-tasks path gathers its moves
 * and performs them in one MoveTasksToBlockTops call between HoldOrderNotices and
 * ReleaseOrderNotices. For a new task, ApplyRulesToNewTask changes the task and returns the named
 * group, and PlaceTaskByRules positions it once the caller has put it in the order.
 */
#include "core/rules/RulesApply.h"

#include "core/rules/RulesEngine.h"
#include "core/rules/RulesTrelloMirror.h"
#include "core/store/GroupMoves.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"

bool ApplyRulesToExistingTask(const TQVL_Rules& rules, TZB_Main& store, TZB_Task& task,
                              RulesOccasion occasion) {
    const std::unique_ptr<TZB_TaskSettings> request = rules.ApplyRulesToTask(&task, false);
    if (!request || !request->RulesUpdate)
        return false;
    // After an edit, a completing rule also clears the repetition, so the task is completed
    // without renewing; on the Existing occasion the repetition stays.
    if (occasion == RulesOccasion::Edited && request->SetCompleted)
        request->TaskRepeat = tsk_rp_None;
    // The group move comes before the settings and the importance move after them, so the
    // importance move acts on the task in its new group.
    if (!request->SetGroupUID.isEmpty())
        MoveTaskToGroupTop(store, &task, request->SetGroupUID, true);
    // Read before ApplySettings, which may set fImportant; afterwards the test could no longer
    // tell a task that has just become important.
    const bool becomesImportant = request->Important && !task.fImportant;
    task.ApplySettings(*request, true);
    if (becomesImportant)
        MoveImportantToTop(store, &task);
    return true;
}

QList<TZB_Task*> ApplyRulesToOpenTasks(const TQVL_Rules& rules, TZB_Main& store, RulesOccasion occasion) {
    QList<TZB_Task*> open;
    for (const auto& task : store.fItems) {
        // The same filter ApplyRulesToTask applies, so no listed task is rejected by it for being
        // completed or not synchronised.
        if (!task->fCompleted && !task->fDontSync)
            open.append(task.get());
    }
    // The moves are those of one task at a time, carried out together in one pass over the order
    // at the end: one by one, each would walk the whole order.
    QList<QPair<TZB_Task*, QString>> moves;
    QList<TZB_Task*> changed;
    store.HoldOrderNotices();
    // A completed repeating task is renewed into the store as it goes: only the tasks open at the
    // start are visited.
    for (TZB_Task* task : std::as_const(open)) {
        const std::unique_ptr<TZB_TaskSettings> request = rules.ApplyRulesToTask(task, false);
        if (!request || !request->RulesUpdate)
            continue;
        if (occasion == RulesOccasion::Edited && request->SetCompleted)
            request->TaskRepeat = tsk_rp_None;
        if (!request->SetGroupUID.isEmpty()) {
            // A move is queued only for a group that exists and is not the task's current one.
            const TZB_Group* group = store.GetGroupByUID(request->SetGroupUID);
            if (group && store.GroupOf(*task) != group)
                moves.append({task, request->SetGroupUID});
        }
        const bool becomesImportant = request->Important && !task->fImportant;
        task->ApplySettings(*request, true);
        if (becomesImportant)
            moves.append({task, QString()});
        changed.append(task);
    }
    // The moves run before the notices are released, so the one held notice covers them as well.
    MoveTasksToBlockTops(store, moves);
    store.ReleaseOrderNotices();
    return changed;
}

QList<TZB_Task*> ApplyRulesAtFirstShow(TQVL_Rules& rules, TZB_Main& store, const TrelloStore* restored) {
    rules.CheckForBroken();
    // With a mirror already lent, or nothing restored, the rules run as they are; otherwise the
    // restored snapshot is lent for this one pass only.
    if (rules.TrelloMirror() || !restored)
        return ApplyRulesToOpenTasks(rules, store, RulesOccasion::Existing);
    // The lookup lives only in this call; the engine does not own the mirror, so its pointer is
    // cleared before the lookup goes away.
    const TrelloMirrorLookup mirror(restored->Snapshot());
    rules.SetTrelloMirror(&mirror);
    QList<TZB_Task*> changed = ApplyRulesToOpenTasks(rules, store, RulesOccasion::Existing);
    rules.SetTrelloMirror(nullptr);
    return changed;
}

QString ApplyRulesToNewTask(const TQVL_Rules& rules, TZB_Task& task, bool mayComplete) {
    const std::unique_ptr<TZB_TaskSettings> request = rules.ApplyRulesToTask(&task, true);
    if (!request || !request->RulesUpdate)
        return {};
    // Only the completion is dropped; every other change in the same request still applies.
    if (!mayComplete)
        request->SetCompleted = false;
    task.ApplySettings(*request, true);
    // The group is returned rather than applied because the task may not stand in the order yet.
    return request->SetGroupUID;
}

void PlaceTaskByRules(TZB_Main& store, TZB_Task& task, const QString& groupUID) {
    if (!groupUID.isEmpty())
        MoveTaskToGroupTop(store, &task, groupUID, true);
    // Tests fImportant after the rules have applied, so it covers importance set by a rule as well
    // as importance already present.
    if (task.fImportant)
        MoveImportantToTop(store, &task);
}
