/*
 * Exercises the functions that the dialog effects call, on a real TZB_Main store from
 * TempStoreFixture. The store loads its database in SetUp, and tasks come from NewTask and
 * AddAttempt. The tests cover limits and plans, attempt edits and moves, label patterns, task
 * deletion, repeating-task completion and the database service. After changing tasks, many tests
 * save and reload the store through SavedCopyOf or Reloaded, to check what reaches the file and
 * not only the objects in memory.
 */
#include "core/rules/RulesSeam.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/logic/main/DatabaseService.h"
#include "ui/logic/main/TaskDeletion.h"
#include "ui/logic/pages/LabelPattern.h"
#include "ui/logic/pages/RepeatingCompletion.h"
#include "ui/logic/pages/TaskLimitsChange.h"
#include "ui/logic/panels/AttemptChange.h"
#include "ui/logic/rules/TaskRulesApply.h"

#include "tests/support/RecordingNotifier.h"
#include "tests/support/TempStoreFixture.h"
#include "tests/support/TestGuiApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The dialog effects on a real store whose database sits in a temporary folder.
class DialogEffectsTest : public TempStoreFixture {
protected:
    // The widget tests of this program need the one application object to be a GUI one.
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    // The database is loaded before each test creates tasks, so new tasks join a loaded store.
    void SetUp() override {
        TempStoreFixture::SetUp();
        store_.LoadDatabase();
    }

    // Only the title is requested, so every other field keeps the store's default for a new task.
    TZB_Task* NewTask(const QString& title) {
        TZB_TaskSettings request;
        request.Title = title;
        return store_.CreateNewTask(request);
    }

    // Appends the attempt straight to the task's list, which owns it. UpdateDataFromAtt then
    // recomputes the task totals such as fAllSec and fAttCount. The returned pointer stays owned
    // by the task.
    TZB_Attempt* AddAttempt(TZB_Task& task, DateTime begin, int seconds) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = begin;
        attempt->iAllSec = seconds;
        task.fAttempts.push_back(std::move(attempt));
        task.UpdateDataFromAtt();
        return task.fAttempts.back().get();
    }

    // Saves everything and reads the file back as the next start would.
    const TZB_Task& SavedCopyOf(const TZB_Task& task) {
        // Every call saves all tasks and replaces reloaded_. A reference returned earlier then
        // points into the destroyed store, so each test uses one copy before asking for the next.
        store_.SaveAllTasks();
        reloaded_ = Reloaded();
        const TZB_Task* copy = reloaded_->GetTaskByUID(task.fUID);
        EXPECT_NE(copy, nullptr);
        return *copy;
    }

    std::unique_ptr<TZB_Main> reloaded_;
};

// ---- limits and plan ----

struct LimitsCase {
    // tasks is how many tasks get the new values. sameAsBefore gives them the new plan and limit
    // already, so nothing should change.
    const char* name;
    int tasks;
    bool sameAsBefore;
};

void PrintTo(const LimitsCase& c, std::ostream* out) {
    *out << c.name;
}

class LimitsAndPlan : public DialogEffectsTest, public ::testing::WithParamInterface<LimitsCase> {};

TEST_P(LimitsAndPlan, ChangeOnlyTasksThatDifferAndTellTheHookOncePerTask) {
    const DateTime before = At(2024, 4, 1, 12, 0);
    const DateTime plan = At(2024, 5, 2, 17, 30);
    QList<TZB_Task*> tasks;
    for (int i = 0; i < GetParam().tasks; ++i) {
        TZB_Task* task = NewTask(u"Task %1"_s.arg(i));
        task->fPlanToComplete = GetParam().sameAsBefore ? plan : before;
        task->fTimeLimit = GetParam().sameAsBefore ? 45 : 10;
        // fNeedToSave is cleared after setup, so the assertions see only what ApplyLimitsAndPlan
        // marks.
        task->fNeedToSave = false;
        tasks.append(task);
    }
    QList<const TZB_Task*> told;

    const QList<TZB_Task*> changed =
        ApplyLimitsAndPlan(tasks, plan, 45, [&told, plan](const TZB_Task& task, DateTime newPlan) {
            EXPECT_EQ(newPlan, plan);
            EXPECT_NE(task.fPlanToComplete, newPlan) << "told before the change";
            told.append(&task);
        });

    // With values already equal, the expected result is no changed task, no hook call and no task
    // marked for saving.
    if (GetParam().sameAsBefore) {
        EXPECT_TRUE(changed.isEmpty());
        EXPECT_TRUE(told.isEmpty()) << "no Trello write-back without a change";
        for (const TZB_Task* task : tasks)
            EXPECT_FALSE(task->fNeedToSave);
        return;
    }
    EXPECT_EQ(changed, tasks);
    EXPECT_EQ(told.size(), tasks.size());
    for (const TZB_Task* task : tasks)
        EXPECT_TRUE(task->fNeedToSave);
    // Each task is checked from its own reloaded copy, so the new plan and the 45-minute limit
    // must reach the file.
    for (const TZB_Task* task : tasks) {
        const TZB_Task& saved = SavedCopyOf(*task);
        EXPECT_EQ(saved.fPlanToComplete, plan);
        EXPECT_EQ(saved.fTimeLimit, 45);
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, LimitsAndPlan,
                         ::testing::Values(LimitsCase{"OneTask", 1, false},
                                           LimitsCase{"SeveralTasks", 3, false},
                                           LimitsCase{"OneTaskSameValues", 1, true},
                                           LimitsCase{"SeveralTasksSameValues", 3, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DialogEffectsTest, LimitsClearedToNoneAreStored) {
    TZB_Task* task = NewTask(u"Planned"_s);
    task->fPlanToComplete = At(2024, 4, 1, 12, 0);
    task->fTimeLimit = 60;

    // A zero DateTime and a limit of 0 clear both values. Since they differ from the old ones, the
    // one task counts as changed.
    EXPECT_EQ(ApplyLimitsAndPlan({task}, DateTime(), 0).size(), 1);

    const TZB_Task& saved = SavedCopyOf(*task);
    EXPECT_TRUE(saved.fPlanToComplete.IsZero());
    EXPECT_EQ(saved.fTimeLimit, 0);
}

// ---- attempts ----

TEST_F(DialogEffectsTest, AddedAttemptIsManualJoinsDateAndTimeAndCounts) {
    // The existing 600-second attempt gives the totals a base. The added 1800 seconds should bring
    // fAllSec to 2400 over 2 attempts.
    TZB_Task* task = NewTask(u"Meeting"_s);
    AddAttempt(*task, At(2024, 3, 13, 9, 0), 600);

    // The day comes from the first argument and the time of day from the second, giving 2024-03-12
    // 14:05:07. The modification stamp drops its 456 ms.
    TZB_Attempt* added = AddManualAttempt(*task, At(2024, 3, 12, 23, 59, 59), At(2000, 1, 1, 14, 5, 7), 1800,
                                          At(2024, 3, 14, 10, 20, 30, 456));

    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->bManualAdd);
    EXPECT_EQ(added->dtBegin, At(2024, 3, 12, 14, 5, 7));
    EXPECT_EQ(added->ModifiedAt(), At(2024, 3, 14, 10, 20, 30)) << "whole seconds";
    // A new attempt has no value from before an edit, so DefBegin stays zero.
    EXPECT_TRUE(added->DefBegin().IsZero());
    EXPECT_EQ(task->fAllSec, 2400);
    EXPECT_EQ(task->fAttCount, 2);
    const TZB_Task& saved = SavedCopyOf(*task);
    ASSERT_EQ(saved.fAttempts.size(), 2u);
    // Exactly one saved attempt keeps the manual flag, so the flag survives the file round trip.
    EXPECT_EQ(std::count_if(saved.fAttempts.begin(), saved.fAttempts.end(),
                            [](const auto& attempt) { return attempt->bManualAdd; }),
              1);
    EXPECT_EQ(saved.fAllSec, 2400);
}

TEST_F(DialogEffectsTest, EditedAttemptKeepsWhatItWasBeforeItsFirstEdit) {
    TZB_Task* task = NewTask(u"Report"_s);
    TZB_Attempt* attempt = AddAttempt(*task, At(2024, 3, 10, 9, 0), 3600);
    const DateTime day = At(2024, 3, 10);

    // The same begin and length change nothing.
    EXPECT_FALSE(ChangeAttempt(*task, *attempt, day, At(2000, 1, 1, 9, 0), 3600, At(2024, 3, 14, 10, 0)));
    EXPECT_TRUE(attempt->ModifiedAt().IsZero());
    EXPECT_TRUE(attempt->DefBegin().IsZero());

    // The first real edit moves the begin from 9:00 to 8:30 and the length from 3600 to 5400
    // seconds. The old 9:00 and 3600 are kept as the defaults, and the 900 ms of the stamp are
    // dropped.
    ASSERT_TRUE(
        ChangeAttempt(*task, *attempt, day, At(2000, 1, 1, 8, 30), 5400, At(2024, 3, 14, 10, 0, 0, 900)));
    EXPECT_EQ(attempt->DefBegin(), At(2024, 3, 10, 9, 0));
    EXPECT_EQ(attempt->DefSeconds(), 3600);
    EXPECT_EQ(attempt->ModifiedAt(), At(2024, 3, 14, 10, 0));

    // A later edit of the time only keeps the values from before the first edit.
    ASSERT_TRUE(ChangeAttempt(*task, *attempt, day, At(2000, 1, 1, 7, 45), 5400, At(2024, 3, 14, 11, 0)));
    EXPECT_EQ(attempt->dtBegin, At(2024, 3, 10, 7, 45));
    EXPECT_EQ(attempt->DefBegin(), At(2024, 3, 10, 9, 0));
    EXPECT_EQ(attempt->DefSeconds(), 3600);
    EXPECT_EQ(attempt->ModifiedAt(), At(2024, 3, 14, 11, 0));
    // The only attempt now lasts 5400 seconds, so the task total follows it.
    EXPECT_EQ(task->fAllSec, 5400);

    const TZB_Task& saved = SavedCopyOf(*task);
    ASSERT_EQ(saved.fAttempts.size(), 1u);
    EXPECT_EQ(saved.fAttempts[0]->DefBegin(), At(2024, 3, 10, 9, 0));
    EXPECT_EQ(saved.fAttempts[0]->DefSeconds(), 3600);
    EXPECT_EQ(saved.fAttempts[0]->iAllSec, 5400);
}

TEST_F(DialogEffectsTest, MovedAttemptChangesBothTotals) {
    // From holds 600 + 1200 = 1800 seconds and To holds 300. After the move they should hold 600
    // and 300 + 1200 = 1500.
    TZB_Task* from = NewTask(u"From"_s);
    TZB_Task* to = NewTask(u"To"_s);
    AddAttempt(*from, At(2024, 3, 11, 9, 0), 600);
    TZB_Attempt* moving = AddAttempt(*from, At(2024, 3, 12, 9, 0), 1200);
    AddAttempt(*to, At(2024, 3, 12, 15, 0), 300);

    ASSERT_TRUE(MoveAttempt(*from, moving, *to, At(2024, 3, 14, 10, 0)));

    EXPECT_EQ(from->fAllSec, 600);
    EXPECT_EQ(from->fAttCount, 1);
    EXPECT_EQ(to->fAllSec, 1500);
    // The attempt object itself changes owner, keeping its begin and having no modification stamp.
    EXPECT_EQ(to->fAttempts.back().get(), moving) << "the same attempt, unchanged";
    EXPECT_EQ(moving->dtBegin, At(2024, 3, 12, 9, 0));
    EXPECT_TRUE(moving->ModifiedAt().IsZero());
    EXPECT_TRUE(from->fNeedToSave);
    EXPECT_TRUE(to->fNeedToSave);
    EXPECT_EQ(SavedCopyOf(*to).fAllSec, 1500);
}

TEST_F(DialogEffectsTest, RunningOrForeignAttemptsStayWhereTheyAre) {
    TZB_Task* from = NewTask(u"From"_s);
    TZB_Task* to = NewTask(u"To"_s);
    TZB_Attempt* foreign = AddAttempt(*to, At(2024, 3, 12, 9, 0), 60);
    // StartTask opens a running attempt on From, which then becomes fActiveAtt.
    store_.StartTask(from);
    TZB_Attempt* running = store_.fActiveAtt;
    ASSERT_NE(running, nullptr);

    // A move is refused when the attempt is running, when it belongs to another task, or when
    // source and target are the same task. None of these should move anything or change the active
    // attempt.
    EXPECT_FALSE(MoveAttempt(*from, running, *to, At(2024, 3, 14, 10, 0)));
    EXPECT_FALSE(MoveAttempt(*from, foreign, *to, At(2024, 3, 14, 10, 0)));
    EXPECT_FALSE(MoveAttempt(*to, foreign, *to, At(2024, 3, 14, 10, 0)));
    EXPECT_EQ(from->fAttempts.size(), 1u);
    EXPECT_EQ(to->fAttempts.size(), 1u);
    EXPECT_EQ(store_.fActiveAtt, running);
}

// ---- label pattern ----

TEST_F(DialogEffectsTest, LabelPatternAddsFirstRemovesLastAndKeepsTheRest) {
    // In the pattern, '1' adds the colour at that position, '0' removes it and 'X' keeps whatever
    // the task has. Position 0 is yellow and position 9 is purple.
    TZB_Task* plain = NewTask(u"Plain"_s);
    plain->fLabColors = {ColorLabelPurple, ColorLabelRed, ColorLabelSkyDark};
    TZB_Task* yellowAlready = NewTask(u"Yellow"_s);
    yellowAlready->fLabColors = {ColorLabelBlue, ColorLabelYellow};
    TZB_Task* trello = NewTask(u"Card"_s);
    trello->fIsTrelloTask = true;
    trello->fLabColors = {ColorLabelPurple};
    TZB_Task* untouched = NewTask(u"Untouched"_s);
    untouched->fLabColors = {ColorLabelGreen};
    for (TZB_Task* task : {plain, yellowAlready, trello, untouched})
        task->fNeedToSave = false;

    const QList<TZB_Task*> changed =
        ApplyLabelPatternTo({plain, yellowAlready, trello, untouched}, u"1XXXXXXXX0", At(2024, 3, 14, 10, 0));

    // Purple is removed and yellow is appended after the kept labels, so the order is red,
    // sky-dark, yellow.
    EXPECT_EQ(plain->fLabColors,
              (QList<TZB_ColorLabel*>{ColorLabelRed, ColorLabelSkyDark, ColorLabelYellow}));
    EXPECT_EQ(yellowAlready->fLabColors, (QList<TZB_ColorLabel*>{ColorLabelBlue, ColorLabelYellow}));
    EXPECT_EQ(trello->fLabColors, QList<TZB_ColorLabel*>{ColorLabelPurple}) << "Trello keeps its labels";
    EXPECT_EQ(untouched->fLabColors, (QList<TZB_ColorLabel*>{ColorLabelGreen, ColorLabelYellow}));
    // Only tasks whose labels really changed are returned. The Trello task and the one already
    // matching stay unmarked for saving.
    EXPECT_EQ(changed, (QList<TZB_Task*>{plain, untouched})) << "a task that already matches is not modified";
    EXPECT_FALSE(yellowAlready->fNeedToSave);
    EXPECT_FALSE(trello->fNeedToSave);
    // The saved label string equals the one in memory, so the new labels reach the file.
    EXPECT_EQ(SavedCopyOf(*plain).LabelColor_SimpleToStr(), plain->LabelColor_SimpleToStr());
}

TEST_F(DialogEffectsTest, LabelPatternPositionsFollowTheColourOrder) {
    // The expected colour for each pattern position, from 0 to LabelPatternLength - 1.
    const TZB_ColorLabel* const order[LabelPatternLength] = {
        ColorLabelYellow, ColorLabelBlue, ColorLabelRed,  ColorLabelOrange, ColorLabelBlack,
        ColorLabelSky,    ColorLabelPink, ColorLabelLime, ColorLabelGreen,  ColorLabelPurple,
    };
    for (int i = 0; i < LabelPatternLength; ++i) {
        TZB_Task* task = NewTask(u"Task"_s);
        // Each pass uses a new task and a pattern with a single '1', so the one added label
        // identifies the colour of that position.
        QString pattern(LabelPatternLength, u'X');
        pattern[i] = u'1';
        ApplyLabelPatternTo({task}, pattern, At(2024, 3, 14, 10, 0));
        ASSERT_EQ(task->fLabColors.size(), 1) << i;
        EXPECT_EQ(task->fLabColors.first(), order[i]) << i;
    }
}

// ---- deleting tasks ----

TEST_F(DialogEffectsTest, DeletingStopsTheRunningTaskAndRemovesTheTasksFromTheFile) {
    // Three tasks are saved and listed in fMainList first, so the deletion must also remove them
    // from the file and the list.
    TZB_Task* running = NewTask(u"Running"_s);
    TZB_Task* other = NewTask(u"Other"_s);
    TZB_Task* kept = NewTask(u"Kept"_s);
    const QString keptUid = kept->fUID;
    store_.fMainList = {running->fUID, other->fUID, keptUid};
    store_.SaveAllTasks();
    store_.StartTask(running);
    // Advancing the clock gives the running attempt some length before the task is deleted.
    clock_.AdvanceSeconds(120);

    // The shown task, other, is among the deleted ones, so true is expected.
    EXPECT_TRUE(DeleteTasksFromStore(store_, {running, other}, other));

    EXPECT_EQ(store_.fActiveTask, nullptr);
    EXPECT_EQ(store_.fActiveAtt, nullptr);
    ASSERT_EQ(store_.fItems.size(), 1u);
    EXPECT_EQ(store_.fMainList, QStringList{keptUid});
    // The reloaded store holds only the kept task, so the deletion was written to the file.
    const auto loaded = Reloaded();
    ASSERT_EQ(loaded->fItems.size(), 1u);
    EXPECT_EQ(loaded->fItems[0]->fUID, keptUid);
}

TEST_F(DialogEffectsTest, DeletingTellsWhetherTheShownTaskWentToo) {
    TZB_Task* a = NewTask(u"A"_s);
    TZB_Task* shown = NewTask(u"Shown"_s);
    // The result is false when the shown task is not in the list, and also when the list is empty.
    // Only task a is deleted in total, leaving one task.
    EXPECT_FALSE(DeleteTasksFromStore(store_, {a}, shown));
    EXPECT_FALSE(DeleteTasksFromStore(store_, {}, shown));
    EXPECT_EQ(store_.fItems.size(), 1u);
}

// ---- "Yes" to the question about completing a repeating task ----

// A rule that completes every task it is applied to.
class CompletingRule final : public RulesSeam {
public:
    // Returns the task's own settings marked as a rules update that completes the task at the
    // current clock time, in whole seconds.
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool) override {
        std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
        request->RulesUpdate = true;
        request->SetCompleted = true;
        request->SetCompletedDT = TruncToSeconds(CurrentClock().Now());
        return request;
    }
    void CheckForBroken() override {}
};

// A host whose list operations do nothing, so applying the rule changes only the task.
class NoListMoves final : public TaskRulesHost {
public:
    void MoveTaskToGroup(TZB_Task&, const QString&) override {}
    void MoveImportantToTop(TZB_Task&) override {}
    void RefreshTask(TZB_Task&) override {}
};

// What completes the weekly task while the question asked for completing it is open.
struct CompletedMeanwhileCase {
    // complete completes the weekly task by some route. repeatLeft and openOccurrences are what
    // that route is expected to leave of the repetition and of open tasks with the same title.
    const char* name;
    std::function<void(TZB_Main&, TZB_Task&)> complete;
    TTaskRepeat repeatLeft; // what that completion left of the repetition
    int openOccurrences;    // open tasks of its title: the next week's
};

void PrintTo(const CompletedMeanwhileCase& c, std::ostream* out) {
    *out << c.name;
}

// The period check keeps the weekly repetition and leaves one open task for the next week. The
// completing rule ends the repetition and leaves no open copy.
const CompletedMeanwhileCase kCompletedMeanwhile[] = {
    {"PeriodCheck", [](TZB_Main& store, TZB_Task&) { store.CheckTasksForRepeat(); }, tsk_rp_Weekly, 1},
    {"Rule",
     [](TZB_Main&, TZB_Task& task) {
         CompletingRule rule;
         NoListMoves moves;
         ApplyRulesToTask(task, rule, moves);
     },
     tsk_rp_None, 0},
};

class RepeatingTaskCompletedMeanwhile : public DialogEffectsTest,
                                        public ::testing::WithParamInterface<CompletedMeanwhileCase> {};

TEST_P(RepeatingTaskCompletedMeanwhile, YesLeavesItAsItIs) {
    TZB_Task* weekly = NewTask(u"Weekly"_s);
    weekly->fTaskRepeat = tsk_rp_Weekly;
    // A creation time a week back means the period check has an occurrence to complete, which the
    // assertion below requires.
    weekly->fDT_Created = At(2024, 3, 6, 9, 0); // last week
    const QString uid = weekly->fUID;
    store_.fMainList = {uid};
    GetParam().complete(store_, *weekly);
    ASSERT_TRUE(weekly->fCompleted);
    const DateTime completedAt = weekly->fDT_Completed;

    // Answering Yes after the task is already completed returns false. The completion time and the
    // repetition stay as the earlier completion left them.
    EXPECT_FALSE(EndRepetitionForAnswer(*weekly, true)) << "nothing is left to complete";

    EXPECT_TRUE(weekly->fCompleted);
    EXPECT_EQ(weekly->fDT_Completed, completedAt);
    EXPECT_EQ(weekly->fTaskRepeat, GetParam().repeatLeft);
    store_.SaveAllTasks();
    const auto loaded = Reloaded();
    const TZB_Task* saved = loaded->GetTaskByUID(uid);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->fCompleted);
    EXPECT_EQ(saved->fTaskRepeat, GetParam().repeatLeft);
    // Counts the open tasks titled "Weekly" in the reloaded file, which is where the period
    // check's next occurrence would show.
    const auto open = std::count_if(loaded->fItems.begin(), loaded->fItems.end(), [](const auto& task) {
        return task->fTitle == u"Weekly"_s && !task->fCompleted;
    });
    EXPECT_EQ(open, GetParam().openOccurrences);
}

INSTANTIATE_TEST_SUITE_P(CompletedBy, RepeatingTaskCompletedMeanwhile,
                         ::testing::ValuesIn(kCompletedMeanwhile),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- database service ----

TEST_F(DialogEffectsTest, DatabaseServiceRemovesOldEmptyCompletedTasksThenTells) {
    // A task completed in 2023, and created with no attempts, is expected to be removed by the
    // service. The open task is expected to stay.
    TZB_Task* old = NewTask(u"Old"_s);
    old->fCompleted = true;
    old->fDT_Completed = At(2023, 10, 1, 12, 0);
    NewTask(u"Open"_s);
    RecordingNotifier notifier;

    // The service runs on the store and then reports through the notifier. The notifier records
    // each popup with its title, text and icon.
    RunDatabaseServiceAndTell(store_, notifier);

    ASSERT_EQ(store_.fItems.size(), 1u);
    EXPECT_EQ(store_.fItems[0]->fTitle, u"Open"_s);
    ASSERT_EQ(notifier.popups.size(), 1u);
    EXPECT_EQ(notifier.popups[0].title, lng_frmDlg_DBServiceTitle);
    EXPECT_EQ(notifier.popups[0].text, lng_frmNotify_DBServiceCompleted);
    EXPECT_EQ(notifier.popups[0].icon, 0);
}

} // namespace
