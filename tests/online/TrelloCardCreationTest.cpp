/*
 * Checks how a task becomes a Trello card: the form the client posts, then how the task is linked
 * and its labels trimmed. It also covers what failed or unreadable replies leave behind, and the
 * counts reported for a batch. The fixture puts one task into the process-wide store held by
 * ScopedProcessObjects, signs the client in as member m1, gives board b1 one list and four labels,
 * and answers card creation with c77. SentForm decodes the body of the latest request into a map
 * of names to values. The last two tests use the bare server fixture: one runs a scan on its own
 * thread, the other reads checklists and a single card.
 */
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "online/TrelloClient.h"
#include "tests/online/TrelloTestFixture.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// A store with one task, and a signed-in client whose board has green, dark green and red labels.
class TrelloCardCreationTest : public TrelloServerTest {
protected:
    TrelloCardCreationTest() {
        auto owned = std::make_unique<TZB_Task>();
        owned->fUID = u"t1"_s;
        owned->fTitle = u"Write report"_s;
        task = owned.get();
        // The store takes ownership; task stays a raw pointer into it for the tests to change and
        // check.
        TaskStore->fItems.push_back(std::move(owned));
        TaskStore->InvalidateUidIndex();

        client.SetConsumer(QString::fromLatin1(kKey), QString::fromLatin1(kConsumerSecret));
        client.SetSettings(QString::fromLatin1(kToken), QString::fromLatin1(kTokenSecret), u"Ann"_s, u"ann"_s,
                           u"m1"_s);
        TrelloBoardRecord board;
        board.id = u"b1"_s;
        board.lists = {{u"l1"_s, u"To do"_s}};
        // Two labels share plain green, so a green task gets both of them, in the board's order.
        board.labels = {{u"lg"_s, {}, u"green"_s},
                        {u"ld"_s, {}, u"green_dark"_s},
                        {u"lr"_s, {}, u"red"_s},
                        {u"lg2"_s, {}, u"green"_s}};
        client.AppendBoard(board);
        server.SetRoute("POST", "/1/cards", 200,
                        R"({"id":"c77","shortLink":"Nw77","shortUrl":"https://trello.com/c/Nw77"})");
    }

    QHash<QString, QString> SentForm() const {
        QHash<QString, QString> form;
        for (const auto& [name, value] : DecodeFormPairs(server.Requests().constLast().body))
            form.insert(name, value);
        return form;
    }

    // This member is built before the constructor body runs, and that body reaches TaskStore
    // through it; the tests reach LabelPack the same way.
    ScopedProcessObjects objects_;
    TZB_Task* task = nullptr;
    TQVL_Trello client{server.Addresses(), ShortLimits()};
};

TEST_F(TrelloCardCreationTest, ACardIsCreatedWithMatchedLabelsAndTheTaskLinked) {
    task->fLabColors = {LabelPack->ByColor(lcRed), LabelPack->ByColor(lcGreen), LabelPack->ByColor(lcBlue)};
    task->fPlanToComplete = *DateTime::FromParts(2030, 1, 2, 10, 0);
    // A 3000-character description is cut to 2000 in the sent form.
    client.TaskDescription = [](const QString&) { return QString(3000, u'd'); };

    ASSERT_TRUE(client.WriteTaskToTrello(u"t1"_s, u"b1"_s, u"l1"_s));

    const QList<FakeTrelloServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].signatureValid);
    EXPECT_EQ(requests[0].oauth.value(u"oauth_token"_s), QString::fromLatin1(kToken));
    const QHash<QString, QString> form = SentForm();
    EXPECT_EQ(form.value(u"name"_s), u"Write report"_s);
    EXPECT_EQ(form.value(u"desc"_s).size(), 2000);
    EXPECT_EQ(form.value(u"pos"_s), u"top"_s);
    EXPECT_TRUE(form.contains(u"due"_s));
    EXPECT_EQ(form.value(u"dueComplete"_s), u"false"_s);
    EXPECT_EQ(form.value(u"idList"_s), u"l1"_s);
    EXPECT_EQ(form.value(u"idMembers"_s), u"m1"_s);
    // The task's red comes first, then its green as lg and lg2 in board order; blue has no label
    // on the board and is not sent.
    EXPECT_EQ(form.value(u"idLabels"_s), u"lr,lg,lg2"_s); // the task's order, then the board's
    ExpectNoSecretsSent();

    EXPECT_EQ(task->fLink, u"https://trello.com/c/Nw77"_s);
    EXPECT_EQ(task->fLinkType, lnk_Trello);
    EXPECT_EQ(task->fLabColors.size(), 2); // blue matched nothing and leaves the task
    const TTrelloCard* card = client.FindCardByLink(task->fLink);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ID, u"c77"_s);
    EXPECT_EQ(card->Labels, (QStringList{u"lr"_s, u"lg"_s, u"lg2"_s}));
    EXPECT_TRUE(card->MeInCard(u"m1"_s));

    // Linked now: not sent again.
    EXPECT_FALSE(client.WriteTaskToTrello(u"t1"_s, u"b1"_s, u"l1"_s));
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(TrelloCardCreationTest, NoPlanNoLabelsAndACompletedTask) {
    task->fCompleted = true;
    task->fLabColors = {LabelPack->ByColor(lcBlue)};
    ASSERT_TRUE(client.WriteTaskToTrello(u"t1"_s, u"b1"_s, u"l1"_s));
    const QHash<QString, QString> form = SentForm();
    EXPECT_FALSE(form.contains(u"due"_s));
    EXPECT_FALSE(form.contains(u"idLabels"_s));
    EXPECT_FALSE(form.contains(u"desc"_s));
    EXPECT_EQ(form.value(u"dueComplete"_s), u"true"_s);
    EXPECT_TRUE(task->fLabColors.isEmpty());
}

TEST_F(TrelloCardCreationTest, AFailedOrUnreadableCreationLeavesTheTaskAlone) {
    // The third reply has status 200, but its short URL points to another host, so it is refused
    // like the failures around it.
    const std::pair<int, QByteArray> replies[] = {
        {401, "invalid token"},
        {500, "{}"},
        {200, R"({"id":"c1","shortLink":"A1","shortUrl":"https://evil.example.org/c/A1"})"},
        {200, "not json"},
    };
    for (const auto& [status, body] : replies) {
        server.SetRoute("POST", "/1/cards", status, body);
        EXPECT_FALSE(client.WriteTaskToTrello(u"t1"_s, u"b1"_s, u"l1"_s)) << body.constData();
        EXPECT_TRUE(task->fLink.isEmpty());
    }
    // An unknown board or task is refused without a request, so the total stays at the four posts
    // of the loop.
    EXPECT_FALSE(client.WriteTaskToTrello(u"t1"_s, u"unknown"_s, u"l1"_s));
    EXPECT_FALSE(client.WriteTaskToTrello(u"nobody"_s, u"b1"_s, u"l1"_s));
    EXPECT_EQ(server.Requests().size(), 4);
}

TEST_F(TrelloCardCreationTest, SelectedTasksAreCountedAsCreatedOrFailed) {
    // "missing" names no task and counts as failed, while t1 is created.
    client.SelectedTaskUIDs = [] { return QStringList{u"t1"_s, u"missing"_s}; };
    std::pair<int, int> counts{-1, -1};
    client.CardsCreated = [&counts](int created, int failed) { counts = {created, failed}; };
    client.WriteTasksToTrello(u"b1"_s, u"l1"_s);
    EXPECT_EQ(counts, std::make_pair(1, 1));
}

TEST_F(TrelloCardCreationTest, TasksAlreadyLinkedToCardsAreLeftOutNotCountedAsFailures) {
    // A link set through the settings gives the task the Trello link type, and the batch skips
    // such tasks without counting them.
    std::unique_ptr<TZB_TaskSettings> change = task->GetSettings();
    change->Link = u"https://trello.com/c/Old1"_s;
    task->ApplySettings(*change, false);
    ASSERT_EQ(task->fLinkType, lnk_Trello);
    client.SelectedTaskUIDs = [] { return QStringList{u"t1"_s}; };
    std::pair<int, int> counts{-1, -1};
    client.CardsCreated = [&counts](int created, int failed) { counts = {created, failed}; };
    client.WriteTasksToTrello(u"b1"_s, u"l1"_s);
    EXPECT_EQ(counts, std::make_pair(0, 0));
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(TrelloServerTest, AWorkerThreadRunsAScanWithItsOwnConnection) {
    server.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"b1","name":"One"}])");
    server.SetRoute("GET", "/1/boards/b1/labels", 200, "[]");
    server.SetRoute("GET", "/1/boards/b1/cards", 200, R"([{"id":"c1","shortLink":"A1"}])");
    server.SetRoute("GET", "/1/boards/b1/lists", 200, "[]");
    const TrelloAddresses addresses = server.Addresses();
    const OAuthCredentials credentials = Member();
    TrelloScanResult result;
    // The thread builds its own TrelloHttp and TrelloApi and only reads the addresses and
    // credentials of the test thread. result is read only after wait returns true within 10
    // seconds.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        TrelloHttp own(ShortLimits());
        TrelloApi workerApi(addresses, own);
        workerApi.SetCredentials(credentials);
        // With no boards known and the flag true, the scan takes whatever board the server lists.
        result = RunTrelloBoardScan(workerApi, TrelloScanInput{{}, true});
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(result.error, teNone);
    ASSERT_EQ(result.parts.size(), 1);
    ASSERT_TRUE(result.parts[0].cards);
    EXPECT_EQ(result.parts[0].cards->first().ShortLink, u"A1"_s);
}

TEST_F(TrelloServerTest, CheckListsAndOneCardAreReadFromTheirRequests) {
    server.SetRoute(
        "GET", "/1/cards/c1/checklists", 200,
        R"([{"id":"k1","name":"Steps","checkItems":[{"id":"i1","name":"One","state":"complete"}]}])");
    server.SetRoute(
        "GET", "/1/cards/c1", 200,
        R"({"idList":"l2","name":"Renamed","desc":"d","due":null,"closed":true,"idLabels":["x"]})");
    const auto lists = api.CheckLists(u"c1"_s);
    ASSERT_TRUE(lists.Ok());
    EXPECT_EQ(lists.value.first().items.first().title, u"One"_s);
    const auto card = api.Card(u"c1"_s);
    ASSERT_TRUE(card.Ok());
    EXPECT_EQ(card.value.title, u"Renamed"_s);
    EXPECT_TRUE(card.value.due.IsZero());
    EXPECT_TRUE(card.value.archived);
    // An id from a reply that would leave the card's path is never sent.
    EXPECT_FALSE(api.Card(u"../members/me"_s).Ok());
    // Only the checklists request and the request for card c1 reached the server; the id that
    // would leave the card's path sent nothing.
    EXPECT_EQ(server.Requests().size(), 2);
    server.SetRoute("GET", "/1/cards/c1/checklists", 500, "{}");
    // A 500 reply is reported as ServerError.
    EXPECT_EQ(api.CheckLists(u"c1"_s).outcome, TrelloOutcome::ServerError);
}

} // namespace
