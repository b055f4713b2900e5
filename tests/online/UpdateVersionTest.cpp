/*
 * Checks how version texts are read into four numeric parts, shown and compared, and how the index
 * helpers read sizes, dates and sections. The index helpers also decide whether anything in an
 * index counts as known.
 */
#include "online/UpdateVersion.h"
#include "online/UpdateIndex.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Prints all four parts, so trailing zeros and the part a number landed in stay visible.
QString Parts(const TQVL_Version& v) {
    return u"%1.%2.%3.%4"_s.arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

TEST(UpdateVersionTest, TextsReadPartByPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.12.3.4", "2.12.3.4"}, {"", "0.0.0.0"},
        {"2", "0.0.0.2"},         {"3.1", "3.0.0.1"},
        {"3.0", "3.0.0.0"},       {"1.2.3", "1.2.0.3"},
        {"a.b.c.d", "0.0.0.0"},   {"65536.1.1.1", "0.1.1.1"},
        {"-1.2.3.4", "0.2.3.4"},  {" 7 .8.9.10", "7.8.9.10"},
        {"1.2.3.4.5", "1.2.3.0"},
    };
    for (const auto& [text, parts] : cases)
        EXPECT_EQ(Parts(TQVL_Version(QString::fromLatin1(text))), QString::fromLatin1(parts)) << text;
}

TEST(UpdateVersionTest, ShownTextDropsTrailingZeroParts) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.12.3.4", "2.12.3.4"}, {"2.12.3.0", "2.12.3"}, {"2.12.0.0", "2.12"},
        {"2.0.0.5", "2.0.0.5"},   {"0.0.0.0", "0.0"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(TQVL_Version(QString::fromLatin1(text)).GetTextVersion(), QString::fromLatin1(shown))
            << text;
}

TEST(UpdateVersionTest, OnlyAStrictlyNewerVersionIsAnUpdate) {
    const TQVL_Version installed(u"2.12.3.4"_s);
    const std::pair<const char*, bool> cases[] = {
        {"2.12.3.5", true}, {"2.12.3.4", false}, {"2.11.9.9", false},   {"3.0", true},
        {"2.13.0.0", true}, {"2.12.4.0", true},  {"1.99.99.99", false}, {"", false},
    };
    for (const auto& [offered, available] : cases)
        EXPECT_EQ(IsUpdateAvailable(installed, TQVL_Version(QString::fromLatin1(offered))), available)
            << offered;
}

TEST(UpdateIndexTest, SizesKeepDigitsAndALeadingMinus) {
    // Every non-digit is skipped and only a leading minus counts, so "1-2" gives 12. The largest
    // 64-bit value is read exactly; anything past it gives -1.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"12345", 12345},
        {"12 345 bytes", 12345},
        {"-5", -5},
        {"", 0},
        {"abc", 0},
        {"1-2", 12},
        {"9223372036854775807", 9223372036854775807LL},
        {"99999999999999999999", -1},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(ParseIndexSize(QString::fromLatin1(text)), size) << text;
}

TEST(UpdateIndexTest, DatesAreEightDigitsDayMonthYear) {
    // Eight digits as day, month and year; wrong lengths, letters, separators or an impossible day
    // such as 31 in month 02 give a zero date.
    EXPECT_EQ(ParseIndexDate(u"05032024"_s), *DateTime::FromParts(2024, 3, 5));
    for (const char* text : {"0503202", "050320245", "31022024", "ab032024", "", "5.3.2024"})
        EXPECT_TRUE(ParseIndexDate(QString::fromLatin1(text)).IsZero()) << text;
}

TEST(UpdateIndexTest, SectionsWithoutKnownKeysAreNotFound) {
    const QByteArray index = "[Application]\r\nVersion=2.13\r\nSize=10\r\nFileUrl= https://x/y \r\n"
                             "Sha256=ABCDEF\r\n[Other]\r\nVersion=9.9\r\n[Beta]\r\nNote=none\r\n";
    // Names match sections regardless of case, so "application" finds [Application]. Neither the
    // empty name nor [Beta], whose only key is unknown, counts as found, and CRLF line ends are
    // accepted.
    const UpdateIndexRead read = ReadUpdateIndex(index, {u"application"_s, u"Beta"_s, u""_s});
    ASSERT_EQ(read.entries.size(), 3);
    EXPECT_TRUE(read.anyKnownKey);
    EXPECT_TRUE(read.entries[0].found);
    // "2.13" has two parts, so 13 lands in Build and shows as 2.0.0.13. The URL is trimmed and the
    // hash lower-cased.
    EXPECT_EQ(read.entries[0].version.GetTextVersion(), u"2.0.0.13"_s);
    EXPECT_EQ(read.entries[0].version.Url, u"https://x/y"_s);
    EXPECT_EQ(read.entries[0].sha256, u"abcdef"_s);
    EXPECT_FALSE(read.entries[1].found);
    EXPECT_FALSE(read.entries[2].found);

    // Binary junk, an index with only unknown keys and one a byte over MaxUpdateIndexBytes all
    // report no known key.
    for (const QByteArray& bad : {QByteArray("\xff\xfe\x00garbage[[[=\n\n"), QByteArray("[Beta]\nNote=1\n"),
                                  QByteArray(MaxUpdateIndexBytes + 1, '[')})
        EXPECT_FALSE(ReadUpdateIndex(bad, {u"Application"_s, u"Beta"_s}).anyKnownKey);
}

} // namespace
