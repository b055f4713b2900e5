/*
 * Tests the two-way conversion between a count of seconds and the hours:minutes:seconds text of a
 * duration field. DurationText writes a length. ParseDuration reads a whole length or gives
 * nothing. IsPartialDuration tells whether typed text could still become a length with more
 * typing. Every test runs a table of cases, and SCOPED_TRACE names the text of any case that
 * fails.
 */
#include "ui/logic/pages/DurationEntry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Hours are not wrapped at a day, so 112500 s is 31 h (111600 s) plus 900 s, giving 31:15:00. The
// largest length is 9999·3600 + 59·60 + 59 = 35999999 s. A negative count is expected to be
// written as zeros.
TEST(DurationText, WritesHoursPastADay) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "00:00:00"}, Case{1, "00:00:01"}, Case{86399, "23:59:59"}, Case{86400, "24:00:00"},
          Case{112500, "31:15:00"}, Case{kDurationMaxSeconds, "9999:59:59"}, Case{-5, "00:00:00"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DurationText(c.seconds), QString::fromLatin1(c.text));
    }
}

// Text that is not yet a length, such as "31:" or "", still counts as partial. Text no further
// typing can mend does not: five-digit hours, three-digit minutes, a fourth field, a sign or a
// letter. A minute or second field of 60 is refused as a length yet stays partial. Single-digit
// fields are read, so "1:6:0" is 3600 + 360 = 3960.
TEST(DurationText, ReadsWholeLengthsOnly) {
    struct Case {
        const char* text;
        std::optional<int> seconds;
        bool partial; // may still become a length while typing
    };
    for (const Case& c : {
             Case{"24:00:00", 86400, true},
             Case{"31:15:00", 112500, true},
             Case{"0:00:01", 1, true},
             Case{"9999:59:59", kDurationMaxSeconds, true},
             Case{"31:15", std::nullopt, true},
             Case{"31:", std::nullopt, true},
             Case{"", std::nullopt, true},
             Case{"1:60:00", std::nullopt, true},
             Case{"1:00:60", std::nullopt, true},
             Case{"1:5:00", 3900, true},
             Case{"00:5:00", 300, true},
             Case{"0:0:7", 7, true},
             Case{"1::00", std::nullopt, true},
             Case{"1:00:", std::nullopt, true},
             Case{"1:6:0", 3960, true},
             Case{"1:9:60", std::nullopt, true},
             Case{"10000:00:00", std::nullopt, false},
             Case{"1:000:00", std::nullopt, false},
             Case{"1:00:00:00", std::nullopt, false},
             Case{"-1:00:00", std::nullopt, false},
             Case{"1h:00:00", std::nullopt, false},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDuration(QString::fromLatin1(c.text)), c.seconds);
        EXPECT_EQ(IsPartialDuration(QString::fromLatin1(c.text)), c.partial);
    }
}

// The field takes any decimal digit a keyboard types, so it reads each as the digit it stands for;
// a numeral that is no decimal digit, or a colon of another script, is not taken at all.
TEST(DurationText, ReadsTheDigitsOfEveryScriptItTakes) {
    struct Case {
        const char16_t* text;
        std::optional<int> seconds;
        bool partial;
    };
    for (const Case& c : {
             Case{u"00:45:00", 45 * 60, true},                               // ASCII
             Case{u"00:\u0664\u0665:00", 45 * 60, true},                     // Arabic-Indic
             Case{u"\u0660\u0660:\u0664\u0665:\u0660\u0660", 45 * 60, true}, // all of it
             Case{u"\uFF10\uFF10:\uFF14\uFF15:\uFF10\uFF10", 45 * 60, true}, // full-width
             Case{u"\u06F1:\u0966\u0969:0\uFF17", 3600 + 3 * 60 + 7, true},  // mixed scripts
             Case{u"\uFF11\uFF10\uFF10:00:00", 100 * 3600, true},
             Case{u"00:\u0667\u0665:00", std::nullopt, true}, // 75 minutes
             Case{u"00:30:\u0666\u0660", std::nullopt, true}, // 60 seconds
             Case{u"00:\u0664\u0665", std::nullopt, true},
             Case{u"\u0661\u0660\u0660\u0660\u0660:00:00", std::nullopt, false}, // 10000 hours
             Case{u"00:4\u00B2:00", std::nullopt, false},                        // superscript two
             Case{u"\u216B:00:00", std::nullopt, false},                         // Roman numeral twelve
             Case{u"00\uFF1A45\uFF1A00", std::nullopt, false},                   // full-width colons
         }) {
        // Built from UTF-16 because these cases hold characters outside Latin-1, which the
        // fromLatin1 of the earlier tests could not carry.
        const QString text = QString::fromUtf16(c.text);
        // toStdString gives UTF-8, so the trace shows the non-ASCII digits as typed.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ParseDuration(text), c.seconds);
        EXPECT_EQ(IsPartialDuration(text), c.partial);
    }
}

} // namespace
