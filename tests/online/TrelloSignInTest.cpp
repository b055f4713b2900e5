/*
 * Runs the three-step OAuth 1 sign-in of TQVL_Trello against the fake server from
 * TrelloServerTest. BeginSignIn gets a request token and returns the page that authorises it.
 * Connect trades the verifier in ConnectCode for an access token, and the client then reads the
 * member's profile. The fixture registers the consumer, routes every step to a good reply, and
 * records log lines and settings saves. Each test may re-route one step to make it fail.
 */
#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "online/TrelloClient.h"
#include "tests/online/TrelloTestFixture.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

class TrelloSignInTest : public TrelloServerTest {
protected:
    TrelloSignInTest() {
        client.SetConsumer(QString::fromLatin1(kKey), QString::fromLatin1(kConsumerSecret));
        // Lets the server check signatures made with the request token, which signs the
        // access-token step.
        server.KnowToken(u"requ3st"_s, u"requ3stsecret"_s);
        server.SetRoute("GET", "/1/OAuthGetRequestToken", 200,
                        "oauth_token=requ3st&oauth_token_secret=requ3stsecret&oauth_callback_confirmed=true");
        // The secret comes before the token here, so the client must not depend on the order of
        // the fields.
        server.SetRoute("POST", "/1/OAuthGetAccessToken", 200,
                        QByteArray("oauth_token_secret=") + kTokenSecret + "&oauth_token=" + kToken);
        server.SetRoute("GET", "/1/members/me", 200,
                        R"({"id":"m1","fullName":"Ann Example","username":"annex","avatarHash":null})");
        // Both hooks capture this fixture, which is why the destructor resets them before the
        // fixture is gone.
        SetLogSink([this](const QString& line) { log.append(line); });
        SetSettingsSaveHandler([this](TSaveSettings kind) { saves.append(kind); });
    }
    ~TrelloSignInTest() override {
        SetLogSink({});
        SetSettingsSaveHandler({});
    }

    // Gives up at once when no authorise page comes back. The verifier carries surrounding spaces,
    // which the main test expects to be trimmed before it is sent.
    bool SignIn() {
        const QUrl page = client.BeginSignIn();
        if (!page.isValid())
            return false;
        authorizePage = page;
        client.ConnectCode = u"  v3rifier  "_s;
        client.Connect();
        return client.Connected();
    }

    TQVL_Trello client{server.Addresses(), ShortLimits()};
    QUrl authorizePage;
    QStringList log;
    QList<TSaveSettings> saves;
};

TEST_F(TrelloSignInTest, ThreeSignedStepsGiveTheMembersProfile) {
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(client.SignInOutcome(), TrelloSignInOutcome::Connected);
    EXPECT_EQ(client.Token(), QString::fromLatin1(kToken));
    EXPECT_EQ(client.TokenSecret(), QString::fromLatin1(kTokenSecret));
    EXPECT_EQ(client.Username(), u"Ann Example"_s);
    EXPECT_EQ(client.UserProfile(), u"annex"_s);
    EXPECT_EQ(client.UserID(), u"m1"_s);
    // A successful sign-in saves the Trello settings exactly once.
    EXPECT_EQ(saves, QList<TSaveSettings>{ssTrello});

    const QUrlQuery page(authorizePage);
    EXPECT_EQ(authorizePage.path(), u"/1/OAuthAuthorizeToken"_s);
    EXPECT_EQ(page.queryItemValue(u"oauth_token"_s), u"requ3st"_s);
    // The page carries the request token but not the consumer key.
    EXPECT_FALSE(page.hasQueryItem(u"key"_s));

    const QList<FakeTrelloServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].path, "/1/OAuthGetRequestToken");
    // The first step asks for an out-of-band callback and has no token yet to sign with.
    EXPECT_EQ(requests[0].oauth.value(u"oauth_callback"_s), u"oob"_s);
    EXPECT_FALSE(requests[0].oauth.contains(u"oauth_token"_s));
    EXPECT_EQ(requests[1].path, "/1/OAuthGetAccessToken");
    EXPECT_EQ(requests[1].oauth.value(u"oauth_token"_s), u"requ3st"_s);
    EXPECT_EQ(requests[1].oauth.value(u"oauth_verifier"_s), u"v3rifier"_s);
    EXPECT_EQ(requests[2].path, "/1/members/me");
    EXPECT_EQ(requests[2].oauth.value(u"oauth_token"_s), QString::fromLatin1(kToken));
    for (const FakeTrelloServer::Request& request : requests)
        EXPECT_TRUE(request.signatureValid) << request.path.constData();
    // The request secret and the verifier may appear among the OAuth parameters, but never in a
    // request target or body.
    ExpectNoSecretsSent({"requ3stsecret", "v3rifier"});
    // No log line may contain any credential.
    for (const QString& line : std::as_const(log)) {
        for (const char* secret : {kConsumerSecret, kTokenSecret, kToken, "requ3stsecret", "v3rifier"})
            EXPECT_FALSE(line.contains(QLatin1StringView(secret))) << line.toStdString();
    }
}

// Each pass makes one of the three steps answer 401 and expects the client to end with no token,
// secret or name.
TEST_F(TrelloSignInTest, ARefusalAtAnyStepLeavesNoProfile) {
    const std::pair<QByteArray, QByteArray> steps[] = {
        {"GET", "/1/OAuthGetRequestToken"},
        {"POST", "/1/OAuthGetAccessToken"},
        {"GET", "/1/members/me"},
    };
    for (const auto& [method, path] : steps) {
        // All routes are restored on each pass because the previous pass left one step refused.
        server.SetRoute("GET", "/1/OAuthGetRequestToken", 200,
                        "oauth_token=requ3st&oauth_token_secret=requ3stsecret");
        server.SetRoute("POST", "/1/OAuthGetAccessToken", 200,
                        QByteArray("oauth_token=") + kToken + "&oauth_token_secret=" + kTokenSecret);
        server.SetRoute("GET", "/1/members/me", 200, R"({"id":"m1","fullName":"Ann"})");
        server.SetRoute(method, path, 401, "invalid token");
        EXPECT_FALSE(SignIn()) << path.constData();
        EXPECT_EQ(client.SignInOutcome(), TrelloSignInOutcome::Unauthorized) << path.constData();
        EXPECT_TRUE(client.Token().isEmpty()) << path.constData();
        EXPECT_TRUE(client.TokenSecret().isEmpty()) << path.constData();
        EXPECT_TRUE(client.Username().isEmpty()) << path.constData();
    }
    // A failed sign-in forgets the earlier profile, and so does the settings file.
    EXPECT_EQ(saves.size(), 2);
}

// The key check: a refusal of the request token is a refusal of the key and secret; a reply that
// says nothing about them, or none at all, is a connection error.
TEST_F(TrelloSignInTest, TheRequestTokensRefusalsRefuseTheKeyAndSecret) {
    // 400, 401 and 403 on the first step mean the key and secret are refused. Other statuses, and
    // a reply cut off mid-way, count as a failed connection.
    struct Case {
        int status;
        TrelloSignInOutcome outcome;
    };
    for (const Case c :
         {Case{400, TrelloSignInOutcome::Unauthorized}, Case{401, TrelloSignInOutcome::Unauthorized},
          Case{403, TrelloSignInOutcome::Unauthorized}, Case{404, TrelloSignInOutcome::Failed},
          Case{429, TrelloSignInOutcome::Failed}, Case{500, TrelloSignInOutcome::Failed},
          Case{503, TrelloSignInOutcome::Failed}}) {
        SCOPED_TRACE(c.status);
        server.SetRoute("GET", "/1/OAuthGetRequestToken", c.status, "invalid key");
        EXPECT_FALSE(client.BeginSignIn().isValid());
        EXPECT_EQ(client.SignInOutcome(), c.outcome);
    }
    server.SetRoute("GET", "/1/OAuthGetRequestToken",
                    FakeTrelloServer::Route{200, "oauth_token=x&oauth_token_secret=y",
                                            FakeTrelloServer::Behaviour::CloseMidReply});
    EXPECT_FALSE(client.BeginSignIn().isValid());
    EXPECT_EQ(client.SignInOutcome(), TrelloSignInOutcome::Failed) << "no answer: a connection error";
}

// A request-token reply without its secret fails. Connect without a request token reports
// NoRequest. A client with no consumer reports NoConsumer and sends nothing, so the server sees
// only the first request.
TEST_F(TrelloSignInTest, BrokenTokenRepliesAndMissingInputsFailClearly) {
    server.SetRoute("GET", "/1/OAuthGetRequestToken", 200, "oauth_token=only");
    EXPECT_FALSE(client.BeginSignIn().isValid());
    EXPECT_EQ(client.SignInOutcome(), TrelloSignInOutcome::Failed);

    client.ConnectCode = u"v3rifier"_s;
    client.Connect(); // no request token
    EXPECT_EQ(client.SignInOutcome(), TrelloSignInOutcome::NoRequest);

    TQVL_Trello unregistered(server.Addresses(), ShortLimits());
    EXPECT_FALSE(unregistered.BeginSignIn().isValid());
    EXPECT_EQ(unregistered.SignInOutcome(), TrelloSignInOutcome::NoConsumer);
    EXPECT_EQ(server.Requests().size(), 1);
}

// A profile reply without an id fails the sign-in and also clears the token just received.
TEST_F(TrelloSignInTest, AMemberReplyWithoutAnIdSignsOut) {
    server.SetRoute("GET", "/1/members/me", 200, R"({"fullName":"No id"})");
    EXPECT_FALSE(SignIn());
    EXPECT_EQ(client.SignInOutcome(), TrelloSignInOutcome::Failed);
    EXPECT_TRUE(client.Token().isEmpty());
}

} // namespace
