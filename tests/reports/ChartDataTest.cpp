/*
 * Checks BuildChart, which turns a ReportSnapshot's tasks into chart points for a period, a
 * ChartKind and a ChartFilter, and EffectiveFilter, which decides which part of the filter a kind
 * keeps. Each fixture test starts from English texts and four categories (two clients, two plain
 * categories), adds tasks through the shared test-data helpers and compares the points field by
 * field. A spent-time chart gives one bar per calendar day. A client or category chart gives one
 * pie slice per item.
 */
#include "reports/ChartData.h"

#include "core/text/DurationText.h"
#include "lang/BuiltinLanguage.h"
#include "lang/RelativeDateText.h"
#include "tests/reports/SummaryChartTestData.h"
#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace SummaryChartData;

namespace {

QString Duration(std::int64_t seconds) {
    return SecondsToString(seconds, false);
}

class ChartDataTest : public ::testing::Test {
protected:
    // English texts are set first, so labels and long dates match the expected text built in the
    // tests; the categories give the pie tests their titles.
    void SetUp() override {
        SetAppTextsEn();
        AddCategory(store, u"CLG-a"_s, u"Acme"_s, true, u"Clients"_s);
        AddCategory(store, u"CLG-b"_s, u"Beta"_s, true);
        AddCategory(store, u"CTG-dev"_s, u"Development"_s, false);
        AddCategory(store, u"CTG-ops"_s, u"Operations"_s, false);
    }

    ReportSnapshot store;
};

TEST_F(ChartDataTest, SpentTimeHasABarPerDayWithTimeInCalendarOrder) {
    // Task a's attempt starts one second before midnight on the 3rd and lasts two hours, yet all
    // 7200 s land on the 3rd, the day it began. Its 30 s on the 5th join task b's 600 s there,
    // giving 630.
    store.tasks.push_back(Task(u"a"_s, {Att(At(2024, 3, 5, 9), 30), Att(At(2024, 3, 3, 23, 59, 59), 7200)}));
    // The attempt marked true on the 4th produces no bar for the 4th.
    store.tasks.push_back(Task(u"b"_s, {Att(At(2024, 3, 5, 10), 600), Att(At(2024, 3, 4, 10), 600, true)}));
    // Outside the period, and of negative length: no bar.
    store.tasks.push_back(Task(u"c"_s, {Att(At(2024, 3, 8), 600), Att(At(2024, 3, 6), -600)}));

    const auto bars =
        BuildChart(store, ChartKind::SpentTime, ReportPeriod::WholeDays(At(2024, 3, 1), At(2024, 3, 7)), {});

    struct Bar {
        DateTime day;
        std::int64_t seconds;
        std::uint32_t argb;
    };
    // Bars come in calendar order although the attempts were added out of order, and colours
    // follow bar position: the 3rd gets ChartColors[0], the 5th ChartColors[1].
    const Bar expected[] = {{At(2024, 3, 3), 7200, ChartColors[0]}, {At(2024, 3, 5), 630, ChartColors[1]}};
    ASSERT_EQ(bars.size(), std::size(expected));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].day, expected[i].day) << i;
        EXPECT_EQ(bars[i].seconds, expected[i].seconds) << i;
        EXPECT_EQ(bars[i].argb, expected[i].argb) << i;
        EXPECT_EQ(bars[i].label, Duration(expected[i].seconds)) << i;
        QString date;
        DateToLongText(false, date, expected[i].day);
        // A bar's click text is its long date, a line break, then the same duration as its label.
        EXPECT_EQ(bars[i].clickText, date + u'\n' + Duration(expected[i].seconds)) << i;
    }
}

TEST_F(ChartDataTest, DaysAcrossTheClockChangesComeOnceEach) {
    // Both European changes of 2024 and the American one, with time on every day around them.
    std::vector<ReportAttempt> attempts;
    // Each loop adds a 60 s attempt at 02:30 on three consecutive days, and the middle day of each
    // run is the clock-change day.
    for (DateTime day = At(2024, 3, 9); day <= At(2024, 3, 11); day = day.AddDays(1))
        attempts.push_back(Att(day.AddMs(DateTime::MsPerHour * 2 + DateTime::MsPerMinute * 30), 60));
    for (DateTime day = At(2024, 3, 30); day <= At(2024, 4, 1); day = day.AddDays(1))
        attempts.push_back(Att(day.AddMs(DateTime::MsPerHour * 2 + DateTime::MsPerMinute * 30), 60));
    for (DateTime day = At(2024, 10, 26); day <= At(2024, 10, 28); day = day.AddDays(1))
        attempts.push_back(Att(day.AddMs(DateTime::MsPerHour * 2 + DateTime::MsPerMinute * 30), 60));
    store.tasks.push_back(Task(u"clock"_s, attempts));

    const auto bars = BuildChart(store, ChartKind::SpentTime,
                                 ReportPeriod::WholeDays(At(2024, 3, 1), At(2024, 10, 31)), {});

    const DateTime days[] = {At(2024, 3, 9),   At(2024, 3, 10),  At(2024, 3, 11),
                             At(2024, 3, 30),  At(2024, 3, 31),  At(2024, 4, 1),
                             At(2024, 10, 26), At(2024, 10, 27), At(2024, 10, 28)};
    // Nine bars of 60 s each: no clock-change day is split into two bars or merged with a
    // neighbour.
    ASSERT_EQ(bars.size(), std::size(days));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].day, days[i]) << i;
        EXPECT_EQ(bars[i].seconds, 60) << i;
    }
}

TEST_F(ChartDataTest, TheEleventhBarTakesTheFirstColourAgain) {
    std::vector<ReportAttempt> attempts;
    for (int day = 1; day <= 11; ++day)
        attempts.push_back(Att(At(2024, 3, day, 9), 60));
    store.tasks.push_back(Task(u"daily"_s, attempts));

    const auto bars =
        BuildChart(store, ChartKind::SpentTime, ReportPeriod::WholeDays(At(2024, 3, 1), At(2024, 3, 31)), {});

    // Colours wrap after ten, so the eleventh bar reuses ChartColors[0].
    ASSERT_EQ(bars.size(), 11u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(bars[i].argb, ChartColors[i]);
    EXPECT_EQ(bars[10].argb, ChartColors[0]);
}

TEST_F(ChartDataTest, PiesAddUpPerItemLongestFirstWithTitlesAndShares) {
    store.tasks.push_back(Task(u"a1"_s, {Att(At(2024, 3, 2, 9), 600)}, u"CLG-a"_s, u"CTG-dev"_s));
    store.tasks.push_back(Task(u"b1"_s, {Att(At(2024, 3, 2, 10), 1800)}, u"CLG-b"_s, u"CTG-dev"_s));
    store.tasks.push_back(Task(u"a2"_s, {Att(At(2024, 3, 3, 9), 30)}, u"CLG-a"_s, u"CTG-ops"_s));
    store.tasks.push_back(Task(u"g"_s, {Att(At(2024, 3, 4, 9), 200)}, u"CLG-gone"_s, u"CTG-ops"_s));
    const ReportPeriod march = ReportPeriod::WholeDays(At(2024, 3, 1), At(2024, 3, 31));

    struct Slice {
        QString uid;
        std::int64_t seconds;
        QString title;
        int percent;
    };
    // Slices run longest first, and Acme's time is 600 + 30 = 630 s. Of the 2630 s total, Beta's
    // 1800 s is 68.4%, Acme's is 24.0% and the 200 s of a client missing from the categories is
    // 7.6%. These show as 68, 24 and 8, and that unknown client takes the title X.
    const Slice clients[] = {
        {u"CLG-b"_s, 1800, u"Beta"_s, 68}, {u"CLG-a"_s, 630, u"Acme"_s, 24}, {u"CLG-gone"_s, 200, u"X"_s, 8}};
    const auto pie = BuildChart(store, ChartKind::Clients, march, {});
    ASSERT_EQ(pie.size(), std::size(clients));
    for (std::size_t i = 0; i < pie.size(); ++i) {
        EXPECT_EQ(pie[i].uid, clients[i].uid) << i;
        EXPECT_EQ(pie[i].seconds, clients[i].seconds) << i;
        EXPECT_EQ(pie[i].argb, ChartColors[i]) << i;
        // A slice label is the title, " - ", then the duration.
        EXPECT_EQ(pie[i].label, clients[i].title + u" - "_s + Duration(clients[i].seconds)) << i;
        EXPECT_EQ(pie[i].clickText, pie[i].label) << i;
        EXPECT_EQ(pie[i].percent, clients[i].percent) << i;
    }

    // Narrowed by category: only the development tasks' clients.
    const auto narrowed = BuildChart(store, ChartKind::Clients, march, {u"CLG-b"_s, u"CTG-dev"_s});
    // A client pie drops the client part and keeps the category, so only a1 and b1 count. Beta
    // leads, and Acme loses a2's 30 s of operations time, leaving 600.
    ASSERT_EQ(narrowed.size(), 2u) << "a pie drops the filter of its own dimension";
    EXPECT_EQ(narrowed[0].uid, u"CLG-b"_s);
    EXPECT_EQ(narrowed[1].uid, u"CLG-a"_s);
    EXPECT_EQ(narrowed[1].seconds, 600);
}

TEST_F(ChartDataTest, FiltersNarrowTheBarsAndEmptyPeriodsGiveNoPoints) {
    store.tasks.push_back(Task(u"a"_s, {Att(At(2024, 3, 2, 9), 600)}, u"CLG-a"_s, u"CTG-dev"_s));
    store.tasks.push_back(Task(u"b"_s, {Att(At(2024, 3, 3, 9), 600)}, u"CLG-b"_s, u"CTG-dev"_s));
    const ReportPeriod march = ReportPeriod::WholeDays(At(2024, 3, 1), At(2024, 3, 31));

    // An empty category means no narrowing by category, so the client alone keeps task a's bar on
    // the 2nd.
    const auto onlyA = BuildChart(store, ChartKind::SpentTime, march, {u"CLG-a"_s, {}});
    ASSERT_EQ(onlyA.size(), 1u);
    EXPECT_EQ(onlyA[0].day, At(2024, 3, 2));
    // Task a is a development task, so Acme in operations matches nothing.
    EXPECT_TRUE(BuildChart(store, ChartKind::SpentTime, march, {u"CLG-a"_s, u"CTG-ops"_s}).empty());
    const ReportPeriod april = ReportPeriod::WholeDays(At(2024, 4, 1), At(2024, 4, 30));
    for (ChartKind kind : {ChartKind::SpentTime, ChartKind::Clients, ChartKind::Categories})
        EXPECT_TRUE(BuildChart(store, kind, april, {}).empty());
}

// The spent-time chart keeps both parts of the filter; each pie clears the part for its own
// dimension.
TEST(ChartFilterTest, APieKeepsOnlyTheOtherDimensionsFilter) {
    const ChartFilter both{u"CLG-a"_s, u"CTG-dev"_s};
    EXPECT_EQ(EffectiveFilter(ChartKind::SpentTime, both).client, u"CLG-a"_s);
    EXPECT_EQ(EffectiveFilter(ChartKind::SpentTime, both).category, u"CTG-dev"_s);
    EXPECT_TRUE(EffectiveFilter(ChartKind::Clients, both).client.isEmpty());
    EXPECT_EQ(EffectiveFilter(ChartKind::Clients, both).category, u"CTG-dev"_s);
    EXPECT_EQ(EffectiveFilter(ChartKind::Categories, both).client, u"CLG-a"_s);
    EXPECT_TRUE(EffectiveFilter(ChartKind::Categories, both).category.isEmpty());
}

} // namespace
