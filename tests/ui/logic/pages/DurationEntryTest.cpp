#include "ui/logic/pages/DurationEntry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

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

} // namespace
