/*
 * Tests the functions that apply the engine's rules across a task store: a pass over every open
 * task, one batched pass of group moves, completing a repeating task, the first-show pass with a
 * lent Trello mirror, and the rules for a task being created. The fixture builds two named groups
 * plus the default group, fixes the clock to one instant, and counts OrderChanged signals. Each
 * test adds rules to the fixture's engine, runs one of these functions, and then compares the
 * store's main list, task fields and returned change lists.
 */
#include "core/rules/RulesApply.h"

#include "core/rules/RulesEngine.h"
#include "core/store/GroupMoves.h"
#include "core/tasks/ColorLabel.h"
#include "core/trello/TrelloData.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "tests/core/store/GroupOrderCheck.h"
#include "tests/support/DateAt.h"
#include "tests/support/TaskStoreFixture.h"

using namespace Qt::StringLiterals;

namespace {

// GRP1: T001 T002; GRP2: T003; the default group: T004 T005 (completed) T006 (not synchronised).
class RulesApplyTest : public TaskStoreFixture {
protected:
    void SetUp() override {
        SetAppTextsEn();
        AddGroup(u"GRP1"_s);
        AddGroup(u"GRP2"_s);
        for (const char* uid : {"T001", "T002", "T003", "T004", "T005", "T006"})
            AddTask(QString::fromLatin1(uid));
        // The main list interleaves group ids with task uids, so each group's tasks follow its id;
        // GRP0 heads the default group's block.
        TaskStore->fMainList = Split("GRP1 T001 T002 GRP2 T003 GRP0 T004 T005 T006");
        for (const auto& task : TaskStore->fItems) {
            // The uid's last digit picks the group: 1 and 2 go to GRP1, 3 to GRP2, and 4 to 6 get
            // an empty group id, which is the default group.
            const int n = task->fUID.right(1).toInt();
            task->fGroupID = n <= 2 ? u"GRP1"_s : n == 3 ? u"GRP2"_s : QString();
        }
        Task("T005").fCompleted = true;
        Task("T005").fDT_Completed = At(2024, 1, 1);
        Task("T006").fDontSync = true;
        // Every OrderChanged emission is counted, so a test can check how many order notices one
        // pass sends.
        QObject::connect(TaskStore, &TZB_Main::OrderChanged, [this] { ++orderNotices_; });
    }

    // Dereferences the lookup unchecked, so it is used only with uids that SetUp or the test
    // added.
    TZB_Task& Task(const char* uid) { return *TaskStore->GetTaskByUID(QString::fromLatin1(uid)); }

    TRules& Rule(TRulesType type, const QString& value, TRulesTriggerType trigger,
                 const QString& triggerValue) {
        // An empty uid is passed, and the new rule goes after every rule already in the list; the
        // caller gives it exactly one trigger.
        RulesEngine->RuleList.push_back(std::make_unique<TRules>(QString(), value, type, RulesEngine));
        RulesEngine->RuleList.back()->AddTrigger(trigger, triggerValue);
        return *RulesEngine->RuleList.back();
    }

    // clock_ is declared before clockScope_, so it is built before the scope installs it; every
    // stamp a rule writes then equals this instant.
    FakeClock clock_{At(2024, 3, 5, 10, 20, 30)};
    ScopedClock clockScope_{clock_};
    int orderNotices_ = 0;
};

TEST_F(RulesApplyTest, OpenTasksMoveAndChangeWithOneOrderNoticeAtTheEnd) {
    // The client rule moves T001 and T004 to GRP2. The title rule on "T002" makes that task
    // important. The "T00" title rule reaches every task whose title holds that text.
    Rule(trGroup, u"GRP2"_s, raClient, u"CLG1"_s);
    Rule(trImportantTask, {}, raTitle, u"T002"_s);
    Rule(trLabelColor, u"red"_s, raTitle, u"T00"_s);
    Task("T001").fClient = u"CLG1"_s;
    Task("T004").fClient = u"CLG1"_s;
    Task("T005").fClient = u"CLG1"_s;
    Task("T006").fClient = u"CLG1"_s;

    // T005 and T006 also carry the client, but the completed task and the unsynchronised one are
    // left out of the result.
    const QList<TZB_Task*> changed = ApplyRulesToOpenTasks(*RulesEngine, *TaskStore, RulesOccasion::Existing);

    EXPECT_EQ(changed, (QList<TZB_Task*>{&Task("T001"), &Task("T002"), &Task("T003"), &Task("T004")}));
    // Several tasks move, yet only one notice is sent, at the end. Trace: T001 goes to the top of
    // GRP2 (T001 T003), then T004 goes above it (T004 T001 T003); T002 becomes the first task of
    // GRP1.
    EXPECT_EQ(orderNotices_, 1);
    // Each moved to the top of GRP2 in turn; the task made important to the top of its group.
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T002 GRP2 T004 T001 T003 GRP0 T005 T006"));
    // OrderIsSound is the shared check that the reordered main list is still consistent with the
    // groups.
    EXPECT_TRUE(OrderIsSound(*TaskStore));
    EXPECT_TRUE(Task("T002").fImportant);
    for (const TZB_Task* task : changed) {
        // Every changed task also got the red label from the "T00" rule and is marked for saving.
        EXPECT_TRUE(task->fLabColors.contains(ColorLabelRed)) << task->fUID.toStdString();
        EXPECT_TRUE(task->fNeedToSave);
    }
    EXPECT_TRUE(Task("T005").fLabColors.isEmpty());
    EXPECT_TRUE(Task("T006").fLabColors.isEmpty());
    // The unsynchronised task keeps the default group, although its client matches the move rule.
    EXPECT_EQ(Task("T006").fGroupID, QString());

    // Nothing left to change: no notice at all.
    orderNotices_ = 0;
    // The second pass finds every rule's result already on the tasks, so it returns nothing and
    // sends no notice.
    EXPECT_TRUE(ApplyRulesToOpenTasks(*RulesEngine, *TaskStore, RulesOccasion::Existing).isEmpty());
    EXPECT_EQ(orderNotices_, 0);
}

TEST_F(RulesApplyTest, MovesInOnePassEndAsMovingOneByOneWould) {
    // Group moves, moves to the top of the own group, a task moved twice, one to the group it has.
    const QList<QPair<const char*, QString>> steps = {
        {"T004", u"GRP1"_s}, {"T002", {}}, {"T006", u"GRP2"_s}, {"T001", u"GRP2"_s},
        {"T004", {}},        {"T003", {}}, {"T005", u"GRP1"_s}, {"T002", u"GRP1"_s},
    };
    // The starting order and groups are saved so the batch call can start from the same state as
    // the one-by-one run.
    const QStringList start = TaskStore->fMainList;
    QStringList startGroups;
    for (const char* uid : {"T001", "T002", "T003", "T004", "T005", "T006"})
        startGroups.append(Task(uid).fGroupID);
    // An empty group means a move to the top of the task's own group; any other value moves the
    // task to the top of that group.
    for (const auto& [uid, group] : steps) {
        if (group.isEmpty())
            MoveImportantToTop(*TaskStore, &Task(uid));
        else
            MoveTaskToGroupTop(*TaskStore, &Task(uid), group, false);
    }
    // This order and these group ids are what the batch call must reproduce.
    const QStringList oneByOne = TaskStore->fMainList;
    QStringList groups;
    for (const char* uid : {"T001", "T002", "T003", "T004", "T005", "T006"})
        groups.append(Task(uid).fGroupID);

    TaskStore->fMainList = start;
    for (const char* uid : {"T001", "T002", "T003", "T004", "T005", "T006"})
        Task(uid).fGroupID = startGroups.takeFirst();
    QList<QPair<TZB_Task*, QString>> moves;
    for (const auto& [uid, group] : steps)
        moves.append({&Task(uid), group});
    // The counter is reset so that notices from the one-by-one moves are not counted.
    orderNotices_ = 0;
    EXPECT_TRUE(MoveTasksToBlockTops(*TaskStore, moves));
    EXPECT_EQ(TaskStore->fMainList, oneByOne);
    EXPECT_TRUE(OrderIsSound(*TaskStore));
    for (const char* uid : {"T001", "T002", "T003", "T004", "T005", "T006"})
        EXPECT_EQ(Task(uid).fGroupID, groups.takeFirst()) << uid;
    // The whole batch, with eight moves, sends a single notice.
    EXPECT_EQ(orderNotices_, 1);
}

TEST_F(RulesApplyTest, ACompletedRepeatingTaskKeepsItsRepetitionOnlyAsItWas) {
    Rule(trCompleted, {}, raTitle, u"T001"_s);
    // Only the occasion differs: an Existing pass keeps the weekly repetition, while an Edited
    // pass clears it to tsk_rp_None.
    for (const RulesOccasion occasion : {RulesOccasion::Existing, RulesOccasion::Edited}) {
        TZB_Task& task = Task("T001");
        // The previous iteration completed the task, so it is reopened and its repetition restored
        // first.
        task.fCompleted = false;
        task.fDT_Completed = DateTime();
        task.fTaskRepeat = tsk_rp_Weekly;
        ASSERT_TRUE(ApplyRulesToExistingTask(*RulesEngine, *TaskStore, task, occasion));
        EXPECT_TRUE(task.fCompleted);
        // The completion stamp comes from the fixture's fake clock.
        EXPECT_EQ(task.fDT_Completed, At(2024, 3, 5, 10, 20, 30));
        EXPECT_EQ(task.fTaskRepeat, occasion == RulesOccasion::Existing ? tsk_rp_Weekly : tsk_rp_None);
    }
}

TEST_F(RulesApplyTest, FirstShowMarksBrokenRulesAndReadsTheRestoredMirror) {
    Rule(trGroup, u"GRP9"_s, raTitle, u"T001"_s); // no such group: broken, skipped
    Rule(trImportantTask, {}, raTrelloInList, u"L1"_s);
    // The link kind is derived from the link, as a task loaded from the store would have it.
    Task("T003").fLink = u"https://trello.com/c/abc"_s;
    Task("T003").fLinkType = LinkKindOf(Task("T003").fLink);
    // The restored mirror has one board whose card's short link matches T003's link and whose list
    // is L1, so the list trigger holds for T003.
    InMemoryTrelloStore restored;
    TrelloBoardRecord board;
    board.id = u"B1"_s;
    TrelloCardRecord card;
    card.id = u"C1"_s;
    card.boardId = u"B1"_s;
    card.shortLink = u"abc"_s;
    card.listId = u"L1"_s;
    board.cards = {card};
    restored.AppendBoard(board);

    // The mirror is passed by pointer for this call only.
    const QList<TZB_Task*> changed = ApplyRulesAtFirstShow(*RulesEngine, *TaskStore, &restored);

    // Only T003 changes. T001's group rule is marked broken at first show and skipped, so T001
    // stays in GRP1.
    EXPECT_EQ(changed, QList<TZB_Task*>{&Task("T003")});
    EXPECT_TRUE(RulesEngine->RuleList.front()->Broken());
    EXPECT_EQ(Task("T001").fGroupID, u"GRP1"_s);
    EXPECT_EQ(RulesEngine->TrelloMirror(), nullptr); // lent for the call only
}

TEST_F(RulesApplyTest, ANewTaskTakesTheNewTaskRulesButIsNeverCompletedWhileTyped) {
    Rule(trGroup, u"GRP2"_s, raNewTask, {});
    Rule(trCompleted, {}, raNewTask, {});
    Rule(trImportantTask, {}, raTitle, u"urgent"_s);
    TZB_Task& task = AddTask(u"T007"_s);
    task.fTitle = u"Urgent call"_s;
    // With false, the completing rule is skipped. The returned group is not applied to the store;
    // the caller places the task with it.
    const QString group = ApplyRulesToNewTask(*RulesEngine, task, false);
    EXPECT_EQ(group, u"GRP2"_s);
    EXPECT_FALSE(task.fCompleted);
    // The title trigger matches "Urgent call" against "urgent" regardless of letter case.
    EXPECT_TRUE(task.fImportant);
    // The new task is appended to the end of the list first, and PlaceTaskByRules then moves it to
    // the top of GRP2.
    TaskStore->fMainList.append(task.fUID);
    PlaceTaskByRules(*TaskStore, task, group);
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T001 T002 GRP2 T007 T003 GRP0 T004 T005 T006"));
    EXPECT_TRUE(OrderIsSound(*TaskStore));

    // A task made from a Trello card may be completed by its rules.
    TZB_Task& fromCard = AddTask(u"T008"_s);
    // With true, the same completing rule now acts.
    ApplyRulesToNewTask(*RulesEngine, fromCard, true);
    EXPECT_TRUE(fromCard.fCompleted);
}

} // namespace
