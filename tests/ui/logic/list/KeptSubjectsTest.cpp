/*
 * Tests RunStopAtPick together with the KeptTasks and KeptRows helpers. RunStopAtPick decides what
 * a run/stop entry does, given what its label offered when it opened and the task's state now.
 * KeptTasks and KeptRows remember tasks or list rows and find them again in the store later. The
 * run/stop cases are parameterised, and each case is named after its own name field. Each
 * kept-subject test deletes one remembered task. It then checks that the task is skipped and that
 * the rest keep their kept order.
 */
#include "ui/logic/list/KeptSubjects.h"

#include "tests/support/TaskStoreFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct RunStopCase {
    const char* name;
    bool ranAtOpening; // the entry read "Stop it"
    bool runsNow;
    bool completedNow;
    RunStopPick pick;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const RunStopCase& c, std::ostream* out) {
    *out << c.name;
}

class RunStopEntry : public ::testing::TestWithParam<RunStopCase> {};

TEST_P(RunStopEntry, DoesWhatItsLabelSaidOrNothing) {
    const RunStopCase& c = GetParam();
    // The entry acts only if the state still fits its label: Stop needs the task running now, and
    // Start needs it neither running nor completed; any other mix gives Nothing.
    EXPECT_EQ(RunStopAtPick(c.ranAtOpening, c.runsNow, c.completedNow), c.pick);
}

const RunStopCase kRunStopCases[] = {
    {"StopStopsTheRunningTask", true, true, false, RunStopPick::Stop},
    {"StopOfATaskStoppedMeanwhileDoesNothing", true, false, false, RunStopPick::Nothing},
    {"StopOfATaskStoppedAndCompletedMeanwhileDoesNothing", true, false, true, RunStopPick::Nothing},
    {"RunStartsAnOpenTask", false, false, false, RunStopPick::Start},
    {"RunOfATaskStartedMeanwhileDoesNothing", false, true, false, RunStopPick::Nothing},
    {"RunOfATaskCompletedMeanwhileDoesNothing", false, false, true, RunStopPick::Nothing},
};

// The case name becomes the test name, so each name is written as a single identifier.
INSTANTIATE_TEST_SUITE_P(Picks, RunStopEntry, ::testing::ValuesIn(kRunStopCases),
                         [](const auto& param) { return std::string(param.param.name); });

class KeptSubjectsTest : public TaskStoreFixture {
protected:
    void SetUp() override { AddTwoGroupsAndFiveTasks(); }
};

TEST_F(KeptSubjectsTest, KeptTasksAreFoundAgainInTheirOrderWithoutTheDeletedOnes) {
    // The kept order is the order given here (T004, T001, T003), not the store's order.
    const KeptTasks kept(Tasks("T004 T001 T003"));
    TaskStore->DeleteTasks(Tasks("T001"));

    QStringList found;
    for (const TZB_Task* task : kept.In(*TaskStore))
        found.append(task->fUID);
    EXPECT_EQ(found, Split("T004 T003"));
    EXPECT_TRUE(kept.Holds(TaskStore->GetTaskByUID(u"T003"_s)));
    EXPECT_FALSE(kept.Holds(TaskStore->GetTaskByUID(u"T002"_s)));
    EXPECT_FALSE(kept.Holds(nullptr));
}

TEST_F(KeptSubjectsTest, KeptRowsComeBackSelectedAndNameTheirRowsWhereverTheyStand) {
    TZB_Group* work = TaskStore->GetGroupByUID(u"GRP1"_s);
    TZB_Group* home = TaskStore->GetGroupByUID(u"GRP2"_s);
    TZB_Task* first = TaskStore->GetTaskByUID(u"T001"_s);
    TZB_Task* second = TaskStore->GetTaskByUID(u"T002"_s);
    // Two task rows and one header row, all selected; T002 is deleted before the rows are found
    // again.
    const KeptRows kept({{ListItemKind::Task, first, nullptr, true},
                         {ListItemKind::Header, nullptr, home, true},
                         {ListItemKind::Task, second, nullptr, true}});
    TaskStore->DeleteTasks({second});

    const QList<ListItem> rows = kept.In(*TaskStore);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].kind, ListItemKind::Task);
    EXPECT_EQ(rows[0].task, first);
    EXPECT_TRUE(rows[0].selected);
    EXPECT_EQ(rows[1].kind, ListItemKind::Header);
    EXPECT_EQ(rows[1].group, home);
    EXPECT_TRUE(rows[1].selected);

    // A task row is matched by its task alone, whatever its group and selected flag; a header row
    // is matched by its group; a default row matches nothing.
    EXPECT_TRUE(kept.Holds({ListItemKind::Task, first, work, false}));
    EXPECT_TRUE(kept.Holds({ListItemKind::Header, nullptr, home, false}));
    EXPECT_FALSE(kept.Holds({ListItemKind::Header, nullptr, work, false}));
    EXPECT_FALSE(kept.Holds({ListItemKind::Task, TaskStore->GetTaskByUID(u"T003"_s), nullptr, false}));
    EXPECT_FALSE(kept.Holds({}));
}

} // namespace
