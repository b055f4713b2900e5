/*
 * Checks ColumnDecoder, which inflates zlib streams (Inflated) or base64 text carrying them
 * (Decompressed) under a per-column cap and an overall InflateBudget. One decoder is reused across
 * many streams, so each test also checks that a failure or an earlier stream leaves nothing
 * behind. The budget may be the decoder's own or one InflateBudget shared by several decoders.
 * Failures from damage or from the column cap never draw on the budget; the first success that
 * goes beyond it marks it spent, and every later call is refused.
 */
#include "core/database/ColumnDecoder.h"
#include "core/database/StreamCompression.h"

#include "tests/support/RandomBytes.h"
#include "tests/support/TaskColumnText.h"

#include <gtest/gtest.h>

namespace {

using column_text::Zip;

TEST(ColumnDecoder, InflatesStreamAfterStreamWithOneBuffer) {
    ColumnDecoder decoder;
    // 300 KiB of random bytes in hex is 614400 bytes, under the 1 MiB cap; a large stream, then a
    // small one, then a large one again shows the reused buffer neither shrinks wrongly nor leaks
    // earlier content.
    const QByteArray large = RandomBytes(300 * 1024, 1).toHex();
    const QByteArray small = "20240310090000|60|\r\n";
    for (const QByteArray& text : {large, small, large}) {
        const auto content = decoder.Inflated(Zip(text), 1024 * 1024);
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(*content, text);
    }
    // The small line is 20 bytes, so a cap of 100 leaves room.
    const auto fromBase64 = decoder.Decompressed(Zip(small).toBase64(), 100);
    ASSERT_TRUE(fromBase64.has_value());
    EXPECT_EQ(*fromBase64, small);
}

TEST(ColumnDecoder, RefusesDamagedStreamsAndContentBeyondTheCap) {
    const QByteArray text = RandomBytes(5000, 2).toHex(); // 10000 bytes
    const QByteArray stream = Zip(text);
    ColumnDecoder decoder;
    // The cap is inclusive: 10000 bytes under a cap of 10000 passes, one less fails.
    EXPECT_TRUE(decoder.Inflated(stream, 10000).has_value());
    EXPECT_FALSE(decoder.Inflated(stream, 9999).has_value());
    EXPECT_FALSE(decoder.Inflated(stream.chopped(1), 20000).has_value());
    EXPECT_FALSE(decoder.Inflated(stream + "x", 20000).has_value());
    EXPECT_FALSE(decoder.Inflated(QByteArray(), 20000).has_value());
    EXPECT_FALSE(decoder.Inflated("not a zlib stream", 20000).has_value());
    EXPECT_FALSE(decoder.Decompressed("not base64!", 20000).has_value());
    // A failure leaves the decoder fit for the next stream.
    EXPECT_EQ(decoder.Inflated(stream, 10000).value_or(QByteArrayView()), text);
    // Refusals for damage or for the cap spent nothing of the default budget.
    EXPECT_FALSE(decoder.BudgetSpent());
}

TEST(ColumnDecoder, TotalBudgetRefusesTheColumnThatGoesBeyondItAndEveryLaterOne) {
    const QByteArray text(600, 'a');
    const QByteArray stream = Zip(text);
    ColumnDecoder decoder(1000);
    // Damage and the column's own cap spend nothing.
    EXPECT_FALSE(decoder.Inflated(stream.chopped(1), 700).has_value());
    EXPECT_FALSE(decoder.Inflated(stream, 100).has_value());
    // 600 bytes fit the budget of 1000, so this passes without marking it spent.
    EXPECT_TRUE(decoder.Inflated(stream, 700).has_value());
    EXPECT_FALSE(decoder.BudgetSpent());

    // A second 600 would bring the total to 1200, beyond 1000; from here the budget stays spent,
    // and even a one-byte stream is refused.
    EXPECT_FALSE(decoder.Inflated(stream, 700).has_value());
    EXPECT_TRUE(decoder.BudgetSpent());
    EXPECT_FALSE(decoder.Inflated(Zip("x"), 700).has_value());
}

TEST(ColumnDecoder, DecodersSharingABudgetSpendItTogether) {
    const QByteArray stream = Zip(QByteArray(600, 'a'));
    InflateBudget budget(1000);
    // Both decoders draw on the same InflateBudget object, so one decoder's spending counts
    // against the other's.
    ColumnDecoder first(budget);
    ColumnDecoder second(budget);
    EXPECT_TRUE(first.Inflated(stream, 700).has_value());
    // Within its own cap, but the two columns together go beyond the budget.
    EXPECT_FALSE(second.Inflated(stream, 700).has_value());
    EXPECT_TRUE(first.BudgetSpent());
    EXPECT_TRUE(second.BudgetSpent());
    EXPECT_FALSE(first.Inflated(Zip("x"), 700).has_value());
}

} // namespace
