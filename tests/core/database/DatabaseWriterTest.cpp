// The database written on a thread of its own: order, snapshots passed over, results reported on
// the UI thread, and the waits before whatever reads the file or ends the program.

#include "core/database/DatabaseWriter.h"
#include "core/database/TaskJournal.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include "tests/support/TempStoreFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kBound = std::chrono::seconds(20); // a wait that long means the test failed

// A database write that stops at a gate until the test lets it through, then writes as the
// program does (or, with no file behind it, just succeeds). It records what it wrote, in order.
class GatedWrite {
public:
    explicit GatedWrite(bool toDisk = true) : toDisk_(toDisk) {}
    ~GatedWrite() { Let(1000); }

    DatabaseWriter::WriteFunction Function() {
        return [this](const DatabaseWriter::Snapshot& snapshot) { return Write(snapshot); };
    }

    // Lets `count` more writes through the gate.
    void Let(int count) {
        const std::lock_guard lock(mutex_);
        allowed_ += count;
        changed_.notify_all();
    }
    // Waits until `count` writes have reached the gate; false when they did not within the bound.
    bool WaitUntilBegun(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kBound, [&] { return begun_ >= count; });
    }
    // "<path>:<first task of the snapshot>" per write, in the order written.
    std::vector<QString> Written() {
        const std::lock_guard lock(mutex_);
        return written_;
    }

private:
    FileWriteResult Write(const DatabaseWriter::Snapshot& snapshot) {
        {
            std::unique_lock lock(mutex_);
            ++begun_;
            changed_.notify_all();
            if (!changed_.wait_for(lock, kBound, [this] { return allowed_ > 0; }))
                ADD_FAILURE() << "a write waited at the gate for good";
            --allowed_;
            written_.push_back(snapshot.path + u':' +
                               (snapshot.rows.isEmpty() ? QString() : snapshot.rows.first().TaskUID()));
        }
        return toDisk_ ? DatabaseWriter::WriteSnapshot(snapshot) : FileWriteResult::Success();
    }

    bool toDisk_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int allowed_ = 0;
    int begun_ = 0;
    std::vector<QString> written_;
};

DatabaseWriter::Snapshot SnapshotOf(const QString& path, const QString& firstTask) {
    return {{TaskRow(firstTask)}, path, false};
}

// Runs the event loop until `done` holds (or the bound passes); answers `done`.
bool RunEventsUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(0);
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(kBound), &loop,
                       &QEventLoop::quit);
    loop.exec();
    return done();
}

// --- the writer alone ---

class DatabaseWriterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

// While one snapshot is on the disk, the newest waiting for the same file replaces the others;
// a snapshot for another file keeps its place. Only the snapshots written report, in order, on
// the thread that owns the writer.
TEST_F(DatabaseWriterTest, WritesInOrderAndOnlyTheNewestWaitingSnapshotPerFile) {
    GatedWrite gate(false);
    DatabaseWriter writer(gate.Function());
    std::vector<QString> reported;
    std::vector<QThread*> reportThreads;
    const auto submit = [&](const QString& path, const QString& task) {
        writer.Submit(SnapshotOf(path, task), [&, path, task](const FileWriteResult& result) {
            EXPECT_TRUE(result.ok);
            reported.push_back(path + u':' + task);
            reportThreads.push_back(QThread::currentThread());
        });
    };

    submit(u"a"_s, u"S1"_s);
    ASSERT_TRUE(gate.WaitUntilBegun(1));
    submit(u"a"_s, u"S2"_s); // passed over for S3
    submit(u"a"_s, u"S3"_s);
    submit(u"b"_s, u"S4"_s);
    submit(u"a"_s, u"S5"_s); // passed over for S6, never written before S4
    submit(u"a"_s, u"S6"_s);
    gate.Let(1000);
    EXPECT_TRUE(writer.WaitForWrites());

    const std::vector<QString> expected = {u"a:S1"_s, u"a:S3"_s, u"b:S4"_s, u"a:S6"_s};
    EXPECT_EQ(gate.Written(), expected);
    EXPECT_EQ(reported, expected);
    for (QThread* thread : reportThreads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

// Without a wait, the result comes back through the event loop, once.
TEST_F(DatabaseWriterTest, ResultComesBackThroughTheEventLoopOnce) {
    const QTemporaryDir dir;
    const QString blocked = dir.filePath(u"zb_Tasks.xml"_s);
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder in the file's place
    DatabaseWriter writer;
    std::vector<QString> reasons;
    QThread* reportThread = nullptr;
    writer.Submit(SnapshotOf(blocked, u"S1"_s), [&](const FileWriteResult& result) {
        reasons.push_back(result.reason);
        reportThread = QThread::currentThread();
    });
    EXPECT_TRUE(reasons.empty()) << "never reported inside Submit";

    ASSERT_TRUE(RunEventsUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons, std::vector<QString>{u"Is a directory"_s});
    EXPECT_EQ(reportThread, QCoreApplication::instance()->thread());
    EXPECT_FALSE(writer.WaitForWrites()) << "the newest write failed";
    EXPECT_EQ(reasons.size(), 1u);
}

// Many saves in quick succession: the file ends with the last one, whatever was passed over.
TEST_F(DatabaseWriterTest, TheFileEndsWithTheLastSnapshot) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"zb_Tasks.xml"_s);
    DatabaseWriter writer;
    for (int n = 1; n <= 30; ++n)
        writer.Submit(SnapshotOf(path, u"S%1"_s.arg(n)), {});
    ASSERT_TRUE(writer.WaitForWrites());
    TaskTable file;
    ASSERT_EQ(file.Load(path).result, TaskTable::LoadResult::Loaded);
    ASSERT_EQ(file.RowCount(), 1);
    EXPECT_EQ(file.RowAt(0).TaskUID(), u"S30"_s);
}

// Records that reached neither the journal nor the file: a later change is never journaled
// ahead of them (a start would replay it onto a file without them); it is written whole, with
// them, until a whole write succeeds.
TEST_F(DatabaseWriterTest, AfterRecordsWereLostTheNextWritesAreWhole) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"zb_Tasks.xml"_s);
    ASSERT_TRUE(DatabaseWriter::WriteSnapshot(SnapshotOf(path, u"S0"_s)));
    int wholeWrites = 0;
    DatabaseWriter writer([&wholeWrites](const DatabaseWriter::Snapshot& snapshot) {
        // The first whole write meets a full disk; the next ones go through.
        return ++wholeWrites == 1 ? FileWriteResult::Failure(u"No space left on device"_s)
                                  : DatabaseWriter::WriteSnapshot(snapshot);
    });
    writer.AdoptJournal(path, FileIdentity::Of(path), FileContentId::OfFile(path), 0);
    const auto submit = [&writer, &path](const QString& task) {
        DatabaseWriter::Snapshot snapshot = SnapshotOf(path, task);
        snapshot.journal = task.toUtf8();
        writer.Submit(std::move(snapshot), {});
        return writer.WaitForWrites();
    };

    ASSERT_TRUE(QDir().mkpath(TaskJournalPath(path))); // the journal cannot be written
    EXPECT_FALSE(submit(u"S1"_s));
    ASSERT_TRUE(QDir().rmdir(TaskJournalPath(path)));
    EXPECT_TRUE(submit(u"S2"_s));
    EXPECT_EQ(wholeWrites, 2) << "S2 went to the journal ahead of S1";
    EXPECT_TRUE(submit(u"S3"_s));
    EXPECT_EQ(wholeWrites, 2) << "once whole again, changes go to the journal";
}

// A journal that was not replayed and could not be set aside may hold the only copy of changes:
// it is never appended to nor removed, and the file is written whole instead, after a whole write
// that succeeded too.
TEST_F(DatabaseWriterTest, AJournalLeftAloneIsNeitherExtendedNorRemoved) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"zb_Tasks.xml"_s);
    ASSERT_TRUE(DatabaseWriter::WriteSnapshot(SnapshotOf(path, u"S0"_s)));
    const QByteArray kept = "changes no start could replay";
    {
        QFile journal(TaskJournalPath(path));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly) && journal.write(kept) == kept.size());
    }
    int wholeWrites = 0;
    DatabaseWriter writer([&wholeWrites](const DatabaseWriter::Snapshot& snapshot) {
        ++wholeWrites;
        return DatabaseWriter::WriteSnapshot(snapshot);
    });
    writer.LeaveJournalAlone(path);
    for (const QString& task : {u"S1"_s, u"S2"_s}) {
        DatabaseWriter::Snapshot snapshot = SnapshotOf(path, task);
        snapshot.journal = task.toUtf8();
        writer.Submit(std::move(snapshot), {});
        EXPECT_TRUE(writer.WaitForWrites());
    }
    EXPECT_EQ(wholeWrites, 2);
    QFile journal(TaskJournalPath(path));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll(), kept);
    TaskTable file;
    ASSERT_EQ(file.Load(path).result, TaskTable::LoadResult::Loaded);
    EXPECT_EQ(file.RowAt(0).TaskUID(), u"S2"_s);
}

// --- the store ---

class BackgroundSaveTest : public TempStoreFixture {
protected:
    void SetUp() override {
        TempStoreFixture::SetUp();
        WriteTwoTasks();
    }

    void WriteTwoTasks() const {
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        TaskTable table;
        table.AppendRow(TaskRow(u"TSK1"_s));
        table.AppendRow(TaskRow(u"TSK2"_s));
        ASSERT_TRUE(table.Save(DbPath()));
    }

    // A store on the same file whose writes pass `gate`, installed as the program's store.
    std::unique_ptr<TZB_Main> GatedStore(GatedWrite& gate) {
        auto store = std::make_unique<TZB_Main>(gate.Function());
        TaskStore = store.get();
        store->SetDatabase(DbPath(), false);
        store->LoadDatabase();
        return store;
    }

    static void Change(TZB_Main& store, std::size_t index, const QString& title) {
        TZB_Task& task = *store.fItems.at(index);
        task.fTitle = title;
        task.fNeedToSave = true;
        store.fNeedSaveTasks = true;
    }
};

// A failed write is logged with the phrase of the save that asked for it, on the UI thread,
// and leaves the file marked as behind for the next save.
TEST_F(BackgroundSaveTest, FailureIsReportedOnTheUiThreadWithTheCallersPhrase) {
    struct Case {
        const char* phrase;
        std::function<void(TZB_Main&)> save;
    };
    const Case cases[] = {
        {"DB Save XML",
         [](TZB_Main& store) {
             Change(store, 0, u"Changed"_s);
             store.SaveAllTasks();
         }},
        {"DB Create new task",
         [](TZB_Main& store) {
             TZB_TaskSettings values;
             values.Title = u"New"_s;
             store.CreateNewTask(values);
         }},
        {"DB Delete task", [](TZB_Main& store) { store.DeleteTasks({store.fItems.back().get()}); }},
    };
    QList<QThread*> logThreads;
    SetLogSink([&](const QString& line) {
        log_.append(line);
        logThreads.append(QThread::currentThread());
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        store_.StopDB();
        QDir().rmdir(DbPath()); // the previous case's folder
        WriteTwoTasks();
        store_.LoadDatabase();
        ASSERT_TRUE(QFile::remove(DbPath()));
        ASSERT_TRUE(QDir().mkpath(DbPath())); // a folder in the file's place
        log_.clear();
        logThreads.clear();

        c.save(store_);
        EXPECT_TRUE(log_.isEmpty()) << "the save does not wait for the disk";
        ASSERT_TRUE(RunEventsUntil([&] { return !log_.isEmpty(); }));
        EXPECT_EQ(log_, QStringList{QString::fromLatin1(c.phrase) + u": Is a directory"_s});
        EXPECT_EQ(logThreads, QList<QThread*>{QCoreApplication::instance()->thread()});
        EXPECT_TRUE(store_.fNeedToSaveXML);
        EXPECT_FALSE(store_.WaitForDatabaseWrites());
    }
}

// A second save while the first is on the disk returns at once; the first one's success does
// not clear the mark while the second is still on its way, the second one's does.
TEST_F(BackgroundSaveTest, AnOlderWriteDoesNotClearTheMarkOfANewerOne) {
    GatedWrite gate;
    const std::unique_ptr<TZB_Main> store = GatedStore(gate);
    Change(*store, 0, u"First"_s);
    store->SaveAllTasks();
    ASSERT_TRUE(gate.WaitUntilBegun(1));
    Change(*store, 1, u"Second"_s);
    store->SaveAllTasks(); // the first write still waits at the gate

    gate.Let(1);
    ASSERT_TRUE(gate.WaitUntilBegun(2));
    QCoreApplication::processEvents(); // the first write's result
    EXPECT_TRUE(store->fNeedToSaveXML);

    gate.Let(1);
    EXPECT_TRUE(store->WaitForDatabaseWrites());
    EXPECT_FALSE(store->fNeedToSaveXML);
    const auto reloaded = Reloaded();
    EXPECT_EQ(reloaded->fItems.at(0)->fTitle, u"First"_s);
    EXPECT_EQ(reloaded->fItems.at(1)->fTitle, u"Second"_s);
    TaskStore = &store_;
}

// The store that goes (the program ending) writes what is still on its way, the change that
// waits behind a write on the disk included.
TEST_F(BackgroundSaveTest, EndingTheStoreWritesTheLastChange) {
    {
        GatedWrite gate;
        const std::unique_ptr<TZB_Main> store = GatedStore(gate);
        Change(*store, 0, u"On the disk"_s);
        store->SaveAllTasks();
        ASSERT_TRUE(gate.WaitUntilBegun(1));
        Change(*store, 1, u"Waiting behind it"_s);
        store->SaveAllTasks();
        gate.Let(2);
    }
    TaskStore = &store_;
    EXPECT_TRUE(log_.isEmpty()) << log_.join(u'\n').toStdString();
    const auto reloaded = Reloaded();
    EXPECT_EQ(reloaded->fItems.at(0)->fTitle, u"On the disk"_s);
    EXPECT_EQ(reloaded->fItems.at(1)->fTitle, u"Waiting behind it"_s);
}

} // namespace
