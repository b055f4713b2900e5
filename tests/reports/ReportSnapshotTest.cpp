/*
 * Tests ReportSnapshot::Take, which copies the tasks of a TaskStore into plain ReportTask values
 * and keeps a full name for every category item. The first test fills a task by hand and checks
 * each copied field and the category names against the store's own; the second stores attempts
 * still packed in their column, as a load leaves them, and checks that Take copies them in order,
 * filters tasks by a period and leaves the packed column undecoded.
 */
#include "reports/ReportSnapshot.h"

#include "core/tasks/TaskAttData.h"
#include "reports/ReportPeriod.h"
#include "tests/support/DateAt.h"
#include "tests/support/TaskColumnText.h"
#include "tests/support/TaskStoreFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReportSnapshotTest : public TaskStoreFixture {};

// Gives a task its attempts as a load leaves them: in their column, with their facts packed.
void KeepInColumn(TZB_Task& task, const QByteArray& attData) {
    // Each text line becomes one packed attempt; the dereference relies on every line here
    // packing.
    std::vector<PackedAttempt> packed;
    ForEachAttemptLine(attData,
                       [&packed](TZB_Attempt&& attempt) { packed.push_back(*PackedAttempt::Of(attempt)); });
    // The text lists the newest attempt first; reversing gives oldest first, so the snapshot sees
    // 1, 2 and 20 March in that order.
    std::reverse(packed.begin(), packed.end());
    task.fAttempts.KeepUndecoded(column_text::Zip(attData), std::move(packed));
    // Recomputes the task's totals from the kept attempts, passing no extra context.
    task.UpdateDataFromAtt(nullptr);
}

TEST_F(ReportSnapshotTest, CopiesTheTasksAndNamesTheCategoriesAsTheListsDo) {
    // One client sits under a named folder, another client and a category under CLF0 and CTF0, so
    // full names with and without a folder prefix can be compared.
    TaskStore->CreateCategory(u"CLF-partners"_s, u"Partners"_s, QString(), true);
    TaskStore->CreateCategory(u"CLG-gamma"_s, u"Gamma"_s, u"CLF-partners"_s, true);
    TaskStore->CreateCategory(u"CLG-solo"_s, u"Solo"_s, u"CLF0"_s, true);
    TaskStore->CreateCategory(u"CTG-dev"_s, u"Development"_s, u"CTF0"_s, false);

    TZB_Task& task = AddTask(u"T1"_s);
    task.fTitle = u"Write"_s;
    task.fTXT_Title = u"Write (weekly)"_s;
    task.fClient = u"CLG-gamma"_s;
    task.fCategory = u"CTG-dev"_s;
    task.fCompleted = true;
    task.fDT_Completed = At(2024, 3, 5, 18);
    task.fTimeLimit = 90;
    task.fLink = u"https://x"_s;
    // Three attempts: a counted one, a deleted one, and one with no start and no length.
    for (const auto& [begin, seconds, deleted] :
         {std::tuple{At(2024, 3, 4, 9), 600, false}, std::tuple{At(2024, 3, 4, 10), 60, true},
          std::tuple{DateTime(), 0, false}}) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = begin;
        attempt->iAllSec = seconds;
        attempt->bDeleted = deleted;
        task.fAttempts.push_back(std::move(attempt));
    }
    // The totals are set by hand to match the one live attempt; allSec is read back from them.
    task.fAllSec = 600;
    task.fAttCount = 1;

    const ReportSnapshot snapshot = ReportSnapshot::Take(*TaskStore);
    ASSERT_EQ(snapshot.tasks.size(), 1u);
    const ReportTask& copy = snapshot.tasks.front();
    EXPECT_EQ(copy.uid, u"T1"_s);
    EXPECT_EQ(copy.title, u"Write"_s);
    EXPECT_EQ(copy.displayTitle, u"Write (weekly)"_s);
    EXPECT_EQ(copy.client, u"CLG-gamma"_s);
    EXPECT_EQ(copy.category, u"CTG-dev"_s);
    EXPECT_TRUE(copy.completed);
    EXPECT_EQ(copy.completedAt, At(2024, 3, 5, 18));
    EXPECT_EQ(copy.timeLimitMinutes, 90);
    EXPECT_EQ(copy.allSec, 600);
    ASSERT_EQ(copy.attempts.size(), 2u); // the empty attempt is none
    // The deleted attempt is copied, keeping its flag.
    EXPECT_TRUE(copy.attempts[1].deleted);

    // CLG0 and CTG0 were not created here, yet both must resolve; each name must equal the store's
    // GetFullName, and isClient follows the "CL" prefix.
    for (const QString& uid : {u"CLG-gamma"_s, u"CLG-solo"_s, u"CTG-dev"_s, u"CLG0"_s, u"CTG0"_s}) {
        SCOPED_TRACE(uid.toStdString());
        const ReportCategory* item = snapshot.Category(uid);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->fullName, TaskStore->GetCategoryByUID(uid)->GetFullName());
        EXPECT_EQ(item->isClient, uid.startsWith(u"CL"));
    }
    EXPECT_EQ(snapshot.Category(u"CLG-gamma"_s)->fullName, u"Partners > Gamma"_s);
    EXPECT_EQ(snapshot.Category(u"CLG-solo"_s)->fullName, u"Solo"_s);
    EXPECT_EQ(snapshot.Category(u"CLF-partners"_s), nullptr); // folders are no items
    EXPECT_EQ(snapshot.Category(QString()), nullptr);
}

// A report reads every task's attempts once: those a load kept in their column stay there.
TEST_F(ReportSnapshotTest, AttemptsKeptInTheirColumnAreCopiedAndStayThere) {
    // Attempts of 30, 20 (deleted) and 10 seconds in March on one task, and one May attempt on a
    // second task.
    TZB_Task& march = AddTask(u"T1"_s);
    KeepInColumn(march, "20240320090000|30|\r\n20240302090000|20|DEL=1|\r\n20240301090000|10|\r\n");
    TZB_Task& may = AddTask(u"T2"_s);
    KeepInColumn(may, "20240501090000|40|\r\n");

    const ReportSnapshot all = ReportSnapshot::Take(*TaskStore);
    ASSERT_EQ(all.tasks.size(), 2u);
    ASSERT_EQ(all.tasks[0].attempts.size(), 3u);
    EXPECT_EQ(all.tasks[0].attempts[0].begin, At(2024, 3, 1, 9));
    EXPECT_TRUE(all.tasks[0].attempts[1].deleted);
    EXPECT_EQ(all.tasks[0].attempts[2].seconds, 30);

    // With a March period the May-only task is left out, and the March total is 10 + 30 = 40
    // seconds, the deleted 20 not counted.
    const ReportSnapshot inMarch =
        ReportSnapshot::Take(*TaskStore, ReportPeriod::WholeDays(At(2024, 3, 1), At(2024, 3, 31)));
    ASSERT_EQ(inMarch.tasks.size(), 1u);
    EXPECT_EQ(inMarch.tasks[0].uid, u"T1"_s);
    EXPECT_EQ(SecondsInPeriod(inMarch.tasks[0], ReportPeriod::WholeDays(At(2024, 3, 1), At(2024, 3, 31))),
              40);

    // Taking both snapshots left the tasks' stored attempts undecoded.
    EXPECT_TRUE(march.fAttempts.IsUndecoded());
    EXPECT_TRUE(may.fAttempts.IsUndecoded());
}

} // namespace
