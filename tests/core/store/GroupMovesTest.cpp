/*
 * Tests the helpers that move tasks between groups, on a store with GRP1 holding T001 to T003,
 * GRP2 holding T004, and the default group GRP0 holding T005. Each case first resets fMainList,
 * every task's group identifier and its fNeedToSave flag. It then runs one move and checks the new
 * order, which tasks were marked changed, and which settings kinds were queued. OrderIsSound then
 * checks that every entry is known and listed once, that GRP0's block comes last, and that every
 * task stands inside its own group's block. Further tests check signal counts and recovery from a
 * damaged list.
 */
#include "core/store/GroupMoves.h"

#include "core/settings/SaveSettingsKind.h"
#include "tests/core/store/GroupOrderCheck.h"
#include "tests/support/TaskStoreFixture.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Records what is queued for saving while it lives.
struct QueuedSaves {
    // Installs the handler on construction and removes it on destruction, so it never outlives the
    // vector it writes to. As the fixture member saves_, it lives for the whole test.
    QueuedSaves() {
        SetSettingsSaveHandler([this](TSaveSettings kind) { kinds.push_back(kind); });
    }
    ~QueuedSaves() { SetSettingsSaveHandler({}); }
    // Tests for membership only, so neither the order nor the number of repeats of queued kinds
    // matters.
    bool Has(TSaveSettings kind) const { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }
    std::vector<TSaveSettings> kinds;
};

// GRP1: T001 T002 T003; GRP2: T004; the default group: T005.
class GroupMovesTest : public TaskStoreFixture {
protected:
    void SetUp() override {
        AddTwoGroupsAndFiveTasks();
        Reset();
    }
    void Reset() {
        TaskStore->fMainList = Split("GRP1 T001 T002 T003 GRP2 T004 GRP0 T005");
        for (const auto& task : TaskStore->fItems) {
            // The group comes from the uid's last digit. For example, "T004" gives "4", which maps
            // to GRP2, while "T005" gives the empty identifier of the default group.
            const int n = task->fUID.right(1).toInt();
            task->fGroupID = n <= 3 ? u"GRP1"_s : n == 4 ? u"GRP2"_s : QString();
            task->fNeedToSave = false;
        }
        // Drops whatever the previous case queued, so Has only sees this case's saves.
        saves_.kinds.clear();
    }
    TZB_Task* Task(const char* uid) { return TaskStore->GetTaskByUID(QString::fromLatin1(uid)); }

    QueuedSaves saves_;
};

struct MoveCase {
    const char* name;
    const char* tasks;
    const char* group;
    const char* order; // afterwards; empty when nothing may change
};

// Worked case: T005 and T001 moved to GRP2 are appended after T004 in selection order, so T005
// goes first even though it stood later in the list. An unknown group or an empty selection is
// refused.
TEST_F(GroupMovesTest, SelectedTasksGoToTheEndOfTheGroupsBlock) {
    const MoveCase cases[] = {
        {"from two sections, in selection order", "T005 T001", "GRP2",
         "GRP1 T002 T003 GRP2 T004 T005 T001 GRP0"},
        {"into the default group", "T004 T002", "GRP0", "GRP1 T001 T003 GRP2 GRP0 T005 T004 T002"},
        {"within its own group", "T001", "GRP1", "GRP1 T002 T003 T001 GRP2 T004 GRP0 T005"},
        {"unknown group", "T001", "GRPX", ""},
        {"no tasks", "", "GRP2", ""},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const QStringList before = TaskStore->fMainList;
        const bool moved = MoveTasksToGroupEnd(*TaskStore, Tasks(c.tasks), QString::fromLatin1(c.group));
        // An empty expected order means the move must return false.
        EXPECT_EQ(moved, *c.order != 0);
        EXPECT_EQ(TaskStore->fMainList, *c.order ? Split(c.order) : before);
        EXPECT_EQ(saves_.Has(ssMainList), moved);
        EXPECT_TRUE(OrderIsSound(*TaskStore));
        // Unlike a reorder on the board, a move within its own group here still marks the task
        // changed, because the flag simply follows the return value.
        for (TZB_Task* task : Tasks(c.tasks))
            EXPECT_EQ(task->fNeedToSave, moved);
    }
    Reset();
    // Moving into GRP0 clears the identifier rather than storing "GRP0".
    MoveTasksToGroupEnd(*TaskStore, Tasks("T002"), u"GRP0"_s);
    EXPECT_TRUE(Task("T002")->fGroupID.isEmpty()) << "the default group's tasks carry no identifier";
}

// GRP2 still exists in the store but has no entry in the list, so there is no block to append to.
// The move is refused, and T001 keeps its group.
TEST_F(GroupMovesTest, GroupWithoutAnEntryTakesNoTasks) {
    TaskStore->fMainList.removeAll(u"GRP2"_s);
    EXPECT_FALSE(MoveTasksToGroupEnd(*TaskStore, Tasks("T001"), u"GRP2"_s));
    EXPECT_EQ(Task("T001")->fGroupID, u"GRP1"_s);
}

struct OneTaskCase {
    const char* name;
    const char* task;
    const char* group;
    bool onlyFromOther;
    const char* order; // empty when nothing may change
};

// With onlyFromOther set, a task already in the group is left where it is. Without it, the task is
// lifted to the top of its own block. T005's empty identifier counts as membership of GRP0.
TEST_F(GroupMovesTest, OneTaskGoesToTheTopOfTheGroup) {
    const OneTaskCase cases[] = {
        {"a rule's group", "T005", "GRP1", true, "GRP1 T005 T001 T002 T003 GRP2 T004 GRP0"},
        {"already there, limited", "T003", "GRP1", true, ""},
        {"empty identifier is the default group", "T005", "GRP0", true, ""},
        {"already there, unlimited", "T003", "GRP1", false, "GRP1 T003 T001 T002 GRP2 T004 GRP0 T005"},
        {"unknown group", "T001", "GRPX", false, ""},
    };
    for (const OneTaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const QStringList before = TaskStore->fMainList;
        const bool moved =
            MoveTaskToGroupTop(*TaskStore, Task(c.task), QString::fromLatin1(c.group), c.onlyFromOther);
        EXPECT_EQ(moved, *c.order != 0);
        EXPECT_EQ(TaskStore->fMainList, *c.order ? Split(c.order) : before);
        EXPECT_TRUE(OrderIsSound(*TaskStore));
    }
    // A null task is refused.
    EXPECT_FALSE(MoveTaskToGroupTop(*TaskStore, nullptr, u"GRP1"_s, false));
}

// The new group's entry goes to the very front of the list, followed by the selected tasks in
// selection order, each taken from its old place. Both the group list and the main list are queued
// for saving.
TEST_F(GroupMovesTest, GroupFromTasksStandsFirstWithThemInSelectionOrder) {
    TZB_Group* group = CreateGroupFromTasks(*TaskStore, u"Errands"_s, u"red"_s, false, Tasks("T005 T002"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(TaskStore->fMainList,
              QStringList({group->fUID}) + Split("T005 T002 GRP1 T001 T003 GRP2 T004 GRP0"));
    EXPECT_EQ(Task("T005")->fGroupID, group->fUID);
    EXPECT_TRUE(Task("T002")->fNeedToSave);
    EXPECT_TRUE(saves_.Has(ssGroups) && saves_.Has(ssMainList));
    EXPECT_TRUE(OrderIsSound(*TaskStore));
}

// The group's tasks go, in their list order, to the end of GRP0's block after T005, and the
// group's entry disappears. Ungrouping the default group returns nothing, keeps the group and
// queues nothing.
TEST_F(GroupMovesTest, UngroupHandsTheTasksInOrderToTheDefaultGroup) {
    TZB_Group* group = TaskStore->GetGroupByUID(u"GRP1"_s);
    const QList<TZB_Task*> moved = UngroupGroup(*TaskStore, group);

    EXPECT_EQ(moved, Tasks("T001 T002 T003"));
    EXPECT_EQ(TaskStore->fMainList, Split("GRP2 T004 GRP0 T005 T001 T002 T003"));
    EXPECT_EQ(TaskStore->GetGroupByUID(u"GRP1"_s), nullptr) << "the group leaves the store";
    for (TZB_Task* task : moved) {
        EXPECT_TRUE(task->fGroupID.isEmpty());
        EXPECT_TRUE(task->fNeedToSave);
    }
    EXPECT_TRUE(saves_.Has(ssGroups) && saves_.Has(ssMainList));
    EXPECT_TRUE(OrderIsSound(*TaskStore));

    saves_.kinds.clear();
    EXPECT_TRUE(UngroupGroup(*TaskStore, TaskStore->GetDefaultGroup()).isEmpty());
    EXPECT_NE(TaskStore->GetDefaultGroup(), nullptr);
    EXPECT_TRUE(saves_.kinds.empty());
}

TEST_F(GroupMovesTest, ImportantTaskMovesToTheTopOfItsGroup) {
    // T002 is lifted ahead of T001 within GRP1's block. The other blocks are untouched.
    ASSERT_TRUE(MoveImportantToTop(*TaskStore, Task("T002")));
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T002 T001 T003 GRP2 T004 GRP0 T005"));
    EXPECT_FALSE(MoveImportantToTop(*TaskStore, nullptr));
}

// Each move that changes something tells the store's listeners once, after the whole move; one
// that changes nothing stays silent.
TEST_F(GroupMovesTest, ChangingMovesSendOrderChangedOnce) {
    int sent = 0;
    QObject::connect(TaskStore, &TZB_Main::OrderChanged, TaskStore, [&sent] { ++sent; });
    // Resets the counter, runs the move, and returns how many signals it sent.
    const auto count = [&sent](auto&& move) {
        sent = 0;
        move();
        return sent;
    };
    EXPECT_EQ(count([&] { MoveTasksToGroupEnd(*TaskStore, Tasks("T001 T002"), u"GRP2"_s); }), 1);
    EXPECT_EQ(count([&] { MoveTasksToGroupEnd(*TaskStore, {}, u"GRP2"_s); }), 0);
    EXPECT_EQ(count([&] { MoveTaskToGroupTop(*TaskStore, Task("T005"), u"GRP1"_s, false); }), 1);
    // T005 already stands at GRP1's top after the move above, so the limited call refuses and
    // stays silent.
    EXPECT_EQ(count([&] { MoveTaskToGroupTop(*TaskStore, Task("T005"), u"GRP1"_s, true); }), 0);
    EXPECT_EQ(count([&] { MoveImportantToTop(*TaskStore, Task("T003")); }), 1);
    EXPECT_EQ(count([&] { MoveImportantToTop(*TaskStore, nullptr); }), 0);
    EXPECT_EQ(count([&] { CreateGroupFromTasks(*TaskStore, u"New"_s, u"red"_s, false, Tasks("T004")); }), 1);
    // CreateGroupFromTasks puts the new group's entry first in the list, which is how this finds
    // it.
    TZB_Group* made = TaskStore->GetGroupByUID(TaskStore->fMainList.first());
    EXPECT_EQ(count([&] { AddGroupAtTop(*TaskStore, made); }), 0) << "already listed";
    EXPECT_EQ(count([&] { UngroupGroup(*TaskStore, made); }), 1);
    EXPECT_EQ(count([&] { UngroupGroup(*TaskStore, TaskStore->GetDefaultGroup()); }), 0);
    EXPECT_TRUE(OrderIsSound(*TaskStore));
}

// A damaged order (unknown, repeated and stale entries, a task naming a group that is gone) is
// mended by the moves that touch it and never crashes them.
TEST_F(GroupMovesTest, DamagedOrderComesOutSound) {
    // The list repeats T001 and T002, lists the unknown T404 and GRPX, and T006 names the group
    // GRPGONE, which the store doesn't hold.
    AddTask(u"T006"_s, u"GRPGONE"_s);
    TaskStore->fMainList = Split("GRP1 T001 T404 T001 T002 GRPX T003 GRP2 T004 T006 GRP0 T005 T002");

    // Even though T001 and T002 were listed twice, each ends up listed once.
    EXPECT_TRUE(MoveTasksToGroupEnd(*TaskStore, Tasks("T001 T002"), u"GRP2"_s));
    EXPECT_EQ(TaskStore->fMainList.count(u"T001"_s), 1);
    EXPECT_EQ(TaskStore->fMainList.count(u"T002"_s), 1);
    EXPECT_TRUE(MoveTaskToGroupTop(*TaskStore, Task("T006"), u"GRP1"_s, true))
        << "a task whose group is gone counts as the default group's";

    // T003 is not among the returned tasks, yet its GRP1 identifier is cleared as well.
    const QList<TZB_Task*> moved = UngroupGroup(*TaskStore, TaskStore->GetGroupByUID(u"GRP1"_s));
    EXPECT_EQ(moved, Tasks("T006")) << "the unknown entries of its block are dropped";
    EXPECT_FALSE(TaskStore->fMainList.contains(u"T404"_s));
    EXPECT_TRUE(Task("T003")->fGroupID.isEmpty()) << "a task outside the block forgets the group too";
}

} // namespace
