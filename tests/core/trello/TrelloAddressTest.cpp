#include "core/trello/TrelloAddress.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A task's link names a card by its short link: a card address gives the text after its prefix,
// any other https address names no card, and other text is taken as a short link as it is.
TEST(TrelloAddressTest, ATaskLinkNamesACardOnlyByACardAddressOrAShortLink) {
    const struct {
        QString link;
        QString shortLink;
    } cases[] = {
        {u"https://trello.com/c/AbC123"_s, u"AbC123"_s},
        {u"HTTPS://Trello.COM/c/AbC123"_s, u"AbC123"_s},
        {u"https://trello.com/c/AbC123/7-title"_s, u"AbC123/7-title"_s},
        {u"AbC123"_s, u"AbC123"_s},
        {u"http://trello.com/c/AbC123"_s, u"http://trello.com/c/AbC123"_s},
        // Addresses of the same length as a card address once named the card after them.
        {u"https://trello.com/b/AbC123"_s, QString()},
        {u"https://example.org/zAbC123"_s, QString()},
        {u"https://trello.com/C/AbC123"_s, QString()},
        {u"https://trello.com.evil.org/c/AbC123"_s, QString()},
        {u"https://trello.com/c/"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardShortLinkOf(c.link).toStdString(), c.shortLink.toStdString()) << c.link.toStdString();
}

} // namespace
