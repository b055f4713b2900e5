/*
 * Tests two readers. TrelloColorToLabel maps Trello colour names to label colours regardless of
 * letter case, and gives lcPurple for any name it does not know. ReadTrelloCardCache turns a
 * section of an IniDocument into a card whose Labels value is split at each '|', with one trailing
 * bar dropped.
 */
#include "core/trello/TrelloData.h"
#include "lang/IniDocument.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TrelloDataTest, TrelloColourNamesMapToTheColourLabels) {
    struct Case {
        const char* name;
        TLabelColors color;
    };
    const Case cases[] = {
        {"yellow", lcYellow},
        {"GREEN", lcGreen},
        {"sky_light", lcSkyLight},
        {"Purple_Dark", lcPurpleDark},
        {"lime_dark", lcLimeDark},
        {"red_darker", lcPurple},
        {"", lcPurple},
        {"null", lcPurple},
        {"black_", lcPurple},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrelloColorToLabel(QString::fromLatin1(c.name)), c.color) << c.name;
}

TEST(TrelloDataTest, CardLabelsSplitAtEachBar) {
    struct Case {
        const char* labels;
        QStringList ids;
    };
    const Case cases[] = {
        {"a|b|", {u"a"_s, u"b"_s}},
        {"a||b|", {u"a"_s, QString(), u"b"_s}},
        {"a|b", {u"a"_s, u"b"_s}},
        {"|", {QString()}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The single section C1 must give exactly one card. For example, "a||b|" keeps the empty
        // id between its bars, and "|" alone gives one empty id.
        IniDocument cache;
        cache.WriteString(u"C1"_s, u"Labels"_s, QString::fromLatin1(c.labels));
        const QList<TrelloCardRecord> cards = ReadTrelloCardCache(cache);
        ASSERT_EQ(cards.size(), 1);
        EXPECT_EQ(cards[0].labels, c.ids) << c.labels;
    }
}

} // namespace
