/*
 * Tests the Trello HTTP layer against the fixture's fake server. Each test sets routes on
 * `server`, calls `api` or `http`, and then reads what the server recorded (method, body, parsed
 * OAuth fields, signature check) or the returned outcome. Together the tests cover header signing
 * and body encoding, which addresses may receive credentials, how statuses and broken connections
 * become outcomes, the reply size cap, when a write-back refusal is permanent, and that a
 * connection is tied to one thread.
 */
#include "online/TrelloHttp.h"
#include "tests/online/TrelloTestFixture.h"

#include <QElapsedTimer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

using Behaviour = FakeTrelloServer::Behaviour;

// A GET and a PUT are both checked, so the signature also covers a request that carries a form
// body.
TEST_F(TrelloServerTest, RequestsAreSignedInTheHeaderAndCarryNoCredential) {
    server.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"b1","name":"Board"}])");
    server.SetRoute("PUT", "/1/cards/c1", 200, "{}");
    TrelloWriteBackParams write;
    write.cardId = u"c1"_s;
    write.name = u"Plan & do: ä+b"_s;
    write.labelIds = QStringList{u"l1"_s, u"l2"_s};
    write.due = DateTime{};

    EXPECT_TRUE(api.Boards().Ok());
    EXPECT_TRUE(api.WriteBack(write).Ok());

    const QList<FakeTrelloServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2);
    for (const FakeTrelloServer::Request& request : requests) {
        EXPECT_TRUE(request.signatureValid) << request.target.constData();
        EXPECT_EQ(request.oauth.value(u"oauth_token"_s), QString::fromLatin1(kToken));
    }
    // The body is form-encoded with space as %20, '&' as %26, ':' as %3A, 'ä' as its UTF-8 bytes
    // %C3%A4, '+' as %2B, and the label list joined by a comma (%2C); an empty DateTime gives an
    // empty `due=`.
    EXPECT_EQ(requests[1].body, "name=Plan%20%26%20do%3A%20%C3%A4%2Bb&idLabels=l1%2Cl2&due=");
    ExpectNoSecretsSent();
}

TEST_F(TrelloServerTest, ARequestSignedWithAnotherSecretFailsTheServersCheck) {
    server.SetRoute("GET", "/1/members/me/boards", 200, "[]");
    // Only the token secret differs, and the request is still sent, so the server's signature
    // check is what catches the mismatch.
    OAuthCredentials wrong = Member();
    wrong.tokenSecret = u"guess"_s;
    api.SetCredentials(wrong);
    api.Boards();
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_FALSE(server.Requests().first().signatureValid);
}

TEST(TrelloHttpAddressTest, CredentialsGoOnlyToHttpsOrLoopback) {
    // Only https and loopback http (IPv4 or IPv6) pass; plain http to a public host, a host that
    // merely begins with "localhost", other schemes, a URL with user info, and an empty URL are
    // all refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://api.trello.com/1/members/me", true},
        {"http://127.0.0.1:9/1/x", true},
        {"http://[::1]:9/1/x", true},
        {"http://api.trello.com/1/members/me", false},
        {"http://localhost.example.org/x", false},
        {"ftp://api.trello.com/x", false},
        {"https://user:pw@api.trello.com/x", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(TrelloHttp::MaySendTo(QUrl(QString::fromLatin1(address))), allowed) << address;
}

TEST_F(TrelloServerTest, StatusesBecomeOutcomes) {
    // 401 and 429 get outcomes of their own, the other 4xx statuses become Refused and 5xx become
    // ServerError; the raw status is kept alongside.
    const std::pair<int, TrelloOutcome> cases[] = {
        {200, TrelloOutcome::Ok},          {401, TrelloOutcome::Unauthorized},
        {429, TrelloOutcome::RateLimited}, {404, TrelloOutcome::Refused},
        {400, TrelloOutcome::Refused},     {500, TrelloOutcome::ServerError},
        {503, TrelloOutcome::ServerError},
    };
    for (const auto& [status, outcome] : cases) {
        server.SetRoute("GET", "/1/members/me/boards", status, "[]");
        const auto result = api.Boards();
        EXPECT_EQ(result.outcome, outcome) << status;
        EXPECT_EQ(result.status, status);
    }
}

TEST_F(TrelloServerTest, BrokenConnectionsEndWithinTheirTimeouts) {
    struct Case {
        Behaviour behaviour;
        TrelloOutcome outcome;
    };
    // Hanging and trickling replies both end as TimedOut, and a close during the reply ends as
    // NetworkError; the 5000 ms bound shows the fixture's short limits end each one.
    const Case cases[] = {
        {Behaviour::Hang, TrelloOutcome::TimedOut},
        {Behaviour::Trickle, TrelloOutcome::TimedOut},
        {Behaviour::CloseMidReply, TrelloOutcome::NetworkError},
    };
    for (const Case& c : cases) {
        server.SetRoute("GET", "/1/members/me/boards", {200, R"([{"id":"b1","name":"x"})", c.behaviour});
        QElapsedTimer clock;
        clock.start();
        const auto result = api.Boards();
        EXPECT_EQ(result.outcome, c.outcome) << static_cast<int>(c.behaviour);
        EXPECT_LT(clock.elapsed(), 5000) << static_cast<int>(c.behaviour);
    }
}

TEST_F(TrelloServerTest, AReplyPastTheLimitIsCutOff) {
    TrelloHttpLimits limits = ShortLimits();
    // The 100000-byte reply is far above the 4096-byte cap, so the transport reports TooLarge.
    limits.maxReplyBytes = 4096;
    TrelloHttp small(limits);
    server.SetRoute("GET", "/1/x", 200, QByteArray(100000, ' '));
    TrelloHttpRequest request;
    request.url = server.Addresses().Resource(u"x"_s);
    EXPECT_EQ(small.Send(request, Member()).transport, TrelloTransport::TooLarge);
}

TEST_F(TrelloServerTest, NoServerListeningIsANetworkError) {
    TrelloHttpRequest request;
    // Loopback passes the address check, so the request is attempted, and the refused connection
    // becomes a transport error.
    request.url = QUrl(u"http://127.0.0.1:1/1/members/me"_s);
    EXPECT_EQ(http.Send(request, Member()).transport, TrelloTransport::NetworkError);
}

} // namespace

namespace {

// What a write-back's caller decides on: only a refusal other than 401 and 429 is for good.
TEST_F(TrelloServerTest, OnlyAPlainRefusalOfAWriteBackIsPermanent) {
    // Only 400 and 404 are permanent; 401, 429 and 5xx are not, and the hung request below is not
    // either.
    const std::pair<int, bool> cases[] = {{400, true},  {404, true},  {401, false},
                                          {429, false}, {500, false}, {503, false}};
    TrelloWriteBackParams write;
    write.cardId = u"c1"_s;
    write.name = u"x"_s;
    for (const auto& [status, permanent] : cases) {
        server.SetRoute("PUT", "/1/cards/c1", status, "{}");
        EXPECT_EQ(api.WriteBack(write).PermanentlyRefused(), permanent) << status;
    }
    server.SetRoute("PUT", "/1/cards/c1", {200, "{}", FakeTrelloServer::Behaviour::Hang});
    const auto hung = api.WriteBack(write);
    EXPECT_EQ(hung.outcome, TrelloOutcome::TimedOut);
    EXPECT_FALSE(hung.PermanentlyRefused());
}

} // namespace

namespace {

// Its network objects belong to the thread of its first request; another thread gets a refusal,
// never a shared manager.
TEST_F(TrelloServerTest, AConnectionServesOnlyTheThreadThatFirstUsedIt) {
    server.SetRoute("GET", "/1/members/me/boards", 200, "[]");
    // This first request binds the connection to the test thread.
    ASSERT_TRUE(api.Boards().Ok());
    TrelloResult<QList<TrelloBoardHeader>> fromWorker;
    std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = api.Boards(); }));
    worker->start();
    // `fromWorker` is written on the worker thread, so it is read only after `wait` returns.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(fromWorker.outcome, TrelloOutcome::NetworkError);
    // The count staying at 1 shows the worker's call sent nothing.
    EXPECT_EQ(server.Requests().size(), 1);
}

} // namespace
