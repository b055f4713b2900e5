/*
 * Tests the wizard's board rows, each counting the cards of one board that would become new tasks,
 * and the total that counts only the rows switched on.
 */
#include "ui/logic/wizard/WizardBoards.h"

#include "online/TrelloMirror.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A card with only the fields the row count reads: its short link and its members.
TTrelloCard Card(const QString& link, const QStringList& members) {
    TTrelloCard card;
    card.ShortLink = link;
    card.Members = members;
    return card;
}

TTrelloBoard Board(const QString& id, bool active, const QList<TTrelloCard>& cards) {
    TTrelloBoard board;
    board.ID = id;
    board.Title = u"Board "_s + id;
    board.ActiveSync = active;
    board.Cards = cards;
    return board;
}

TEST(WizardBoardsTest, RowsCountOnlyTheMembersCardsWithoutATask) {
    const QList<TTrelloBoard> boards = {
        Board(u"B1"_s, true,
              {Card(u"mine"_s, {u"me"_s}), Card(u"other"_s, {u"you"_s}),
               Card(u"linked"_s, {u"you"_s, u"me"_s}), Card(u"shared"_s, {u"you"_s, u"me"_s})}),
        Board(u"B2"_s, false, {Card(u"mine2"_s, {u"me"_s})}),
        Board(u"B3"_s, true, {}),
    };
    // The predicate stands for "a task already has this link": only "linked" answers true.
    const QList<WizardBoardRow> rows =
        WizardBoardRows(boards, u"me"_s, [](const QString& link) { return link == u"linked"_s; });

    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].boardId, u"B1"_s);
    EXPECT_EQ(rows[0].title, u"Board B1"_s);
    // In B1, "mine" and "shared" count; "other" lacks the member and "linked" already has a task,
    // so 2.
    EXPECT_EQ(rows[0].newTasks, 2);
    // B2 is off but still gets a row with its one card; B3 has no cards and counts 0.
    EXPECT_EQ(rows[1].newTasks, 1);
    EXPECT_FALSE(rows[1].active);
    EXPECT_EQ(rows[2].newTasks, 0);
    // Only the boards switched on count.
    EXPECT_EQ(WizardNewTaskCount(rows), 2);
    QList<WizardBoardRow> allOn = rows;
    allOn[1].active = true;
    // Switching B2 on adds its 1 to B1's 2.
    EXPECT_EQ(WizardNewTaskCount(allOn), 3);
}

} // namespace
