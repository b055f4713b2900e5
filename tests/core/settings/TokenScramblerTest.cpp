#include "core/settings/TokenScrambler.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString Hex(const QString& stored) {
    return stored.mid(2, stored.size() - 3);
}

TEST(TokenScrambler, RoundTripsAnyText) {
    const QString texts[] = {
        u"a"_s,
        u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"_s,
        u"Токен доступа"_s,
        u"mixed Ёжик 🦔 = [x]\r\n"_s,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString stored = ScrambleString(text);
        EXPECT_EQ(Hex(stored).size(), 2 * text.toUtf8().size());
        EXPECT_EQ(UnscrambleString(stored), text);
        EXPECT_EQ(UnscrambleString(stored.toLower()), text) << "hex digits in lower case";
        for (const qsizetype at : {qsizetype{0}, qsizetype{1}, stored.size() - 1}) {
            EXPECT_GE(stored.at(at), u'!');
            EXPECT_LE(stored.at(at), u'>');
        }
        // Two stored forms differ at most in their fillers.
        EXPECT_EQ(Hex(ScrambleString(text)), Hex(stored));
    }
}

TEST(TokenScrambler, KeepsItsFormatAcrossVersions) {
    // Tokens already stored must stay readable: these values pin the default key and the steps.
    EXPECT_EQ(ScrambleToHex(u"abc"_s, ScrambleKey{}.seed), u"0AC744"_s);
    EXPECT_EQ(ScrambleToHex(u"Жук"_s, ScrambleKey{}.seed), u"BB767583B5F6"_s);
    EXPECT_EQ(UnscrambleString(u"!!0AC744>"_s), u"abc"_s);
    // Another key reads something else.
    const ScrambleKey other{0x1234, 0x0101, 0x0007};
    EXPECT_NE(UnscrambleString(ScrambleString(u"abc"_s), other), u"abc"_s);
    EXPECT_EQ(UnscrambleString(ScrambleString(u"abc"_s, other), other), u"abc"_s);
}

TEST(TokenScrambler, UnreadableInputGivesTheEmptyText) {
    const ScrambleKey key;
    // A stored byte that unscrambles to 0xFF, which no UTF-8 text holds.
    const QString badUtf8 =
        u"!!"_s + QString::number(0xFF ^ (key.seed >> 8), 16).rightJustified(2, u'0') + u"!"_s;
    const QString inputs[] = {
        QString(), u"!"_s, u"!!>"_s, u"!!0AC7G4>"_s, u"!!0A C744>"_s, u"!!0AC7-4>"_s, u"!!ЖЖ>"_s, badUtf8,
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_TRUE(UnscrambleString(input).isEmpty());
    }
    EXPECT_TRUE(ScrambleString(QString()).isEmpty());
    // An odd digit at the end is ignored.
    EXPECT_EQ(UnscrambleString(u"!!0AC7447>"_s), u"abc"_s);
    EXPECT_EQ(UnscrambleHex(u"0AC7447"_s, key.seed), u"abc"_s);
}

} // namespace
