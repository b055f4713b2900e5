/*
 * Tests how weekly and monthly tasks repeat, run on a temporary store with its database loaded.
 * The periodic check `CheckTasksForRepeat` completes each repeating task whose period has ended
 * and adds an open copy. Completing a repeating task by hand renews it the same way.
 * `RunDBService` removes old completed tasks that hold no time, and gives tasks with unknown
 * clients or categories the blank ones. The fixture records every `NT_AddTaskToList` announcement,
 * with the group and main list as they stood at that moment. Tests move time with `clock_.SetNow`
 * and read results through the fixture's helpers.
 */
#include "core/tasks/TaskRepetition.h"
#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "core/tasks/CheckList.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Group.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include <QTemporaryDir>

#include "tests/support/DateAt.h"
#include "tests/support/TempStoreFixture.h"
#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Appends one attempt, then recomputes the task's derived totals with `UpdateDataFromAtt`. It also
// marks the task for saving, so the next `SaveAllTasks` writes the attempt.
void AddAttempt(TZB_Task& task, DateTime begin, std::int32_t seconds, bool deleted = false) {
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->dtBegin = begin;
    attempt->iAllSec = seconds;
    attempt->bDeleted = deleted;
    task.fAttempts.push_back(std::move(attempt));
    task.UpdateDataFromAtt();
    task.fNeedToSave = true;
}

// The temporary store with its database opened, announcing repeated copies.
class RepetitionTest : public TempStoreFixture {
protected:
    // The early return after a fatal failure in the base setup keeps the test from loading a store
    // that was never prepared.
    void SetUp() override {
        TempStoreFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The database is loaded before the signal is connected, so only announcements made after
        // loading are recorded.
        store_.LoadDatabase();
        // Each announcement appends the (copy, previous) pair in order. The group and main-list
        // snapshots are overwritten each time, so they describe only the latest announcement.
        QObject::connect(&store_, &TZB_Main::NT_AddTaskToList, [this](TZB_RepeatTask* pair) {
            announced_.emplace_back(pair->NowTask, pair->PrevTask);
            groupAtAnnounce_ = pair->NowTask->fGroupID;
            mainListAtAnnounce_ = store_.fMainList;
        });
    }

    // Goes through `CreateNewTask` with `SetCreated`, so the creation time is the given one and
    // not the clock's. The period check depends on that creation date.
    TZB_Task* AddTask(const QString& title, TTaskRepeat repeat, DateTime created) {
        TZB_TaskSettings request;
        request.Title = title;
        request.TaskRepeat = repeat;
        request.SetCreated = true;
        request.SetCreatedDT = created;
        return store_.CreateNewTask(request);
    }

    // A completion (or, with 0, a reopening) as the task editor applies it.
    static void SetCompleted(TZB_Task& task, DateTime when) {
        // Starts from the task's current settings, so only the completion fields differ from what
        // the task already holds.
        const auto request = task.GetSettings();
        request->SetCompleted = true;
        request->SetCompletedDT = when;
        task.ApplySettings(*request, true);
    }

    // Pairs of (new copy, task it renews), in announcement order.
    std::vector<std::pair<TZB_Task*, TZB_Task*>> announced_;
    QString groupAtAnnounce_;
    QStringList mainListAtAnnounce_;
};

// --- the period check ---

struct PeriodCase {
    const char* name;
    TTaskRepeat repeat;
    DateTime created;
    DateTime lastAttempt; // zero: none
    DateTime checkedAt;
    // Whether the check must complete the task and add a copy; when false, `copyTitle` is unused.
    bool due;
    const char* copyTitle;
};

// Lets the test framework print each parameter by its name.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

class PeriodCheckTest : public RepetitionTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodCheckTest, CompletesOnlyTasksWhosePeriodIsOver) {
    const PeriodCase& c = GetParam();
    TZB_Task* task = AddTask(u"Report"_s, c.repeat, c.created);
    // An earlier attempt, five minutes after creation, is added first. This proves the completion
    // time comes from the latest attempt and not the first one.
    if (!c.lastAttempt.IsZero()) {
        AddAttempt(*task, c.created.AddMinutes(5), 60);
        AddAttempt(*task, c.lastAttempt, 60);
    }
    clock_.SetNow(c.checkedAt);

    store_.CheckTasksForRepeat();

    if (!c.due) {
        EXPECT_FALSE(task->fCompleted);
        EXPECT_EQ(store_.fItems.size(), 1u);
        EXPECT_TRUE(announced_.empty());
        return;
    }
    EXPECT_TRUE(task->fCompleted);
    // A task with attempts is completed at its latest attempt, and one without at its creation,
    // cut to whole seconds. For example, 23:59:59.999 becomes 23:59:59.
    EXPECT_EQ(task->fDT_Completed, TruncToSeconds(c.lastAttempt.IsZero() ? c.created : c.lastAttempt));
    ASSERT_EQ(store_.fItems.size(), 2u);
    const TZB_Task& copy = TaskAt(1);
    EXPECT_FALSE(copy.fCompleted);
    EXPECT_EQ(copy.fTaskRepeat, c.repeat);
    // The copy's creation time is the check time cut to seconds, which places it in the period
    // that is now current.
    EXPECT_EQ(copy.fDT_Created, TruncToSeconds(c.checkedAt));
    EXPECT_EQ(copy.fTXT_Title, S(c.copyTitle));
    ASSERT_EQ(announced_.size(), 1u);
    EXPECT_EQ(announced_[0], std::make_pair(&TaskAt(1), task));
}

// Weeks run Monday to Sunday. A task made on Sunday evening, or in Sunday's last millisecond, is
// due from Monday's midnight. One made at Monday's midnight is still not due at the end of that
// Sunday. Checked in mid-March, the January 31 task gets a single copy titled for March, the month
// of the check, not one for each missed month. The year-end cases show a week running from 30
// December to 5 January.
INSTANTIATE_TEST_SUITE_P(Boundaries, PeriodCheckTest,
                         ::testing::Values(PeriodCase{"WeeklyFromSundayDueOnMonday",
                                                      tsk_rp_Weekly,
                                                      At(2024, 3, 10, 21, 0),
                                                      {},
                                                      At(2024, 3, 11, 0, 0, 3, 250),
                                                      true,
                                                      "Report - From 11 march to 17 march"},
                                           PeriodCase{"WeeklyLastMillisecondOfSundayDue",
                                                      tsk_rp_Weekly,
                                                      At(2024, 3, 10, 23, 59, 59, 999),
                                                      {},
                                                      At(2024, 3, 11),
                                                      true,
                                                      "Report - From 11 march to 17 march"},
                                           PeriodCase{"WeeklyMadeAtWeekStartNotDueOnSunday",
                                                      tsk_rp_Weekly,
                                                      At(2024, 3, 11),
                                                      {},
                                                      At(2024, 3, 17, 23, 59, 59, 999),
                                                      false,
                                                      ""},
                                           PeriodCase{"MonthlyFromJanuary31DueOnFebruary1",
                                                      tsk_rp_Monthly,
                                                      At(2024, 1, 31, 18, 0),
                                                      {},
                                                      At(2024, 2, 1, 0, 0, 3, 250),
                                                      true,
                                                      "Report - February 2024"},
                                           PeriodCase{"MonthlyFromJanuary31CheckedInMarch",
                                                      tsk_rp_Monthly,
                                                      At(2024, 1, 31, 18, 0),
                                                      {},
                                                      At(2024, 3, 15, 9, 0),
                                                      true,
                                                      "Report - March 2024"},
                                           PeriodCase{"MonthlyMadeOnTheFirstNotDueInItsMonth",
                                                      tsk_rp_Monthly,
                                                      At(2024, 2, 1),
                                                      {},
                                                      At(2024, 2, 29, 23, 59, 59, 999),
                                                      false,
                                                      ""},
                                           PeriodCase{"WeeklyAcrossTheYearEnd",
                                                      tsk_rp_Weekly,
                                                      At(2024, 12, 28, 10, 0),
                                                      {},
                                                      At(2025, 1, 1, 9, 0),
                                                      true,
                                                      "Report - From 30 december to 5 january"},
                                           PeriodCase{"WeeklyInAWeekSpanningNewYearNotDue",
                                                      tsk_rp_Weekly,
                                                      At(2024, 12, 30, 9, 0),
                                                      {},
                                                      At(2025, 1, 5, 23, 0),
                                                      false,
                                                      ""},
                                           PeriodCase{"MonthlyAcrossTheYearEnd",
                                                      tsk_rp_Monthly,
                                                      At(2024, 12, 31, 23, 0),
                                                      {},
                                                      At(2025, 1, 1, 0, 0, 3),
                                                      true,
                                                      "Report - January 2025"},
                                           PeriodCase{"CompletedAtItsLatestAttempt", tsk_rp_Weekly,
                                                      At(2024, 3, 4, 9, 0), At(2024, 3, 8, 14, 0),
                                                      At(2024, 3, 12, 9, 0), true,
                                                      "Report - From 11 march to 17 march"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RepetitionTest, OneCheckCompletesEachDueTaskOnceAndLeavesTheRest) {
    // The clock is set first because the copy made by `SetCompleted` below takes the current time.
    // Made on this Monday, that copy is not due when the check runs.
    clock_.SetNow(At(2024, 3, 4, 9, 0));
    TZB_Task* weeklyDue = AddTask(u"Weekly due"_s, tsk_rp_Weekly, At(2024, 3, 1));
    TZB_Task* monthlyDue = AddTask(u"Monthly due"_s, tsk_rp_Monthly, At(2024, 2, 20));
    TZB_Task* weeklyNotDue = AddTask(u"Weekly this week"_s, tsk_rp_Weekly, At(2024, 3, 4, 8, 0));
    TZB_Task* plainOld = AddTask(u"Plain"_s, tsk_rp_None, At(2023, 1, 1));
    TZB_Task* completedOld = AddTask(u"Done"_s, tsk_rp_Weekly, At(2023, 1, 1));
    SetCompleted(*completedOld, At(2023, 1, 2));
    // Five tasks plus the copy that completing `completedOld` produced.
    ASSERT_EQ(store_.fItems.size(), 6u); // the completion above renewed it
    QList<TZB_Task*> refreshed;
    QObject::connect(&store_, &TZB_Main::UpdateTasksLBItemValues,
                     [&](TZB_Task* task, bool) { refreshed.append(task); });
    // Drops the announcement of that copy, so only the check's announcements are counted.
    announced_.clear();

    // The second check finds nothing due. The copies it would look at were just made at the
    // current time, inside the current period.
    store_.CheckTasksForRepeat();
    store_.CheckTasksForRepeat();

    EXPECT_TRUE(weeklyDue->fCompleted);
    EXPECT_TRUE(monthlyDue->fCompleted);
    EXPECT_FALSE(weeklyNotDue->fCompleted);
    EXPECT_FALSE(plainOld->fCompleted);
    // An already completed task keeps its completion time untouched.
    EXPECT_EQ(completedOld->fDT_Completed, At(2023, 1, 2));
    ASSERT_EQ(store_.fItems.size(), 8u);
    // Items 5 to 7 are the copies: the one from `completedOld`, then those of the two due tasks.
    // All of them are open.
    for (std::size_t i = 5; i < 8; ++i)
        EXPECT_FALSE(TaskAt(i).fCompleted) << TaskAt(i).fTitle.toStdString();
    // Announced in the order the two due tasks were created: weekly first, then monthly.
    ASSERT_EQ(announced_.size(), 2u);
    EXPECT_EQ(announced_[0].second, weeklyDue);
    EXPECT_EQ(announced_[1].second, monthlyDue);
    EXPECT_TRUE(refreshed.contains(weeklyDue));
    EXPECT_TRUE(refreshed.contains(monthlyDue));
    EXPECT_TRUE(store_.fNeedSaveTasks);
}

// --- the renewal ---

TEST_F(RepetitionTest, CopyTakesOverTheValuesAndStartsEmpty) {
    // The first group is created with the identifier `GRP0`. The second gets an empty identifier
    // argument, and the test reads its identifier back through `fUID`.
    TZB_Group* defaultGroup = TZB_Group::CreateFast(u"GRP0"_s, QString(), u"blue"_s, false, &store_);
    TZB_Group* group = TZB_Group::CreateFast(QString(), u"Weekly"_s, u"red"_s, false, &store_);
    ASSERT_TRUE(defaultGroup && group);
    TZB_TaskSettings values;
    values.Title = u"Weekly report"_s;
    values.Client = u"CLG20240101000000001"_s;
    values.Category = u"CTG0"_s;
    values.Link = u"example.com/report"_s;
    values.TimeLimit = 90;
    values.TaskRepeat = tsk_rp_Weekly;
    values.Important = true;
    values.DontStopOnIdle = true;
    values.DontSync = true;
    values.PlanToComplete = At(2024, 3, 15, 18, 0);
    values.SetMemo = true;
    values.SetMemoMS = "note bytes";
    values.SetCreated = true;
    values.SetCreatedDT = At(2024, 3, 11, 9, 0);
    TZB_Task* original = store_.CreateNewTask(values);
    // Labels, group, attempt and check list are given after creation, so the test can compare
    // which ones the copy takes over and which it starts without.
    original->fLabColors = {ColorLabelOf(lcPurple), ColorLabelOf(lcLimeDark)};
    original->SetGroup(group, false, true);
    AddAttempt(*original, At(2024, 3, 12, 10, 0), 600);
    auto checkList = std::make_unique<TZB_CheckList>();
    checkList->Items.push_back(std::make_unique<TZB_CheckItem>());
    original->fCheckLists.push_back(std::move(checkList));
    // Refreshes the original's check-list counters, so the copy's count of 0 shows it starts empty
    // rather than copying the count.
    original->ChkLst_UpdateValue(false, true, false, 0);
    store_.fMainList = {u"GRP0"_s, group->fUID, original->fUID};
    // Saving first writes the original's row with its memo. Clearing `queued_` leaves only the
    // settings queued by the completion.
    store_.SaveAllTasks();
    queued_.clear();

    SetCompleted(*original, At(2024, 3, 14, 10, 0));

    ASSERT_EQ(store_.fItems.size(), 2u);
    TZB_Task& copy = TaskAt(1);
    ASSERT_EQ(announced_.size(), 1u);
    EXPECT_EQ(announced_[0], std::make_pair(&copy, original));
    // The window only shows the copy: its group and place are set before it hears of it.
    EXPECT_EQ(groupAtAnnounce_, group->fUID);
    EXPECT_EQ(mainListAtAnnounce_, (QStringList{u"GRP0"_s, group->fUID, original->fUID, copy.fUID}));

    EXPECT_TRUE(copy.fUID.startsWith(u"TSK"_s));
    EXPECT_NE(copy.fUID, original->fUID);
    EXPECT_EQ(copy.fTitle, original->fTitle);
    EXPECT_EQ(copy.fClient, original->fClient);
    EXPECT_EQ(copy.fCategory, original->fCategory);
    EXPECT_EQ(copy.fLink, original->fLink);
    EXPECT_EQ(copy.fTimeLimit, 90);
    EXPECT_EQ(copy.fTaskRepeat, tsk_rp_Weekly);
    EXPECT_TRUE(copy.fImportant);
    EXPECT_TRUE(copy.fDontStopOnIdle);
    EXPECT_TRUE(copy.fDontSync);
    EXPECT_EQ(copy.fLabColors, original->fLabColors);
    EXPECT_EQ(copy.fGroupID, group->fUID);
    EXPECT_EQ(copy.fLeftBlockColor, group->fColorBlock);
    EXPECT_EQ(copy.fLeftBlockCompletedColor, group->fColorGroup);
    // The copy is created at the clock's current time, not at the completion time passed above.
    EXPECT_EQ(copy.fDT_Created, At(2024, 3, 14, 10, 20, 30));

    EXPECT_FALSE(copy.fCompleted);
    EXPECT_TRUE(copy.fAttempts.empty());
    EXPECT_EQ(copy.fAllSec, 0);
    EXPECT_TRUE(copy.fCheckLists.empty());
    EXPECT_EQ(copy.fChkLst_All, 0);
    EXPECT_TRUE(copy.fMS_Memo.isEmpty());
    EXPECT_FALSE(copy.fHaveMemo);
    EXPECT_TRUE(copy.fPlanToComplete.IsZero());
    // The copy's title names its creation week. Thursday the 14th lies in the week of Monday 11 to
    // Sunday 17.
    EXPECT_EQ(copy.fTXT_Title, u"Weekly report - From 11 march to 17 march"_s);

    EXPECT_EQ(original->fAllSec, 600);
    EXPECT_EQ(original->fGroupID, group->fUID);
    EXPECT_NE(std::find(queued_.begin(), queued_.end(), ssMainList), queued_.end());

    // Everything set after the row was first written reaches the file with the next save.
    EXPECT_TRUE(copy.fNeedToSave);
    store_.SaveAllTasks();
    const auto next = Reloaded();
    const TZB_Task* reloaded = next->GetTaskByUID(copy.fUID);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->fGroupID, group->fUID);
    EXPECT_EQ(reloaded->LabelColor_SimpleToStr(), original->LabelColor_SimpleToStr());
    EXPECT_FALSE(reloaded->fCompleted);
    EXPECT_TRUE(reloaded->fCheckLists.empty());
    // The file has one row per task, and only the original's row holds a memo.
    const TaskTable file = FileTable();
    ASSERT_EQ(file.RowCount(), 2);
    EXPECT_TRUE(file.RowAt(0).Has(TaskColumn::Memo));
    EXPECT_FALSE(file.RowAt(1).Has(TaskColumn::Memo));
    EXPECT_TRUE(log_.isEmpty()) << log_.join(u'\n').toStdString();
}

TEST_F(RepetitionTest, CopyIsPlacedAfterItsTaskOrInItsGroup) {
    TZB_Group::CreateFast(u"GRP0"_s, QString(), u"blue"_s, false, &store_);
    TZB_Group::CreateFast(u"GRP1"_s, u"One"_s, u"red"_s, false, &store_);
    TZB_Group::CreateFast(u"GRP2"_s, u"Two"_s, u"lime"_s, false, &store_);
    struct Case {
        const char* name;
        const char* previousGroup;
        const char* before; // "PREV" stands for the renewed task
        const char* after;  // "COPY" for its copy
        const char* copyGroup;
    };
    // The copy goes right after the previous task when that task is listed. Otherwise it goes
    // right after its group's entry. When the group exists but is not listed, the copy goes at the
    // end. `GRP9` was never created, so that copy gets an empty group and goes right after `GRP0`.
    // `T1` to `T3` are only entries in the list.
    const Case cases[] = {
        {"AfterThePreviousTask", "GRP1", "GRP0 T1 GRP1 PREV T2 GRP2", "GRP0 T1 GRP1 PREV COPY T2 GRP2",
         "GRP1"},
        {"PreviousNotListedRightAfterItsGroup", "GRP1", "GRP0 T1 GRP1 T2 GRP2 T3",
         "GRP0 T1 GRP1 COPY T2 GRP2 T3", "GRP1"},
        {"GroupNotListedAtTheEnd", "GRP2", "GRP0 T1 GRP1 T2", "GRP0 T1 GRP1 T2 COPY", "GRP2"},
        {"GroupGoneJoinsTheDefaultGroup", "GRP9", "GRP0 T1 GRP1 T2", "GRP0 COPY T1 GRP1 T2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds a fresh monthly task; tasks from earlier cases stay in the store.
        TZB_Task* previous = AddTask(S(c.name), tsk_rp_Monthly, At(2024, 3, 1));
        previous->fGroupID = S(c.previousGroup);
        const auto replaced = [&](const char* entries, const QString& copyId) {
            QStringList list = S(entries).split(u' ');
            list.replaceInStrings(u"PREV"_s, previous->fUID).replaceInStrings(u"COPY"_s, copyId);
            return list;
        };
        // `before` holds no `COPY`, so the copy identifier is not needed yet.
        store_.fMainList = replaced(c.before, {});
        queued_.clear();

        SetCompleted(*previous, At(2024, 3, 2));

        // The copy is appended, so it is the store's last item.
        const TZB_Task* copy = store_.fItems.back().get();
        ASSERT_NE(copy, previous);
        EXPECT_EQ(store_.fMainList, replaced(c.after, copy->fUID));
        EXPECT_EQ(copy->fGroupID, S(c.copyGroup));
        // Placing the copy queues the main list for saving exactly once.
        EXPECT_EQ(queued_, std::vector<TSaveSettings>{ssMainList});
    }
}

TEST_F(RepetitionTest, TheTaskForAPeriodIsMadeOnlyOnce) {
    TZB_Task* first = AddTask(u"Report"_s, tsk_rp_Weekly, At(2024, 3, 6));
    // The task was created on Wednesday the 6th, so the check on Monday the 11th completes it and
    // adds this week's copy. Running the check twice still leaves two items.
    clock_.SetNow(At(2024, 3, 11, 9, 0));
    store_.CheckTasksForRepeat();
    store_.CheckTasksForRepeat();
    ASSERT_EQ(store_.fItems.size(), 2u);
    TZB_Task* second = &TaskAt(1);

    // Reopened and completed again, by the next check or by hand: this week's task exists.
    SetCompleted(*first, DateTime());
    clock_.SetNow(At(2024, 3, 12, 9, 0));
    // The reopened task is completed again, because its period is over. No copy is made, since
    // this week's task already exists.
    store_.CheckTasksForRepeat();
    EXPECT_TRUE(first->fCompleted);
    SetCompleted(*first, DateTime());
    SetCompleted(*first, At(2024, 3, 12, 10, 0));
    EXPECT_TRUE(first->fCompleted);
    EXPECT_EQ(store_.fItems.size(), 2u);
    EXPECT_EQ(announced_.size(), 1u);

    // Completing this week's task itself still makes the next one, and so does next week.
    SetCompleted(*second, At(2024, 3, 12, 11, 0));
    ASSERT_EQ(store_.fItems.size(), 3u);
    TZB_Task* third = &TaskAt(2);
    // On the next Monday the check completes the third task and adds a fourth for the 18th to the
    // 24th.
    clock_.SetNow(At(2024, 3, 18, 9, 0));
    store_.CheckTasksForRepeat();
    EXPECT_TRUE(third->fCompleted);
    ASSERT_EQ(store_.fItems.size(), 4u);
    EXPECT_FALSE(TaskAt(3).fCompleted);
    EXPECT_EQ(TaskAt(3).fTXT_Title, u"Report - From 18 march to 24 march"_s);
}

TEST_F(RepetitionTest, TaskStillBeingCreatedIsNotRenewed) {
    TZB_TaskSettings request;
    request.Title = u"Imported"_s;
    request.TaskRepeat = tsk_rp_Weekly;
    request.SetCompleted = true;
    request.SetCompletedDT = At(2024, 3, 1);

    // The completion is part of the creation request itself, and such a task is not renewed: no
    // copy and no announcement.
    const TZB_Task* task = store_.CreateNewTask(request);

    EXPECT_TRUE(task->fCompleted);
    EXPECT_EQ(store_.fItems.size(), 1u);
    EXPECT_TRUE(announced_.empty());
}

// --- the database service ---

struct ServiceCase {
    const char* name;
    DateTime now;
    // Zero leaves the task open.
    DateTime completed; // zero: open
    // Zero adds no attempt at all.
    std::int32_t seconds;
    bool deletedAttempt;
    // Whether the service must remove the probe task.
    bool removed;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.name;
}

class DatabaseServiceTest : public RepetitionTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(DatabaseServiceTest, RemovesOnlyOldCompletedTasksWithoutTime) {
    const ServiceCase& c = GetParam();
    // A plain task with no time and never completed, which must survive every case.
    TZB_Task* keeper = AddTask(u"Keeper"_s, tsk_rp_None, At(2020, 1, 1));
    TZB_Task* task = AddTask(u"Probe"_s, tsk_rp_None, At(2020, 1, 1));
    if (c.seconds != 0)
        AddAttempt(*task, At(2020, 1, 2), c.seconds, c.deletedAttempt);
    if (!c.completed.IsZero())
        SetCompleted(*task, c.completed);
    store_.fMainList = {u"GRP0"_s, keeper->fUID, task->fUID};
    // Written first, so the file check after the service shows the service's own change to the
    // file.
    store_.SaveAllTasks();
    // The identifier is copied now, because the removed task can no longer be read.
    const QString probeId = task->fUID;
    QStringList removed;
    // Connected after setup, so only removals by the service are recorded.
    QObject::connect(&store_, &TZB_Main::NT_OnRemoveItem,
                     [&](TZB_Task* gone) { removed.append(gone->fUID); });
    clock_.SetNow(c.now);

    store_.RunDBService();

    // The file is read back after the service, so a removed task must already be gone from it.
    const TaskTable file = FileTable();
    if (c.removed) {
        EXPECT_EQ(store_.GetTaskByUID(probeId), nullptr);
        EXPECT_EQ(removed, QStringList{probeId});
        EXPECT_EQ(store_.fMainList, (QStringList{u"GRP0"_s, keeper->fUID}));
        EXPECT_EQ(file.RowCount(), 1);
        // A negative row index means the row is absent.
        EXPECT_LT(file.FindRow(probeId), 0);
    } else {
        EXPECT_EQ(store_.GetTaskByUID(probeId), task);
        EXPECT_TRUE(removed.isEmpty());
        EXPECT_EQ(file.RowCount(), 2);
    }
    EXPECT_EQ(store_.GetTaskByUID(keeper->fUID), keeper);
}

// 15 May 2024 10:00 minus three months is 15 February 10:00; 31 May 12:00 is 29 February 12:00.
INSTANTIATE_TEST_SUITE_P(
    ThreeMonths, DatabaseServiceTest,
    ::testing::Values(
        ServiceCase{"ThreeMonthsAndADayAgo", At(2024, 5, 15, 10, 0), At(2024, 2, 14, 10, 0), 0, false, true},
        ServiceCase{"ExactlyThreeMonthsAgo", At(2024, 5, 15, 10, 0), At(2024, 2, 15, 10, 0), 0, false, true},
        ServiceCase{"ThreeMonthsLessASecondAgo", At(2024, 5, 15, 10, 0), At(2024, 2, 15, 10, 0, 1), 0, false,
                    false},
        ServiceCase{"ThreeMonthsLessADayAgo", At(2024, 5, 15, 10, 0), At(2024, 2, 16, 10, 0), 0, false,
                    false},
        ServiceCase{"LimitOnTheLastDayOfFebruary", At(2024, 5, 31, 12, 0), At(2024, 2, 29, 12, 0), 0, false,
                    true},
        ServiceCase{"FirstOfMarchIsInsideTheLimit", At(2024, 5, 31, 12, 0), At(2024, 3, 1), 0, false, false},
        ServiceCase{"OldWithTimeStays", At(2024, 5, 15, 10, 0), At(2020, 1, 3), 60, false, false},
        ServiceCase{"OldWithOnlyDeletedTimeGoes", At(2024, 5, 15, 10, 0), At(2020, 1, 3), 60, true, true},
        ServiceCase{"OldOpenWithoutTimeStays", At(2024, 5, 15, 10, 0), DateTime(), 0, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RepetitionTest, DatabaseServiceGivesMissingClientsAndCategoriesTheBlankOnes) {
    // One client and one category exist under long identifiers. The blank ones, `CLG0` and `CTG0`,
    // are kept even though they are not created here.
    store_.CreateCategory(u"CLG20240101000000001"_s, u"Client"_s, u"CLF0"_s, true);
    store_.CreateCategory(u"CTG20240101000000001"_s, u"Category"_s, u"CTF0"_s, false);
    struct Case {
        const char* client;
        const char* category;
        const char* clientAfter;
        const char* categoryAfter;
    };
    // Known identifiers and the blank ones are kept. An unknown client becomes `CLG0`, and an
    // empty or unknown category becomes `CTG0`.
    const Case cases[] = {
        {"CLG20240101000000001", "CTG20240101000000001", "CLG20240101000000001", "CTG20240101000000001"},
        {"CLG0", "CTG0", "CLG0", "CTG0"},
        {"CLG20240101000000999", "CTG20240101000000001", "CLG0", "CTG20240101000000001"},
        {"CLG20240101000000001", "", "CLG20240101000000001", "CTG0"},
        {"", "CTG20240101000000999", "CLG0", "CTG0"},
    };
    for (const Case& c : cases) {
        TZB_Task* task = AddTask(u"Task"_s, tsk_rp_None, At(2024, 3, 1));
        // Set directly, with no check, the way values could arrive from a stored file.
        task->fClient = S(c.client);
        task->fCategory = S(c.category);
        task->fNeedToSave = true;
    }
    // Saving clears each task's save mark, so after the service a mark shows that the task was
    // repaired.
    store_.SaveAllTasks();
    QList<TZB_Task*> refreshed;
    QObject::connect(&store_, &TZB_Main::UpdateTasksLBItemValues,
                     [&](TZB_Task* task, bool) { refreshed.append(task); });

    store_.RunDBService();

    ASSERT_EQ(store_.fItems.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        TZB_Task& task = TaskAt(i);
        // A task counts as repaired when either of its values differs from what was set.
        const bool repaired = task.fClient != S(cases[i].client) || task.fCategory != S(cases[i].category);
        EXPECT_EQ(task.fClient, S(cases[i].clientAfter));
        EXPECT_EQ(task.fCategory, S(cases[i].categoryAfter));
        // Only repaired tasks are marked for saving and refreshed in the list.
        EXPECT_EQ(task.fNeedToSave, repaired);
        EXPECT_EQ(refreshed.contains(&task), repaired);
    }
    EXPECT_TRUE(store_.fNeedSaveTasks);

    store_.SaveAllTasks();
    const auto next = Reloaded();
    ASSERT_EQ(next->fItems.size(), std::size(cases));
    // Items 2 and 4 are repaired cases, so their blank values must survive saving and reloading.
    EXPECT_EQ(next->fItems[2]->fClient, u"CLG0"_s);
    EXPECT_EQ(next->fItems[4]->fCategory, u"CTG0"_s);
}

} // namespace
