/*
 * Checks Base64Text against Qt's own base64: that its encoding matches QByteArray::toBase64 byte
 * for byte, that it decodes what Qt encodes, and that it refuses malformed text. It also checks
 * that IsCanonical tells apart texts that decode to the same bytes but that encoding would not
 * give back. Encoded is the shared helper that runs EncodedSize and Encode together.
 */
#include "core/database/Base64Text.h"
#include "core/database/ColumnDecoder.h"

#include "tests/support/RandomBytes.h"

#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const QByteArray& bytes) {
    // The buffer is filled with '?' before Encode writes into it, so any position Encode leaves
    // untouched shows up in the comparison instead of passing as a zero.
    QByteArray text(Base64Text::EncodedSize(bytes.size()), '?');
    Base64Text::Encode(bytes, text.data());
    return text;
}

} // namespace

// Every length around the writer's six-byte steps and its three-byte tail.
TEST(Base64Text, EncodesAsQtDoes) {
    for (qsizetype size = 0; size <= 70; ++size) {
        // Each length gets its own seed, so no two lengths share a byte pattern.
        const QByteArray bytes = RandomBytes(size, static_cast<unsigned>(size) + 100);
        EXPECT_EQ(Encoded(bytes), bytes.toBase64()) << size;
        EXPECT_TRUE(Base64Text::IsCanonical(bytes.toBase64())) << size;
    }
    // 300'001 is 3·100000 + 1, so a long run of full groups ends in a one-byte tail that needs two
    // padding characters.
    const QByteArray large = RandomBytes(300'001, 5);
    EXPECT_EQ(Encoded(large), large.toBase64());
}

// Texts a reader takes whose unused bits are set: they decode to the same bytes, but encoding
// those gives another text.
TEST(Base64Text, TellsTextsWithUnusedBitsSet) {
    const struct {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"YR==", "YQ=="}, {"YZ==", "YQ=="},         {"Yf==", "YQ=="}, {"YWJ=", "YWI="},
        {"YWL=", "YWI="}, {"QUJDYWJ=", "QUJDYWI="}, {"//9/", "//9/"}, {"YQ==", "YQ=="},
    };
    for (const auto& c : cases) {
        QByteArray bytes;
        ASSERT_TRUE(Base64Text::Decode(c.text, bytes)) << c.text;
        EXPECT_EQ(Encoded(bytes), QByteArray(c.canonical)) << c.text;
        // IsCanonical must hold exactly when the text is already its own canonical form, as in the
        // last two cases.
        EXPECT_EQ(Base64Text::IsCanonical(c.text), qstrcmp(c.text, c.canonical) == 0) << c.text;
    }
}

TEST(Base64Text, DecodesWhatQtEncodes) {
    for (qsizetype size = 0; size <= 40; ++size) {
        const QByteArray bytes = RandomBytes(size, static_cast<unsigned>(size));
        // Decode must replace the destination's earlier content, not append to it.
        QByteArray decoded("left over");
        ASSERT_TRUE(Base64Text::Decode(bytes.toBase64(), decoded)) << size;
        EXPECT_EQ(decoded, bytes) << size;
        EXPECT_TRUE(Base64Text::IsValid(bytes.toBase64())) << size;
    }
}

TEST(Base64Text, RefusesAnythingElse) {
    for (const char* text :
         {"QQ", "QUJ", "QU=D", "QUJD=", "====", "Q===", "QU J", "QUJ-", "QUJ_", "QUJD\nQUJD", "QUJ\xC3"}) {
        QByteArray decoded("left over");
        EXPECT_FALSE(Base64Text::Decode(QByteArrayView(text), decoded)) << text;
        // On a refusal the destination is emptied, not left with partial output.
        EXPECT_TRUE(decoded.isEmpty()) << text;
        EXPECT_FALSE(Base64Text::IsValid(QByteArrayView(text))) << text;
    }
}
