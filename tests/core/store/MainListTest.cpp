/*
 * Checks TZB_Main::MoveTaskInMainList, which puts a task that is not yet in the main order at the
 * end of its group's block, right before the next entry that starts a group. An empty, unknown or
 * absent group falls back to appending at the end. A task that is already listed, a task without
 * an identifier and a null task leave the list as it was.
 */
#include "core/store/TaskStore.h"

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// SkipEmptyParts makes "" an empty list and ignores doubled spaces.
QStringList Split(const char* entries) {
    return QString::fromUtf8(entries).split(u' ', Qt::SkipEmptyParts);
}

struct Case {
    const char* name;
    const char* before;
    const char* taskId;
    const char* groupId;
    const char* after;
};

class MainListTest : public ::testing::TestWithParam<Case> {
protected:
    // The store is a QObject, so a core application has to exist before any store is built.
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

TEST_P(MainListTest, PlacesAMissingTaskAtTheEndOfItsGroup) {
    const Case& c = GetParam();
    TZB_Main store;
    store.fMainList = Split(c.before);
    TZB_Task task;
    task.fUID = QString::fromUtf8(c.taskId);
    task.fGroupID = QString::fromUtf8(c.groupId);

    store.MoveTaskInMainList(&task);

    EXPECT_EQ(store.fMainList, Split(c.after));
}

// Example for "before the next group": T9 belongs to GRPA, whose block ends where GRPB begins, so
// T9 goes between T1 and GRPB. An empty group means GRP0, so T9 follows T1 in the default block.
const Case Cases[] = {
    {"before the next group", "GRPA T1 GRPB T2 GRP0 T3", "T9", "GRPA", "GRPA T1 T9 GRPB T2 GRP0 T3"},
    {"right after an empty group", "GRPA GRPB GRP0", "T9", "GRPA", "GRPA T9 GRPB GRP0"},
    {"last group", "GRPA T1 GRP0 T3", "T9", "", "GRPA T1 GRP0 T3 T9"},
    {"empty group means the default", "GRP0 T1 GRPA T2", "T9", "", "GRP0 T1 T9 GRPA T2"},
    {"group without an entry", "GRPA T1 GRP0 T3", "T9", "GRPX", "GRPA T1 GRP0 T3 T9"},
    {"empty list", "", "T9", "GRPA", "T9"},
    {"already listed", "GRPA T9 GRP0 T3", "T9", "GRP0", "GRPA T9 GRP0 T3"},
    {"no identifier", "GRPA GRP0", "", "GRPA", "GRPA GRP0"},
};

// googletest accepts only letters, digits and underscores in parameter names, so the generator
// replaces every other character of the case name with '_'.
INSTANTIATE_TEST_SUITE_P(Cases, MainListTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(MainListNullTest, NoTaskChangesNothing) {
    EnsureCoreApplication();
    TZB_Main store;
    store.fMainList = Split("GRP0 T1");
    store.MoveTaskInMainList(nullptr);
    EXPECT_EQ(store.fMainList, Split("GRP0 T1"));
}

} // namespace
