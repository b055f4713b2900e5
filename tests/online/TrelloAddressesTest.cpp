/*
 * Checks where the client's requests go: sign-in pages on the web host, every resource under the
 * API base, and a loopback base that keeps its port and path. Resource refuses anything that could
 * leave the base by returning an invalid address. That covers parent steps, a leading slash,
 * another host or scheme, backslashes, fragments and an empty name. The loop turns an invalid
 * address into an empty string, so those cases expect QString().
 */
#include "online/TrelloAddresses.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TrelloAddressesTest, SignInPagesLieOnTheWebHost) {
    const TrelloAddresses addresses = TrelloAddresses::Public();
    EXPECT_EQ(addresses.OAuthRequestToken().toString(), u"https://trello.com/1/OAuthGetRequestToken"_s);
    EXPECT_EQ(addresses.OAuthAuthorizeToken().toString(), u"https://trello.com/1/OAuthAuthorizeToken"_s);
    EXPECT_EQ(addresses.OAuthAccessToken().toString(), u"https://trello.com/1/OAuthGetAccessToken"_s);
    EXPECT_EQ(addresses.AuthorizePage().toString(), u"https://trello.com/1/authorize"_s);
}

TEST(TrelloAddressesTest, ResourcesStayUnderTheApiBase) {
    const TrelloAddresses addresses = TrelloAddresses::Public();
    const std::pair<QString, QString> cases[] = {
        {u"members/me/boards?fields=name,closed"_s,
         u"https://api.trello.com/1/members/me/boards?fields=name,closed"_s},
        {u"cards/5f1a2b3c4d5e6f7a8b9c0d1e"_s, u"https://api.trello.com/1/cards/5f1a2b3c4d5e6f7a8b9c0d1e"_s},
        {u"../2/members/me"_s, QString()},
        {u"cards/../../evil"_s, QString()},
        {u"/members/me"_s, QString()},
        {u"//evil.example.org/x"_s, QString()},
        {u"https://evil.example.org/x"_s, QString()},
        {u"cards\\..\\x"_s, QString()},
        {u"cards/1#frag"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& [resource, expected] : cases) {
        const QUrl url = addresses.Resource(resource);
        // The resource text is named in each failure, since all cases share this assertion.
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), expected) << resource.toStdString();
    }
}

TEST(TrelloAddressesTest, ALoopbackBaseKeepsItsPortAndPath) {
    // The first address is the web host used for sign-in pages, and the second, ending in a slash,
    // is the API base; the resource is added after "/1/".
    const TrelloAddresses loopback{QUrl(u"http://127.0.0.1:8123"_s), QUrl(u"http://127.0.0.1:8123/1/"_s)};
    EXPECT_EQ(loopback.Resource(u"boards/b1/lists"_s).toString(),
              u"http://127.0.0.1:8123/1/boards/b1/lists"_s);
    EXPECT_EQ(loopback.AuthorizePage().toString(), u"http://127.0.0.1:8123/1/authorize"_s);
}

} // namespace
