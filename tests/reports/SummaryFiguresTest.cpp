/*
 * Runs BuildSummary over hand-made snapshots for each summary tab and checks the three figure
 * blocks, the listed rows with their seconds and percents, and the English captions and link
 * texts. Each SummaryCase fills the snapshot through its arrange function and names the expected
 * results; English texts are set first, because captions and row texts come from the language
 * tables. Every case uses the fixed moment kNow, so today is 15 March 2024 and this month is March
 * 2024.
 */
#include "reports/SummaryFigures.h"

#include "core/text/DurationText.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "tests/reports/SummaryChartTestData.h"
#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace SummaryChartData;

namespace {

const DateTime kNow = At(2024, 3, 15, 14, 0);

// One expected row: title, whole-minute seconds and rounded percent of the listed total.
struct Row {
    QString title;
    std::int64_t seconds;
    int percent;
};

// spent is compared only on the Day and Month tabs; for Clients and Categories, lines is compared
// with the third block instead.
struct SummaryCase {
    const char* name;
    SummaryTab tab;
    bool previous;
    std::function<void(ReportSnapshot&)> arrange;
    QString spent; // block 1
    int lines;
    int completed;
    std::vector<Row> rows;
};

// Lets gtest print a case by its name in failure output instead of as raw bytes.
void PrintTo(const SummaryCase& c, std::ostream* out) {
    *out << c.name;
}

void Nothing(ReportSnapshot&) {}

const SummaryCase kCases[] = {
    {"DayWithoutTime", SummaryTab::Day, false, Nothing, u"0:00"_s, 0, 0, {}},
    {"FiftyNineSecondsTodayIsLeftOut",
     SummaryTab::Day,
     false,
     [](ReportSnapshot& s) { s.tasks.push_back(Task(u"Short"_s, {Att(At(2024, 3, 15, 9), 59)})); },
     u"0:00"_s,
     0,
     0,
     {}},
    {"TodayTruncatedToWholeMinutesLongestFirst",
     SummaryTab::Day,
     false,
     [](ReportSnapshot& s) {
         // A's 119 seconds count as 60 and B counts only today's 3600, so spent is 3660 s = 1:01;
         // 3600/3660 rounds to 98 and 60/3660 to 2.
         s.tasks.push_back(Task(u"A"_s, {Att(At(2024, 3, 15, 9), 119)}, {}, {}, true));
         s.tasks.push_back(Task(u"B"_s, {Att(At(2024, 3, 15, 10), 3600), Att(At(2024, 3, 14, 10), 3600)}));
         // Deleted, yesterday and of negative length: nothing of them counts today.
         s.tasks.push_back(
             Task(u"C"_s, {Att(At(2024, 3, 15, 11), 600, true), Att(At(2024, 3, 15, 12), -4000)}));
     },
     u"1:01"_s,
     2,
     1,
     {{u"B"_s, 3600, 98}, {u"A"_s, 60, 2}}},
    {"YesterdayByTheLink",
     SummaryTab::Day,
     true,
     [](ReportSnapshot& s) {
         // Y starts 30 s before midnight and counts its full 7200 s for yesterday; T starts at
         // midnight today and is left out.
         s.tasks.push_back(Task(u"Y"_s, {Att(At(2024, 3, 14, 23, 59, 30), 7200)}));
         s.tasks.push_back(Task(u"T"_s, {Att(At(2024, 3, 15, 0, 0), 600)}));
     },
     u"2:00"_s,
     1,
     0,
     {{u"Y"_s, 7200, 100}}},
    {"TwelveTasksInTheMonthListTen",
     SummaryTab::Month,
     false,
     [](ReportSnapshot& s) {
         // Task Mi has i × 600 seconds and M1 to M3 are completed; all twelve have time, only the
         // ten longest are listed, and percents are of the listed 45000 s, e.g. 7200/45000 = 16.
         for (int i = 1; i <= 12; ++i)
             s.tasks.push_back(Task(u"M%1"_s.arg(i), {Att(At(2024, 3, i, 9), i * 600)}, {}, {}, i <= 3));
     },
     // The ten longest: 3 to 12 tens of minutes, 75 in all.
     u"12:30"_s,
     12,
     3,
     {{u"M12"_s, 7200, 16},
      {u"M11"_s, 6600, 15},
      {u"M10"_s, 6000, 13},
      {u"M9"_s, 5400, 12},
      {u"M8"_s, 4800, 11},
      {u"M7"_s, 4200, 9},
      {u"M6"_s, 3600, 8},
      {u"M5"_s, 3000, 7},
      {u"M4"_s, 2400, 5},
      {u"M3"_s, 1800, 4}}},
    {"LastMonthAcrossTheYearsLeapDay",
     SummaryTab::Month,
     true,
     [](ReportSnapshot& s) {
         // Last month of kNow is February 2024: the attempt on the 29th counts, the one starting 1
         // March does not.
         s.tasks.push_back(
             Task(u"Leap"_s, {Att(At(2024, 2, 29, 23, 0), 1800), Att(At(2024, 3, 1, 0, 0), 600)}));
     },
     u"0:30"_s,
     1,
     0,
     {{u"Leap"_s, 1800, 100}}},
    {"ClientsThirtyAndTenMinutes",
     SummaryTab::Clients,
     false,
     [](ReportSnapshot& s) {
         // Acme's 1200 + 659 seconds come to 1800 in whole minutes and Beta has 600, so 1800/2400
         // = 75; the Acme row shows its full name with the folder.
         s.tasks.push_back(Task(u"a1"_s, {Att(At(2024, 3, 2, 9), 1200)}, u"CLG-a"_s));
         s.tasks.push_back(Task(u"b1"_s, {Att(At(2024, 3, 3, 9), 600)}, u"CLG-b"_s));
         s.tasks.push_back(Task(u"a2"_s, {Att(At(2024, 3, 4, 9), 659)}, u"CLG-a"_s));
     },
     QString(),
     2,
     0,
     {{u"Clients > Acme"_s, 1800, 75}, {u"Beta"_s, 600, 25}}},
    {"GoneClientIsADash",
     SummaryTab::Clients,
     false,
     [](ReportSnapshot& s) { s.tasks.push_back(Task(u"x"_s, {Att(At(2024, 3, 2, 9), 600)}, u"CLG-gone"_s)); },
     QString(),
     1,
     0,
     {{u"-"_s, 600, 100}}},
    {"CategoriesOfTheMonth",
     SummaryTab::Categories,
     false,
     [](ReportSnapshot& s) {
         // A task without a category is grouped under "-", as is a client uid missing from the
         // snapshot; 1200/1800 rounds to 67 and 600/1800 to 33.
         s.tasks.push_back(Task(u"d"_s, {Att(At(2024, 3, 2, 9), 600)}, {}, u"CTG-dev"_s));
         s.tasks.push_back(Task(u"n"_s, {Att(At(2024, 3, 2, 10), 1200)}, {}, {}));
     },
     QString(),
     2,
     0,
     {{u"-"_s, 1200, 67}, {u"Development"_s, 600, 33}}},
};

class SummaryFiguresCases : public ::testing::TestWithParam<SummaryCase> {
protected:
    // English texts make the captions and the "Total time: " row texts predictable.
    void SetUp() override { SetAppTextsEn(); }
};

TEST_P(SummaryFiguresCases, FiguresAndRows) {
    const SummaryCase& c = GetParam();
    ReportSnapshot store;
    // The same three categories are present in every case; only Acme has a folder prefix.
    AddCategory(store, u"CLG-a"_s, u"Acme"_s, true, u"Clients"_s);
    AddCategory(store, u"CLG-b"_s, u"Beta"_s, true);
    AddCategory(store, u"CTG-dev"_s, u"Development"_s, false);
    c.arrange(store);

    const SummaryFigures figures = BuildSummary(store, c.tab, c.previous, kNow);

    // Only the Day and Month tabs show the task blocks; the others put the line count in the third
    // block.
    const bool taskTab = c.tab == SummaryTab::Day || c.tab == SummaryTab::Month;
    EXPECT_EQ(figures.taskBlocksShown, taskTab);
    if (taskTab) {
        EXPECT_EQ(figures.blocks[0].value, c.spent);
        EXPECT_EQ(figures.blocks[1].value, QString::number(c.lines));
        EXPECT_EQ(figures.blocks[2].value, QString::number(c.completed));
    } else {
        EXPECT_EQ(figures.blocks[2].value, QString::number(c.lines));
    }
    EXPECT_EQ(figures.lineCount, c.lines);
    ASSERT_EQ(figures.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(figures.rows[i].title, c.rows[i].title) << i;
        EXPECT_EQ(figures.rows[i].seconds, c.rows[i].seconds) << i;
        EXPECT_EQ(figures.rows[i].percent, c.rows[i].percent) << i;
        // Each row's text is built from its seconds through SecondsToString, so a change to that
        // format changes the expectation too.
        EXPECT_EQ(figures.rows[i].timeText, u"Total time: "_s + SecondsToString(c.rows[i].seconds, false));
    }
}

// Test names come from each case's name, so those names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Tabs, SummaryFiguresCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// With an empty snapshot only texts are checked: captions hold a \r between their two words, and
// the link names today or yesterday for Day and this or last month for the other tabs.
TEST(SummaryFiguresTexts, CaptionsSubtitlesAndLinksFollowTheTabAndThePeriod) {
    SetAppTextsEn();
    const ReportSnapshot store;
    const SummaryFigures today = BuildSummary(store, SummaryTab::Day, false, kNow);
    EXPECT_EQ(today.blocks[0].caption, u"spent\rtime"_s);
    EXPECT_EQ(today.subtitle, u"Tasks performed"_s);
    EXPECT_EQ(today.linkText, u"Date: Today"_s);
    EXPECT_EQ(BuildSummary(store, SummaryTab::Day, true, kNow).linkText, u"Date: Yesterday"_s);
    const SummaryFigures month = BuildSummary(store, SummaryTab::Month, true, kNow);
    EXPECT_EQ(month.subtitle, u"The longest tasks"_s);
    EXPECT_EQ(month.linkText, u"Period: Last month"_s);
    const SummaryFigures clients = BuildSummary(store, SummaryTab::Clients, false, kNow);
    EXPECT_EQ(clients.blocks[2].caption, u"clients\rin work"_s);
    EXPECT_EQ(clients.subtitle, u"Distribution of time by clients"_s);
    EXPECT_EQ(clients.linkText, u"Period: This month"_s);
    EXPECT_EQ(BuildSummary(store, SummaryTab::Categories, false, kNow).blocks[2].caption,
              u"categories\rin work"_s);
}

TEST(SummaryFiguresPeriods, DayAndMonthAtTheYearsTurn) {
    // Half past midnight on New Year's Day: yesterday is 31 December, the previous Clients period
    // is December 2024, and the current Month period ends on 31 January.
    const DateTime newYear = At(2025, 1, 1, 0, 30);
    EXPECT_EQ(SummaryPeriod(SummaryTab::Day, true, newYear).first, At(2024, 12, 31));
    EXPECT_EQ(SummaryPeriod(SummaryTab::Day, true, newYear).last, At(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(SummaryPeriod(SummaryTab::Clients, true, newYear).first, At(2024, 12, 1));
    EXPECT_EQ(SummaryPeriod(SummaryTab::Month, false, newYear).last, At(2025, 1, 31, 23, 59, 59));
}

// Each INT_MAX-second attempt counts as 2147483640 whole-minute seconds; three give 6442450920,
// beyond what an int holds, which is 1789569 whole hours, and each task is a third, so 33.
TEST(SummaryFiguresHours, ImpossiblyLongAttemptsAddUpWithoutWrapping) {
    SetAppTextsEn();
    ReportSnapshot store;
    // Attempts as long as a stored value can be: the total passes what an int holds.
    for (int i = 0; i < 3; ++i)
        store.tasks.push_back(Task(u"Huge%1"_s.arg(i), {Att(At(2024, 3, 15, 1 + i), 2'147'483'647)}));
    const SummaryFigures figures = BuildSummary(store, SummaryTab::Day, false, kNow);
    const std::int64_t each = 2'147'483'647LL / 60 * 60;
    EXPECT_EQ(figures.totalSeconds, 3 * each);
    EXPECT_EQ(figures.blocks[0].value, HoursAndMinutes(3 * each));
    EXPECT_TRUE(figures.blocks[0].value.startsWith(QString::number(3 * each / 3600) + u':'));
    EXPECT_EQ(figures.rows[0].percent, 33);
}

} // namespace
