/*
 * Checks TaskDatabasePrefetch, which reads the task database ahead and hands the result on through
 * Take. Take must give a result at most once, and only while the file is still the one that was
 * read. Rewriting, writing in place or removing the file all make it give nothing. The store tests
 * check that a store given a prefetch loads the same tasks, values and log lines as a plain load.
 * They also check that it reads the file itself when the prefetch is of a changed or different
 * file.
 */
#include "core/database/StreamCompression.h"
#include "core/database/TaskDatabaseRead.h"
#include "core/store/TaskStore.h"

#include <QDir>
#include <QFile>

#include "tests/support/TempStoreFixture.h"

#include "tests/support/TaskColumnText.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using column_text::SDataOf;
using column_text::Zip;

// The JSON goes into the row's SData. Attempts are zipped into AttData only when given, so a row
// without attempts has none at all.
TaskRow Row(const QString& uid, const QByteArray& json, const QByteArray& attempts = {}) {
    TaskRow row(uid);
    row.SetSData(SDataOf(json));
    if (!attempts.isEmpty())
        row.SetAttData(Zip(attempts));
    return row;
}

class TaskDatabasePrefetchTest : public TempStoreFixture {
protected:
    // The first task's Created value is the damaged value the checks below expect to be flagged
    // (damagedValue, a log line). Its attempts line is what the checks expect to give fAllSec 600.
    void WriteFirstFile() const {
        WriteDb({Row(u"TSK1"_s, R"({"Title":"First","Created":"20241399000000"})", "20240301090000|600|\r\n"),
                 Row(u"TSK2"_s, R"({"Title":"Second"})")});
    }

    QStringList Titles() const {
        QStringList titles;
        for (const auto& task : store_.fItems)
            titles.append(task->fTitle);
        return titles;
    }
};

// What happens to the file between the reading ahead and the load.
struct FileChange {
    const char* name;
    std::function<void(const QString& path)> change;
    bool taken;
};

// Lets gtest print a parameter by its name in test names and failure output.
void PrintTo(const FileChange& c, std::ostream* out) {
    *out << c.name;
}

class PrefetchedFile : public TaskDatabasePrefetchTest, public ::testing::WithParamInterface<FileChange> {};

TEST_P(PrefetchedFile, IsHandedOnOnlyWhileTheFileIsTheOneRead) {
    WriteFirstFile();
    TaskDatabasePrefetch prefetch(DbPath());
    // Waiting on the reading first, so the change comes after it.
    TaskDatabasePrefetch unchanged(DbPath());
    ASSERT_TRUE(unchanged.Take().has_value());

    // The change comes after both readings.
    GetParam().change(DbPath());
    const std::optional<ReadTaskDatabaseResult> read = prefetch.Take();
    ASSERT_EQ(read.has_value(), GetParam().taken);
    if (read) {
        EXPECT_EQ(read->outcome.result, TaskTable::LoadResult::Loaded);
        ASSERT_EQ(read->decoded.tasks.size(), 2u);
        EXPECT_EQ(read->decoded.tasks[0].task->fTitle, u"First"_s);
        EXPECT_EQ(read->decoded.tasks[0].task->fAllSec, 600);
        EXPECT_TRUE(read->decoded.tasks[0].damagedValue);
        EXPECT_EQ(read->table.RowCount(), 2);
        // Handed on once.
        EXPECT_FALSE(prefetch.Take().has_value());
    }
}

// Saving the same rows again and appending one byte in place both count as changes. A result is
// handed on only for the untouched file.
INSTANTIATE_TEST_SUITE_P(
    Changes, PrefetchedFile,
    ::testing::Values(FileChange{"Unchanged", [](const QString&) {}, true},
                      FileChange{"SavedAgainAlike",
                                 [](const QString& path) {
                                     TaskTable table;
                                     ASSERT_EQ(table.Load(path).result, TaskTable::LoadResult::Loaded);
                                     ASSERT_TRUE(table.Save(path));
                                 },
                                 false},
                      FileChange{"WrittenInPlace",
                                 [](const QString& path) {
                                     QFile file(path);
                                     ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                                     const QByteArray bytes = file.readAll();
                                     ASSERT_TRUE(file.seek(0));
                                     ASSERT_EQ(file.write(bytes + ' '), bytes.size() + 1);
                                 },
                                 false},
                      FileChange{"Removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
                                 false}));

TEST_F(TaskDatabasePrefetchTest, AMissingFileIsNeverHandedOn) {
    // The prefetch is made before the file exists; writing the file afterwards does not make the
    // reading ahead usable.
    TaskDatabasePrefetch prefetch(DbPath());
    WriteFirstFile();
    EXPECT_FALSE(prefetch.Take().has_value());
}

TEST_F(TaskDatabasePrefetchTest, TheStoreLoadsWhatWasReadAheadAsItWouldHaveReadIt) {
    WriteFirstFile();
    // A plain load first gives the titles and log lines the prefetched load must match.
    store_.LoadDatabase();
    const QStringList titles = Titles();
    const QStringList log = log_;
    ASSERT_EQ(titles, (QStringList{u"First"_s, u"Second"_s}));
    ASSERT_FALSE(log.isEmpty()); // the damaged creation time

    TZB_Main other;
    // The program's TaskStore points at the second store while it loads and is set back
    // afterwards.
    TaskStore = &other;
    other.SetDatabase(DbPath(), false);
    log_.clear();
    other.SetDatabasePrefetch(std::make_unique<TaskDatabasePrefetch>(DbPath()));
    other.LoadDatabase();
    TaskStore = &store_;
    ASSERT_EQ(other.fItems.size(), 2u);
    EXPECT_EQ(other.fItems[0]->fTitle, u"First"_s);
    EXPECT_EQ(other.fItems[0]->fAllSec, 600);
    // Derived values match as well, not only what was read from the file.
    EXPECT_EQ(other.fItems[0]->fTXT_TotalTime, store_.fItems[0]->fTXT_TotalTime);
    EXPECT_EQ(log_, log);
}

TEST_F(TaskDatabasePrefetchTest, TheStoreReadsAFileThatChangedAfterTheReadingAhead) {
    WriteFirstFile();
    store_.SetDatabasePrefetch(std::make_unique<TaskDatabasePrefetch>(DbPath()));
    // The file is rewritten after the reading ahead, so the store must read it again and see only
    // the newer task.
    WriteDb({Row(u"TSK9"_s, R"({"Title":"Newer"})")});
    store_.LoadDatabase();
    EXPECT_EQ(Titles(), QStringList{u"Newer"_s});
}

TEST_F(TaskDatabasePrefetchTest, TheStoreIgnoresAReadingAheadOfAnotherFile) {
    WriteFirstFile();
    const QString other = dir_.filePath(u"other/zb_Tasks.xml"_s);
    QDir().mkpath(dir_.filePath(u"other"_s));
    ASSERT_TRUE(QFile::copy(DbPath(), other));
    WriteDb({Row(u"TSK9"_s, R"({"Title":"Own"})")});
    // The prefetch is of a copy at another path, so the store reads its own file instead.
    store_.SetDatabasePrefetch(std::make_unique<TaskDatabasePrefetch>(other));
    store_.LoadDatabase();
    EXPECT_EQ(Titles(), QStringList{u"Own"_s});
}

} // namespace
