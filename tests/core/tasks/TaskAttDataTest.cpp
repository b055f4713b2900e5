#include "core/tasks/TaskAttData.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

namespace {} // namespace

TEST(AttDataText, LinesEndAtCrLfOrEitherAloneAndBlankOnesAreDropped) {
    // Trimmed as a UTF-16 line would be: U+00A0 and U+0085 count as space.
    const QByteArray text = "20240301090000|10|\r\n"
                            "\r\n"
                            "  \xA0"
                            "20240302090000|20|\xA0\n"
                            "\x85"
                            "20240303090000|30|\r"
                            "18991230000000|0|\r\n" // an empty attempt
                            "\t20240304090000|40|";
    AttemptList attempts;
    EXPECT_FALSE(ReadTaskAttDataText(text, attempts));
    ASSERT_EQ(attempts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(attempts[static_cast<size_t>(i)]->dtBegin, At(2024, 3, 1 + i, 9)) << i;
        EXPECT_EQ(attempts[static_cast<size_t>(i)]->iAllSec, 10 * (i + 1)) << i;
    }
}

// A column of nothing but line ends (a few kilobytes in the file once compressed) reads no
// attempts and reserves no room for the lines it does not hold.
TEST(AttDataText, BlankLinesReserveNoRoomForAttempts) {
    const QByteArray text = "20240301090000|10|\r\n" + QByteArray(4 * 1024 * 1024, '\n');
    AttemptList attempts;
    EXPECT_FALSE(ReadTaskAttDataText(text, attempts));
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_LE(attempts.capacity(), static_cast<size_t>(text.size() / 16 + 1));
}

TEST(AttDataText, DamagedStampIsReportedAndTheOtherLinesStillRead) {
    AttemptList attempts;
    EXPECT_TRUE(ReadTaskAttDataText("20241301000000|10|\r\n20240302090000|20|\r\n", attempts));
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_TRUE(attempts[0]->dtBegin.IsZero());
    EXPECT_EQ(attempts[1]->dtBegin, At(2024, 3, 2, 9));
    EXPECT_FALSE(ReadTaskAttDataText(QByteArrayView(), attempts));
    EXPECT_EQ(attempts.size(), 2u);
}
