/*
 * Table-driven checks of RepairMainList, which rebuilds the store's stored order of group and task
 * identifiers and reports whether the change counts as one, and of ApplyMainListGroups, which
 * gives each listed task the group it stands under. Each case fills the fixture's TaskStore with
 * groups and tasks taken from space-separated strings, installs the stored order, repairs it with
 * FilterActive, and compares both the list and the returned flag. GRP0 is the default group's
 * identifier in every case.
 */
#include "core/store/MainListRepair.h"

#include "core/tasks/TaskFilter.h"
#include "tests/support/TaskStoreFixture.h"

using namespace Qt::StringLiterals;

namespace {

// One repair scenario written as space-separated identifiers. An entry of `open` such as
// "T001:GRP1" is split at the colon; an entry without a colon gets an empty group, which is the
// default group. `changed` is what RepairMainList must return, and it can be false even when the
// list moves, as the default-block case shows.
struct RepairCase {
    const char* name;
    const char* groups;    // besides GRP0, in store order
    const char* open;      // open tasks "uid" or "uid:group", in store order
    const char* completed; // completed tasks
    const char* stored;    // the stored order
    const char* repaired;
    bool changed;
};

// Example for "missing groups": the store holds GRP1, GRP2 and GRP3 but the stored order is "GRP2
// GRP0". GRP1 is put at the top, then GRP3 above it, which gives "GRP3 GRP1 GRP2 GRP0".
const RepairCase kRepairCases[] = {
    {"already sound", "GRP1", "T001:GRP1 T002", "", "GRP1 T001 GRP0 T002", "GRP1 T001 GRP0 T002", false},
    {"empty order gets the default group and every open task", "", "T001 T002", "", "", "GRP0 T001 T002",
     true},
    {"tasks before the first group come back after their group or at the end", "GRP1",
     "T001:GRP1 T002 T003:GRP1", "", "T001 T002 GRP1 GRP0", "GRP1 T003 T001 GRP0 T002", true},
    {"several unlisted tasks of one group land at its top, last first", "GRP1",
     "T001:GRP1 T002:GRP1 T003:GRP1", "", "GRP1 T003 GRP0", "GRP1 T002 T001 T003 GRP0", true},
    {"missing groups go to the top in reverse order", "GRP1 GRP2 GRP3", "", "", "GRP2 GRP0",
     "GRP3 GRP1 GRP2 GRP0", true},
    {"the default block moves back to the end without counting as a change", "GRP1", "T001 T002:GRP1", "",
     "GRP0 T001 GRP1 T002", "GRP1 T002 GRP0 T001", false},
    {"short, unknown and completed entries are dropped", "GRP1", "T001:GRP1", "T009",
     "GRP1 T001 T1 GRPX T404 T009 GRP0", "GRP1 T001 GRP0", true},
    {"repeated identifiers keep their first place", "GRP1", "T001:GRP1 T002", "",
     "GRP1 T001 GRP0 T002 T001 GRP1 T002", "GRP1 T001 GRP0 T002", true},
    {"a task under a group that is gone joins the section above it", "GRP1", "T001:GRP1 T002:GRP1", "",
     "GRP1 T001 GRPGONE T002 GRP0", "GRP1 T001 T002 GRP0", true},
    {"a task whose group is gone goes to the end", "", "T001:GRPGONE", "", "GRP0", "GRP0 T001", true},
};

// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RepairCase& c, std::ostream* out) {
    *out << c.name;
}

class MainListRepairTest : public TaskStoreFixture, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(MainListRepairTest, RepairsTheStoredOrder) {
    const RepairCase& c = GetParam();
    for (const QString& uid : Split(c.groups))
        AddGroup(uid);
    for (const QString& entry : Split(c.open)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // parts.value(1) is an empty string when the entry has no colon, so that task belongs to
        // the default group.
        AddTask(parts.at(0), parts.value(1));
    }
    for (const QString& uid : Split(c.completed))
        AddTask(uid).fCompleted = true;
    TaskStore->fMainList = Split(c.stored);

    EXPECT_EQ(RepairMainList(*TaskStore, FilterActive), c.changed);
    EXPECT_EQ(TaskStore->fMainList, Split(c.repaired));
}

INSTANTIATE_TEST_SUITE_P(Cases, MainListRepairTest, ::testing::ValuesIn(kRepairCases));

// The position in the order overrides the group each task holds. T001 is stored under GRP2 but
// listed under GRP1, so it becomes GRP1. T002 is stored under GRP1 but listed under GRP0, so its
// group becomes empty. The reassigned task is not marked for saving.
TEST_F(TaskStoreFixture, OrderDecidesEveryListedTasksGroup) {
    AddGroup(u"GRP1"_s);
    AddGroup(u"GRP2"_s);
    TZB_Task& listedUnderOne = AddTask(u"T001"_s, u"GRP2"_s);
    TZB_Task& inDefault = AddTask(u"T002"_s, u"GRP1"_s);
    TaskStore->fMainList = Split("GRP1 T001 GRP2 GRP0 T002");

    ApplyMainListGroups(*TaskStore);

    EXPECT_EQ(listedUnderOne.fGroupID, u"GRP1"_s);
    EXPECT_EQ(inDefault.fGroupID, QString());
    EXPECT_FALSE(listedUnderOne.fNeedToSave);
}

} // namespace
