#pragma once

#include "online/TrelloApi.h"
#include "tests/support/FakeTrelloServer.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

// A fake Trello on loopback, an API signed as a known member, and short timeouts so a test of a
// hung request ends quickly.
class TrelloServerTest : public ::testing::Test, protected FakeTrelloMember {
protected:
    static TrelloHttpLimits ShortLimits() {
        TrelloHttpLimits limits;
        limits.transferTimeout = std::chrono::milliseconds(300);
        limits.wholeTimeout = std::chrono::milliseconds(1500);
        return limits;
    }

    TrelloServerTest() {
        server.KnowToken(QString::fromLatin1(kToken), QString::fromLatin1(kTokenSecret));
        api.SetCredentials(Member());
    }

    static OAuthCredentials Member() {
        return {QString::fromLatin1(kKey), QString::fromLatin1(kConsumerSecret), QString::fromLatin1(kToken),
                QString::fromLatin1(kTokenSecret)};
    }

    // No credential in any address or body the server saw.
    void ExpectNoSecretsSent(const QList<QByteArray>& more = {}) const {
        QList<QByteArray> secrets{kKey, kConsumerSecret, kToken, kTokenSecret};
        secrets += more;
        for (const FakeTrelloServer::Request& request : server.Requests()) {
            for (const QByteArray& secret : std::as_const(secrets)) {
                EXPECT_FALSE(request.target.contains(secret)) << request.target.constData();
                EXPECT_FALSE(request.body.contains(secret)) << request.body.constData();
            }
        }
    }

    // First: the server and the requests need the application object.
    bool appReady_ = (EnsureCoreApplication(), true);
    FakeTrelloServer server{QString::fromLatin1(kKey), QString::fromLatin1(kConsumerSecret)};
    TrelloHttp http{ShortLimits()};
    TrelloApi api{server.Addresses(), http};
};
