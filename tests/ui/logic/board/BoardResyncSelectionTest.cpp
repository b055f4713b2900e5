/*
 * Checks KeepBoardSelection, which keeps a board's selection after the columns are rebuilt from a
 * new order. It keeps the selected cards that still show and names the column that holds them.
 * Each case sets the store's main order, builds the board with the active filter and looks up the
 * column that held the selection. It then compares the result as text. When the cards are split
 * over several columns, the cases show that the first selected card's column wins and only the
 * cards in that column stay.
 */
#include "ui/logic/board/BoardResyncSelection.h"

#include "core/tasks/TaskFilter.h"
#include "tests/ui/logic/list/TaskListFixture.h"

using namespace Qt::StringLiterals;

namespace {

class BoardResyncSelectionTest : public TaskListFixture {
protected:
    void SetUp() override { AddTwoGroupsAndFiveTasks(); }

    // The selection as text: "[GRP0] T004 T005"; empty when none stays.
    static QStringList Text(const BoardSelection& kept) {
        // With no column, leftover cards print as a marker line so they cannot pass unseen; no
        // column and no cards prints as an empty list, which the cases write as "".
        if (!kept.group)
            return kept.cards.empty() ? QStringList() : QStringList{u"cards without a column"_s};
        QStringList text{QLatin1Char('[') + kept.group->fUID + QLatin1Char(']')};
        for (const TZB_Task* card : kept.cards)
            text.append(card->fUID);
        return text;
    }
};

TEST_F(BoardResyncSelectionTest, EverySelectedCardThatStillShowsStaysSelected) {
    const struct {
        const char* name;
        const char* order;    // the order the board follows now
        const char* heldBy;   // the column that held the selection; empty: it went
        const char* selected; // top to bottom, before the resync
        const char* kept;
    } cases[] = {
        {"another group's cards came into the column", "GRP2 T003 GRP0 T004 T005 T001 T002", "GRP0",
         "T004 T005", "[GRP0] T004 T005"},
        {"the cards changed places in their column", "GRP1 T002 T003 T001 GRP0", "GRP1", "T001 T002",
         "[GRP1] T002 T001"},
        {"a card a rule moved away leaves the others", "GRP1 T001 T004 GRP0 T005", "GRP0", "T004 T005",
         "[GRP0] T005"},
        {"a card no longer shown leaves the others", "GRP1 T001 GRP0 T004", "GRP0", "T004 T005",
         "[GRP0] T004"},
        {"the column ungrouped: they follow into the default group", "GRP2 T003 GRP0 T004 T001 T002", "",
         "T001 T002", "[GRP0] T001 T002"},
        {"all moved to another column", "GRP1 T004 T005 T001 GRP0", "GRP0", "T004 T005", "[GRP1] T004 T005"},
        {"split over other columns: the first one's column", "GRP1 T005 GRP2 T004 T003 GRP0", "GRP0",
         "T004 T005", "[GRP2] T004"},
        {"none shows", "GRP1 T001 GRP0", "GRP0", "T004 T005", ""},
        {"nothing was selected", "GRP1 T001 GRP0 T004", "GRP0", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskStore->fMainList = Split(c.order);
        // The board is rebuilt from the case's order, and the selection is matched against these
        // new columns.
        const BoardBuild build = BuildBoard(*TaskStore, *FilterActive, {});
        // An empty heldBy passes nullptr for a column that went; the "ungrouped" case shows the
        // cards then land in GRP0.
        const TZB_Group* heldBy =
            *c.heldBy ? TaskStore->GetGroupByUID(QString::fromLatin1(c.heldBy)) : nullptr;

        EXPECT_EQ(Text(KeepBoardSelection(build.columns, heldBy, Tasks(c.selected))), Split(c.kept));
    }
}

} // namespace
