/*
 * Checks ColumnDecoder in three parts: strict Base64 decoding, inflating a zlib stream under a
 * per-call size cap, and a total budget that several decoders can share. One decoder is reused
 * across many streams, and a refusal from damage or from the cap must leave it fit for the next
 * stream. Once a call goes beyond the total budget, BudgetSpent turns true. From then on, every
 * later call on any decoder sharing that budget is refused.
 */
#include "core/ColumnDecoder.h"
#include "core/StreamCompression.h"

#include "tests/support/TaskColumnText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using column_text::Zip;

// A seeded generator gives the same bytes for each size on every run, so a failing case can be
// reproduced.
QByteArray RandomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(ColumnDecoder, Base64DecodesWhatQtEncodes) {
    // Sizes 0 to 40 cover each length modulo 3, so every padding form, including none and the
    // empty input, is decoded.
    for (qsizetype size = 0; size <= 40; ++size) {
        const QByteArray bytes = RandomBytes(size, static_cast<unsigned>(size));
        // Starting from a non-empty buffer checks that the output is replaced rather than appended
        // to.
        QByteArray decoded("left over");
        ASSERT_TRUE(ColumnDecoder::DecodeBase64(bytes.toBase64(), decoded)) << size;
        EXPECT_EQ(decoded, bytes) << size;
        EXPECT_TRUE(ColumnDecoder::IsValidBase64(bytes.toBase64())) << size;
    }
}

TEST(ColumnDecoder, Base64RefusesAnythingElse) {
    // The refused texts cover lengths that are not a multiple of four, padding misplaced or
    // overlong, a space, a line break, the URL-safe characters and a byte beyond ASCII.
    for (const char* text :
         {"QQ", "QUJ", "QU=D", "QUJD=", "====", "Q===", "QU J", "QUJ-", "QUJ_", "QUJD\nQUJD", "QUJ\xC3"}) {
        QByteArray decoded("left over");
        EXPECT_FALSE(ColumnDecoder::DecodeBase64(QByteArrayView(text), decoded)) << text;
        // A refusal leaves the output empty, holding neither the old contents nor a partial
        // decode.
        EXPECT_TRUE(decoded.isEmpty()) << text;
        EXPECT_FALSE(ColumnDecoder::IsValidBase64(QByteArrayView(text))) << text;
    }
}

TEST(ColumnDecoder, InflatesStreamAfterStreamWithOneBuffer) {
    ColumnDecoder decoder;
    // This is 600 KiB of hex text. It is inflated before and after a 20-byte line, so each result
    // must hold nothing carried over from the stream before it.
    const QByteArray large = RandomBytes(300 * 1024, 1).toHex();
    const QByteArray small = "20240310090000|60|\r\n";
    for (const QByteArray& text : {large, small, large}) {
        const auto content = decoder.Inflated(Zip(text), 1024 * 1024);
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(*content, text);
    }
    // Decompressed decodes the Base64 first and then inflates. Its cap of 100 is above the line's
    // 20 bytes.
    const auto fromBase64 = decoder.Decompressed(Zip(small).toBase64(), 100);
    ASSERT_TRUE(fromBase64.has_value());
    EXPECT_EQ(*fromBase64, small);
}

TEST(ColumnDecoder, RefusesDamagedStreamsAndContentBeyondTheCap) {
    const QByteArray text = RandomBytes(5000, 2).toHex(); // 10000 bytes
    const QByteArray stream = Zip(text);
    ColumnDecoder decoder;
    EXPECT_TRUE(decoder.Inflated(stream, 10000).has_value());
    // The cap is inclusive: 10000 bytes of content pass with a cap of 10000 and fail with 9999.
    EXPECT_FALSE(decoder.Inflated(stream, 9999).has_value());
    // A stream one byte short is refused, and so is one with a byte after its end. The whole
    // stream must be consumed, with nothing following it.
    EXPECT_FALSE(decoder.Inflated(stream.chopped(1), 20000).has_value());
    EXPECT_FALSE(decoder.Inflated(stream + "x", 20000).has_value());
    EXPECT_FALSE(decoder.Inflated(QByteArray(), 20000).has_value());
    EXPECT_FALSE(decoder.Inflated("not a zlib stream", 20000).has_value());
    EXPECT_FALSE(decoder.Decompressed("not base64!", 20000).has_value());
    // A failure leaves the decoder fit for the next stream.
    EXPECT_EQ(decoder.Inflated(stream, 10000).value_or(QByteArrayView()), text);
    // None of the refusals above spent any of the default budget.
    EXPECT_FALSE(decoder.BudgetSpent());
}

TEST(ColumnDecoder, TotalBudgetRefusesTheColumnThatGoesBeyondItAndEveryLaterOne) {
    const QByteArray text(600, 'a');
    const QByteArray stream = Zip(text);
    ColumnDecoder decoder(1000);
    // Damage and the column's own cap spend nothing.
    EXPECT_FALSE(decoder.Inflated(stream.chopped(1), 700).has_value());
    EXPECT_FALSE(decoder.Inflated(stream, 100).has_value());
    EXPECT_TRUE(decoder.Inflated(stream, 700).has_value());
    EXPECT_FALSE(decoder.BudgetSpent());

    // A budget of 1000 holds the first 600 bytes. A second 600 would bring the total to 1200, so
    // that call is refused and the budget counts as spent. After that, even a one-byte stream is
    // refused.
    EXPECT_FALSE(decoder.Inflated(stream, 700).has_value());
    EXPECT_TRUE(decoder.BudgetSpent());
    EXPECT_FALSE(decoder.Inflated(Zip("x"), 700).has_value());
}

TEST(ColumnDecoder, DecodersSharingABudgetSpendItTogether) {
    const QByteArray stream = Zip(QByteArray(600, 'a'));
    InflateBudget budget(1000);
    ColumnDecoder first(budget);
    ColumnDecoder second(budget);
    EXPECT_TRUE(first.Inflated(stream, 700).has_value());
    // Within its own cap, but the two columns together go beyond the budget.
    EXPECT_FALSE(second.Inflated(stream, 700).has_value());
    // Both decoders report the budget spent, and the one that succeeded earlier is refused from
    // then on as well.
    EXPECT_TRUE(first.BudgetSpent());
    EXPECT_TRUE(second.BudgetSpent());
    EXPECT_FALSE(first.Inflated(Zip("x"), 700).has_value());
}

} // namespace
