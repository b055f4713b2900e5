/*
 * Checks the helpers that turn the Trello mirror into page rows: board rows with their sync
 * switch, rows for excluded card addresses, the addresses whose cards are no longer in the mirror,
 * and a refresh of row keys that leaves shown rows where they are. Card lookups go through a
 * TrelloCardLookup that returns a card or null. The ExcludedCards fixture answers lookups from one
 * board holding two cards.
 */
#include "ui/logic/trello/TrelloPageRows.h"

#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Fills only the fields a board row is built from.
TTrelloBoard Board(const QString& id, const QString& title, bool sync) {
    TTrelloBoard board;
    board.ID = id;
    board.Title = title;
    board.ActiveSync = sync;
    return board;
}

TEST(TrelloPageRowsTest, BoardRowsFollowTheMirrorOrderWithTheirSwitch) {
    const QList<TrelloBoardRow> rows =
        TrelloBoardRows({Board(u"b2"_s, u"Work <i>x</i>"_s, true), Board(u"b1"_s, u"Home"_s, false)});
    EXPECT_EQ(rows,
              (QList<TrelloBoardRow>{{u"b2"_s, u"Work <i>x</i>"_s, true}, {u"b1"_s, u"Home"_s, false}}));
}

// A mirror with one board holding the cards "aaa" and "bbb".
class ExcludedCards : public ::testing::Test {
protected:
    ExcludedCards() {
        SetAppTextsEn();
        board.ID = u"b1"_s;
        board.Cards = {TTrelloCard::CreateFast(u"c1"_s, u"b1"_s, u"Known card"_s, u"aaa"_s, u"l1"_s, {}),
                       TTrelloCard::CreateFast(u"c2"_s, u"b1"_s, u"Other"_s, u"bbb"_s, u"l1"_s, {})};
        // The lambda captures this, so find is valid only while the fixture exists; whatever the
        // helpers pass it goes to the board's short-link search.
        find = [this](const QString& link) -> const TTrelloCard* { return board.FindCardByShortLink(link); };
    }
    TTrelloBoard board;
    TrelloCardLookup find;
};

TEST_F(ExcludedCards, RowsShowTheCardTitleOrThatThereIsNoData) {
    const QStringList excluded{u"https://trello.com/c/zzz"_s, u"https://trello.com/c/aaa"_s};
    const QList<TrelloExcludedRow> rows = TrelloExcludedRows(excluded, find);
    // An unknown card gets the no-data text and false, a known one gets its card's title and true.
    EXPECT_EQ(rows, (QList<TrelloExcludedRow>{{excluded[0], lng_frmMain_TrelloNoCardData, false},
                                              {excluded[1], u"Known card"_s, true}}));
}

TEST_F(ExcludedCards, OutdatedLinksAreExactlyThoseWithoutACardInTheMirror) {
    const QStringList excluded{u"https://trello.com/c/aaa"_s, u"https://trello.com/c/gone"_s,
                               u"https://trello.com/c/bbb"_s, u"https://trello.com/c/old"_s};
    EXPECT_EQ(OutdatedExcludedLinks(excluded, find),
              (QStringList{u"https://trello.com/c/gone"_s, u"https://trello.com/c/old"_s}));
    // An empty lookup finds nothing, so every address counts as outdated.
    EXPECT_EQ(OutdatedExcludedLinks(excluded, {}), excluded);
}

struct RefreshCase {
    const char* name;
    QStringList shown;
    QStringList now;
    QStringList rows;
};

// Lets gtest report a failing case by its name.
void PrintTo(const RefreshCase& c, std::ostream* out) {
    *out << c.name;
}

class RefreshInPlace : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshInPlace, KeptRowsStayWhereTheyAreGoneRowsLeaveNewRowsComeLast) {
    // Keys still present stay in their shown order, and new keys follow in the order of `now`:
    // shown {b} with now {a, b, c} gives {b, a, c}.
    EXPECT_EQ(RefreshedRowKeys(GetParam().shown, GetParam().now), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshInPlace,
    ::testing::Values(RefreshCase{"Unchanged", {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}},
                      RefreshCase{"OneGone", {u"a"_s, u"b"_s, u"c"_s}, {u"a"_s, u"c"_s}, {u"a"_s, u"c"_s}},
                      RefreshCase{
                          "NewAppended", {u"b"_s}, {u"a"_s, u"b"_s, u"c"_s}, {u"b"_s, u"a"_s, u"c"_s}},
                      RefreshCase{"ShownOrderKept", {u"b"_s, u"a"_s}, {u"a"_s, u"b"_s}, {u"b"_s, u"a"_s}},
                      RefreshCase{"AllGone", {u"a"_s}, {}, {}},
                      RefreshCase{"FromEmpty", {}, {u"a"_s}, {u"a"_s}}));

} // namespace
