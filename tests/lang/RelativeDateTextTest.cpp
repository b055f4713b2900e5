/*
 * Checks how dates become text: the relative short form, the long form and the long date, in the
 * built-in English and Russian wordings. Each helper seeds its output string with "untouched", so
 * a call that wrote nothing would fail the comparison instead of passing on an empty string. The
 * fixture installs a fake clock through a scoped guard for the whole test, so "today" never moves.
 * It also sets the English texts before and after every test, so a switch to Russian cannot leak
 * into the next test.
 */
#include "lang/RelativeDateText.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

namespace {

// Returns whatever DateTimeToRelativeText wrote into its reference argument; the seed survives
// only if the function never assigns it.
QString Relative(bool longForm, bool shortDays, DateTime dt) {
    QString s = QStringLiteral("untouched");
    DateTimeToRelativeText(longForm, shortDays, s, dt);
    return s;
}

// Same pattern as Relative, for DateToLongText.
QString LongDate(bool noWeekday, DateTime dt) {
    QString s = QStringLiteral("untouched");
    DateToLongText(noWeekday, s, dt);
    return s;
}

// "Now" is Thursday 14 March 2024 just after midnight, so day differences must be counted between
// midnights, not in 24-hour steps.
class RelativeDateTextTest : public testing::Test {
protected:
    void SetUp() override { SetAppTextsEn(); }
    void TearDown() override { SetAppTextsEn(); }

    // With "now" 30 seconds after midnight, 13 March 23:59:59 is only 31 seconds back yet must
    // read "Yesterday". 12 March 09:30 is less than two 24-hour steps back, yet it counts as two
    // days and gets the full date.
    FakeClock clock_{At(2024, 3, 14, 0, 0, 30)};
    // Declared after clock_, so the guard is built after the clock it points at and destroyed
    // before it.
    ScopedClock scoped_{clock_};
};

// A zero DateTime means no date in both functions; the nested loops cover all four flag pairs.
TEST_F(RelativeDateTextTest, ZeroIsNotSetWhateverTheFlags) {
    for (const bool longForm : {false, true}) {
        for (const bool shortDays : {false, true})
            EXPECT_EQ(Relative(longForm, shortDays, DateTime()), u"Is not set");
    }
    EXPECT_EQ(LongDate(false, DateTime()), u"Is not set");
    // The unset text follows the language switch, so it is read when the call runs rather than
    // fixed at start-up.
    SetAppTextsRu();
    EXPECT_EQ(Relative(false, false, DateTime()), u"Не указано");
    EXPECT_EQ(LongDate(true, DateTime()), u"Не указано");
}

TEST_F(RelativeDateTextTest, ShortFormNamesNearDaysRelatively) {
    struct Case {
        DateTime dt;
        bool shortDays;
        const char16_t* expected;
    };
    const Case cases[] = {
        {At(2024, 3, 14, 23, 59), false, u"Today at 23:59"},
        {At(2024, 3, 13, 0, 0), false, u"Yesterday at 00:00"},
        {At(2024, 3, 13, 23, 59, 59), false, u"Yesterday at 23:59"},
        {At(2024, 3, 15, 9, 30), false, u"Tomorrow at 09:30"},
        // Coming days 2 to 6: the weekday alone.
        {At(2024, 3, 16, 9, 30), false, u"Saturday, 09:30"},
        {At(2024, 3, 16, 9, 30), true, u"Sa, 09:30"},
        {At(2024, 3, 20, 18, 5), false, u"Wednesday, 18:05"},
        // Two days back or a week ahead: weekday and full date.
        {At(2024, 3, 12, 9, 30), false, u"Tuesday, 12 march 2024 y., 09:30"},
        {At(2024, 3, 21, 9, 30), false, u"Thursday, 21 march 2024 y., 09:30"},
        {At(2024, 3, 21, 9, 30), true, u"Th, 21 march 2024 y., 09:30"},
        {At(2023, 12, 31, 7, 0), false, u"Sunday, 31 december 2023 y., 07:00"},
    };
    // All cases share one assertion, so the trace names the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        EXPECT_EQ(Relative(false, c.shortDays, c.dt), QString::fromUtf16(c.expected));
    }
}

// Only an exact midnight drops the time: 00:00:01 still prints "00:00", while seconds and
// milliseconds never show.
TEST_F(RelativeDateTextTest, LongFormShowsTheTimeUnlessMidnight) {
    struct Case {
        DateTime dt;
        const char16_t* expected;
    };
    const Case cases[] = {
        {At(2024, 3, 5), u"5 march 2024 y."},
        {At(2024, 3, 5, 14, 30), u"5 march 2024 y. 14:30"},
        {At(2024, 3, 5, 14, 30, 15, 250), u"5 march 2024 y. 14:30"},
        {At(2024, 3, 5, 0, 0, 1), u"5 march 2024 y. 00:00"},
        // Near days are not named relatively in the long form.
        {At(2024, 3, 14, 9, 5), u"14 march 2024 y. 09:05"},
    };
    // The long form ignores shortDays, so both flag values must give the same text.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        EXPECT_EQ(Relative(true, false, c.dt), QString::fromUtf16(c.expected));
        EXPECT_EQ(Relative(true, true, c.dt), QString::fromUtf16(c.expected));
    }
}

TEST_F(RelativeDateTextTest, LongDateWithAndWithoutWeekday) {
    EXPECT_EQ(LongDate(false, At(2024, 3, 5, 14, 30)), u"Tuesday, 5 march 2024 y.");
    EXPECT_EQ(LongDate(true, At(2024, 3, 5, 14, 30)), u"5 march 2024 y.");
}

// Russian month names take the genitive form after the day, so March appears as "марта" in the
// date.
TEST_F(RelativeDateTextTest, RussianUsesGenitiveMonthsAndFollowsTheLanguageSwitch) {
    SetAppTextsRu();
    EXPECT_EQ(LongDate(false, At(2024, 3, 5)), u"Вторник, 5 марта 2024 г.");
    EXPECT_EQ(Relative(false, false, At(2024, 3, 14, 23, 59)), u"Сегодня в 23:59");
    // The short weekday "Вт" comes from shortDays in Russian too.
    EXPECT_EQ(Relative(false, true, At(2024, 3, 12, 9, 30)), u"Вт, 12 марта 2024 г., 09:30");
    SetAppTextsEn();
    EXPECT_EQ(Relative(false, false, At(2024, 3, 14, 23, 59)), u"Today at 23:59");
}

} // namespace
