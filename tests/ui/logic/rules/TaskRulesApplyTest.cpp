/*
 * Checks how ApplyRulesToTask and ApplyRulesToAllTasks apply the answer of a rules seam to a task,
 * using FakeRules and a host that records its calls. FakeRules logs each task it is asked about
 * and answers with the task's own settings after `make` edits them. The recording host lists group
 * moves, moves to the top and refreshes in the order they arrive. The tests expect a change only
 * when the request has RulesUpdate set, the group move before the move to the top before the
 * refresh, and one check for broken rules before any task is asked.
 */
#include "ui/logic/rules/TaskRulesApply.h"

#include "core/rules/RulesSeam.h"
#include "core/tasks/TaskSettings.h"

#include "tests/support/TaskStoreFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Answers every task with the change `make` writes into the task's own settings.
class FakeRules final : public RulesSeam {
public:
    // While this is empty the answer is null, which the code under test must take as no change.
    std::function<void(TZB_TaskSettings&)> make;
    QStringList asked;
    // Only a check made before any task was asked is counted, so a count of one shows the check
    // came first.
    int brokenChecks = 0;

    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool isNew) override {
        // The " new" suffix records isNew, so an entry of plain "T1" means the task was asked as
        // an existing one.
        asked.append(task.fUID + (isNew ? u" new"_s : QString()));
        if (!make)
            return nullptr;
        // Starting from the task's current settings means only the fields `make` touches differ
        // from the task.
        std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
        make(*request);
        return request;
    }
    void CheckForBroken() override {
        // Broken rules are marked before any task sees them.
        if (asked.isEmpty())
            ++brokenChecks;
    }
};

class RecordingRulesHost final : public TaskRulesHost {
public:
    QStringList steps;
    void MoveTaskToGroup(TZB_Task& task, const QString& groupUID) override {
        steps.append(u"group "_s + task.fUID + u" "_s + groupUID);
    }
    void MoveImportantToTop(TZB_Task& task) override {
        // The move comes before the change, as the list must still see the task as it was.
        steps.append(u"top "_s + task.fUID + (task.fImportant ? u" already important"_s : QString()));
    }
    void RefreshTask(TZB_Task& task) override { steps.append(u"refresh "_s + task.fUID); }
};

class TaskRulesApplyTest : public TaskStoreFixture {
protected:
    FakeRules rules;
    RecordingRulesHost host;
};

TEST_F(TaskRulesApplyTest, NoRulesChangeNothing) {
    TZB_Task& task = AddTask(u"T1"_s);
    NoRules none;
    EXPECT_FALSE(ApplyRulesToTask(task, none, host));
    EXPECT_FALSE(ApplyRulesToTask(task, rules, host)) << "a null answer is skipped";
    rules.make = [](TZB_TaskSettings& request) { request.Title = u"changed"_s; };
    // Without RulesUpdate the title change is dropped, so the title stays "T1" and the host
    // records nothing.
    EXPECT_FALSE(ApplyRulesToTask(task, rules, host)) << "a request that is not the rules' own is ignored";
    EXPECT_EQ(task.fTitle, u"T1"_s);
    EXPECT_TRUE(host.steps.isEmpty());
}

TEST_F(TaskRulesApplyTest, ARequestThatCompletesMovesAndMakesImportantIsAppliedInItsSteps) {
    TZB_Task& task = AddTask(u"T1"_s);
    // The weekly repeat lets the test see that completing the task clears it.
    task.fTaskRepeat = tsk_rp_Weekly;
    rules.make = [](TZB_TaskSettings& request) {
        request.RulesUpdate = true;
        request.SetCompleted = true;
        request.SetCompletedDT = DateTime::FromMs(1'700'000'000'000);
        request.SetGroupUID = u"GRP7"_s;
        request.Important = true;
    };
    EXPECT_TRUE(ApplyRulesToTask(task, rules, host));
    EXPECT_EQ(rules.asked, QStringList{u"T1"_s}) << "asked as an existing task";
    EXPECT_EQ(host.steps, (QStringList{u"group T1 GRP7"_s, u"top T1"_s, u"refresh T1"_s}));
    EXPECT_TRUE(task.fCompleted);
    EXPECT_TRUE(task.fImportant);
    EXPECT_EQ(task.fTaskRepeat, tsk_rp_None) << "a completed task stops repeating";
}

TEST_F(TaskRulesApplyTest, AnImportantTaskStaysInItsPlaceAndAReopeningKeepsTheRepeat) {
    TZB_Task& task = AddTask(u"T1"_s);
    task.fImportant = true;
    task.fTaskRepeat = tsk_rp_Weekly;
    rules.make = [](TZB_TaskSettings& request) {
        request.RulesUpdate = true;
        request.Important = true;
        request.SetCompleted = true; // a zero date reopens
    };
    EXPECT_TRUE(ApplyRulesToTask(task, rules, host));
    // No group is asked for and the task was already important, so only the refresh is recorded.
    EXPECT_EQ(host.steps, QStringList{u"refresh T1"_s});
    EXPECT_EQ(task.fTaskRepeat, tsk_rp_Weekly);
}

TEST_F(TaskRulesApplyTest, AllTasksMeansTheOpenOnesNotExcludedInStoreOrderAfterTheBrokenCheck) {
    AddTask(u"T1"_s);
    // A completed task is not asked.
    AddTask(u"T2"_s).fCompleted = true;
    // A task marked not to sync is not asked either.
    AddTask(u"T3"_s).fDontSync = true;
    AddTask(u"T4"_s);
    ApplyRulesToAllTasks(*TaskStore, rules, host);
    EXPECT_EQ(rules.brokenChecks, 1);
    // The remaining tasks are asked in the order they were added.
    EXPECT_EQ(rules.asked, (QStringList{u"T1"_s, u"T4"_s}));
}

} // namespace
