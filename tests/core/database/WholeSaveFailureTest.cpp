// Whole saves of the database that fail (a disk with room for a change but not for the file):
// the changes they took into the rows still reach the disk, through the journal, ahead of every
// later change, so a kill and the next start give a state that existed, with every change saved.

#include "core/database/DatabaseWriter.h"
#include "core/database/TaskJournal.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"

#include <QDir>
#include <QFileInfo>

#include "tests/support/TaskColumnText.h"
#include "tests/support/TempStoreFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using column_text::SDataOf;

// The whole writes of a disk that refuses them while it is full; the journal's appends go to the
// real disk. A whole write can be held on its way, so that later saves queue up behind it.
class WholeWrites {
public:
    ~WholeWrites() { Release(); }

    DatabaseWriter::WriteFunction Function() {
        return [this](const DatabaseWriter::Snapshot& snapshot) { return Write(snapshot); };
    }
    void SetFull(bool full) { full_ = full; }
    void HoldNext() {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    // Waits until a held write is on its way; false when none came.
    bool WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return waiting_; });
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

private:
    FileWriteResult Write(const DatabaseWriter::Snapshot& snapshot) {
        {
            std::unique_lock lock(mutex_);
            waiting_ = held_;
            changed_.notify_all();
            if (!changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !held_; }))
                ADD_FAILURE() << "a held write was never let go";
            waiting_ = false;
        }
        if (full_)
            return FileWriteResult::Failure(u"No space left on device"_s);
        return DatabaseWriter::WriteSnapshot(snapshot);
    }

    std::atomic<bool> full_ = true;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool waiting_ = false;
};

struct Step {
    enum Kind {
        Rename,       // a task renamed as the user does it
        SaveSoon,     // the early save a second after a change: an append to the journal
        WholeSave,    // the two-minute timer, the retry, a backup, the close, a note's save
        HoldWhole,    // the next whole save stays on its way until Release
        Release,      //
        BlockJournal, // the journal's place is taken until UnblockJournal
        UnblockJournal,
        MakeRoom, // whole writes succeed from now on
    };
    Kind kind;
    int task = 0;
    const char* title = nullptr;
};

Step Renamed(int task, const char* title) {
    return {Step::Rename, task, title};
}
constexpr Step kSaveSoon{Step::SaveSoon};
constexpr Step kWholeSave{Step::WholeSave};

class WholeSaveFailureTest : public TempStoreFixture {
protected:
    static TaskRow Row(const QString& uid, const char* title) {
        TaskRow row(uid);
        row.SetSData(SDataOf(QByteArray(R"({"Title":")") + title + "\"}"));
        return row;
    }

    // A store on the file whose whole writes go through `writes`, installed as the program's.
    std::unique_ptr<TZB_Main> StoreWith(WholeWrites& writes) {
        auto store = std::make_unique<TZB_Main>(writes.Function());
        TaskStore = store.get();
        store->SetDatabase(DbPath(), false);
        store->LoadDatabase();
        store->WaitForDatabaseWrites();
        return store;
    }

    void Run(TZB_Main& store, WholeWrites& writes, const std::vector<Step>& steps) {
        bool held = false;
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Rename: {
                TZB_Task& task = *store.fItems.at(static_cast<size_t>(step.task));
                const std::unique_ptr<TZB_TaskSettings> values = task.GetSettings();
                values->Title = QString::fromUtf8(step.title);
                task.ApplySettings(*values, true);
                break;
            }
            case Step::SaveSoon:
                store.SaveChangesSoon();
                break;
            case Step::WholeSave:
                store.SaveAllTasks();
                if (held) {
                    ASSERT_TRUE(writes.WaitUntilHeld());
                }
                break;
            case Step::HoldWhole:
                writes.HoldNext();
                held = true;
                break;
            case Step::Release:
                writes.Release();
                held = false;
                break;
            case Step::BlockJournal:
                ASSERT_TRUE(QDir().mkpath(TaskJournalPath(DbPath())));
                break;
            case Step::UnblockJournal:
                ASSERT_TRUE(QDir().rmdir(TaskJournalPath(DbPath())));
                break;
            case Step::MakeRoom:
                writes.SetFull(false);
                break;
            }
            // The saves reach the disk in order; one held on its way keeps the later ones queued.
            if (!held)
                store.WaitForDatabaseWrites();
        }
    }

    // The titles a start after a kill finds, with room on the disk again.
    std::string TitlesAfterAStart() {
        TZB_Main started;
        TaskStore = &started;
        started.SetDatabase(DbPath(), false);
        started.LoadDatabase();
        started.WaitForDatabaseWrites();
        TaskStore = &store_;
        QStringList titles;
        for (const auto& task : started.fItems)
            titles.append(task->fTitle);
        return titles.join(u' ').toStdString();
    }
};

// Every sequence ends with its last change saved. Whatever failed on the way, the start holds
// every change saved, and never a later change without an earlier one.
TEST_F(WholeSaveFailureTest, ChangesTakenByAFailedWholeSaveKeepTheirPlaceBeforeLaterOnes) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* titles; // what the start finds
        bool journalLeft;   // beside the file when the program is killed
    };
    const Case cases[] = {
        {"a whole save fails, then a later change is appended",
         {Renamed(0, "A1"), kWholeSave, Renamed(1, "B1"), kSaveSoon},
         "A1 B1 Three",
         true},
        {"the retries fail as well, one of them taking a change of its own",
         {Renamed(0, "A1"), kWholeSave, kWholeSave, Renamed(1, "B1"), kWholeSave, kWholeSave,
          Renamed(2, "C1"), kSaveSoon},
         "A1 B1 C1",
         true},
        {"a journal already begun, a failed whole save, then a later change",
         {Renamed(0, "A1"), kSaveSoon, Renamed(1, "B1"), kWholeSave, Renamed(0, "A2"), kSaveSoon},
         "A2 B1 Three",
         true},
        {"the same task changed again after the failed whole save: replayed in the order made",
         {Renamed(1, "B1"), kWholeSave, Renamed(1, "B2"), kSaveSoon},
         "One B2 Three",
         true},
        {"an early save waiting behind a whole write is overtaken by the next whole save, which fails",
         {Renamed(0, "A1"),
          {Step::HoldWhole},
          kWholeSave,
          Renamed(1, "B1"),
          kSaveSoon,
          Renamed(2, "C1"),
          kWholeSave,
          {Step::Release},
          Renamed(0, "A2"),
          kSaveSoon},
         "A2 B1 C1",
         true},
        {"the journal cannot take the failed whole save's change: the later one is not journaled either",
         {{Step::BlockJournal},
          Renamed(0, "A1"),
          kWholeSave,
          {Step::UnblockJournal},
          Renamed(1, "B1"),
          kSaveSoon},
         "One Two Three",
         false},
        {"room made: the next whole save takes everything in and the journal goes",
         {Renamed(0, "A1"), kWholeSave, Renamed(1, "B1"), kSaveSoon, {Step::MakeRoom}, kWholeSave},
         "A1 B1 Three",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(TaskJournalPath(DbPath()));
        WriteDb({Row(u"TSK1"_s, "One"), Row(u"TSK2"_s, "Two"), Row(u"TSK3"_s, "Three")});
        WholeWrites writes;
        const std::unique_ptr<TZB_Main> store = StoreWith(writes);
        Run(*store, writes, c.steps);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(QFileInfo::exists(TaskJournalPath(DbPath())), c.journalLeft);
        // Killed here: nothing more is saved.
        EXPECT_EQ(TitlesAfterAStart(), c.titles);
    }
}

} // namespace
