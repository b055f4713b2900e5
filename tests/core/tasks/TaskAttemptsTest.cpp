/*
 * Tests that a task loaded from its stored attempts column keeps the attempts packed and undecoded
 * until the list itself is needed. Meanwhile totals, period sums and per-attempt facts are
 * answered from the packed form. Loaded runs a single row through DecodeTaskRows. Each test then
 * checks that the packed answers match those of the fully decoded list, and that calling empty or
 * size on the list decodes it. Attempts that PackedAttempt cannot hold exactly are decoded at the
 * load instead.
 */
#include "core/tasks/TaskAttempts.h"

#include "core/database/TaskRowDecoding.h"
#include "core/database/TaskTable.h"
#include "core/tasks/PackedAttempt.h"
#include "lang/Clock.h"
#include "tests/support/DateAt.h"
#include "tests/support/TaskColumnText.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using column_text::Zip;

// A task as the load makes it from an "AttData" text (newest first, as files hold it).
std::unique_ptr<TZB_Task> Loaded(const QByteArray& attData) {
    // A single task row with a title, a creation stamp and a compressed attempts column, as a
    // stored row holds them.
    TaskTable table;
    TaskRow row(u"TSK1"_s);
    row.SetSData(column_text::SDataOf(R"({"Title":"A","Created":"20240101000000"})"));
    row.SetAttData(Zip(attData));
    table.AppendRow(std::move(row));
    // Exactly one task is expected back from the one row.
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
    // A fixed clock keeps any total that depends on the current time the same at the load and
    // after decoding.
    FakeClock clock{At(2024, 6, 20, 12, 0, 0)};
    ScopedClock useClock{clock};
    const auto task = Loaded(GetParam().attData);
    ASSERT_TRUE(task->fAttempts.IsUndecoded());
    const std::int64_t allSec = task->fAllSec;
    const std::int32_t count = task->fAttCount;
    const DateTime attBegin = task->fDT_AttBegin;
    const DateTime attEnd = task->fDT_AttEnd;
    const DateTime lastAtt = task->fLastAtt;

    // empty() decodes the list, so IsUndecoded turns false. UpdateDataFromAtt then recomputes the
    // totals from the decoded attempts, for comparison with those read at the load.
    ASSERT_FALSE(task->fAttempts.empty()); // decodes
    EXPECT_FALSE(task->fAttempts.IsUndecoded());
    task->UpdateDataFromAtt(nullptr);
    EXPECT_EQ(task->fAllSec, allSec);
    EXPECT_EQ(task->fAttCount, count);
    EXPECT_EQ(task->fDT_AttBegin, attBegin);
    EXPECT_EQ(task->fDT_AttEnd, attEnd);
    EXPECT_EQ(task->fLastAtt, lastAtt);
}

// The cases cover newest-first and shuffled order, deleted and edited attempts, blank lines,
// attempts before the task's creation or far ahead, and second counts up to the largest 32-bit
// value.
INSTANTIATE_TEST_SUITE_P(
    Columns, LoadedTotalsTest,
    testing::Values(
        TotalsCase{"NewestFirst", "20240303090000|30|\r\n20240302090000|20|\r\n20240301090000|10|\r\n"},
        TotalsCase{"OutOfOrderWithDeleted",
                   "20240301090000|10|\r\n20240305090000|50|DEL=1|\r\n20240303090000|30|MAD=1|\r\n"},
        TotalsCase{"EditedBeginAndBlankLines",
                   "\r\n20240302090000|20|LMD=20240302100000|NMD=20240302080000|NMS=25|\r\n\r\n"},
        TotalsCase{"BeforeTheTaskWasCreated", "20231201090000|40|\r\n20240601090000|60|\r\n"},
        TotalsCase{"OnlyDeleted", "20240301090000|10|DEL=1|\r\n"},
        TotalsCase{"FarAhead", "21300101090000|86400|\r\n20400101090000|10|\r\n"},
        TotalsCase{"LongerThanADay", "20240305090000|90061|\r\n20240301090000|2147483647|\r\n"}),
    [](const testing::TestParamInfo<TotalsCase>& param) { return std::string(param.param.name); });

TEST(TaskAttempts, PeriodsAreAnsweredWithoutDecoding) {
    // The attempt on 5 March is deleted, so only the 30-second and 10-second attempts count.
    const auto task = Loaded("20240303090000|30|\r\n20240305090000|5|DEL=1|\r\n20240301090000|10|\r\n");
    struct Period {
        DateTime first;
        DateTime last;
        std::int64_t seconds;
    };
    // February holds nothing, and 4 to 31 March holds only the deleted attempt. The single instant
    // of 09:00 on 1 March catches that attempt's 10 seconds, and all of March gives 30 plus 10,
    // which is 40.
    for (const Period& period :
         {Period{At(2024, 2, 1), At(2024, 2, 29, 23, 59, 59), 0},
          Period{At(2024, 3, 4), At(2024, 3, 31), 0}, // only the deleted one
          Period{At(2024, 3, 1, 9), At(2024, 3, 1, 9), 10}, Period{At(2024, 3, 1), At(2024, 3, 31), 40}})
        EXPECT_EQ(task->GetTimeBetweenDT(period.first, period.last), period.seconds);
    // Answering the periods never decoded the list.
    EXPECT_TRUE(task->fAttempts.IsUndecoded());
}

TEST(TaskAttempts, TheFactsReadOldestFirstAndTheListDecodesOnce) {
    const auto task = Loaded("20240303090000|30|\r\n20240302090000|20|DEL=1|\r\n20240301090000|10|\r\n");
    std::vector<std::int32_t> seconds;
    std::vector<bool> deleted;
    // ForEachFacts gives the attempts oldest first, though the column holds them newest first. It
    // keeps each deleted flag and leaves the list undecoded.
    task->fAttempts.ForEachFacts([&](const AttemptFacts& attempt) {
        seconds.push_back(attempt.seconds);
        deleted.push_back(attempt.deleted);
    });
    EXPECT_EQ(seconds, (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(deleted, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(task->fAttempts.IsUndecoded());

    // size() decodes the list, and the decoded list keeps the same oldest-first order.
    ASSERT_EQ(task->fAttempts.size(), 3u);
    EXPECT_FALSE(task->fAttempts.IsUndecoded());
    EXPECT_EQ(task->fAttempts.front()->iAllSec, 10);
    EXPECT_EQ(task->fAttempts.back()->iAllSec, 30);
    EXPECT_TRUE(task->fAttempts[1]->bDeleted);
}

// What would not read back the same from the packed facts is decoded at the load.
TEST(TaskAttempts, DamagedOrUnpackableAttemptsAreDecodedAtTheLoad) {
    struct Case {
        QByteArray attData;
        std::int32_t seconds;
    };
    // Negative seconds decode as 0, and a begin in 1965 lies before the packed range. Both are
    // decoded at the load, and the task's total follows the decoded value.
    for (const Case& c : {Case{"20240301090000|-5|\r\n", 0}, Case{"19650301090000|70|\r\n", 70}}) {
        SCOPED_TRACE(c.attData.toStdString());
        const auto task = Loaded(c.attData);
        EXPECT_FALSE(task->fAttempts.IsUndecoded());
        ASSERT_EQ(task->fAttempts.size(), 1u);
        EXPECT_EQ(task->fAttempts[0]->iAllSec, c.seconds);
        EXPECT_EQ(task->fAllSec, c.seconds);
    }
}

TEST(PackedAttempt, KeepsTheFactsWithinItsRangeAndRefusesTheRest) {
    struct Case {
        DateTime begin;
        std::int32_t seconds;
        bool deleted;
        bool packs;
    };
    // Begins from 2000-01-01 to 2136-02-07, and seconds from 0 to the largest int32, pack exactly.
    // A begin a second before 2000, a begin in 2137, a begin with half a second, or negative
    // seconds are refused.
    for (const Case& c :
         {Case{At(2000, 1, 1), 0, false, true}, Case{At(2136, 2, 7), 86400, true, true},
          Case{At(2024, 3, 1), 3 * 86400 + 7, true, true},
          Case{At(2024, 3, 1), std::numeric_limits<std::int32_t>::max(), true, true},
          Case{At(1999, 12, 31, 23, 59, 59), 10, false, false}, Case{At(2137, 1, 1), 10, false, false},
          Case{At(2024, 3, 1, 9, 0, 0, 500), 10, false, false}, Case{At(2024, 3, 1), -1, false, false}}) {
        // The begin in milliseconds identifies a failing case.
        SCOPED_TRACE(c.begin.Ms());
        TZB_Attempt attempt;
        attempt.dtBegin = c.begin;
        attempt.iAllSec = c.seconds;
        attempt.bDeleted = c.deleted;
        const auto packed = PackedAttempt::Of(attempt);
        ASSERT_EQ(packed.has_value(), c.packs);
        if (!packed)
            continue;
        EXPECT_EQ(packed->Facts().begin, c.begin);
        EXPECT_EQ(packed->Facts().seconds, c.seconds);
        EXPECT_EQ(packed->Facts().deleted, c.deleted);
    }
}

} // namespace
