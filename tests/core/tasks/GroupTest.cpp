/*
 * Tests group colours, group creation, lookup and removal, and how a task joins a group, against a
 * store that the fixture installs as the global TaskStore. CreateFast adds groups to that store.
 * GetGroupByUID and GroupOf resolve identifiers, falling back to the default group. SetGroup
 * copies a group's identifier and block colours onto a task, and can mark the task for saving and
 * ask for a repaint. Repaint requests are caught through the store's UpdateTasksLBItemValues
 * signal, so a case can count them.
 */
#include "core/tasks/Group.h"
#include "core/store/TaskStore.h"

#include "tests/support/TestApplication.h"
#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

namespace {

class GroupTest : public ::testing::Test {
protected:
    // A core application must exist before any store or signal is made, so it is set up once for
    // the whole suite.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        // CreateFast and SetGroup reach the store through this global, so it must point at this
        // fixture's store before any group is made.
        TaskStore = &store;
        // Each repaint request is recorded with its onlyTime flag. The SetGroup cases clear the
        // list before each call and check its size after.
        QObject::connect(&store, &TZB_Main::UpdateTasksLBItemValues, [this](TZB_Task* task, bool onlyTime) {
            repaints.push_back({task, onlyTime});
        });
    }

    // Cleared so that no later test reaches this store once the fixture is destroyed.
    void TearDown() override { TaskStore = nullptr; }

    // Lookups of an empty identifier and every fallback resolve to the group with identifier GRP0.
    TZB_Group* MakeDefaultGroup() { return TZB_Group::CreateFast(S("GRP0"), QString(), S("blue"), false); }

    struct Repaint {
        TZB_Task* task;
        bool onlyTime;
    };
    std::vector<Repaint> repaints;
    TZB_Main store;
};

TEST(GroupColorTest, SetColorFollowsTheColourTable) {
    struct Case {
        const char* name;
        const char* expectedName;
        TLabelColors color;
        std::uint32_t block;
        std::uint32_t group;
    };
    // Only the ten exact lower-case names match. A capitalised name, an empty one, the word random
    // and a name with a trailing space all give the name none, lcNone and 0xFF000000 for both
    // colours.
    const Case cases[] = {
        {"yellow", "yellow", lcYellow, 0xFFF2D600, 0xFFCEB600},
        {"blue", "blue", lcBlue, 0xFF0079BF, 0xFF0067A3},
        {"red", "red", lcRed, 0xFFEB5A46, 0xFFC84D3C},
        {"orange", "orange", lcOrange, 0xFFFF9F1A, 0xFFD98716},
        {"black", "black", lcBlack, 0xFF344563, 0xFF2C3B54},
        {"sky", "sky", lcSky, 0xFF00C2E0, 0xFF00A5BF},
        {"pink", "pink", lcPink, 0xFFFF78CB, 0xFFD966AD},
        {"lime", "lime", lcLime, 0xFF1CD774, 0xFF18B763},
        {"green", "green", lcGreen, 0xFF52AC41, 0xFF469237},
        {"purple", "purple", lcPurple, 0xFFC377E0, 0xFFA665BF},
        {"Purple", "none", lcNone, 0xFF000000, 0xFF000000},
        {"", "none", lcNone, 0xFF000000, 0xFF000000},
        {"random", "none", lcNone, 0xFF000000, 0xFF000000}, // only CreateFast draws a colour
        {"blue ", "none", lcNone, 0xFF000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Group group;
        group.SetColor(S(c.name));
        EXPECT_EQ(group.fColorString, S(c.expectedName));
        EXPECT_EQ(group.fColor, c.color);
        EXPECT_EQ(group.fColorBlock, c.block);
        EXPECT_EQ(group.fColorGroup, c.group);
    }
}

// A group made by its constructor differs from one given blue through SetColor: its label stays
// lcNone while its name and colours are blue's.
TEST(GroupColorTest, ANewGroupIsBlueWithoutAColourLabel) {
    const TZB_Group group;
    EXPECT_EQ(group.fColor, lcNone);
    EXPECT_EQ(group.fColorString, S("blue"));
    EXPECT_EQ(group.fColorBlock, 0xFF0079BFu);
    EXPECT_EQ(group.fColorGroup, 0xFF0067A3u);
    EXPECT_TRUE(group.fTitle.isEmpty());
    EXPECT_FALSE(group.fClosed);
    EXPECT_FALSE(group.fClosedOnStart);
}

TEST_F(GroupTest, CreateFastAppendsAnIdentifiedGroupToTheStore) {
    // The 60-character title is cut to its first 50 characters. The empty identifier makes
    // CreateFast generate one that is 21 characters long and starts with GRP.
    TZB_Group* group = TZB_Group::CreateFast(QString(), QString(60, u'g'), S("green"), true);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(store.fGroups.size(), 1u);
    EXPECT_EQ(store.fGroups.back().get(), group);
    EXPECT_TRUE(group->fUID.startsWith(S("GRP")));
    EXPECT_EQ(group->fUID.size(), 21);
    EXPECT_EQ(group->fTitle, QString(50, u'g'));
    EXPECT_TRUE(group->fClosedOnStart);
    EXPECT_FALSE(group->fClosed);
    EXPECT_EQ(group->fColor, lcGreen);
    EXPECT_EQ(store.GetGroupByUID(group->fUID), group);

    // With a null store argument, CreateFast makes no group and returns null.
    EXPECT_EQ(TZB_Group::CreateFast(QString(), S("No store"), S("red"), false, nullptr), nullptr);
}

TEST_F(GroupTest, RandomColourIsOneOfTheTen) {
    QSet<QString> ten;
    // The ten names from GroupColorName must all differ, or the membership check below would prove
    // less.
    for (int i = 0; i < GroupColorCount; ++i)
        ten.insert(GroupColorName(i));
    ASSERT_EQ(ten.size(), GroupColorCount);
    QSet<QString> seen;
    // Each of sixty draws of random must land on one of the ten names with a real label. Seeing
    // more than one distinct name shows that the draw varies.
    for (int i = 0; i < 60; ++i) {
        const TZB_Group* group = TZB_Group::CreateFast(QString(), S("Random"), S("random"), false);
        EXPECT_TRUE(ten.contains(group->fColorString)) << group->fColorString.toStdString();
        EXPECT_NE(group->fColor, lcNone);
        seen.insert(group->fColorString);
    }
    EXPECT_GT(seen.size(), 1);
}

TEST_F(GroupTest, LooksUpGroupsWithTheDefaultForAnEmptyIdentifier) {
    // An empty identifier resolves to a group only once a group with identifier GRP0 exists.
    EXPECT_EQ(store.GetGroupByUID(QString()), nullptr); // no default group made yet
    TZB_Group* defaultGroup = MakeDefaultGroup();
    TZB_Group* work = TZB_Group::CreateFast(S("GRP202403120900001111"), S("Work"), S("red"), false);

    struct Case {
        const char* uid;
        TZB_Group* expected;
    };
    // Lookup is exact: the empty identifier and GRP0 both give the default group, while lower-case
    // grp0 and an unknown identifier give null.
    const Case cases[] = {
        {"", defaultGroup},
        {"GRP0", defaultGroup},
        {"GRP202403120900001111", work},
        {"GRP209912310000009999", nullptr},
        {"grp0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(store.GetGroupByUID(S(c.uid)), c.expected);
    }
}

TEST_F(GroupTest, RemovingAGroupSendsItsTasksToTheDefaultGroup) {
    TZB_Group* defaultGroup = MakeDefaultGroup();
    TZB_Group* work = TZB_Group::CreateFast(S("GRP202403120900001111"), S("Work"), S("red"), false);
    TZB_Task task;
    task.SetGroup(work, false, false);
    EXPECT_EQ(store.GroupOf(task), work);

    // Removal leaves the task's fGroupID naming the removed group. GroupOf then resolves that
    // stale identifier to the default group.
    EXPECT_TRUE(store.RemoveGroup(work));
    EXPECT_EQ(store.GetGroupByUID(S("GRP202403120900001111")), nullptr);
    EXPECT_EQ(store.GroupOf(task), defaultGroup);
    EXPECT_EQ(task.fGroupID, S("GRP202403120900001111"));

    // Removing the default group or null reports false, and the default group is still found
    // afterwards.
    EXPECT_FALSE(store.RemoveGroup(defaultGroup));
    EXPECT_FALSE(store.RemoveGroup(nullptr));
    EXPECT_EQ(store.GetGroupByUID(QString()), defaultGroup);
}

TEST_F(GroupTest, GroupOfFallsBackToTheDefaultGroupWithoutRewritingTheTask) {
    TZB_Group* defaultGroup = MakeDefaultGroup();
    TZB_Group* work = TZB_Group::CreateFast(S("GRP202403120900001111"), S("Work"), S("red"), false);
    struct Case {
        const char* groupId;
        TZB_Group* expected;
    };
    // An empty, an unknown or a task-style identifier each fall back to the default group, and the
    // loop checks that fGroupID is left exactly as set.
    const Case cases[] = {
        {"", defaultGroup},
        {"GRP202403120900001111", work},
        {"GRP209912310000009999", defaultGroup},
        {"TSK202403120900001111", defaultGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupId);
        TZB_Task task;
        task.fGroupID = S(c.groupId);
        EXPECT_EQ(store.GroupOf(task), c.expected);
        EXPECT_EQ(task.fGroupID, S(c.groupId));
    }
}

TEST_F(GroupTest, SetGroupTakesTheIdentifierAndBlockColours) {
    TZB_Group* defaultGroup = MakeDefaultGroup();
    TZB_Group* work = TZB_Group::CreateFast(S("GRP202403120900001111"), S("Work"), S("red"), false);
    struct Case {
        const char* name;
        TZB_Group* group;
        bool repaint;
        bool modified;
        const char* expectedId;
        std::uint32_t block;
        std::uint32_t completedBlock;
    };
    // Joining the default group, or passing null, stores an empty identifier rather than GRP0 and
    // takes blue's colours. The modified flag sets both the task's save flag and the store's. The
    // repaint flag sends exactly one full repaint, not a time-only one.
    const Case cases[] = {
        {"into a group", work, false, false, "GRP202403120900001111", 0xFFEB5A46, 0xFFC84D3C},
        {"default, repainted", defaultGroup, true, false, "", 0xFF0079BF, 0xFF0067A3},
        {"null is the default, saved", nullptr, false, true, "", 0xFF0079BF, 0xFF0067A3},
        {"repainted and saved", work, true, true, "GRP202403120900001111", 0xFFEB5A46, 0xFFC84D3C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task task;
        // Each case starts from a stale identifier, a zero block colour, a clear save flag and no
        // recorded repaints, so every expected value must come from SetGroup.
        task.fGroupID = S("GRP209912310000009999");
        task.fLeftBlockColor = 0;
        store.fNeedSaveTasks = false;
        repaints.clear();

        task.SetGroup(c.group, c.repaint, c.modified);

        EXPECT_EQ(task.fGroupID, S(c.expectedId));
        EXPECT_EQ(task.fLeftBlockColor, c.block);
        EXPECT_EQ(task.fLeftBlockCompletedColor, c.completedBlock);
        EXPECT_EQ(task.fNeedToSave, c.modified);
        EXPECT_EQ(store.fNeedSaveTasks, c.modified);
        ASSERT_EQ(repaints.size(), c.repaint ? 1u : 0u);
        if (c.repaint) {
            EXPECT_EQ(repaints[0].task, &task);
            EXPECT_FALSE(repaints[0].onlyTime);
        }
    }
}

} // namespace
