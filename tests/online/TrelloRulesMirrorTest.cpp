#include "online/TrelloRulesMirror.h"

#include "online/TrelloBoardScan.h"
#include "online/TrelloClient.h"

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The client's board b1 with card c1 (short link AbC1) the member m1 is on, and c2 without him.
class TrelloRulesMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        client.SetSettings(u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"m1"_s);
        TTrelloCard mine;
        mine.ID = u"c1"_s;
        mine.ShortLink = u"AbC1"_s;
        mine.Members = {u"m1"_s};
        TTrelloCard other;
        other.ID = u"c2"_s;
        other.ShortLink = u"Zz2"_s;
        other.Members = {u"m2"_s};
        TrelloScanResult scan;
        scan.boards = QList<TrelloBoardHeader>{{u"b1"_s, u"Board"_s}};
        scan.parts = {{u"b1"_s, std::nullopt, QList<TTrelloCard>{mine, other}, std::nullopt}};
        client.ApplyScan(scan);
    }

    TQVL_Trello client;
};

TEST_F(TrelloRulesMirrorTest, ATaskLinkNamesACardOnlyWithTheCardAddressAndTheExactShortLink) {
    const TrelloClientRulesMirror mirror(client);
    struct Case {
        const char* link;
        bool found;
    };
    const Case cases[] = {
        {"https://trello.com/c/AbC1", true},
        {"HTTPS://Trello.COM/c/AbC1", true},        // scheme and host in any letter case
        {"https://trello.com/c/abc1", false},       // the short link is exact
        {"https://trello.com/C/AbC1", false},       // "/c/" is a path
        {"https://evil.example/c/AbC1", false},     // someone else's host of the same length
        {"https://trello.com.example/AbC1", false}, // a host that merely begins with it
        {"http://trello.com/c/AbC1", false},
        {"AbC1", false},
        {"https://trello.com/c/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mirror.FindCardByLink(QString::fromLatin1(c.link)) != nullptr, c.found) << c.link;
}

TEST_F(TrelloRulesMirrorTest, TheMemberIsOnTheCardsWhoseMembersHoldHisId) {
    const TrelloClientRulesMirror mirror(client);
    const TrelloCardRecord* mine = mirror.FindCardByLink(u"https://trello.com/c/AbC1"_s);
    const TrelloCardRecord* other = mirror.FindCardByLink(u"https://trello.com/c/Zz2"_s);
    ASSERT_TRUE(mine && other);
    EXPECT_TRUE(mirror.MeInCard(*mine));
    EXPECT_FALSE(mirror.MeInCard(*other));

    // Another member signed in: his cards are the others.
    client.SetSettings(u"tok2"_s, u"sec2"_s, u"Bob"_s, u"bob"_s, u"m2"_s);
    const TrelloClientRulesMirror bobs(client);
    EXPECT_FALSE(bobs.MeInCard(*bobs.FindCardByLink(u"https://trello.com/c/AbC1"_s)));
    EXPECT_TRUE(bobs.MeInCard(*bobs.FindCardByLink(u"https://trello.com/c/Zz2"_s)));
}

} // namespace
