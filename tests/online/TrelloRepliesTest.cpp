/*
 * Checks the readers that turn Trello JSON replies into records, and the converters between UTC
 * due-date text and local DateTime. Each test feeds a hand-built body and checks the result field
 * by field. It covers how a malformed field falls back to its empty value and an Unknown flag,
 * which elements are dropped, and how long texts are cut. It also checks that a reply of the wrong
 * shape gives no value, that large replies are read in bounded time, and that a TrelloStop
 * callback ends reading. Tests that depend on the time zone pin it with ScopedTimeZone for their
 * scope.
 */
#include "online/TrelloReplies.h"

#include "tests/support/ScopedTimeZone.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TrelloRepliesTest, CardsTakeEveryFieldAndCutTheTitle) {
    // Fixing the zone makes the expected local due time the same on every machine.
    ScopedTimeZone zone("Asia/Kolkata"); // UTC+05:30, no daylight saving
    const QString longTitle(1000, u'x');
    const QByteArray body =
        QStringLiteral(R"([{"id":"c1","name":"%1","desc":"<b>bold</b>","shortLink":"AbC123",
        "due":"2024-05-01T12:31:45.678Z","idList":"l1","idLabels":["a","b",7],"closed":true,"idMembers":["m1"]}])")
            .arg(longTitle)
            .toUtf8();
    // The due time 12:31:45.678 UTC plus 5:30 is 18:01:45.678 local, and keeping whole minutes
    // leaves 18:01. The number 7 in idLabels is not a string, so only "a" and "b" remain.
    const auto cards = ParseTrelloCards(body, u"b1"_s);
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->size(), 1);
    const TTrelloCard& card = cards->first();
    EXPECT_EQ(card.Title.size(), TrelloCardTitleMax);
    EXPECT_EQ(card.Description, u"<b>bold</b>"_s); // plain text, kept as written
    EXPECT_EQ(card.ShortLink, u"AbC123"_s);
    EXPECT_EQ(card.BoardID, u"b1"_s);
    EXPECT_EQ(card.ListID, u"l1"_s);
    EXPECT_EQ(card.Labels, (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(card.Members, QStringList{u"m1"_s});
    EXPECT_TRUE(card.Archived);
    EXPECT_EQ(card.DateDue, *DateTime::FromParts(2024, 5, 1, 18, 1)); // local, whole minutes
}

// A field of the wrong type, a short link with path characters, text that is not a date and a
// string "yes" for closed each give the empty value. Elements with no id, an id holding "/", or
// that are not objects are dropped.
TEST(TrelloRepliesTest, BadFieldsTakeTheirEmptyValuesAndElementsWithoutIdsAreLeftOut) {
    const QByteArray body = R"([
        {"id":"ok1","name":5,"desc":null,"shortLink":"../x","due":"not a date","idList":{},"idLabels":"a","closed":"yes"},
        {"name":"no id"},
        {"id":"a/b","name":"bad id"},
        {"id":"ok2","due":null},
        {"id":"ok3","due":"2024-02-30T10:00:00.000Z"},
        7, null, "text"
    ])";
    const auto cards = ParseTrelloCards(body, u"b1"_s);
    ASSERT_TRUE(cards);
    // Three elements are left: ok1, ok2 and ok3. Both ok2's null due and ok3's February 30 give a
    // zero date.
    ASSERT_EQ(cards->size(), 3);
    const TTrelloCard& card = cards->at(0);
    EXPECT_TRUE(card.Title.isEmpty());
    EXPECT_TRUE(card.ShortLink.isEmpty());
    EXPECT_TRUE(card.ListID.isEmpty());
    EXPECT_TRUE(card.Labels.isEmpty());
    EXPECT_FALSE(card.Archived);
    EXPECT_TRUE(card.DateDue.IsZero());
    EXPECT_TRUE(cards->at(1).DateDue.IsZero());
    EXPECT_TRUE(cards->at(2).DateDue.IsZero());
}

// A field present in a valid form, including a due of null, "" or "null" and an empty label array,
// is known. A missing field, an empty or blank name, an unreadable date or a wrong type is marked
// unknown. An empty name is unknown although an empty due is not.
TEST(TrelloRepliesTest, APartTheCardLacksIsMarkedUnknownNotEmpty) {
    struct Case {
        const char* card;
        bool titleUnknown, dueUnknown, labelsUnknown;
        bool hasDue;
    };
    const Case cases[] = {
        {R"({"id":"c","name":"T","due":"2024-05-01T12:00:00.000Z","idLabels":[]})", false, false, false,
         true},
        {R"({"id":"c","name":"T","due":null,"idLabels":["a"]})", false, false, false, false},
        {R"({"id":"c","name":"T","due":"","idLabels":[]})", false, false, false, false},
        {R"({"id":"c","name":"T","due":"null","idLabels":[]})", false, false, false, false},
        {R"({"id":"c"})", true, true, true, false},
        {R"({"id":"c","name":"","due":"not a date","idLabels":"a"})", true, true, true, false},
        {R"({"id":"c","name":" \t ","due":"2024-02-30T10:00:00.000Z","idLabels":{}})", true, true, true,
         false},
        {R"({"id":"c","name":5,"due":17,"idLabels":null})", true, true, true, false},
    };
    for (const Case& c : cases) {
        // Each case is one card wrapped in an array, because the card reader takes only an array.
        const auto cards = ParseTrelloCards(QByteArray("[") + c.card + "]", u"b"_s);
        ASSERT_TRUE(cards && cards->size() == 1) << c.card;
        const TTrelloCard& card = cards->first();
        EXPECT_EQ(card.TitleUnknown, c.titleUnknown) << c.card;
        EXPECT_EQ(card.DueUnknown, c.dueUnknown) << c.card;
        EXPECT_EQ(card.LabelsUnknown, c.labelsUnknown) << c.card;
        EXPECT_EQ(!card.DateDue.IsZero(), c.hasDue) << c.card;
    }
}

// Empty text, non-JSON, an object where an array is expected, a cut-off array, an HTML page and a
// JSON null each make every array reader give no value.
TEST(TrelloRepliesTest, RepliesOfTheWrongShapeGiveNothing) {
    const QByteArray bodies[] = {
        "", "not json", "{\"id\":\"x\"}", "[", "<html><body>Bad gateway</body></html>", "null"};
    for (const QByteArray& body : bodies) {
        EXPECT_FALSE(ParseTrelloBoards(body)) << body.constData();
        EXPECT_FALSE(ParseTrelloCards(body, u"b"_s)) << body.constData();
        EXPECT_FALSE(ParseTrelloLists(body, u"b"_s)) << body.constData();
        EXPECT_FALSE(ParseTrelloLabels(body, u"b"_s)) << body.constData();
        EXPECT_FALSE(ParseTrelloCheckLists(body)) << body.constData();
    }
    // The single-card reader expects an object, and the member reader also refuses an object
    // without an id.
    EXPECT_FALSE(ParseTrelloCard("[]"));
    EXPECT_FALSE(ParseTrelloMember("[]", QUrl()));
    EXPECT_FALSE(ParseTrelloMember(R"({"fullName":"No id"})", QUrl()));
}

// 20000 elements are all read, and a 1 MiB board title is cut to TrelloTextMax.
TEST(TrelloRepliesTest, AHugeArrayAndAMegabyteTitleAreRead) {
    QByteArray body = "[";
    for (int i = 0; i < 20000; ++i)
        body += (i ? "," : "") + QByteArray(R"({"id":"l)") + QByteArray::number(i) + R"(","name":"n"})";
    body += "]";
    const auto lists = ParseTrelloLists(body, u"b"_s);
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->size(), 20000);

    const QByteArray big = R"([{"id":"b1","name":")" + QByteArray(1 << 20, 'y') + R"("}])";
    const auto boards = ParseTrelloBoards(big);
    ASSERT_TRUE(boards);
    EXPECT_EQ(boards->first().title.size(), TrelloTextMax);
}

// 150000 distinct ids are followed by two repeats and one malformed id. Exactly kIds labels must
// remain, in first-seen order, so the repeats and the malformed id are dropped. The time bound
// catches duplicate checks that grow with the square of the count.
TEST(TrelloRepliesTest, ACardWithAHugeLabelListKeepsEachIdOnceAndIsReadQuickly) {
    constexpr int kIds = 150000;
    QByteArray body = R"([{"id":"c","idLabels":[)";
    for (int i = 0; i < kIds; ++i)
        body += (i ? ",\"a" : "\"a") + QByteArray::number(i) + "\"";
    body += R"(,"a0","a7","not an id!"]}])";
    QElapsedTimer timer;
    timer.start();
    const auto cards = ParseTrelloCards(body, u"b"_s);
    // Checked one by one against all before, they took tens of seconds.
    EXPECT_LT(timer.elapsed(), 10000) << "reading the ids must not grow with their square";
    ASSERT_TRUE(cards && cards->size() == 1);
    const QStringList& labels = cards->first().Labels;
    ASSERT_EQ(labels.size(), kIds);
    EXPECT_EQ(labels.first(), u"a0"_s);
    EXPECT_EQ(labels.last(), u"a149999"_s);
}

// TrelloStop is called while a reply is read. When it never answers true, each reader returns a
// value and must have called it at least once. When it answers true at once, each reader gives no
// value after exactly one call.
TEST(TrelloRepliesTest, AStopAskedForWhileAReplyIsReadGivesNothing) {
    // Builds an array of 1000 copies of one element with "#" replaced by the index, long enough
    // that a reader reaches its stop checks.
    auto many = [](const char* element) {
        QByteArray body = "[";
        for (int i = 0; i < 1000; ++i)
            body += (i ? "," : "") + QByteArray(element).replace("#", QByteArray::number(i));
        return body + "]";
    };
    using Reader = std::function<bool(const TrelloStop&)>; // true: something was read
    const QByteArray boards = many(R"({"id":"b#","name":"n"})");
    const QByteArray labels = many(R"({"id":"l#","color":"red"})");
    const QByteArray cards = many(R"({"id":"c#","idLabels":["l1"]})");
    const QByteArray lists = many(R"({"id":"l#","name":"n"})");
    const QByteArray checkLists = many(R"({"id":"k#","checkItems":[{"id":"i1","name":"x"}]})");
    const std::pair<const char*, Reader> readers[] = {
        {"boards", [&](const TrelloStop& stop) { return ParseTrelloBoards(boards, stop).has_value(); }},
        {"labels",
         [&](const TrelloStop& stop) { return ParseTrelloLabels(labels, u"b"_s, stop).has_value(); }},
        {"cards", [&](const TrelloStop& stop) { return ParseTrelloCards(cards, u"b"_s, stop).has_value(); }},
        {"lists", [&](const TrelloStop& stop) { return ParseTrelloLists(lists, u"b"_s, stop).has_value(); }},
        {"check lists",
         [&](const TrelloStop& stop) { return ParseTrelloCheckLists(checkLists, stop).has_value(); }},
    };
    for (const auto& [name, read] : readers) {
        int asked = 0;
        EXPECT_TRUE(read([&asked] { return ++asked < 0; })) << name;
        EXPECT_GT(asked, 0) << name << ": the stop is asked while reading";
        asked = 0;
        EXPECT_FALSE(read([&asked] { return ++asked > 0; })) << name;
        EXPECT_EQ(asked, 1) << name << ": reading ends at the first look";
    }
}

// The title is TrelloCardTitleMax - 1 letters plus a two-unit surrogate pair, one unit over the
// limit. Cutting at the limit would split the pair, so the whole emoji goes and TrelloCardTitleMax
// - 1 units remain.
TEST(TrelloRepliesTest, ATitleIsNeverCutInsideACharacter) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const QString title = QString(TrelloCardTitleMax - 1, u'a') + emoji;
    const QByteArray body = R"([{"id":"c1","name":")" + title.toUtf8() + R"("}])";
    const QString cut = ParseTrelloCards(body, u"b"_s)->first().Title;
    EXPECT_EQ(cut, QString(TrelloCardTitleMax - 1, u'a'));
}

// The avatar link is the host, the hash and "/170.png". A null hash, the text "null" or a hash
// with path characters gives no link. The full name keeps its markup as written.
TEST(TrelloRepliesTest, MemberAvatarOnlyWithAHash) {
    const QUrl host(u"https://avatars.example.org"_s);
    const auto with = ParseTrelloMember(
        R"({"id":"m1","fullName":"Ann <i>B</i>","username":"ann","avatarHash":"abc123"})", host);
    ASSERT_TRUE(with);
    EXPECT_EQ(with->fullName, u"Ann <i>B</i>"_s);
    EXPECT_EQ(with->userName, u"ann"_s);
    EXPECT_EQ(with->avatarLink, u"https://avatars.example.org/abc123/170.png"_s);
    for (const QByteArray body : {R"({"id":"m1","avatarHash":null})", R"({"id":"m1","avatarHash":"null"})",
                                  R"({"id":"m1","avatarHash":"../../x"})"})
        EXPECT_TRUE(ParseTrelloMember(body, host)->avatarLink.isEmpty()) << body.constData();
}

// An item without an id is dropped, only the state "complete" counts as done, and a list with no
// checkItems gets an empty item list.
TEST(TrelloRepliesTest, CheckListsWithAndWithoutItems) {
    const auto lists = ParseTrelloCheckLists(R"([
        {"id":"k1","name":"Shop","checkItems":[{"id":"i1","name":"Milk","state":"complete"},
                                               {"id":"i2","name":"Bread","state":"incomplete"},{"name":"no id"}]},
        {"id":"k2","name":"Empty"}
    ])");
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->size(), 2);
    ASSERT_EQ(lists->at(0).items.size(), 2);
    EXPECT_TRUE(lists->at(0).items[0].done);
    EXPECT_FALSE(lists->at(0).items[1].done);
    EXPECT_TRUE(lists->at(1).items.isEmpty());
}

// The shortUrl must be on the Trello card address and end in the same short link. A missing
// shortUrl or a missing id also rejects the reply.
TEST(TrelloRepliesTest, ACreatedCardMustCarryItsOwnCardAddress) {
    EXPECT_TRUE(
        ParseTrelloCreatedCard(R"({"id":"c1","shortLink":"Ab12","shortUrl":"https://trello.com/c/Ab12"})"));
    for (const QByteArray body : {R"({"id":"c1","shortLink":"Ab12","shortUrl":"https://evil.org/c/Ab12"})",
                                  R"({"id":"c1","shortLink":"Ab12","shortUrl":"https://trello.com/c/Zz99"})",
                                  R"({"id":"c1","shortLink":"Ab12"})",
                                  R"({"shortLink":"Ab12","shortUrl":"https://trello.com/c/Ab12"})"})
        EXPECT_FALSE(ParseTrelloCreatedCard(body)) << body.constData();
}

// 09:30:59 EDT (UTC-4) is 13:30:59 UTC, and the seconds are dropped. Write requests add ".000"
// milliseconds and create requests do not, and a zero date gives empty text. In January New York
// is on EST (UTC-5), so 17:05 UTC reads back as 12:05.
TEST(TrelloRepliesTest, DueDatesOfRequestsAreUtc) {
    ScopedTimeZone zone("America/New_York");
    const DateTime local = *DateTime::FromParts(2024, 7, 1, 9, 30, 59); // EDT, UTC-4
    EXPECT_EQ(TrelloWriteDue(local), u"2024-07-01T13:30:00.000Z"_s);
    EXPECT_EQ(TrelloCreateDue(local), u"2024-07-01T13:30:00Z"_s);
    EXPECT_TRUE(TrelloWriteDue(DateTime{}).isEmpty());
    EXPECT_EQ(TrelloDueToLocal(u"2024-01-15T17:05:00.000Z"_s),
              *DateTime::FromParts(2024, 1, 15, 12, 5)); // EST
}

} // namespace
