/*
 * Checks the in-memory mirror of Trello boards kept by TQVL_Trello. The fixture appends one board
 * from BoardWithCard: it has a list, three labels and one card. The tests then read that board
 * back through the lookups, link matching, colour mapping and Snapshot. Other tests use a bare
 * client to check the excluded-card list, the sign-in fields set by SetSettings, MeInCard,
 * RemoveProfile and the write-back parameters from TrelloWriteBackFor.
 */
#include "lang/LangTexts.h"
#include "online/TrelloClient.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds one board the way a settings file would hand it over, with every id chosen so the tests
// below can find each part by a fixed string.
TrelloBoardRecord BoardWithCard() {
    TrelloBoardRecord board;
    board.id = u"b1"_s;
    board.title = u"Home"_s;
    board.activeSync = true;
    board.lists = {{u"l1"_s, u"To do"_s}};
    // The colours arrive in upper case ("GREEN"), as a name with a shade suffix, and as a name the
    // tests expect to fall back to purple; the first label has an empty title.
    board.labels = {
        {u"g"_s, u""_s, u"GREEN"_s}, {u"p"_s, u"Dark"_s, u"purple_dark"_s}, {u"x"_s, u"Odd"_s, u"mauve"_s}};
    TrelloCardRecord card;
    card.id = u"c1"_s;
    card.boardId = u"b1"_s;
    card.title = u"Card"_s;
    card.shortLink = u"AbC123"_s;
    card.listId = u"l1"_s;
    // 61500 ms is one minute and 1.5 s past the day's start, so a due date kept in whole minutes
    // must differ from this value.
    card.dateDue = DateTime::FromMs(45000LL * DateTime::MsPerDay + 61500); // seconds to be cut
    // Listed in the reverse of the board's order (the board has g before x), so the card's colours
    // show which of the two orders the mirror keeps.
    card.labels = {u"x"_s, u"g"_s};
    board.cards = {card};
    return board;
}

class TrelloMirrorTest : public ::testing::Test {
protected:
    TrelloMirrorTest() {
        EnsureCoreApplication();
        client.AppendBoard(BoardWithCard());
    }
    TQVL_Trello client;
};

// "GREEN" is stored lower-cased, a "_dark" or "_light" suffix becomes a shade of the base colour,
// and both an unknown name and an empty colour give lcPurple.
TEST_F(TrelloMirrorTest, LabelColoursMapByNameAndShade) {
    const TTrelloBoard* board = client.Board(u"b1"_s);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetLabelByID(u"g"_s), lcGreen);
    EXPECT_EQ(board->Labels[0].Color, u"green"_s);
    EXPECT_EQ(board->GetLabelByID(u"p"_s), ColorWithShade(lcPurple, LabelShade::Dark));
    EXPECT_EQ(board->GetLabelByID(u"x"_s), lcPurple);
    EXPECT_EQ(TTrelloLabels(u"i"_s, {}, {}, u"b"_s).ZB_Label, lcPurple);
    EXPECT_EQ(TTrelloLabels(u"i"_s, {}, u"green_dark"_s, u"b"_s).ZB_Label,
              ColorWithShade(lcGreen, LabelShade::Dark));
    EXPECT_EQ(TTrelloLabels(u"i"_s, {}, u"sky_light"_s, u"b"_s).ZB_Label,
              ColorWithShade(lcSky, LabelShade::Light));
    // An id the board lacks gives a value that tests false, not a colour.
    EXPECT_FALSE(board->GetLabelByID(u"none"_s));
}

TEST_F(TrelloMirrorTest, CachedCardsTakeTheirBoardsColourLabelsAndWholeMinutes) {
    // The card is found by its short link, so the tests reach it without knowing its id.
    const TTrelloCard* card = client.FindCardByLink(u"https://trello.com/c/AbC123"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ZB_Labels, (QList<TLabelColors>{lcGreen, lcPurple})); // the board's label order
    EXPECT_EQ(card->DateDue.Ms() % DateTime::MsPerMinute, 0);
    EXPECT_FALSE(card->Archived);
    EXPECT_FALSE(card->MeInCard(u"m1"_s)); // the cache keeps no members
}

TEST_F(TrelloMirrorTest, CardLinksMatchOnlyTheExactPrefixAndShortLink) {
    // The scheme and host may be in any letter case, but the "/c/" path and the short link must
    // match exactly. A bare short link is accepted, while a trailing title segment, plain http or
    // a host that only begins with the Trello host is refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://trello.com/c/AbC123", true},
        {"HTTPS://TRELLO.COM/c/AbC123", true},
        {"AbC123", true},
        {"http://trello.com/c/AbC123", false},
        {"https://trello.com/c/abc123", false},
        {"https://trello.com/C/AbC123", false},
        {"https://trello.com/c/AbC123/1-title", false},
        {"https://trello.com.evil.org/c/AbC123", false},
        {"https://evil.org/abcdefc/AbC123", false},
        {"https://trello.com/c/", false},
        {"", false},
    };
    for (const auto& [link, found] : cases)
        EXPECT_EQ(client.FindCardByLink(QString::fromLatin1(link)) != nullptr, found) << link;
}

// Ids are compared case-sensitively ("B1" finds nothing). An untitled label takes its colour's
// localised name as its title. GetColorLabelString accepts a colour name in any case but gives
// empty text for a shaded name.
TEST_F(TrelloMirrorTest, LookupsFindBoardsListsAndLabelsById) {
    EXPECT_EQ(client.FindBoardByID(u"b1"_s), (TZB_SimpleUID{u"b1"_s, u"Home"_s}));
    EXPECT_EQ(client.FindListByID(u"l1"_s), (TZB_SimpleUID{u"l1"_s, u"To do"_s}));
    EXPECT_EQ(client.FindLabelByID(u"g"_s)->Title, lng_lblColor_Green); // untitled: its colour's name
    EXPECT_EQ(client.FindLabelByID(u"p"_s)->Title, u"Dark"_s);
    EXPECT_FALSE(client.FindBoardByID(u"B1"_s));
    EXPECT_FALSE(client.FindListByID(u"zz"_s));
    EXPECT_EQ(client.GetColorLabelString(u"Sky"_s), lng_lblColor_Sky);
    EXPECT_TRUE(client.GetColorLabelString(u"sky_dark"_s).isEmpty());
    EXPECT_EQ(GetCardId(u"https://trello.com/c/AbC123"_s), u"AbC123"_s);
}

// The round trip differs from the input in three ways: the lower-cased colour, the due date cut to
// minutes (read back from the client itself), and the card's colours filled in, in board order.
TEST_F(TrelloMirrorTest, TheSnapshotGivesBackWhatTheSettingsFileGave) {
    TrelloBoardRecord expected = BoardWithCard();
    expected.labels[0].color = u"green"_s;
    expected.cards[0].dateDue = client.BoardsList()[0].Cards[0].DateDue;
    expected.cards[0].colorLabels = {lcGreen, lcPurple};
    EXPECT_EQ(client.Snapshot().boards, QList<TrelloBoardRecord>{expected});
}

// Adding a link that is already listed changes nothing, and removing one link leaves the others in
// place.
TEST(TrelloClientStateTest, ExcludedCardsAreKeptOnce) {
    TQVL_Trello client;
    client.AddTaskToEx(u"https://trello.com/c/a1"_s);
    client.AddTaskToEx(u"https://trello.com/c/a1"_s);
    client.AddTaskToEx(u"https://trello.com/c/b2"_s);
    EXPECT_EQ(client.ExclTasks().size(), 2);
    client.RemoveTaskFromEx(u"https://trello.com/c/a1"_s);
    EXPECT_EQ(client.ExclTasks(), QStringList{u"https://trello.com/c/b2"_s});
}

// With an empty secret the whole profile is refused, so the member name and id given alongside are
// dropped too. With both a token and a secret, all five values reach the snapshot.
TEST(TrelloClientStateTest, SettingsNeedTokenAndSecretForAProfile) {
    TQVL_Trello client;
    client.SetSettings(u"tok"_s, QString(), u"Ann"_s, u"ann"_s, u"m1"_s);
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(client.Username().isEmpty());
    EXPECT_TRUE(client.UserID().isEmpty());
    client.SetSettings(u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"m1"_s);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.Snapshot().signIn, (TrelloSignIn{u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"m1"_s}));
}

// A card with no members, or a query with an empty member id, never counts as the member's card.
TEST(TrelloClientStateTest, MeInCardNeedsAMemberIdAndMembers) {
    TTrelloCard card;
    EXPECT_FALSE(card.MeInCard(u"m1"_s));
    card.Members = {u"m2"_s, u"m1"_s};
    EXPECT_TRUE(card.MeInCard(u"m1"_s));
    EXPECT_FALSE(card.MeInCard(QString()));
    EXPECT_FALSE(card.MeInCard(u"m3"_s));
}

// A profile and a pending write are set up first, so the test can see that one call clears both
// and notifies NTOnUpdate exactly once.
TEST_F(TrelloMirrorTest, SignOutForgetsTheMemberTheTokensAndTheBoards) {
    client.SetSettings(u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"m1"_s);
    client.AddWrite(
        TTrelloWrite{u"t1"_s, u"https://trello.com/c/AbC123"_s, true, u"x"_s, false, {}, false, {}});
    int updates = 0;
    client.NTOnUpdate = [&updates] { ++updates; };
    client.RemoveProfile();
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(client.Token().isEmpty());
    EXPECT_TRUE(client.TokenSecret().isEmpty());
    EXPECT_TRUE(client.Username().isEmpty());
    EXPECT_TRUE(client.BoardsList().isEmpty());
    EXPECT_TRUE(client.PendingWrites().isEmpty());
    EXPECT_EQ(updates, 1);
}

// The cached card supplies the id (c1, not the short link). The write supplies the title and the
// label ids, and a set due date left at zero becomes an empty DateTime.
TEST_F(TrelloMirrorTest, WriteBacksSendTheCapturedValues) {
    const TTrelloCard* card = client.FindCardByLink(u"https://trello.com/c/AbC123"_s);
    TTrelloWrite write;
    write.TitleSet = true;
    write.TitleString = u"Captured"_s;
    write.SetLabels = true;
    write.LabelIDs = {u"g"_s};
    write.PlanToCompleteSet = true; // zero: clear the due date
    const auto params = TrelloWriteBackFor(write, card);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->cardId, u"c1"_s);
    EXPECT_EQ(params->name, u"Captured"_s);
    EXPECT_EQ(params->labelIds, QStringList{u"g"_s});
    EXPECT_EQ(params->due, DateTime{});
    // Without a card, or with a write that sets nothing, no parameters are produced.
    EXPECT_FALSE(TrelloWriteBackFor(write, nullptr));
    EXPECT_FALSE(TrelloWriteBackFor(TTrelloWrite{}, card));
}

} // namespace
