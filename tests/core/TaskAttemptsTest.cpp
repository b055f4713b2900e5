/*
 * Checks that a task's attempts can stay in their compressed column after the load. Totals, period
 * sums and visits are answered from the column text without building attempt objects until a
 * caller needs them. Loaded builds a one-row TaskTable with an AttData column, newest attempt
 * first, and runs the load's row decoding on it. Parameterized cases then compare the totals read
 * at the load against those that UpdateDataFromAtt computes from the decoded attempts.
 */
#include "core/TaskAttempts.h"

#include "core/TaskRowDecoding.h"
#include "core/TaskTable.h"
#include "lang/Clock.h"
#include "tests/support/DateAt.h"
#include "tests/support/TaskColumnText.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using column_text::Zip;

// A task as the load makes it from an "AttData" text (newest first, as files hold it).
std::unique_ptr<TZB_Task> Loaded(const QByteArray& attData) {
    TaskTable table;
    TaskRow row(u"TSK1"_s);
    row.SetSData(column_text::SDataOf(R"({"Title":"A","Created":"20240101000000"})"));
    row.SetAttData(Zip(attData));
    table.AppendRow(std::move(row));
    DecodedTasks decoded = DecodeTaskRows(table, std::int64_t{1} << 30, 1);
    EXPECT_EQ(decoded.tasks.size(), 1u);
    return std::move(decoded.tasks.at(0).task);
}

struct TotalsCase {
    const char* name;
    QByteArray attData;
};

class LoadedTotalsTest : public testing::TestWithParam<TotalsCase> {};

// The totals read at the load, with the attempts left in their column, are those the decoded
// attempts give.
TEST_P(LoadedTotalsTest, AreThoseOfTheDecodedAttempts) {
    FakeClock clock{At(2024, 6, 20, 12, 0, 0)};
    ScopedClock useClock{clock};
    const auto task = Loaded(GetParam().attData);
    // If the attempts were already decoded here, the comparison would only check one computation
    // against itself.
    ASSERT_TRUE(task->fAttempts.IsUndecoded());
    const std::int64_t allSec = task->fAllSec;
    const std::int32_t count = task->fAttCount;
    const DateTime attBegin = task->fDT_AttBegin;
    const DateTime attEnd = task->fDT_AttEnd;
    const DateTime lastAtt = task->fLastAtt;

    // Calling empty decodes the column, as the next line checks. UpdateDataFromAtt then computes
    // each total from the decoded attempts.
    ASSERT_FALSE(task->fAttempts.empty()); // decodes
    EXPECT_FALSE(task->fAttempts.IsUndecoded());
    task->UpdateDataFromAtt(nullptr);
    EXPECT_EQ(task->fAllSec, allSec);
    EXPECT_EQ(task->fAttCount, count);
    EXPECT_EQ(task->fDT_AttBegin, attBegin);
    EXPECT_EQ(task->fDT_AttEnd, attEnd);
    EXPECT_EQ(task->fLastAtt, lastAtt);
}

// The cases cover attempts out of order, a deleted one, a hand-added one, blank lines, an edited
// begin, an attempt dated before the task's Created stamp, and a column holding only a deleted
// attempt.
INSTANTIATE_TEST_SUITE_P(
    Columns, LoadedTotalsTest,
    testing::Values(
        TotalsCase{"NewestFirst", "20240303090000|30|\r\n20240302090000|20|\r\n20240301090000|10|\r\n"},
        TotalsCase{"OutOfOrderWithDeleted",
                   "20240301090000|10|\r\n20240305090000|50|DEL=1|\r\n20240303090000|30|MAD=1|\r\n"},
        TotalsCase{"EditedBeginAndBlankLines",
                   "\r\n20240302090000|20|LMD=20240302100000|NMD=20240302080000|NMS=25|\r\n\r\n"},
        TotalsCase{"BeforeTheTaskWasCreated", "20231201090000|40|\r\n20240601090000|60|\r\n"},
        TotalsCase{"OnlyDeleted", "20240301090000|10|DEL=1|\r\n"}),
    [](const testing::TestParamInfo<TotalsCase>& param) { return std::string(param.param.name); });

TEST(TaskAttempts, APeriodBeforeOrAfterTheAttemptsIsAnsweredWithoutDecoding) {
    const auto task = Loaded("20240303090000|30|\r\n20240305090000|5|DEL=1|\r\n20240301090000|10|\r\n");
    struct Period {
        DateTime first;
        DateTime last;
        std::int64_t seconds;
        bool decodes;
    };
    // The periods that need no decoding come first, because a decode is not undone and IsUndecoded
    // would stay false for every later period. A period from 9:00 on 1 March to that same moment
    // sums 10 seconds, so both ends are inclusive. All of March sums 10 and 30, leaving out the
    // deleted 5.
    const std::vector<Period> periods = {
        {At(2024, 2, 1), At(2024, 2, 29, 23, 59, 59), 0, false},
        // The deleted attempt counts nowhere, so a period holding only it needs no decoding.
        {At(2024, 3, 4), At(2024, 3, 31), 0, false},
        {At(2024, 3, 1, 9), At(2024, 3, 1, 9), 10, true},
        {At(2024, 3, 1), At(2024, 3, 31), 40, true},
    };
    for (const Period& period : periods) {
        EXPECT_EQ(task->GetTimeBetweenDT(period.first, period.last), period.seconds);
        EXPECT_EQ(task->fAttempts.IsUndecoded(), !period.decodes);
    }
}

TEST(TaskAttempts, AVisitReadsOldestFirstAndKeepsThemInTheColumn) {
    const auto task = Loaded("20240303090000|30|\r\n20240302090000|20|DEL=1|\r\n20240301090000|10|\r\n");
    std::vector<std::int32_t> seconds;
    std::vector<bool> deleted;
    // The column holds attempts newest first, yet ForEach visits them oldest first, deleted ones
    // included. It leaves the column undecoded.
    task->fAttempts.ForEach([&](const TZB_Attempt& attempt) {
        seconds.push_back(attempt.iAllSec);
        deleted.push_back(attempt.bDeleted);
    });
    EXPECT_EQ(seconds, (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(deleted, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(task->fAttempts.IsUndecoded());

    // Indexed access gives the same oldest-first order as the visit.
    ASSERT_EQ(task->fAttempts.size(), 3u);
    EXPECT_EQ(task->fAttempts.front()->iAllSec, 10);
    EXPECT_EQ(task->fAttempts.back()->iAllSec, 30);
}

TEST(TaskAttempts, DamagedAttemptsAreDecodedAtTheLoad) {
    // 99999 seconds is more than a day, so the line is damaged. Such a column is decoded at the
    // load, and its length reads as 0.
    const auto task = Loaded("20240301090000|99999|\r\n");
    EXPECT_FALSE(task->fAttempts.IsUndecoded());
    ASSERT_EQ(task->fAttempts.size(), 1u);
    EXPECT_EQ(task->fAttempts[0]->iAllSec, 0);
}

} // namespace
