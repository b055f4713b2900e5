/*
 * Checks the xlsx report writers and RoundedPercent. Each fixture test fills a ReportSnapshot with
 * categories and tasks, writes a report into a temporary folder and reads it back with
 * XlsxReadBack. It then compares a text picture of the sheet, or single cells and styles, with the
 * expected rows. Most tests use the 4th and 5th of March 2024 as the period and the example tasks.
 * Those tasks sit on either side of the one-minute threshold and the period's edges, so they show
 * what each report counts and what it leaves out.
 */
#include "reports/ReportBuilders.h"

#include "core/text/DateStamp.h"
#include "core/text/DurationText.h"
#include "lang/BuiltinLanguage.h"
#include "lang/RelativeDateText.h"
#include "reports/ReportSnapshot.h"
#include "tests/support/DateAt.h"
#include "tests/support/ReportSheetPicture.h"
#include "tests/support/XlsxReadBack.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ReportAttempt Att(DateTime begin, int seconds, bool deleted = false) {
    return {begin, seconds, deleted};
}

// A task as the store would hold it: its counted time and attempts follow from its attempts.
ReportTask Task(const QString& title, std::vector<ReportAttempt> attempts) {
    ReportTask task;
    task.uid = u"T-"_s + title;
    task.title = title;
    task.displayTitle = title;
    task.attempts = std::move(attempts);
    // The totals cover every attempt not marked deleted, including those outside any period. The
    // Deleted example gets allSec 600 and attCount 1 from its February attempt.
    for (const ReportAttempt& attempt : task.attempts)
        if (!attempt.deleted) {
            task.allSec += attempt.seconds;
            ++task.attCount;
        }
    return task;
}

QString LongDate(DateTime day) {
    QString text;
    DateToLongText(true, text, day);
    return text;
}

QString Period(DateTime first, DateTime last) {
    return LongDate(first) + u" - "_s + LongDate(last);
}

class ReportBuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetAppTextsEn();
        AddCategory(u"CLG-acme"_s, u"Acme"_s, true);
        AddCategory(u"CLG-beta"_s, u"Beta"_s, true);
        AddCategory(u"CTG-dev"_s, u"Development"_s, false);
    }

    void AddCategory(const QString& uid, const QString& title, bool client, const QString& folder = {}) {
        // The third field is the full title: the title alone, or "folder > title", as in "Partners
        // > Gamma" below.
        store.categories.insert(uid,
                                {uid, title, folder.isEmpty() ? title : folder + u" > "_s + title, client});
    }

    // Returns a reference into store.tasks, which the next push_back may move, so callers set
    // fields on it before the next Add.
    ReportTask& Add(ReportTask task) {
        store.tasks.push_back(std::move(task));
        return store.tasks.back();
    }

    // The acceptance examples: two 35-second attempts, 59 seconds, an attempt at 23:50 of the
    // last day and one at 23:50 of the day before the period, a deleted attempt.
    void AddExamples() {
        Add(Task(u"Seventy"_s, {Att(At(2024, 3, 4, 10), 35), Att(At(2024, 3, 4, 11), 35)})).client =
            u"CLG-acme"_s;
        Add(Task(u"FiftyNine"_s, {Att(At(2024, 3, 4, 12), 59)})).client = u"CLG-acme"_s;
        // =Late's leading equals sign must stay text, its attempt runs past midnight into the 6th,
        // and its 90-minute limit shows as 1:30 h.
        ReportTask& late = Add(Task(u"=Late"_s, {Att(At(2024, 3, 5, 23, 50), 7200)}));
        late.completed = true;
        late.completedAt = At(2024, 3, 6, 1, 50, 7);
        late.link = u"https://x"_s;
        late.timeLimitMinutes = 90;
        late.client = u"CLG-beta"_s;
        late.category = u"CTG-dev"_s;
        Add(Task(u"Before"_s, {Att(At(2024, 3, 3, 23, 50), 7200)}));
        Add(Task(u"Deleted"_s, {Att(At(2024, 3, 4, 9), 600, true), Att(At(2024, 2, 1, 9), 600)}));
    }

    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // Every report read back must parse and carry the same sheet name.
    XlsxReadBack Read(const QString& name) {
        const XlsxReadBack back = XlsxReadBack::Read(PathOf(name));
        EXPECT_TRUE(back.Ok()) << back.error.toStdString();
        EXPECT_EQ(back.sheetName, u"Quintavel Zorbatik"_s);
        return back;
    }

    const DateTime first = At(2024, 3, 4);
    const DateTime last = At(2024, 3, 5);
    QTemporaryDir dir;
    ReportSnapshot store;
};

const QString TaskHeader = u"H:Task|Spent time|Completed|Link|Time limit|Plan to complete"_s;

TEST_F(ReportBuildersTest, TheTaskReportCountsWholeMinutesOfAttemptsBegunInThePeriod) {
    AddExamples();
    ASSERT_TRUE(rpt_Tasks(store, PathOf(u"tasks.xlsx"_s), first, last));
    const XlsxReadBack back = Read(u"tasks.xlsx"_s);
    // Seventy's 70 s show as 1 min. FiftyNine's 59 s fall under the threshold, and Before and
    // Deleted lie outside the period. The total of 2:01 h is 70 + 7200 = 7270 s, or 121 minutes,
    // without FiftyNine's 59 s.
    EXPECT_EQ(ReportSheetPicture(back, 2),
              (QStringList{u""_s, u"T:General report for tasks"_s, u"S:"_s + Period(first, last), u""_s,
                           u""_s, TaskHeader, u"MINI"_s, u"R:Seventy|1 min.|No|||"_s,
                           u"R:=Late|2:00 h.|Yes|https://x|1:30 h.|"_s, u"MINI"_s, u"SEP6"_s, u""_s,
                           u"S:Total time: 2:01 h."_s, u"S:Tasks: 2. Of them completed: 1"_s}));
    // Rows 8 and 9 of the sheet: white, then grey.
    EXPECT_EQ(back.Style(8, 2).fillColour, QString());
    EXPECT_EQ(back.Style(9, 2).fillColour, u"FFF7F7F7"_s);
    // =Late is stored as a shared string, not as a formula.
    EXPECT_EQ(back.Cell(9, 2)->type, u"s"_s);
    EXPECT_FALSE(back.Cell(9, 2)->formula);
}

TEST_F(ReportBuildersTest, ThePlannedCompletionReadsInFull) {
    ReportTask& task = Add(Task(u"Planned"_s, {Att(At(2024, 3, 4, 10), 600)}));
    task.planToComplete = At(2024, 3, 20, 14, 30);
    ASSERT_TRUE(rpt_Tasks(store, PathOf(u"plan.xlsx"_s), first, last));
    QString plan;
    // The expected text comes from the same relative-date function, and value(5) is the sixth
    // column, Plan to complete.
    DateTimeToRelativeText(true, false, plan, task.planToComplete);
    EXPECT_EQ(Read(u"plan.xlsx"_s).RowTexts(8, 2).value(5), plan);
}

TEST_F(ReportBuildersTest, TheSelectedTasksCountAllTheirTime) {
    AddExamples();
    // Tasks 0, 1 and 3 are Seventy, FiftyNine and Before. With no period there is no period line
    // and Before's 7200 s count. FiftyNine still makes no row, and the total is again 121 minutes.
    ASSERT_TRUE(rpt_TasksSelected({store.tasks[0], store.tasks[1], store.tasks[3]}, PathOf(u"sel.xlsx"_s)));
    EXPECT_EQ(ReportSheetPicture(Read(u"sel.xlsx"_s), 2),
              (QStringList{u""_s, u"T:General report for tasks"_s, u""_s, u""_s, TaskHeader, u"MINI"_s,
                           u"R:Seventy|1 min.|No|||"_s, u"R:Before|2:00 h.|No|||"_s, u"MINI"_s, u"SEP6"_s,
                           u""_s, u"S:Total time: 2:01 h."_s, u"S:Tasks: 2. Of them completed: 0"_s}));
}

TEST_F(ReportBuildersTest, TheTaskReportByDaysWritesOneBlockPerDayWithTime) {
    AddExamples();
    Add(Task(u"Short"_s, {Att(At(2024, 3, 6, 9), 50)}));
    // Short's single 50 s attempt on the 6th lies inside the period but under the threshold.
    ASSERT_TRUE(rpt_TasksByDays(store, PathOf(u"days.xlsx"_s), first, At(2024, 3, 6)));
    const QStringList head = {u""_s,
                              u"T:General report for tasks by days"_s,
                              u"S:"_s + Period(first, At(2024, 3, 6)),
                              u""_s,
                              u""_s,
                              TaskHeader,
                              u"MINI"_s};
    const QStringList day4 = {u"S:"_s + LongDate(first),   u"MINI"_s, u"SEP6"_s, u"MINI"_s,
                              u"R:Seventy|1 min.|No|||"_s, u"MINI"_s, u"SEP6"_s, u"MINI"_s,
                              u"P:Total time: 1 min."_s,   u""_s,     u"MINI"_s};
    const QStringList day5 = {u"S:"_s + LongDate(last),
                              u"MINI"_s,
                              u"SEP6"_s,
                              u"MINI"_s,
                              u"R:=Late|2:00 h.|Yes|https://x|1:30 h.|"_s,
                              u"MINI"_s,
                              u"SEP6"_s,
                              u"MINI"_s,
                              u"P:Total time: 2:00 h."_s,
                              u""_s,
                              u"MINI"_s};
    // The 6th has only 50 seconds: no block at all.
    EXPECT_EQ(ReportSheetPicture(Read(u"days.xlsx"_s), 2), head + day4 + day5);

    ASSERT_TRUE(rpt_TasksByDays(store, PathOf(u"one.xlsx"_s), first, first));
    // A one-day period gives the heading rows plus only the block for the 4th.
    EXPECT_EQ(ReportSheetPicture(Read(u"one.xlsx"_s), 2).mid(head.size()), day4);
}

TEST_F(ReportBuildersTest, SpentTimeByDaysSkipsDaysOfAMinuteOrLessAndCountsEachCalendarDayOnce) {
    // The last Sunday of March: the clocks go forward here; 02:30 exists as wall-clock time.
    Add(Task(u"a"_s,
             {Att(At(2024, 3, 30, 10), 30), Att(At(2024, 3, 31, 2, 30), 90), Att(At(2024, 4, 1, 9), 60)}));
    Add(Task(u"b"_s, {Att(At(2024, 3, 30, 11), 31), Att(At(2024, 3, 31, 23, 59, 59), 45)}));
    // The 30th has 30 + 31 = 61 s (1 min.), the 31st has 90 + 45 = 135 s (2 min.), and the 1st has
    // exactly 60 s and is skipped. The total of 3 min. comes from 196 s; counting the 1st would
    // give 256 s, or 4 min.
    ASSERT_TRUE(rpt_SpentTimeByDays(store, PathOf(u"spent.xlsx"_s), At(2024, 3, 30), At(2024, 4, 1)));
    EXPECT_EQ(ReportSheetPicture(Read(u"spent.xlsx"_s), 2),
              (QStringList{u"T:Time spent report"_s, u"S:"_s + Period(At(2024, 3, 30), At(2024, 4, 1)), u""_s,
                           u""_s, u"H:Date|Spent time"_s, u"MINI"_s,
                           u"R:"_s + LongDate(At(2024, 3, 30)) + u"|1 min."_s,
                           u"R:"_s + LongDate(At(2024, 3, 31)) + u"|2 min."_s, u"MINI"_s, u"SEP2"_s,
                           u"MINI"_s, u"P:Total time: 3 min."_s, u""_s, u"MINI"_s}));
}

TEST_F(ReportBuildersTest, AttemptsByDaysListEveryAttemptWithStartAndEnd) {
    AddExamples();
    Add(Task(u"Morning"_s, {Att(At(2024, 3, 5, 9, 5, 40), 600), Att(At(2024, 3, 5, 8), 5)}));
    ASSERT_TRUE(rpt_AttemptsByDays(store, PathOf(u"att.xlsx"_s), first, last));
    // End times are start plus length cut to the minute: 09:05:40 + 600 s ends at 09:15:40 and
    // shows as 09:15. The 4th totals 35 + 35 + 59 = 129 s; the 5th totals 5 + 600 + 7200 = 7805 s,
    // or 2:10 h.
    EXPECT_EQ(
        ReportSheetPicture(Read(u"att.xlsx"_s), 2),
        (QStringList{u"T:Task time report"_s, u"S:"_s + Period(first, last), u""_s, u""_s, u"H:Time|Task"_s,
                     u"MINI"_s,
                     // the 4th: no threshold, the deleted attempt nowhere
                     u"S:"_s + LongDate(first), u"MINI"_s, u"SEP2"_s, u"MINI"_s, u"R:10:00 - 10:00|Seventy"_s,
                     u"R:11:00 - 11:00|Seventy"_s, u"R:12:00 - 12:00|FiftyNine"_s, u"MINI"_s, u"SEP2"_s,
                     u"MINI"_s, u"P:Total time: "_s + SecondsToString(129, false), u""_s, u"MINI"_s,
                     // the 5th: sorted by start; past midnight shows the next day's hour
                     u"S:"_s + LongDate(last), u"MINI"_s, u"SEP2"_s, u"MINI"_s, u"R:08:00 - 08:00|Morning"_s,
                     u"R:09:05 - 09:15|Morning"_s, u"R:23:50 - 01:50|=Late"_s, u"MINI"_s, u"SEP2"_s,
                     u"MINI"_s, u"P:Total time: 2:10 h."_s, u""_s, u"MINI"_s}));
}

TEST_F(ReportBuildersTest, CompletedTasksShowTheirWholeTimeAndAverages) {
    struct Case {
        const char* what;
        bool withCompleted;
        QStringList rows;
        QString averageTime;
        QString averageAttempts;
    };
    // Long has 60 + 3600 + 1 + 1 + 1 = 3663 s (1:01 h) over five attempts, and Two has 150 s over
    // two. Tiny's 59 s and the uncompleted Open task make no row. The averages cover the two rows:
    // (3663 + 150) / 2 = 1906.5 s shows as 31 min., and 7 / 2 = 3.5 attempts shows as 3.
    const Case cases[] = {
        {"none completed", false, {}, u"S:Average time: 0"_s, u"S:Average attempt: 0"_s},
        {"two completed",
         true,
         {u"R:Two|2 min.|2"_s, u"R:Long|1:01 h.|5"_s},
         u"S:Average time: 31 min."_s,
         u"S:Average attempt: 3"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty task list and writes the same file again.
        store.tasks.clear();
        Add(Task(u"Open"_s, {Att(At(2024, 3, 4, 9), 900)}));
        if (c.withCompleted) {
            // The whole time counts, also what lies before the period.
            Add(Task(u"Long"_s,
                     {Att(At(2024, 3, 4, 9), 60), Att(At(2024, 1, 1, 9), 3600), Att(At(2024, 1, 2, 9), 1),
                      Att(At(2024, 1, 3, 9), 1), Att(At(2024, 1, 4, 9), 1)}))
                .completed = true;
            Add(Task(u"Two"_s, {Att(At(2024, 3, 4, 10), 100), Att(At(2024, 3, 5, 10), 50)})).completed = true;
            Add(Task(u"Tiny"_s, {Att(At(2024, 3, 4, 11), 59)})).completed = true;
        }
        ASSERT_TRUE(rpt_TimeCompleted(store, PathOf(u"done.xlsx"_s), first, last));
        const QStringList expected =
            QStringList{u"T:Task time report"_s,
                        u"S:"_s + Period(first, last),
                        u""_s,
                        u""_s,
                        u"H:Task|Spent time|Attempts"_s,
                        u"MINI"_s} +
            c.rows + QStringList{u"MINI"_s, u"SEP3"_s, u""_s, c.averageTime, c.averageAttempts};
        EXPECT_EQ(ReportSheetPicture(Read(u"done.xlsx"_s), 2), expected);
    }
}

TEST_F(ReportBuildersTest, AClientOrCategoryReportHoldsOnlyItsTasks) {
    AddExamples();
    // FiftyNine also belongs to Acme but stays under a minute, so the Acme report has one task
    // row.
    ASSERT_TRUE(rpt_CatCli(store, u"CLG-acme"_s, PathOf(u"acme.xlsx"_s), first, last));
    QStringList picture = ReportSheetPicture(Read(u"acme.xlsx"_s), 2);
    EXPECT_EQ(picture.value(1), u"T:Client report: Acme"_s);
    EXPECT_EQ(picture.mid(7, 2), (QStringList{u"R:Seventy|1 min.|No|||"_s, u"MINI"_s}));
    EXPECT_EQ(picture.last(), u"S:Tasks: 1. Of them completed: 0"_s);

    ASSERT_TRUE(rpt_CatCli(store, u"CTG-dev"_s, PathOf(u"dev.xlsx"_s), first, last));
    picture = ReportSheetPicture(Read(u"dev.xlsx"_s), 2);
    EXPECT_EQ(picture.value(1), u"T:Category report: Development"_s);
    EXPECT_EQ(picture.value(7), u"R:=Late|2:00 h.|Yes|https://x|1:30 h.|"_s);

    QString error;
    // A uid missing from the categories fails with a reason and writes no file.
    EXPECT_FALSE(rpt_CatCli(store, u"CLG-gone"_s, PathOf(u"gone.xlsx"_s), first, last, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(PathOf(u"gone.xlsx"_s)));
}

TEST_F(ReportBuildersTest, TimeDistributionShowsRoundedSharesOfNamedClients) {
    AddCategory(u"CLG-gamma"_s, u"Gamma"_s, true, u"Partners"_s);
    struct Case {
        const char* what;
        std::vector<std::pair<QString, int>> clientSeconds;
        QStringList rows;
        QString total;
    };
    // In the second case Beta's 12000 s are 200 min (3:20 h), and with Acme's 60 s the total is
    // 12060 s (3:21 h). Beta's 99.5% share rounds to the even 100, Acme's 0.5% shows as <1%, and
    // the longer Beta row comes first.
    const Case cases[] = {
        {"three equal clients",
         {{u"CLG-acme"_s, 60}, {u"CLG-beta"_s, 60}, {u"CLG-gamma"_s, 60}},
         {u"R:Acme|1 min.|33%"_s, u"R:Beta|1 min.|33%"_s, u"R:Partners > Gamma|1 min.|33%"_s},
         u"S:Total time: 3 min."_s},
        {"a small share",
         {{u"CLG-acme"_s, 60}, {u"CLG-beta"_s, 12000}},
         {u"R:Beta|3:20 h.|100%"_s, u"R:Acme|1 min.|<1%"_s},
         u"S:Total time: 3:21 h."_s},
        {"time without a client counts in the total only; under a minute is dropped",
         {{u"CLG-acme"_s, 90}, {QString(), 60}, {u"CLG-gone"_s, 60}, {u"CLG-beta"_s, 59}},
         {u"R:Acme|1 min.|33%"_s},
         u"S:Total time: 3 min."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.tasks.clear();
        // Each task starts at its own hour of the 4th, so all fall inside the period.
        int hour = 0;
        for (const auto& [client, seconds] : c.clientSeconds) {
            Add(Task(u"t"_s + QString::number(hour), {Att(At(2024, 3, 4, hour), seconds)})).client = client;
            ++hour;
        }
        // true asks for the client distribution; the next test passes false for categories.
        ASSERT_TRUE(rpt_TimeDistr(store, PathOf(u"distr.xlsx"_s), true, first, last));
        const QStringList expected = QStringList{u"T:Client time allocation report"_s,
                                                 u"S:"_s + Period(first, last),
                                                 u""_s,
                                                 u""_s,
                                                 u"H:Client|Spent time|Procent"_s,
                                                 u"MINI"_s} +
                                     c.rows + QStringList{u"MINI"_s, u"SEP3"_s, u""_s, c.total};
        EXPECT_EQ(ReportSheetPicture(Read(u"distr.xlsx"_s), 2), expected);
    }
}

TEST_F(ReportBuildersTest, TimeDistributionByCategoryUsesTheCategoryTexts) {
    AddExamples();
    ASSERT_TRUE(rpt_TimeDistr(store, PathOf(u"cat.xlsx"_s), false, first, last));
    const QStringList picture = ReportSheetPicture(Read(u"cat.xlsx"_s), 2);
    EXPECT_EQ(picture.value(0), u"T:Time allocation report for categories"_s);
    EXPECT_EQ(picture.value(4), u"H:Category|Spent time|Procent"_s);
    EXPECT_EQ(picture.value(6), u"R:Development|2:00 h.|98%"_s); // 120 of 122 minutes; the rest has none
}

TEST(RoundedPercentTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        std::int64_t part;
        std::int64_t total;
        int percent;
    };
    // 1/8 = 12.5 rounds down to 12 and 3/8 = 37.5 rounds up to 38, each to the even neighbour.
    // 1/200 = 0.5 gives 0, 3/200 = 1.5 gives 2, and a zero part or zero total gives 0.
    const Case cases[] = {{1, 3, 33},  {2, 3, 67},  {1, 8, 12},  {3, 8, 38}, {5, 8, 62},
                          {1, 200, 0}, {3, 200, 2}, {1, 1, 100}, {0, 5, 0},  {5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundedPercent(c.part, c.total), c.percent) << c.part << "/" << c.total;
}

TEST_F(ReportBuildersTest, TheDataExportIsATypedTableOfThePeriodsTasks) {
    AddExamples();
    // Seventy's link is only a scheme and its category is unknown, so the export writes an empty
    // link and "-", the same as for FiftyNine's missing category.
    store.tasks[0].link = u"https://"_s;
    store.tasks[0].category = u"CTG-gone"_s;
    ASSERT_TRUE(rpt_DataExport(store, PathOf(u"export.xlsx"_s), first, last));
    const XlsxReadBack back = Read(u"export.xlsx"_s);
    EXPECT_EQ(back.RowTexts(1), (QStringList{u"Task"_s, u"Time (sec)"_s, u"Completed"_s, u"Complete date"_s,
                                             u"Client"_s, u"Category"_s, u"Link"_s}));
    // The store's order, no threshold; the task before the period and the deleted one are absent.
    EXPECT_EQ(back.RowTexts(2),
              (QStringList{u"Seventy"_s, u"70"_s, u"0"_s, u""_s, u"Acme"_s, u"-"_s, u""_s}));
    EXPECT_EQ(back.RowTexts(3),
              (QStringList{u"FiftyNine"_s, u"59"_s, u"0"_s, u""_s, u"Acme"_s, u"-"_s, u""_s}));
    EXPECT_EQ(back.Text(4, 1), u"=Late"_s);
    EXPECT_EQ(back.Cell(4, 1)->type, u"s"_s);
    EXPECT_EQ(back.Cell(4, 2)->type, u"n"_s);
    EXPECT_EQ(back.Text(4, 2), u"7200"_s);
    EXPECT_EQ(back.Text(4, 3), u"1"_s);
    EXPECT_NEAR(back.Text(4, 4).toDouble(), At(2024, 3, 6, 1, 50, 7).ToSerial(), 1e-9);
    // The completion date is a numeric serial with a date number format; the header cells share
    // one bold style.
    EXPECT_TRUE(back.Style(4, 4).numberFormat.startsWith(u"yyyy"));
    EXPECT_EQ(back.RowTexts(4).mid(4), (QStringList{u"Beta"_s, u"Development"_s, u"https://x"_s}));
    EXPECT_EQ(back.LastRow(), 4);
    EXPECT_EQ(back.Cell(1, 1)->style, back.Cell(1, 2)->style);
    EXPECT_TRUE(back.Style(1, 1).bold);
}

// Every report on the examples, read back whole. With ZB_REPORT_SAMPLES set the files stay in
// that folder, for scripts/check-reports-open.sh to open in a spreadsheet program.
TEST_F(ReportBuildersTest, EveryReportReadsBack) {
    AddExamples();
    const QString keep = qEnvironmentVariable("ZB_REPORT_SAMPLES");
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    const auto path = [&folder](const char* name) { return folder + u'/' + QString::fromLatin1(name); };
    // A copy of all five example tasks, used by the selected-tasks report.
    const std::vector<ReportTask> selected(store.tasks.begin(), store.tasks.end());
    const std::pair<const char*, bool> written[] = {
        {"01-tasks.xlsx", rpt_Tasks(store, path("01-tasks.xlsx"), first, last)},
        {"02-tasks-by-days.xlsx", rpt_TasksByDays(store, path("02-tasks-by-days.xlsx"), first, last)},
        {"03-spent-time.xlsx", rpt_SpentTimeByDays(store, path("03-spent-time.xlsx"), first, last)},
        {"04-attempts.xlsx", rpt_AttemptsByDays(store, path("04-attempts.xlsx"), first, last)},
        {"05-completed.xlsx", rpt_TimeCompleted(store, path("05-completed.xlsx"), first, last)},
        {"06-client.xlsx", rpt_CatCli(store, u"CLG-beta"_s, path("06-client.xlsx"), first, last)},
        {"07-category.xlsx", rpt_CatCli(store, u"CTG-dev"_s, path("07-category.xlsx"), first, last)},
        {"08-clients.xlsx", rpt_TimeDistr(store, path("08-clients.xlsx"), true, first, last)},
        {"09-categories.xlsx", rpt_TimeDistr(store, path("09-categories.xlsx"), false, first, last)},
        {"10-export.xlsx", rpt_DataExport(store, path("10-export.xlsx"), first, last)},
        {"11-selected.xlsx", rpt_TasksSelected(selected, path("11-selected.xlsx"))},
    };
    // Each report must be written, parse, and hold at least one cell.
    for (const auto& [name, ok] : written) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ok);
        const XlsxReadBack back = XlsxReadBack::Read(path(name));
        EXPECT_TRUE(back.Ok()) << back.error.toStdString();
        EXPECT_FALSE(back.cells.isEmpty());
    }
}

TEST_F(ReportBuildersTest, BadInputGivesAReportOrAReasonNeverACrash) {
    // The inputs are a 10000-character title with control characters, a start in 2090, and
    // attempts of -500 s and 120 s that sum to -380.
    Add(Task(QString(10000, u'x') + u"\u0001\u0007"_s, {Att(At(2024, 3, 4, 9), 600)}));
    Add(Task(u"future"_s, {Att(At(2090, 1, 1, 9), 600)}));
    Add(Task(u"negative"_s, {Att(At(2024, 3, 4, 9), -500), Att(At(2024, 3, 4, 10), 120)}));
    // Fifty years, given back to front.
    ASSERT_TRUE(rpt_TasksByDays(store, PathOf(u"long.xlsx"_s), At(2100, 12, 31), At(2050, 1, 1)));
    ASSERT_TRUE(rpt_Tasks(store, PathOf(u"all.xlsx"_s), At(2000, 1, 1), At(2100, 1, 1)));
    const XlsxReadBack back = Read(u"all.xlsx"_s);
    // Equal times keep the store's order; a sum below zero is under a minute and left out.
    EXPECT_EQ(back.Text(8, 2), store.tasks[0].title);
    // Both 600 s tasks appear: the long title in row 8 and future in row 9.
    EXPECT_EQ(back.FindRow(u"future"_s, 2), 9);
    EXPECT_EQ(back.FindRow(u"negative"_s, 2), 0);
    QString error;
    // Using a folder as the output path fails with a reason.
    EXPECT_FALSE(rpt_Tasks(store, dir.path(), first, last, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
