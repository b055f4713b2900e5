/*
 * Checks BuildBoard, which turns the store's main order into one column per group, each holding
 * the cards of that group's tasks. The fixture sets up groups GRP1 and GRP2 and tasks T001 to
 * T005, and Columns writes a build as text in the form the cases use. BuildBoard also takes
 * completed tasks out of fMainList and lists them in removedFromOrder, unless a set of already
 * shown tasks keeps their cards. For that reason the tests check the store's order after a build
 * as well as the columns.
 */
#include "ui/logic/board/BoardLayout.h"

#include "core/tasks/TaskFilter.h"
#include "tests/ui/logic/list/TaskListFixture.h"

using namespace Qt::StringLiterals;

namespace {

class BoardLayoutTest : public TaskListFixture {
protected:
    void SetUp() override { AddTwoGroupsAndFiveTasks(); }

    // The board as text: "[GRP1] T001 T002 [GRP0] T004".
    static QStringList Columns(const BoardBuild& build) {
        QStringList text;
        for (const BoardColumn& column : build.columns) {
            text.append(QLatin1Char('[') + column.group->fUID + QLatin1Char(']'));
            for (const TZB_Task* task : column.cards)
                text.append(task->fUID);
        }
        return text;
    }

    QStringList Board(const TaskSearch& search = {}) {
        // Builds with the active filter and the given search, and with no set of shown tasks.
        return Columns(BuildBoard(*TaskStore, *FilterActive, search));
    }
};

TEST_F(BoardLayoutTest, ColumnsAndCardsFollowTheOrder) {
    struct Case {
        const char* order;
        const char* board;
    };
    const Case cases[] = {
        {"GRP1 T001 T002 GRP2 T003 GRP0 T004", "[GRP1] T001 T002 [GRP2] T003 [GRP0] T004"},
        {"GRP2 T003 GRP1 GRP0", "[GRP2] T003 [GRP1] [GRP0]"},
        // An unknown group leaves its tasks in the column above; a task shows once.
        {"GRP1 T001 GRPX T002 T001 T1 T404 GRP0 T004", "[GRP1] T001 T002 [GRP0] T004"},
        // A damaged order never puts the default group's column before another.
        {"GRP0 T004 GRP1 T001", "[GRP1] T001 [GRP0] T004"},
        // A task before every group goes to its own group's column.
        {"T005 GRP1 T001 GRP0", "[GRP1] T001 [GRP0] T005"},
    };
    for (const Case& c : cases) {
        // Each case sets the order afresh, since a build can rewrite fMainList.
        TaskStore->fMainList = Split(c.order);
        EXPECT_EQ(Board(), Split(c.board)) << c.order;
    }
}

TEST_F(BoardLayoutTest, CollapsedGroupStillShowsItsCards) {
    TaskStore->fMainList = Split("GRP1 T001 T002 GRP2 T003 GRP0 T004");
    TaskStore->GetGroupByUID(u"GRP1"_s)->fClosed = true;
    // fClosed has no effect on the board: GRP1's cards still show.
    EXPECT_EQ(Board(), Split("[GRP1] T001 T002 [GRP2] T003 [GRP0] T004"));
}

TEST_F(BoardLayoutTest, CompletedTasksLeaveTheOrderEvenInCollapsedGroups) {
    TaskStore->fMainList = Split("GRP1 T001 T002 GRP2 T003 GRP0 T004");
    TaskStore->GetGroupByUID(u"GRP2"_s)->fClosed = true;
    TaskStore->GetTaskByUID(u"T002"_s)->fCompleted = true;
    TaskStore->GetTaskByUID(u"T003"_s)->fCompleted = true;

    const BoardBuild build = BuildBoard(*TaskStore, *FilterActive, {});

    EXPECT_EQ(Columns(build), Split("[GRP1] T001 [GRP2] [GRP0] T004"));
    // Both completed tasks leave the order, T003 even though its group GRP2 is collapsed.
    EXPECT_EQ(build.removedFromOrder, Split("T002 T003"));
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T001 GRP2 GRP0 T004"));
}

TEST_F(BoardLayoutTest, AResyncKeepsTheCardsOfTheTasksItShowsAndTheirOrder) {
    const struct {
        const char* name;
        const char* shown; // the tasks with a card before the resync
        const char* board;
        const char* removed;
        const char* order;
    } cases[] = {
        {"a task completed since keeps its card and its entry", "T001 T002 T004",
         "[GRP1] T001 T002 [GRP2] [GRP0] T004", "T003", "GRP1 T001 T002 GRP2 GRP0 T004 T005"},
        {"without cards to keep the completed leave", "", "[GRP1] T001 [GRP2] [GRP0] T004", "T002 T003",
         "GRP1 T001 GRP2 GRP0 T004 T005"},
        {"a shown task the search no longer lets through stays", "T004 T005",
         "[GRP1] T001 [GRP2] [GRP0] T004 T005", "T002 T003", "GRP1 T001 GRP2 GRP0 T004 T005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass resets the order, the completed flags and the titles, since the build before
        // it rewrote fMainList.
        TaskStore->fMainList = Split("GRP1 T001 T002 GRP2 T003 GRP0 T004 T005");
        for (const char* uid : {"T002", "T003"})
            TaskStore->GetTaskByUID(QString::fromLatin1(uid))->fCompleted = true;
        TaskStore->GetTaskByUID(u"T005"_s)->fTitle = u"Left out"_s;
        TaskStore->GetTaskByUID(u"T001"_s)->fTitle = u"Searched"_s;
        TaskStore->GetTaskByUID(u"T004"_s)->fTitle = u"Searched too"_s;
        TaskSearch search;
        search.shown = true;
        // The lower-case search matches "Searched" and "Searched too", so T001 and T004 pass, and
        // T005, titled "Left out", does not.
        search.text = u"searched"_s;
        QSet<const TZB_Task*> shown;
        // An empty shown text gives an empty set, because Split skips empty parts.
        for (const QString& uid : Split(c.shown))
            shown.insert(TaskStore->GetTaskByUID(uid));

        // Tasks in shown keep their cards even when completed or left out by the search; the rest
        // follow the filter and search.
        const BoardBuild build = BuildBoard(*TaskStore, *FilterActive, search, shown);

        EXPECT_EQ(Columns(build), Split(c.board));
        EXPECT_EQ(build.removedFromOrder, Split(c.removed));
        // T005 keeps its place in the order whether or not it has a card; in these cases only the
        // completed T002 and T003 can leave it.
        EXPECT_EQ(TaskStore->fMainList, Split(c.order));
    }
}

TEST_F(BoardLayoutTest, SearchNarrowsEveryColumnButKeepsTheColumns) {
    TaskStore->fMainList = Split("GRP1 T001 T002 GRP2 T003 GRP0 T004");
    TaskStore->GetTaskByUID(u"T002"_s)->fTitle = u"Write the report"_s;
    TaskSearch search;
    search.shown = true;
    search.text = u"report"_s;
    // GRP2 and GRP0 remain as empty columns while the search narrows the cards.
    EXPECT_EQ(Board(search), Split("[GRP1] T002 [GRP2] [GRP0]"));
}

} // namespace
