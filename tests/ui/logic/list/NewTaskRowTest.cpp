/*
 * Checks PlaceNewTaskRow, which finds where a task just added to the store goes among a view's
 * already built rows, without a rebuild. Each case builds the view before T900 exists, then adds
 * T900 with the case's order and settings. It builds the view again as the reference. It then
 * inserts the placed entry into the old rows and requires the same rows and sections as the
 * reference. Between cases, the groups are reopened, flags and plan dates are cleared, and T900 is
 * removed, so each case starts from the same store.
 */
#include "ui/logic/list/NewTaskRow.h"

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "tests/ui/logic/list/TaskListFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Noon on the given June 2024 day; the dates used (18 to 22) all fall inside the week, which ends
// on 23 June.
DateTime Day(int day) {
    return *DateTime::FromParts(2024, 6, day, 12, 0, 0);
}

// A task new to the store gets the row a build of the view would give it, without the build.
class NewTaskRowTest : public TaskListFixture {
protected:
    void SetUp() override {
        AddGroup(u"GRP1"_s);
        AddGroup(u"GRP2"_s);
        for (const char* uid : {"T001", "T002", "T003"})
            AddTask(QString::fromLatin1(uid));
        FilterPlanWeek->PlanToEnd = *DateTime::FromParts(2024, 6, 23, 23, 0, 0);
    }
};

struct NewRowCase {
    const char* name;
    TZB_Filter** view;
    const char* orderBefore;
    const char* orderAfter; // with T900 where the entry puts it
    // Runs twice, first on a scratch task before the first build so the existing tasks get their
    // settings, then on the real T900 once it is added.
    std::function<void(TZB_Main&, TZB_Task& added)> prepare;
    const char* rowsAfter; // what a build shows then
};

TEST_F(NewTaskRowTest, InsertingMatchesABuild) {
    const auto nothing = [](TZB_Main&, TZB_Task&) {};
    const NewRowCase cases[] = {
        {"the default group's end", &FilterActive, "GRP1 T001 GRP0 T002", "GRP1 T001 GRP0 T002 T900", nothing,
         "[GRP1] T001 [GRP0] T002 T900"},
        {"the top of a group", &FilterActive, "GRP1 T001 GRP0 T002", "GRP1 T900 T001 GRP0 T002", nothing,
         "[GRP1] T900 T001 [GRP0] T002"},
        {"an empty group", &FilterActive, "GRP1 GRP2 T001 GRP0", "GRP1 T900 GRP2 T001 GRP0", nothing,
         "[GRP1] T900 [GRP2] T001 [GRP0]"},
        {"a collapsed group", &FilterActive, "GRP1 T001 GRP0 T002", "GRP1 T900 T001 GRP0 T002",
         [](TZB_Main& store, TZB_Task&) { store.GetGroupByUID(u"GRP1"_s)->fClosed = true; },
         "[GRP1] [GRP0] T002"},
        {"after a collapsed group", &FilterActive, "GRP1 T001 GRP0", "GRP1 T001 GRP0 T900",
         [](TZB_Main& store, TZB_Task&) { store.GetGroupByUID(u"GRP1"_s)->fClosed = true; },
         "[GRP1] [GRP0] T900"},
        {"before every header", &FilterActive, "GRP1 T001 GRP0 T002", "T900 GRP1 T001 GRP0 T002", nothing,
         "T900 [GRP1] T001 [GRP0] T002"},
        {"behind an unknown group", &FilterActive, "GRP1 T001 GRPX GRP0 T002",
         "GRP1 T001 GRPX T900 GRP0 T002", nothing, "[GRP1] T001 T900 [GRP0] T002"},
        {"the important view", &FilterImportant, "GRP0 T001 T002 T003", "GRP0 T001 T002 T003 T900",
         [](TZB_Main& store, TZB_Task& added) {
             store.GetTaskByUID(u"T002"_s)->fImportant = true;
             added.fImportant = true;
         },
         "T002 T900"},
        {"the week by its date", &FilterPlanWeek, "GRP0 T001 T002 T003", "GRP0 T001 T002 T003 T900",
         [](TZB_Main& store, TZB_Task& added) {
             store.GetTaskByUID(u"T001"_s)->fPlanToComplete = Day(20);
             store.GetTaskByUID(u"T002"_s)->fPlanToComplete = Day(18);
             store.GetTaskByUID(u"T003"_s)->fPlanToComplete = Day(22);
             added.fPlanToComplete = Day(20);
         },
         "T002 T001 T900 T003"},
    };
    for (const NewRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undo what an earlier case's prepare set on groups and tasks.
        for (const auto& group : TaskStore->fGroups)
            group->fClosed = false;
        for (const auto& task : TaskStore->fItems) {
            task->fImportant = false;
            task->fPlanToComplete = DateTime();
        }
        TaskStore->fMainList = Split(c.orderBefore);
        // Takes the added-task half of prepare while T900 does not exist yet.
        TZB_Task scratch;
        c.prepare(*TaskStore, scratch);
        std::vector<TaskListEntry> shown = BuildView(*TaskStore, **c.view, {}, 1).entries;

        TZB_Task& added = AddTask(u"T900"_s);
        c.prepare(*TaskStore, added);
        TaskStore->fMainList = Split(c.orderAfter);
        const std::vector<TaskListEntry> built = BuildView(*TaskStore, **c.view, {}, 1).entries;
        // Guards the case itself: the reference build must match the rows the case expects.
        ASSERT_EQ(Rows(built), Split(c.rowsAfter));

        const std::optional<NewTaskRow> place = PlaceNewTaskRow(*TaskStore, ViewOf(*c.view), shown, added);
        // No place means the task gets no row; in "a collapsed group" the reference shows no T900,
        // so only an empty place keeps the rows equal.
        if (place) {
            ASSERT_GE(place->row, 0);
            // A row equal to the row count appends at the end, as in "the default group's end".
            ASSERT_LE(place->row, int(shown.size()));
            shown.insert(shown.begin() + place->row, place->entry);
        }
        EXPECT_EQ(Rows(shown), Rows(built));
        // Equal rows are not enough: each row must also sit in the same section as in the build,
        // which matters in cases such as "behind an unknown group".
        for (size_t i = 0; i < std::min(shown.size(), built.size()); ++i)
            EXPECT_EQ(shown[i].group, built[i].group)
                << "row " << i << " sits in the section a build gives it";

        // Removes T900 and invalidates the uid index so that the next case's AddTask and lookups
        // do not find a stale entry.
        std::erase_if(TaskStore->fItems, [](const auto& task) { return task->fUID == u"T900"_s; });
        TaskStore->InvalidateUidIndex();
    }
}

} // namespace
