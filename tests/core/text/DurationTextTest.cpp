/*
 * Checks how a count of seconds becomes text: seconds below one minute, whole minutes below one
 * hour, and hours:minutes from one hour on. A unit word is added unless only numbers are asked
 * for. Unit words come from the application texts, so the fixture resets them to English before
 * and after each test, which keeps a language switch in one test from leaking into the next.
 */
#include "core/text/DurationText.h"
#include "core/text/TextHelpers.h"
#include "lang/BuiltinLanguage.h"

#include <gtest/gtest.h>

namespace {

class DurationTextTest : public testing::Test {
protected:
    void SetUp() override { SetAppTextsEn(); }
    void TearDown() override { SetAppTextsEn(); }
};

TEST_F(DurationTextTest, UnitBoundaries) {
    struct Case {
        int seconds;
        const char16_t* withUnits;
        const char16_t* onlyNumbers;
    };
    const Case cases[] = {
        {0, u"0 sec.", u"0"},
        {59, u"59 sec.", u"59"},
        {60, u"1 min.", u"1"},
        {150, u"2 min.", u"2"}, // seconds are dropped
        {3599, u"59 min.", u"59"},
        {3600, u"1:00 h.", u"1:00"},
        {5430, u"1:30 h.", u"1:30"},
        {86400, u"24:00 h.", u"24:00"},
        {-45, u"-45 sec.", u"-45"},
        {-150, u"-2 min.", u"-2"},
        {-5430, u"-1:-30 h.", u"-1:-30"}, // every part of a negative value is negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // For example, 5430 s is 3600 + 1800, that is 1 h 30 min, giving "1:30 h.".
        EXPECT_EQ(SecondsToString(c.seconds, false), QString::fromUtf16(c.withUnits));
        EXPECT_EQ(SecondsToString(c.seconds, true), QString::fromUtf16(c.onlyNumbers));
    }
}

TEST_F(DurationTextTest, UnitWordsFollowTheLanguageAppliedLast) {
    SetAppTextsRu();
    EXPECT_EQ(SecondsToString(5430, false), u"1:30 ч.");
    EXPECT_EQ(SecondsToString(150, false), u"2 мин.");
    EXPECT_EQ(SecondsToString(7, false), u"7 сек.");
    SetAppTextsEn();
    EXPECT_EQ(SecondsToString(7, false), u"7 sec.");
}

TEST(SecondsToHourMin, MinutesAlwaysTwoDigits) {
    struct Case {
        int seconds;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0, u"0:00"}, {59, u"0:00"}, {300, u"0:05"}, {3660, u"1:01"}, {7530, u"2:05"}, {90000, u"25:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecondsToHourMin(c.seconds), QString::fromUtf16(c.expected)) << c.seconds;
}

} // namespace
