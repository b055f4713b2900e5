#include "core/database/TaskRowDecoding.h"

#include "core/database/StreamCompression.h"
#include "core/database/TaskSData.h"
#include "core/database/TaskTable.h"
#include "core/tasks/TaskAttData.h"
#include "lang/Clock.h"
#include "tests/support/DateAt.h"

#include "tests/support/TaskColumnText.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using column_text::SDataOf;
using column_text::Zip;

// Rows of every kind a file holds, good and damaged, many more than one run of rows.
TaskTable MixedTable(int rowCount) {
    TaskTable table;
    for (int n = 0; n < rowCount; ++n) {
        TaskRow row(u"TSK%1"_s.arg(n));
        switch (n % 6) {
        case 0:
            row.SetSData(SDataOf(
                R"({"Title":"Task )" + QByteArray::number(n) +
                R"(","LabelColor":"0100000000","Created":"20240102030405","CheckLists":[{"ID":"L","Items":[{"ID":"I","Title":"x","IsChecked":true}]}]})"));
            break;
        case 1:
            row.SetSData(SDataOf("not an object"));
            break;
        case 2:
            row.SetSData(SDataOf(R"({"Title":"Bad date","Created":"20241399000000"})"));
            break;
        case 3:
            row.SetBase64(TaskColumn::SData, "!!!!");
            break;
        default:
            row.SetSData(SDataOf(R"({"Title":"Plain","Link":"trello.com/c/abc"})"));
            break;
        }
        // The file holds the newest first.
        QByteArray attempts;
        for (int a = n % 40 - 1; a >= 0; --a)
            attempts +=
                "2024061009" + QByteArray::number(10 + a) + "00|" + QByteArray::number(60 + a) + "|\r\n";
        if (n % 7 == 0)
            attempts += "20249999000000|5|\r\n";
        // Some streams are cut short: what inflates before the cut is read.
        if (!attempts.isEmpty())
            row.SetAttData(n % 11 == 0 ? Zip(attempts).chopped(9) : Zip(attempts));
        if (n % 5 == 0)
            row.SetMemo(QByteArray(300 + n, static_cast<char>(n)));
        table.AppendRow(std::move(row));
    }
    return table;
}

TEST(TaskRowDecoding, SeveralThreadsGiveTheTasksOneThreadGives) {
    // A damaged creation time reads as now.
    FakeClock clock{At(2024, 6, 20, 12, 0, 0)};
    ScopedClock useClock{clock};
    const TaskTable table = MixedTable(500);
    const DecodedTasks alone = DecodeTaskRows(table, std::int64_t{1} << 30, 1);
    const DecodedTasks together = DecodeTaskRows(table, std::int64_t{1} << 30, 4);
    ASSERT_FALSE(alone.budgetSpent);
    ASSERT_FALSE(together.budgetSpent);
    ASSERT_EQ(alone.tasks.size(), 500u);
    ASSERT_EQ(together.tasks.size(), 500u);
    int unreadable = 0;
    int damaged = 0;
    for (size_t n = 0; n < alone.tasks.size(); ++n) {
        const DecodedTask& a = alone.tasks[n];
        const DecodedTask& b = together.tasks[n];
        ASSERT_TRUE(a.task && b.task) << n;
        EXPECT_EQ(b.task->fUID, u"TSK%1"_s.arg(n));
        EXPECT_EQ(a.task->fUID, b.task->fUID);
        EXPECT_EQ(TaskSDataText(*a.task), TaskSDataText(*b.task)) << n;
        EXPECT_EQ(TaskAttDataText(a.task->fAttempts.List(), nullptr),
                  TaskAttDataText(b.task->fAttempts.List(), nullptr))
            << n;
        EXPECT_EQ(a.task->fMS_Memo, b.task->fMS_Memo) << n;
        EXPECT_EQ(a.task->fAllSec, b.task->fAllSec) << n;
        EXPECT_EQ(a.task->fLinkType, b.task->fLinkType) << n;
        EXPECT_EQ(a.valuesUnreadable, b.valuesUnreadable) << n;
        // Not an object, or Base64 that decodes to nothing: the stored column is kept.
        EXPECT_EQ(b.valuesColumnDamaged, n % 6 == 1 || n % 6 == 3) << n;
        EXPECT_EQ(a.damagedValue, b.damagedValue) << n;
        EXPECT_EQ(b.attemptsColumnDamaged, n % 11 == 0 && (n % 40 != 0 || n % 7 == 0)) << n;
        EXPECT_EQ(a.task->fAttempts.HoldsDamagedColumn(), b.task->fAttempts.HoldsDamagedColumn()) << n;
        // The labels are left to the store: the decoding never touches the label pack.
        EXPECT_EQ(b.labelFlags, n % 6 == 0 ? std::optional<QString>(u"0100000000"_s) : std::nullopt) << n;
        EXPECT_TRUE(b.task->fLabColors.isEmpty()) << n;
        unreadable += b.valuesUnreadable ? 1 : 0;
        damaged += b.damagedValue ? 1 : 0;
    }
    // The table's damage was found, on every row that has it.
    EXPECT_EQ(unreadable, 84);
    EXPECT_GT(damaged, 500 / 6);
    // Memory keeps the oldest attempt first.
    const TZB_Task& busy = *together.tasks[39].task;
    ASSERT_EQ(busy.fAttempts.size(), 39u);
    EXPECT_LT(busy.fAttempts.front()->dtBegin, busy.fAttempts.back()->dtBegin);
}

// A loaded note is held once: the task's note and its row's column are one buffer, whichever
// thread decoded the row, and the store's reading of it leaves it so.
TEST(TaskRowDecoding, TheNoteSharesItsRowsBuffer) {
    TaskTable table;
    ASSERT_EQ(table.LoadFromBytes(MixedTable(200).ToBytes()).result, TaskTable::LoadResult::Loaded);
    for (const int threads : {1, 4}) {
        const DecodedTasks decoded = DecodeTaskRows(table, std::int64_t{1} << 30, threads);
        int notes = 0;
        for (size_t n = 0; n < decoded.tasks.size(); ++n) {
            const TZB_Task& task = *decoded.tasks[n].task;
            const TaskRow& row = table.RowAt(static_cast<qsizetype>(n));
            ASSERT_EQ(task.fMS_Memo.isEmpty(), n % 5 != 0) << n;
            if (task.fMS_Memo.isEmpty())
                continue;
            ++notes;
            EXPECT_TRUE(task.fHaveMemo) << n;
            EXPECT_EQ(task.fMS_Memo.constData(), row.Memo().constData()) << n;
            EXPECT_EQ(task.fMS_Memo, QByteArray(300 + static_cast<int>(n), static_cast<char>(n))) << n;
        }
        EXPECT_EQ(notes, 40) << threads;
    }
    // The save hands the note back to the row as the same buffer.
    const DecodedTasks decoded = DecodeTaskRows(table, std::int64_t{1} << 30, 1);
    TaskRow saved(u"TSK0"_s);
    saved.SetMemo(decoded.tasks[0].task->fMS_Memo);
    EXPECT_EQ(saved.Memo().constData(), table.RowAt(0).Memo().constData());
}

// A ten-year file repeats a few dozen client, category and group ids in thousands of tasks: equal
// ids share one string per decoding thread, with the values read as they are.
TEST(TaskRowDecoding, EqualIdsShareOneString) {
    constexpr int RowCount = 600;
    TaskTable table;
    for (int n = 0; n < RowCount; ++n) {
        TaskRow row(u"TSK%1"_s.arg(n));
        // The category is written escaped on odd rows: the same text all the same.
        const QByteArray category =
            n % 2 ? R"(CT\u0047)" + QByteArray::number(n % 3) : "CTG" + QByteArray::number(n % 3);
        QByteArray json = R"({"Title":"Task )" + QByteArray::number(n) + R"(","Category":")" + category + '"';
        if (n % 7 != 6)
            json += R"(,"Client":"Клиент )" + QByteArray::number(n % 5) + '"';
        json += n % 4 == 0 ? R"(,"GroupID":"")" : R"(,"GroupID":"GRP1")";
        row.SetSData(SDataOf(json + '}'));
        table.AppendRow(std::move(row));
    }
    for (const int threads : {1, 4}) {
        const DecodedTasks decoded = DecodeTaskRows(table, std::int64_t{1} << 30, threads);
        ASSERT_EQ(decoded.tasks.size(), size_t{RowCount});
        std::map<QString, std::set<const QChar*>> buffers;
        for (int n = 0; n < RowCount; ++n) {
            const TZB_Task& task = *decoded.tasks[static_cast<size_t>(n)].task;
            EXPECT_EQ(task.fClient, n % 7 == 6 ? u"CLG0"_s : u"Клиент %1"_s.arg(n % 5)) << n;
            EXPECT_EQ(task.fCategory, u"CTG%1"_s.arg(n % 3)) << n;
            EXPECT_EQ(task.fGroupID, n % 4 == 0 ? QString() : u"GRP1"_s) << n;
            for (const QString* id : {&task.fClient, &task.fCategory, &task.fGroupID})
                if (!id->isEmpty())
                    buffers[*id].insert(id->constData());
        }
        // The tasks without a client keep the default one.
        EXPECT_EQ(buffers.size(), size_t{5 + 1 + 3 + 1}) << threads;
        for (const auto& [id, held] : buffers)
            EXPECT_LE(held.size(), size_t(threads)) << id.toStdString() << " on " << threads;
    }

    // A later edit of one task's id leaves the tasks that shared it alone.
    const DecodedTasks decoded = DecodeTaskRows(table, std::int64_t{1} << 30, 1);
    TZB_Task& edited = *decoded.tasks[0].task;
    const TZB_Task& other = *decoded.tasks[5].task;
    ASSERT_EQ(edited.fClient.constData(), other.fClient.constData());
    edited.fClient.append(u" Ltd"_s);
    edited.fCategory[0] = u'X';
    EXPECT_EQ(edited.fClient, u"Клиент 0 Ltd"_s);
    EXPECT_EQ(edited.fCategory, u"XTG0"_s);
    EXPECT_EQ(other.fClient, u"Клиент 0"_s);
    EXPECT_EQ(decoded.tasks[6].task->fCategory, u"CTG0"_s);
}

// Whether the columns together go beyond the budget depends on them alone, not on how many
// threads read them or in which order.
struct BudgetCase {
    const char* name;
    std::int64_t budget;
    bool spent;
};

void PrintTo(const BudgetCase& c, std::ostream* out) {
    *out << c.name;
}

class TaskRowDecodingBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(TaskRowDecodingBudget, IsSpentAlikeWhateverTheThreads) {
    TaskTable table;
    // Each column inflates to 1,000 bytes: a byte-order mark, the JSON and CR LF.
    const QByteArray values = SDataOf(R"({"Title":"Padded"})" + QByteArray(1000 - 18 - 5, ' '));
    for (int n = 0; n < 200; ++n) {
        TaskRow row(u"TSK%1"_s.arg(n));
        row.SetSData(values);
        table.AppendRow(std::move(row));
    }
    for (const int threads : {1, 3, 4}) {
        const DecodedTasks decoded = DecodeTaskRows(table, GetParam().budget, threads);
        EXPECT_EQ(decoded.budgetSpent, GetParam().spent) << threads;
        if (!decoded.budgetSpent) {
            EXPECT_EQ(decoded.tasks.back().task->fTitle, u"Padded"_s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, TaskRowDecodingBudget,
                         ::testing::Values(BudgetCase{"Exactly", 200 * 1000, false},
                                           BudgetCase{"OneByteShort", 200 * 1000 - 1, true},
                                           BudgetCase{"FarBelow", 5000, true}));

TEST(TaskRowDecoding, SmallTablesTakeOneThread) {
    EXPECT_EQ(DecodeThreadsFor(0), 1);
    EXPECT_EQ(DecodeThreadsFor(1000), 1);
    EXPECT_GE(DecodeThreadsFor(100000), 1);
    EXPECT_LE(DecodeThreadsFor(100000), 4);
}

} // namespace
