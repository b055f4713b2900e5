/*
 * Tests the bulk operations applied to a selection of several tasks: completing, reopening,
 * marking important, setting one page field, choosing move targets and assigning a client. Each
 * test builds tasks in a TaskStoreFixture store and passes a list of task pointers. It checks both
 * the returned list, which holds only the tasks that actually changed, and the fields left on
 * every task. The fixture pins time to a FakeClock, so completion stamps and repeat occurrences
 * can be checked against fixed values.
 */
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/logic/panels/SidePanelRouting.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/TaskStoreFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SeveralTasksOps : public TaskStoreFixture {
protected:
    // Adds a task that is already completed at a given time, so tests can show that an operation
    // leaves such a task's stamp alone.
    TZB_Task& Completed(const QString& uid, DateTime at) {
        TZB_Task& task = AddTask(uid);
        task.fCompleted = true;
        task.fDT_Completed = at;
        return task;
    }

    // Reduces a returned task list to its UIDs in the same order, so results compare directly
    // against Split strings.
    static QStringList Uids(const QList<TZB_Task*>& tasks) {
        QStringList uids;
        for (const TZB_Task* task : tasks)
            uids.append(task->fUID);
        return uids;
    }

    // Same as Uids but for groups, keeping the order MoveTargetGroups returned them in.
    static QStringList GroupUids(const std::vector<TZB_Group*>& groups) {
        QStringList uids;
        for (const TZB_Group* group : groups)
            uids.append(group->fUID);
        return uids;
    }

    // The 640 milliseconds let the completion test show that stamps are cut to whole seconds
    // (10:00:07.640 becomes 10:00:07). clock_ is declared before useClock_, so it is already
    // constructed when useClock_ is built from it.
    FakeClock clock_{At(2024, 6, 14, 10, 0, 7, 640)};
    ScopedClock useClock_{clock_};
};

TEST_F(SeveralTasksOps, SetCompletedChangesOnlyOpenTasksAndRenewsARepeatingOne) {
    const DateTime earlier = At(2024, 6, 1, 9, 0);
    TZB_Task& open = AddTask(u"T-open"_s);
    TZB_Task& done = Completed(u"T-done"_s, earlier);
    TZB_Task& weekly = AddTask(u"T-weekly"_s);
    weekly.fTaskRepeat = tsk_rp_Weekly;
    weekly.fDT_Created = At(2024, 6, 13, 8, 0);
    // The store size is taken before the call, so the test can require that the repeating task
    // adds exactly one item.
    const std::size_t before = TaskStore->fItems.size();

    // The already completed task is passed too; the returned list must leave it out.
    const QList<TZB_Task*> changed = CompleteTasks(*TaskStore, {&open, &done, &weekly}, clock_.Now());

    EXPECT_EQ(Uids(changed), Split("T-open T-weekly"));
    EXPECT_EQ(open.fDT_Completed, At(2024, 6, 14, 10, 0, 7)) << "now, in whole seconds";
    EXPECT_EQ(done.fDT_Completed, earlier) << "an already completed task keeps its time";
    EXPECT_EQ(TaskStore->fItems.size(), before + 1) << "the weekly task got its next occurrence";
    // The new occurrence is expected as the last item of fItems.
    const TZB_Task& next = *TaskStore->fItems.back();
    EXPECT_EQ(next.fTitle, weekly.fTitle);
    EXPECT_FALSE(next.fCompleted);

    // Counting runs after the call, so all three tasks read as completed, including the one done
    // earlier.
    const SeveralTasksCounts counts = CountSeveralTasks({&open, &done, &weekly});
    EXPECT_EQ(counts.completed, 3);
    EXPECT_EQ(counts.count, 3);
}

TEST_F(SeveralTasksOps, CancelCompletionPutsTasksBackInTheOrderWithoutRenewal) {
    TZB_Task& open = AddTask(u"T-open"_s);
    TZB_Task& done = Completed(u"T-done"_s, At(2024, 6, 1, 9, 0));
    TZB_Task& weekly = Completed(u"T-weekly"_s, At(2024, 6, 2, 9, 0));
    weekly.fTaskRepeat = tsk_rp_Weekly;
    // Neither completed task is in the main order at the start, so their presence afterwards shows
    // that reopening added them.
    TaskStore->fMainList = Split("GRP0 T-open");
    const std::size_t before = TaskStore->fItems.size();

    const QList<TZB_Task*> changed = ReopenTasks(*TaskStore, {&open, &done, &weekly});

    EXPECT_EQ(Uids(changed), Split("T-done T-weekly"));
    for (const TZB_Task* task : {&done, &weekly}) {
        SCOPED_TRACE(task->fUID.toStdString());
        EXPECT_FALSE(task->fCompleted);
        EXPECT_TRUE(task->fDT_Completed.IsZero());
        EXPECT_TRUE(TaskStore->fMainList.contains(task->fUID)) << "back in the main order";
    }
    EXPECT_EQ(weekly.fTaskRepeat, tsk_rp_Weekly) << "the task keeps repeating";
    EXPECT_EQ(TaskStore->fItems.size(), before) << "reopening never makes an occurrence";
    EXPECT_EQ(CountSeveralTasks({&open, &done, &weekly}).completed, 0);
}

TEST_F(SeveralTasksOps, ImportanceChangesOnlyTasksThatDiffer) {
    TZB_Task& plain = AddTask(u"T-plain"_s);
    TZB_Task& starred = AddTask(u"T-starred"_s);
    starred.fImportant = true;
    // The cases run in order on the same two tasks. Setting true changes only T-plain; setting
    // false then changes both, because T-plain has become important too.
    const struct {
        bool important;
        const char* changed;
    } cases[] = {{true, "T-plain"}, {false, "T-plain T-starred"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.important);
        EXPECT_EQ(Uids(MarkTasksImportant(*TaskStore, {&plain, &starred}, c.important)), Split(c.changed));
        EXPECT_EQ(plain.fImportant, c.important);
        EXPECT_EQ(starred.fImportant, c.important);
    }
}

TEST_F(SeveralTasksOps, ThePageChangesOnlyTheFieldItWasOpenedFor) {
    const DateTime ownPlan = At(2024, 6, 20, 15, 0);
    const DateTime newPlan = At(2024, 6, 21, 12, 0);
    // Task a starts with ownPlan and limit 90, b with neither, and T-set already holds both target
    // values. Each case must change only its own field on a and b and skip T-set. For example, in
    // "limit only" a keeps ownPlan, b keeps an empty plan, and both limits become 45.
    const struct {
        const char* name;
        SeveralTasksField field;
        DateTime planA, planB;
        int limitA, limitB;
        const char* changed;
    } cases[] = {
        {"plan only", SeveralTasksField::Plan, newPlan, newPlan, 90, 0, "T-a T-b"},
        {"limit only", SeveralTasksField::Limit, ownPlan, DateTime(), 45, 45, "T-a T-b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The items and the store's UID index are cleared together, so each case starts from three
        // fresh tasks.
        TaskStore->fItems.clear();
        TaskStore->InvalidateUidIndex();
        TZB_Task& a = AddTask(u"T-a"_s);
        a.fPlanToComplete = ownPlan;
        a.fTimeLimit = 90;
        TZB_Task& b = AddTask(u"T-b"_s);
        TZB_Task& alreadySet = AddTask(u"T-set"_s);
        alreadySet.fPlanToComplete = newPlan;
        alreadySet.fTimeLimit = 45;

        const QList<TZB_Task*> changed =
            ApplyPageField(*TaskStore, {&a, &b, &alreadySet}, c.field, newPlan, 45);

        EXPECT_EQ(Uids(changed), Split(c.changed)) << "tasks that have the value are skipped";
        EXPECT_EQ(a.fPlanToComplete, c.planA);
        EXPECT_EQ(b.fPlanToComplete, c.planB);
        EXPECT_EQ(a.fTimeLimit, c.limitA);
        EXPECT_EQ(b.fTimeLimit, c.limitB);
    }
}

TEST_F(SeveralTasksOps, MoveOffersEveryGroupButTheFirstTasksInStoreOrder) {
    AddGroup(u"GR-b"_s);
    AddGroup(u"GR-a"_s);
    AddGroup(u"GR-c"_s);
    // The expected groups follow fGroups store order, not the order the groups were added in.
    QStringList all;
    for (const auto& group : TaskStore->fGroups)
        all.append(group->fUID);
    // The store holds GRP0 besides the three added groups. GRP0 is the group excluded when the
    // first task has no group or names a group that is not in the store.
    ASSERT_TRUE(all.contains(u"GRP0"_s));

    const struct {
        const char* name;
        QString groupOfFirst;
        QString excluded;
    } cases[] = {
        {"in a group", u"GR-a"_s, u"GR-a"_s},
        {"no group", QString(), u"GRP0"_s},
        {"a group that is gone", u"GR-gone"_s, u"GRP0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task& first = AddTask(u"T-first"_s, c.groupOfFirst);
        QStringList expected = all;
        expected.removeAll(c.excluded);
        EXPECT_EQ(GroupUids(MoveTargetGroups(*TaskStore, first)), expected);
    }
}

TEST_F(SeveralTasksOps, TasksNoLongerInTheStoreAreSkipped) {
    TZB_Task& kept = AddTask(u"T-kept"_s);
    // This task was never added to the store. Together with the nullptr entry, it must be skipped
    // and left unchanged by both operations.
    TZB_Task gone;
    gone.fUID = u"T-gone"_s;
    const QString goneClient = gone.fClient;
    EXPECT_EQ(Uids(CompleteTasks(*TaskStore, {&gone, &kept, nullptr}, clock_.Now())), Split("T-kept"));
    EXPECT_FALSE(gone.fCompleted);
    // With true the value lands in the task's client field, as the fClient checks below show.
    EXPECT_EQ(Uids(AssignCatCli(*TaskStore, {&gone, &kept}, true, u"CLI-1"_s)), Split("T-kept"));
    EXPECT_EQ(kept.fClient, u"CLI-1"_s);
    EXPECT_EQ(gone.fClient, goneClient);
}

} // namespace
