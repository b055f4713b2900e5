/*
 * Table tests for small string and number helpers: truncation, default-or-truncate, splitting at
 * '=', lenient integer parsing, digit normalising, case-insensitive deduplication, closed-range
 * overlap, clamping to a default and a tag-to-line-break conversion. Several helpers change their
 * argument in place. For that reason each case builds a fresh copy before the call and compares
 * that copy afterwards.
 */
#include "core/text/TextHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TruncateText, CutsFromNCharactersOn) {
    struct Case {
        const char16_t* text;
        int n;
        bool dots;
        const char16_t* expected;
    };
    // With dots the result never exceeds n characters and the dots take the last three, so
    // "1234567890AB" with n=10 keeps 7 characters plus "...".
    const Case cases[] = {
        {u"123456789", 10, true, u"123456789"},   // shorter stays
        {u"1234567890", 10, true, u"1234567..."}, // exactly N with dots also ends in "..."
        {u"1234567890AB", 10, true, u"1234567..."},
        {u"1234567890", 10, false, u"1234567890"},
        {u"1234567890AB", 10, false, u"1234567890"},
        {u"", 10, true, u""},
        {u"abcd", 2, true, u"..."}, // no room for text: only the dots
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf16(c.text);
        TruncateText(text, c.n, c.dots);
        EXPECT_EQ(text, QString::fromUtf16(c.expected)) << text.toStdString() << " n=" << c.n;
    }
}

TEST(DefaultOrTruncate, EmptyTakesDefaultAndZeroMeansNoLimit) {
    struct Case {
        const char16_t* text;
        int n;
        const char16_t* expected;
    };
    // An empty text is replaced by the default and is not cut, and n=0 leaves any text uncut.
    const Case cases[] = {
        {u"", 3, u"default"}, // the default is not cut
        {u"abcdef", 3, u"abc"},
        {u"abc", 3, u"abc"},
        {u"abcdef", 0, u"abcdef"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf16(c.text);
        DefaultOrTruncate(text, QStringLiteral("default"), c.n);
        EXPECT_EQ(text, QString::fromUtf16(c.expected));
    }
}

TEST(SplitNameValue, SplitsAtTheFirstEqualsSign) {
    struct Case {
        const char16_t* text;
        const char16_t* name;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"key=value", u"key", u"value"}, {u"key=a=b", u"key", u"a=b"},  {u"=value", u"", u"value"},
        {u"key=", u"key", u""},           {u"no sign", u"", u"no sign"},
    };
    for (const Case& c : cases) {
        // Both outputs start as "old" so each case proves they are overwritten; without '=' the
        // name becomes empty and the whole text is the value.
        QString name = QStringLiteral("old"), value = QStringLiteral("old");
        SplitNameValue(QString::fromUtf16(c.text), name, value);
        EXPECT_EQ(name, QString::fromUtf16(c.name));
        EXPECT_EQ(value, QString::fromUtf16(c.value));
    }
}

TEST(TextToInt64, KeepsOnlyDigitsAndALeadingMinus) {
    struct Case {
        const char16_t* text;
        std::int64_t expected;
    };
    // Only ASCII digits are kept in order, and a minus counts only before the digits. Values
    // outside int64 give 0 instead of the nearest bound, while the exact bounds still parse.
    const Case cases[] = {
        {u"  -12a3 ", -123},
        {u"42", 42},
        {u"1,5", 15},
        {u"1.5", 15},
        {u"abc", 0},
        {u"-", 0},
        {u"", 0},
        {u"   ", 0},
        {u"1-2", 12}, // only a leading minus counts
        {u"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {u"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {u"9223372036854775808", 0}, // out of range
        {u"99999999999999999999999", 0},
        {u"\u0661\u0662", 0}, // digits of other scripts are not decimal digits here
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToInt64(QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(WithAsciiDigits, WritesEveryDecimalDigitAsItsAsciiDigitAndLeavesTheRest) {
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // Decimal digits of any script map to ASCII. Superscript two, the Roman numeral twelve, a
    // circled one and the full-width colon are not decimal digits and stay unchanged.
    const Case cases[] = {
        {u"12:30", u"12:30"},
        {u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", u"0123456789"}, // Arabic-Indic
        {u"\u06F4\u06F5", u"45"},                                                         // Persian
        {u"\u0966\u0967", u"01"},                                                         // Devanagari
        {u"\uFF10\uFF19:\uFF15", u"09:5"},                                                // full-width
        {u"a\u0661b", u"a1b"},
        {u"\u00B2\u216B\u2460\uFF1A", u"\u00B2\u216B\u2460\uFF1A"}, // numerals that are no digits stay
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithAsciiDigits(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(DedupeStrings, KeepsFirstOfEachIgnoringCaseAndBlanks) {
    QStringList list = {QStringLiteral("a"), QStringLiteral("A"), QString(), QStringLiteral(" "),
                        QStringLiteral("b")};
    // The empty and blank entries go, and "A" is dropped as a repeat of the earlier "a".
    DedupeStrings(list);
    EXPECT_EQ(list, QStringList({QStringLiteral("a"), QStringLiteral("b")}));

    // Kept lines are stored as they were; trimmed forms decide what counts as the same line.
    list = {QStringLiteral(" Word "), QStringLiteral("word"), QStringLiteral("Другое"),
            QStringLiteral("ДРУГОЕ")};
    // Case is ignored for Cyrillic too, and the first spelling kept keeps its spaces.
    DedupeStrings(list);
    EXPECT_EQ(list, QStringList({QStringLiteral(" Word "), QStringLiteral("Другое")}));
}

TEST(RangesOverlap, ClosedRangesTouchAtTheirEnds) {
    struct Case {
        int aBegin, aEnd, bBegin, bEnd;
        bool expected;
    };
    // The ranges are closed, so 1-5 and 5-9 share 5 and overlap; argument order does not matter,
    // and containment counts as overlap.
    const Case cases[] = {
        {1, 5, 5, 9, true},  {1, 5, 6, 9, false}, {5, 9, 1, 5, true},
        {6, 9, 1, 5, false}, {1, 9, 3, 4, true},  {3, 4, 1, 9, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangesOverlap(c.aBegin, c.aEnd, c.bBegin, c.bEnd), c.expected)
            << c.aBegin << '-' << c.aEnd << " / " << c.bBegin << '-' << c.bEnd;
}

TEST(ClampOrDefault, OutsideTakesTheDefaultNotTheBound) {
    // The bounds 0 and 10 are inside and kept, while -1 and 11 become the default 7, not the
    // nearer bound.
    const int values[] = {-1, 0, 5, 10, 11};
    const int expected[] = {7, 0, 5, 10, 7};
    for (int i = 0; i < 5; ++i) {
        int value = values[i];
        ClampOrDefault(value, 0, 10, 7);
        EXPECT_EQ(value, expected[i]);
    }
}

TEST(BrToLineBreak, AnyLetterCase) {
    // Only the "</br>" form in any letter case becomes "\r", and a plain "<br>" is left as it is.
    EXPECT_EQ(BrToLineBreak(QStringLiteral("a</br>b</BR>c</bR>")), QStringLiteral("a\rb\rc\r"));
    EXPECT_EQ(BrToLineBreak(QStringLiteral("<br>")), QStringLiteral("<br>"));
}

} // namespace
