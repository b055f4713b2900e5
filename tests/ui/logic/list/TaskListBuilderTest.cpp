/*
 * Tests the list builders: BuildMainList for the grouped main view, BuildView for the flat views
 * and the paged completed view, and CheckTaskForShowNow for the search checks. The main-view
 * fixture stores an order of group and task uids and reads the result back through Rows, where
 * headers appear bracketed. The flat-view fixture gives nine tasks plan dates, completion dates,
 * importance and links, so that each filter picks a known subset in a known order.
 */
#include "ui/logic/list/TaskListBuilder.h"

#include "core/tasks/TaskFilter.h"
#include "lang/DateWords.h"
#include "tests/ui/logic/list/TaskListFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Defaults to noon, so a plan on the 20th lies well inside a week that ends on the 23rd at 23:00.
DateTime Day(int year, int month, int day, int hour = 12) {
    return *DateTime::FromParts(year, month, day, hour, 0, 0);
}

// ---- view 1 ----

class MainListBuildTest : public TaskListFixture {
protected:
    void SetUp() override {
        AddGroup(u"GRP1"_s);
        AddGroup(u"GRP2"_s);
        for (const char* uid : {"T001", "T002", "T003", "T004"})
            AddTask(QString::fromLatin1(uid));
        TaskStore->fMainList = Split("GRP1 T001 T002 GRP2 T003 GRP0 T004");
    }
    QStringList Build(const TaskSearch& search = {}) {
        return Rows(BuildMainList(*TaskStore, *FilterActive, search).entries);
    }
};

TEST_F(MainListBuildTest, HeadersAndTasksInTheStoredOrder) {
    EXPECT_EQ(Build(), Split("[GRP1] T001 T002 [GRP2] T003 [GRP0] T004"));
    const TaskListBuild build = BuildMainList(*TaskStore, *FilterActive, {});
    // Entry 1 is T001, and its group is the header above it.
    EXPECT_EQ(build.entries[1].group->fUID, u"GRP1"_s) << "a task row knows its section";
}

TEST_F(MainListBuildTest, CollapsedGroupShowsOnlyItsHeader) {
    TaskStore->GetGroupByUID(u"GRP1"_s)->fClosed = true;
    EXPECT_EQ(Build(), Split("[GRP1] [GRP2] T003 [GRP0] T004"));
}

// T002 leaves the rows and shows up in removedFromOrder; T003 in collapsed GRP2 does not show up
// there; the stored order is left as it was, so the build itself never writes it back.
TEST_F(MainListBuildTest, CompletedTasksLeaveTheOrderUnlessTheirGroupIsCollapsed) {
    TaskStore->GetTaskByUID(u"T002"_s)->fCompleted = true;
    TaskStore->GetTaskByUID(u"T003"_s)->fCompleted = true;
    TaskStore->GetGroupByUID(u"GRP2"_s)->fClosed = true;

    const TaskListBuild build = BuildMainList(*TaskStore, *FilterActive, {});

    EXPECT_EQ(Rows(build.entries), Split("[GRP1] T001 [GRP2] [GRP0] T004"));
    EXPECT_EQ(build.removedFromOrder, Split("T002"));
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T001 GRP2 T003 GRP0 T004"));
}

// Unknown GRPX, T1 and T404 are skipped; T004, which comes before any header, shows without one;
// the second T001 and T002 are dropped; T003, which is absent from the order, never shows.
TEST_F(MainListBuildTest, DamagedOrderNeverShowsATaskTwiceNorCrashes) {
    TaskStore->fMainList = Split("T004 GRP1 T001 GRPX T002 T1 T404 T001 GRP0 T002");
    EXPECT_EQ(Build(), Split("T004 [GRP1] T001 T002 [GRP0]"));
}

// Matching ignores case ("REPORT" finds "report"); GRP2's header stays even though nothing in it
// matches.
TEST_F(MainListBuildTest, SearchNarrowsEverySection) {
    TaskStore->GetTaskByUID(u"T002"_s)->fTitle = u"Write the report"_s;
    TaskStore->GetTaskByUID(u"T004"_s)->fTitle = u"report again"_s;
    TaskSearch search;
    search.shown = true;
    search.text = u"REPORT"_s;
    EXPECT_EQ(Build(search), Split("[GRP1] T002 [GRP2] [GRP0] T004"));
}

// ---- views 2 to 6 ----

struct FlatTask {
    const char* uid;
    bool important;
    bool completed;
    DateTime plan;
    DateTime done;
    TLinkType link;
};

class FlatViewTest : public TaskListFixture {
protected:
    void SetUp() override {
        const DateTime none;
        const FlatTask tasks[] = {
            {"T001", false, false, Day(2024, 6, 20), none, lnk_Trello},
            {"T002", true, false, Day(2024, 6, 12), none, lnk_Invalid},
            {"T003", false, false, none, none, lnk_Invalid},
            {"T004", true, false, Day(2024, 6, 20), none, lnk_Trello},
            {"T005", false, false, Day(2024, 6, 28), none, lnk_Invalid},
            {"T006", false, false, Day(2024, 6, 20), none, lnk_Invalid},
            {"T007", false, true, none, Day(2024, 5, 31), lnk_Invalid},
            {"T008", false, true, none, Day(2024, 6, 3), lnk_Invalid},
            {"T009", true, true, none, Day(2024, 5, 31), lnk_Invalid},
        };
        for (const FlatTask& t : tasks) {
            TZB_Task& task = AddTask(QString::fromLatin1(t.uid));
            task.fImportant = t.important;
            task.fCompleted = t.completed;
            task.fPlanToComplete = t.plan;
            task.fDT_Completed = t.done;
            task.fLinkType = t.link;
        }
        FilterPlanWeek->PlanToEnd = Day(2024, 6, 23, 23);
        FilterPlanMonth->PlanToEnd = Day(2024, 6, 30, 23);
        FilterCompleted->DT_CompletedBegin = Day(2024, 1, 1, 0);
        FilterCompleted->DT_CompletedEnd = Day(2024, 12, 31, 23);
    }
};

// The week takes plans up to the 23rd (T002 on the 12th, then T001, T004 and T006 on the 20th);
// the month also takes T005 on the 28th; the completed view puts the newest month first.
TEST_F(FlatViewTest, EachViewShowsItsTasksInItsOrder) {
    struct Case {
        TZB_Filter* view;
        const char* rows;
    };
    const QString june = u"(2024, "_s + MonthName(6) + u")"_s;
    const QString may = u"(2024, "_s + MonthName(5) + u")"_s;
    // Equal dates (T001, T004, T006 on the 20th; T007 and T009 on the 31st) keep store order.
    const Case cases[] = {
        {FilterImportant, "T002 T004"},
        {FilterPlanWeek, "T002 T001 T004 T006"},
        {FilterPlanMonth, "T002 T001 T004 T006 T005"},
        {FilterTrello, "T004 T001"},
    };
    for (const Case& c : cases) {
        const TaskListBuild build = BuildView(*TaskStore, *c.view, {}, 1);
        EXPECT_EQ(Rows(build.entries), Split(c.rows)) << c.rows;
    }
    const TaskListBuild done = BuildView(*TaskStore, *FilterCompleted, {}, 1);
    EXPECT_EQ(Rows(done.entries), QStringList({june, u"T008"_s, may, u"T007"_s, u"T009"_s}));
    // allTasks counts only tasks, not the two month headers.
    EXPECT_EQ(done.allTasks, 3);
}

TEST_F(FlatViewTest, OverdueTaskComesFirstInTheWeek) {
    // T003 had no plan; dated 2023, it falls before every other plan and heads the week.
    TaskStore->GetTaskByUID(u"T003"_s)->fPlanToComplete = Day(2023, 1, 1);
    EXPECT_EQ(Rows(BuildView(*TaskStore, *FilterPlanWeek, {}, 1).entries), Split("T003 T002 T001 T004 T006"));
}

TEST_F(TaskListFixture, CompletedViewPagesHoldAHundredTasks) {
    FilterCompleted->DT_CompletedBegin = Day(2024, 1, 1, 0);
    FilterCompleted->DT_CompletedEnd = Day(2024, 12, 31, 23);
    for (int i = 0; i < 101; ++i) {
        // Zero-padded to four digits: i = 7 gives "T0007" and i = 100 gives "T0100".
        TZB_Task& task = AddTask(u"T%1"_s.arg(i, 4, 10, QLatin1Char('0')));
        task.fCompleted = true;
        // The oldest task is alone in March, so page 2 starts a new header.
        task.fDT_Completed = i == 0 ? Day(2024, 3, 1) : Day(2024, 4, 1).AddMinutes(i);
    }
    // Page 1 holds the April header and the newest hundred tasks, T0100 down to T0001; page 2
    // holds only T0000 under its own March header.
    const TaskListBuild first = BuildView(*TaskStore, *FilterCompleted, {}, 1);
    EXPECT_EQ(first.allTasks, 101);
    EXPECT_EQ(first.entries.size(), 101u) << "one header and a hundred tasks";
    EXPECT_EQ(Rows(first.entries).at(1), u"T0100"_s);

    const TaskListBuild second = BuildView(*TaskStore, *FilterCompleted, {}, 2);
    EXPECT_EQ(Rows(second.entries), QStringList({u"(2024, "_s + MonthName(3) + u")"_s, u"T0000"_s}));
}

// ---- search ----

TEST_F(TaskListFixture, SearchMatchesTitlesAndToggles) {
    struct Case {
        const char* title;
        const char* text;
        bool shown = true; // the bar is open
        bool onlyImportant = false;
        bool onlyWithTime = false;
        const char* client = nullptr; // narrowed to this client
        const char* category = nullptr;
        bool expected = true;
    };
    // Matching is a case-insensitive substring test, Cyrillic included; spaces in the text count,
    // so " abc" matches "x abc" but not "xabc"; a text of only spaces matches anything; with the
    // bar hidden no toggle narrows anything.
    const Case cases[] = {
        {"Abc", "abc"},
        {"ABC", "abc"},
        {"xabcx", "abc"},
        {"ab c", "abc", true, false, false, nullptr, nullptr, false},
        {"anything", "   "},
        {"xabc", " abc", true, false, false, nullptr, nullptr, false},
        {"x abc", " abc"},
        {"Сводка", "свод"},
        {"hidden bar narrows nothing", "zzz", false, true},
        {"plain", "", true, true, false, nullptr, nullptr, false},
        {"no time", "", true, false, true, nullptr, nullptr, false},
        {"client", "", true, false, false, "CLG1", nullptr, true},
        {"client", "", true, false, false, "CLG2", nullptr, false},
        {"category", "", true, false, false, nullptr, "CTG0", false},
    };
    TZB_Task& task = AddTask(u"T001"_s);
    task.fClient = u"CLG1"_s;
    task.fCategory = u"CTG7"_s;
    for (const Case& c : cases) {
        task.fTitle = QString::fromUtf8(c.title);
        TaskSearch search;
        search.shown = c.shown;
        search.text = QString::fromUtf8(c.text);
        search.onlyImportant = c.onlyImportant;
        search.onlyWithTime = c.onlyWithTime;
        search.byClient = c.client != nullptr;
        search.client = QString::fromLatin1(c.client);
        search.byCategory = c.category != nullptr;
        search.category = QString::fromLatin1(c.category);
        EXPECT_EQ(CheckTaskForShowNow(*FilterActive, task, search, search.PreparedText()), c.expected)
            << c.title << " / '" << c.text << "'";
    }
    // With an empty search, a completed task is still rejected, because the active view's own rule
    // is checked first.
    task.fCompleted = true;
    EXPECT_FALSE(CheckTaskForShowNow(*FilterActive, task, {}, {})) << "the view decides first";
}

} // namespace
