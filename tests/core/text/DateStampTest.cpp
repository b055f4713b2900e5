/*
 * Checks the 14-character yyyyMMddHHmmss stamp and its reader. Writing drops milliseconds, and any
 * value outside four-digit years is written as the zero date, the default DateTime, which reads as
 * 1899-12-30. Reading gives the zero date whenever the text is unusable. The optional valid flag
 * tells a wrong length (still valid) apart from an impossible date (invalid). DayStampToDate reads
 * eight characters in day-month-year order under the same rules.
 */
#include "core/text/DateStamp.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

namespace {

TEST(DateStamp, WritesAndReadsBack) {
    struct Case {
        DateTime value;
        const char16_t* stamp;
    };
    const Case cases[] = {
        {DateTime(), u"18991230000000"},
        {At(2024, 3, 5, 14, 30, 15), u"20240305143015"},
        {At(2024, 2, 29, 23, 59, 59), u"20240229235959"},
        {At(1, 1, 1), u"00010101000000"},
        {At(9999, 12, 31, 23, 59, 59), u"99991231235959"},
    };
    for (const Case& c : cases) {
        const QString stamp = QString::fromUtf16(c.stamp);
        SCOPED_TRACE(stamp.toStdString());
        EXPECT_EQ(DateTimeToStamp(c.value), stamp);
        bool valid = false;
        // valid starts false, so the later check proves the reader sets it to true.
        EXPECT_EQ(StampToDateTime(stamp, &valid), c.value);
        EXPECT_TRUE(valid);
    }
}

TEST(DateStamp, MillisecondsAreNeverWritten) {
    EXPECT_EQ(DateTimeToStamp(At(2024, 3, 5, 14, 30, 15, 999)), u"20240305143015");
}

TEST(DateStamp, AppendsToExistingText) {
    QString line = QStringLiteral("A=");
    AppendStamp(line, At(2024, 3, 5, 1, 2, 3));
    EXPECT_EQ(line, u"A=20240305010203");
}

TEST(DateStamp, ValuesNoStampCanHoldAreWrittenAsZero) {
    // One day before year 1 and one day after 9999 both leave the four-digit range.
    EXPECT_EQ(DateTimeToStamp(At(1, 1, 1).AddDays(-1)), u"18991230000000");
    EXPECT_EQ(DateTimeToStamp(At(9999, 12, 31).AddDays(1)), u"18991230000000");
}

TEST(DateStamp, WrongLengthIsZeroButNotInvalid) {
    for (const QString& text :
         {QString(), QStringLiteral("2024030514301"), QStringLiteral("202403051430150")}) {
        // The flag starts false and must come back true: a wrong length gives zero without marking
        // the text invalid.
        bool valid = false;
        EXPECT_TRUE(StampToDateTime(text, &valid).IsZero()) << text.toStdString();
        EXPECT_TRUE(valid);
    }
}

TEST(DateStamp, ImpossibleDatesAreZeroAndInvalid) {
    const char16_t* const stamps[] = {
        u"20241305000000", // month 13
        u"20240300000000", // day 0
        u"20230229000000", // 29 February of a common year
        u"20240305240000", // hour 24
        u"20240305006000", // minute 60
        u"00000305000000", // year 0
        u"2024xx05000000", // a group that is no number counts as 0: month 0
        u"-0240305000000",
    };
    for (const char16_t* s : stamps) {
        const QString stamp = QString::fromUtf16(s);
        // Starting true means the reader must actively clear the flag.
        bool valid = true;
        EXPECT_TRUE(StampToDateTime(stamp, &valid).IsZero()) << stamp.toStdString();
        EXPECT_FALSE(valid) << stamp.toStdString();
    }
    EXPECT_TRUE(StampToDateTime(u"20241305000000").IsZero()); // the flag is optional
}

TEST(DateStamp, NonNumericTimeGroupCountsAsZero) {
    bool valid = false;
    // The minute group "a5" and the second group "b0" are not numbers, so both count as 0, giving
    // 14:00:00.
    EXPECT_EQ(StampToDateTime(u"2024030514a5b0", &valid), At(2024, 3, 5, 14));
    EXPECT_TRUE(valid);
}

TEST(DayStamp, ReadsDayMonthYear) {
    bool valid = false;
    EXPECT_EQ(DayStampToDate(u"05032024", &valid), At(2024, 3, 5));
    EXPECT_TRUE(valid);
    EXPECT_EQ(DayStampToDate(u"29022024", &valid), At(2024, 2, 29));
    EXPECT_TRUE(valid);

    EXPECT_TRUE(DayStampToDate(u"29022023", &valid).IsZero());
    EXPECT_FALSE(valid);
    // Seven characters is a wrong length, so the result is zero while the flag stays true.
    EXPECT_TRUE(DayStampToDate(u"0503202", &valid).IsZero());
    EXPECT_TRUE(valid);
}

} // namespace
