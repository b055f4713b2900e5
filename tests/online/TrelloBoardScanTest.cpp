/*
 * Runs board scans against the fake server and applies each result to the client's mirror. The
 * fixture's server answers the boards list and, for b1 to b3, labels, cards and lists. The mirror
 * starts with b1 (chosen, with an old title, one list, a red label and card c1) and b2 (not
 * chosen, with one list and card c2). Scan clears the request log, runs RunTrelloBoardScan on the
 * client's input and applies the result, so ScanRequests counts only the latest scan. The tests
 * cover what is asked, how failed or malformed replies leave the mirror, the board limit and
 * stopping between boards.
 */
#include "core/log/Log.h"
#include "online/TrelloClient.h"
#include "tests/online/TrelloTestFixture.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Three boards on the server; the mirror knows b1 (chosen) and b2, and holds a card of b1.
class TrelloBoardScanTest : public TrelloServerTest {
protected:
    TrelloBoardScanTest() {
        server.SetRoute("GET", "/1/members/me/boards", 200,
                        R"([{"id":"b1","name":"One"},{"id":"b2","name":"Two"},{"id":"b3","name":"Three"}])");
        // All three boards get the same label, card and list replies, so a scanned board always
        // brings card c9 with labels ls and lg and member m1.
        for (const char* board : {"b1", "b2", "b3"}) {
            const QByteArray path = QByteArray("/1/boards/") + board;
            server.SetRoute(
                "GET", path + "/labels", 200,
                R"([{"id":"lg","name":"","color":"green_dark"},{"id":"ls","color":"sky_light"}])");
            server.SetRoute(
                "GET", path + "/cards", 200,
                R"([{"id":"c9","name":"New","shortLink":"New9","idLabels":["ls","lg"],"idMembers":["m1"]}])");
            server.SetRoute("GET", path + "/lists", 200, R"([{"id":"l9","name":"Doing"}])");
        }
        TrelloBoardRecord b1;
        b1.id = u"b1"_s;
        b1.title = u"Old title"_s;
        b1.activeSync = true;
        b1.lists = {{u"l1"_s, u"Old list"_s}};
        b1.labels = {{u"lr"_s, u"Red"_s, u"red"_s}};
        TrelloCardRecord card;
        card.id = u"c1"_s;
        card.boardId = u"b1"_s;
        card.shortLink = u"Old1"_s;
        card.labels = {u"lr"_s};
        b1.cards = {card};
        TrelloBoardRecord b2;
        b2.id = u"b2"_s;
        b2.lists = {{u"l2"_s, u"Kept"_s}};
        // From a time b2 was chosen.
        TrelloCardRecord unchosen;
        unchosen.id = u"c2"_s;
        unchosen.boardId = u"b2"_s;
        unchosen.shortLink = u"Was2"_s;
        b2.cards = {unchosen};
        client.AppendBoard(b1);
        client.AppendBoard(b2);
    }

    // The result is applied even when the scan reports an error, so each test sees what a failed
    // scan leaves in the mirror.
    TrelloScanResult Scan(bool full, const std::function<bool()>& stop = {}) {
        server.ClearRequests();
        TrelloScanResult result = RunTrelloBoardScan(api, client.ScanInput(full), stop);
        client.ApplyScan(result);
        return result;
    }

    int ScanRequests() const { return static_cast<int>(server.Requests().size()); }

    TQVL_Trello client{server.Addresses(), ShortLimits()};
};

TEST_F(TrelloBoardScanTest, AFullScanAsksForEveryBoardAPartialOnlyForTheChosen) {
    EXPECT_EQ(Scan(true).error, teNone);
    // A full scan makes one boards request plus labels, cards and lists for each of three boards.
    // A partial scan asks for the three parts of b1, the only chosen board.
    EXPECT_EQ(ScanRequests(), 1 + 3 * 3);
    EXPECT_EQ(Scan(false).error, teNone);
    EXPECT_EQ(ScanRequests(), 1 + 3);
    EXPECT_EQ(server.CountOf("GET", "/1/boards/b1/cards"), 1);
    // The fake server checks each signature; every request of both scans must pass.
    for (const FakeTrelloServer::Request& request : server.Requests())
        EXPECT_TRUE(request.signatureValid) << request.target.constData();
}

TEST_F(TrelloBoardScanTest, APartialScanRebuildsTheBoardsAndKeepsWhatItDidNotAskFor) {
    Scan(false);
    const QList<TTrelloBoard>& boards = client.BoardsList();
    ASSERT_EQ(boards.size(), 3);
    EXPECT_EQ(boards[0].Title, u"One"_s);
    EXPECT_TRUE(boards[0].ActiveSync);
    // boards[2] is b3, which the mirror did not know before.
    EXPECT_FALSE(boards[2].ActiveSync); // new boards are not chosen
    ASSERT_EQ(boards[0].Cards.size(), 1);
    EXPECT_EQ(boards[0].Cards[0].ShortLink, u"New9"_s);
    // The order follows idLabels (ls, then lg). The colour strings "sky_light" and "green_dark"
    // become a colour with its shade.
    EXPECT_EQ(boards[0].Cards[0].ZB_Labels, (QList<TLabelColors>{ColorWithShade(lcSky, LabelShade::Light),
                                                                 ColorWithShade(lcGreen, LabelShade::Dark)}));
    EXPECT_TRUE(boards[0].Cards[0].MeInCard(u"m1"_s));
    EXPECT_EQ(boards[1].Lists.size(), 1); // b2 was not scanned: its lists stay
    EXPECT_EQ(boards[1].Lists[0].Title, u"Kept"_s);
    // but not its cards: a board no longer chosen feeds no rules, write-backs or clean-up.
    EXPECT_TRUE(boards[1].Cards.isEmpty());
    // b2's old card cannot be found by its short link either, since the cards were dropped.
    EXPECT_EQ(client.FindCardByLink(u"Was2"_s), nullptr);
}

TEST_F(TrelloBoardScanTest, AFailedBoardsRequestKeepsTheMirrorsBoards) {
    // A status other than 200 skips the step; a connection that fails is an error of the scan.
    const std::tuple<int, FakeTrelloServer::Behaviour, TTrelloError> failures[] = {
        {500, FakeTrelloServer::Behaviour::Reply, teNone},
        {404, FakeTrelloServer::Behaviour::Reply, teNone},
        {200, FakeTrelloServer::Behaviour::Hang, teOnGetData},
        {200, FakeTrelloServer::Behaviour::CloseMidReply, teOnGetData},
    };
    // The boards reply would bring only b9. In every case the mirror keeps its two boards and b1
    // stays chosen, so a skipped or failed boards step replaces nothing.
    for (const auto& [status, behaviour, error] : failures) {
        server.SetRoute("GET", "/1/members/me/boards",
                        {status, R"([{"id":"b9","name":"Other"}])", behaviour});
        const TrelloScanResult result = Scan(false);
        EXPECT_EQ(result.error, error) << status;
        ASSERT_EQ(client.BoardsList().size(), 2);
        EXPECT_EQ(client.BoardsList()[0].ID, u"b1"_s);
        EXPECT_EQ(client.BoardsList()[0].ActiveSync, true);
    }
}

// A refused token skips its step as any other status does; it is still told.
TEST_F(TrelloBoardScanTest, AStatusOtherThan200SkipsItsStepAndTheScanGoesOn) {
    struct Case {
        int status;
        TTrelloError error;
    };
    // Only 401 is reported, as teUnauthorized. Every other status gives teNone, and the scan never
    // ends early.
    for (const Case c : {Case{404, teNone}, Case{429, teNone}, Case{500, teNone}, Case{400, teNone},
                         Case{403, teNone}, Case{401, teUnauthorized}}) {
        SCOPED_TRACE(c.status);
        server.SetRoute("GET", "/1/boards/b1/cards", c.status, "no");
        const TrelloScanResult result = Scan(false);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.ended);
        // Still 1 + 3 requests: the failing cards step does not stop the lists request that
        // follows it.
        EXPECT_EQ(ScanRequests(), 1 + 3);
        const TTrelloBoard* board = client.Board(u"b1"_s);
        ASSERT_TRUE(board);
        ASSERT_EQ(board->Cards.size(), 1);
        EXPECT_EQ(board->Cards[0].ShortLink, u"Old1"_s) << "the cards stay as they were";
        EXPECT_EQ(board->Lists[0].Title, u"Doing"_s) << "the next step still ran";
    }
}

TEST_F(TrelloBoardScanTest, BadPartsOfABoardKeepWhatTheMirrorHad) {
    server.SetRoute("GET", "/1/boards/b1/labels", 200, R"({"not":"an array"})");
    server.SetRoute("GET", "/1/boards/b1/cards", 200, "<html>oops</html>");
    server.SetRoute("GET", "/1/boards/b1/lists", 404, "gone");
    // Labels that are not an array and cards that are not JSON make the scan report teOnGetData;
    // the 404 on lists is skipped like any other status. Each part of b1 keeps the mirror's
    // version: the red label, card Old1 coloured red, and the list titled "Old list".
    EXPECT_EQ(Scan(false).error, teOnGetData);
    const TTrelloBoard* board = client.Board(u"b1"_s);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->Labels.size(), 1);
    EXPECT_EQ(board->Labels[0].ID, u"lr"_s);
    ASSERT_EQ(board->Cards.size(), 1);
    EXPECT_EQ(board->Cards[0].ShortLink, u"Old1"_s);
    EXPECT_EQ(board->Cards[0].ZB_Labels, QList<TLabelColors>{lcRed});
    EXPECT_EQ(board->Lists[0].Title, u"Old list"_s);
}

TEST_F(TrelloBoardScanTest, ACardWhoseReplyLacksAPartKeepsThatPartOfTheMirrorsCard) {
    // The mirror's c1 has a title, a due date and the red label; the reply's c1 lacks each part
    // in its own way, and c2 (new) lacks them all.
    {
        TTrelloCard* card = client.FindCardByLink(u"Old1"_s);
        ASSERT_TRUE(card);
        card->Title = u"Mirror title"_s;
        card->DateDue = *DateTime::FromParts(2024, 5, 1, 9, 30);
    }
    // c1 has a blank name, a due date in a form that is not read, and null labels. c2 has no name,
    // a due date that is an object, and no labels at all.
    server.SetRoute("GET", "/1/boards/b1/cards", 200,
                    R"([{"id":"c1","name":"  ","shortLink":"Old1","due":"31.12.2024","idLabels":null},
                        {"id":"c2","shortLink":"New2","due":{"when":1}}])");
    server.SetRoute("GET", "/1/boards/b1/labels", 200, R"([{"id":"lr","color":"red"}])");
    Scan(false);
    const TTrelloCard* kept = client.FindCardByLink(u"Old1"_s);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Title, u"Mirror title"_s);
    EXPECT_EQ(kept->DateDue, *DateTime::FromParts(2024, 5, 1, 9, 30));
    EXPECT_EQ(kept->Labels, QStringList{u"lr"_s});
    EXPECT_EQ(kept->ZB_Labels, QList<TLabelColors>{lcRed});
    // The parts kept from the mirror count as known, because the mirror had values for them.
    EXPECT_FALSE(kept->TitleUnknown || kept->DueUnknown || kept->LabelsUnknown);
    const TTrelloCard* fresh = client.FindCardByLink(u"New2"_s);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->TitleUnknown && fresh->DueUnknown && fresh->LabelsUnknown)
        << "nothing to keep: the card says it does not know";
    EXPECT_TRUE(fresh->DateDue.IsZero());
}

TEST_F(TrelloBoardScanTest, AScanTakesOnABoundedNumberOfBoardsAndSaysSo) {
    // The server lists TrelloScanBoardsMax + 100 boards, so the board at index past (50 beyond the
    // limit) is surely cut off.
    const qsizetype past = TrelloScanBoardsMax + 50;
    QByteArray list = "[";
    for (qsizetype i = 0; i < TrelloScanBoardsMax + 100; ++i)
        list += (i ? "," : "") + QByteArray(R"({"id":"m)") + QByteArray::number(i) + R"(","name":"N"})";
    server.SetRoute("GET", "/1/members/me/boards", 200, list + "]");
    // Only m1 gets routes for its parts; the chosen board past the limit must never be asked.
    for (const QByteArray part : {"labels", "cards", "lists"})
        server.SetRoute("GET", "/1/boards/m1/" + part, 200, "[]");
    // Chosen boards: one within the bound, one past it.
    for (const QString& id : {u"m1"_s, u"m"_s + QString::number(past)}) {
        TrelloBoardRecord chosen;
        chosen.id = id;
        chosen.activeSync = true;
        client.AppendBoard(chosen);
    }
    QStringList log;
    // The sink is cleared right after the scan, so later log lines never reach this local list
    // once it is gone.
    SetLogSink([&log](const QString& line) { log.append(line); });
    Scan(false);
    SetLogSink({});
    // Exactly TrelloScanBoardsMax boards are kept, only m1's parts are requested, and the log
    // tells of the cut once.
    EXPECT_EQ(client.BoardsList().size(), TrelloScanBoardsMax);
    EXPECT_EQ(server.CountOf("GET", "/1/boards/m1/cards"), 1);
    EXPECT_EQ(server.CountOf("GET", "/1/boards/m" + QByteArray::number(past) + "/cards"), 0);
    EXPECT_EQ(ScanRequests(), 1 + 3);
    EXPECT_EQ(log.filter(u"only the first boards"_s).size(), 1) << log.join(u'\n').toStdString();
}

TEST_F(TrelloBoardScanTest, AStopBetweenBoardsSendsNoMore) {
    // Asked before each board and before its lists: stopping while the first board's cards come
    // in leaves out its lists and every later board.
    int asked = 0;
    // The stop function is false on its first call and true from its second. The scan goes on
    // before b1 and stops before b1's lists, leaving the boards list plus b1's labels and cards.
    Scan(true, [&asked] { return ++asked > 1; });
    EXPECT_EQ(ScanRequests(), 1 + 2);
    EXPECT_EQ(server.CountOf("GET", "/1/boards/b1/lists"), 0);
}

} // namespace
