#include "core/database/TaskJournal.h"
#include "core/database/DatabaseWriter.h"
#include "core/database/StreamCompression.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/core/database/RecordedFolderSyncs.h"
#include "tests/support/TaskColumnText.h"
#include "tests/support/TempStoreFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using column_text::SDataOf;

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TaskRow Row(const QString& uid, const QByteArray& sdata, const QByteArray& memo = {}) {
    TaskRow row(uid);
    row.SetSData(sdata);
    row.SetMemo(memo);
    return row;
}

void Rename(TZB_Task& task, const QString& title) {
    const std::unique_ptr<TZB_TaskSettings> values = task.GetSettings();
    values->Title = title;
    task.ApplySettings(*values, true);
}

// A database of three tasks, loaded; changes are then saved the early way, into the journal.
class TaskJournalTest : public TempStoreFixture {
protected:
    void SetUp() override {
        TempStoreFixture::SetUp();
        WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"One"})"), "note one"),
                 Row(u"TSK2"_s, SDataOf(R"({"Title":"Two"})")),
                 Row(u"TSK3"_s, SDataOf(R"({"Title":"Three"})"))});
        store_.LoadDatabase();
        Flush();
        base_ = ReadFile(DbPath());
    }

    QString JournalPath() const { return TaskJournalPath(DbPath()); }

    // A rename, a new task and a deletion, each saved as it is made.
    void ChangeAndSaveSoon() {
        Rename(TaskAt(0), u"One renamed"_s);
        store_.SaveChangesSoon();
        TZB_TaskSettings request;
        request.Title = u"Four"_s;
        request.UID = u"TSK4"_s;
        store_.CreateNewTask(request);
        store_.DeleteTasks({&TaskAt(1)});
        Rename(TaskAt(2), u"Four renamed"_s);
        store_.SaveChangesSoon();
        Flush();
    }

    static QStringList Titles(const TZB_Main& store) {
        QStringList titles;
        for (const auto& task : store.fItems)
            titles.append(task->fUID + u'=' + task->fTitle);
        return titles;
    }

    QByteArray base_;
};

// The early saves append the changes and leave the file alone; the next start replays them, in
// order, folds them into the file and removes the journal.
TEST_F(TaskJournalTest, ChangesGoToTheJournalAndTheNextStartReplaysAndFoldsThem) {
    ChangeAndSaveSoon();
    EXPECT_EQ(ReadFile(DbPath()), base_) << "the file is not rewritten for a change";
    const qint64 journalBytes = QFileInfo(JournalPath()).size();
    EXPECT_GT(journalBytes, 0);
    EXPECT_TRUE(store_.fNeedToSaveXML) << "the whole save still has to take the journal in";

    const QStringList expected{u"TSK1=One renamed"_s, u"TSK3=Three"_s, u"TSK4=Four renamed"_s};
    const std::unique_ptr<TZB_Main> next = Reloaded();
    EXPECT_EQ(Titles(*next), expected);
    EXPECT_EQ(next->fItems.front()->fMS_Memo, QByteArray("note one")) << "a column not changed is kept";
    EXPECT_TRUE(log_.contains(u"DB Journal: 4 changes made since the last whole save replayed"_s))
        << log_.join(u'\n').toStdString();

    next->WaitForDatabaseWrites();
    EXPECT_FALSE(QFileInfo::exists(JournalPath()));
    EXPECT_FALSE(next->fNeedToSaveXML);
    TaskTable file;
    ASSERT_EQ(file.Load(DbPath()).result, TaskTable::LoadResult::Loaded);
    ASSERT_EQ(file.RowCount(), 3);
    EXPECT_EQ(file.RowAt(2).TaskUID(), u"TSK4"_s);
}

// The whole save of the timer and the close writes the file and removes the journal; changes
// after it start a journal of the new file.
TEST_F(TaskJournalTest, WholeSaveTakesTheJournalIn) {
    ChangeAndSaveSoon();
    store_.SaveAllTasks();
    Flush();
    EXPECT_FALSE(QFileInfo::exists(JournalPath()));
    EXPECT_FALSE(store_.fNeedToSaveXML);
    EXPECT_EQ(FileTable().RowCount(), 3);

    Rename(TaskAt(0), u"After the whole save"_s);
    store_.SaveChangesSoon();
    Flush();
    EXPECT_TRUE(QFileInfo::exists(JournalPath()));
    EXPECT_EQ(Titles(*Reloaded()).front(), u"TSK1=After the whole save"_s);
}

// A kill in the middle of an append leaves a record cut short or damaged: the records before it
// are replayed, the rest is ignored and the log says so.
TEST_F(TaskJournalTest, TornTailIsIgnored) {
    Rename(TaskAt(0), u"Kept"_s);
    store_.SaveChangesSoon();
    Flush();
    const qint64 sound = QFileInfo(JournalPath()).size();
    Rename(TaskAt(0), u"Lost with the tail"_s);
    store_.SaveChangesSoon();
    Flush();
    const QByteArray whole = ReadFile(JournalPath());
    ASSERT_GT(whole.size(), sound + 8);
    const qsizetype headerBytes = TaskJournalHeader({}).size();
    const QByteArray records = whole.mid(headerBytes);

    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    };
    const Case cases[] = {
        {"cut in the length", [&](QByteArray b) { return b.left(sound + 2); }},
        {"cut in the payload", [](QByteArray b) { return b.left(b.size() - 3); }},
        {"a flipped byte",
         [](QByteArray b) {
             b[b.size() - 5] = static_cast<char>(b[b.size() - 5] ^ 0x10);
             return b;
         }},
        {"a length past the end",
         [&](QByteArray b) {
             b[sound + 2] = '\x7F';
             return b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each start folds the journal into the file: both are put back as the kill left them.
        ASSERT_TRUE(WriteFile(DbPath(), base_));
        ASSERT_TRUE(
            WriteFile(JournalPath(), c.damage(TaskJournalHeader(FileContentId::OfFile(DbPath())) + records)));
        const TaskJournalContent content =
            ReadTaskJournal(ReadFile(JournalPath()), TaskJournalBase::OfFile(DbPath()));
        EXPECT_EQ(content.status, TaskJournalContent::Status::Read);
        EXPECT_EQ(content.records.size(), 1);
        EXPECT_EQ(content.soundBytes, sound);

        log_.clear();
        const std::unique_ptr<TZB_Main> next = Reloaded();
        EXPECT_EQ(Titles(*next).front(), u"TSK1=Kept"_s);
        EXPECT_EQ(log_.filter(u"bytes of an unfinished write ignored"_s).size(), 1)
            << log_.join(u'\n').toStdString();
        next->WaitForDatabaseWrites();
        EXPECT_FALSE(QFileInfo::exists(JournalPath()));
    }
}

// Sets a file's times as a backup or sync tool does, leaving its bytes alone.
bool SetTimes(const QString& path, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// While whole writes fail (a full disk), the journal grows past the size that calls for a whole
// write and holds the only copy of the changes: the next start replays it all.
TEST_F(TaskJournalTest, JournalGrownWhileWholeWritesFailIsReplayedWhole) {
    int wholeWrites = 0;
    TZB_Main failing([&wholeWrites](const DatabaseWriter::Snapshot&) {
        ++wholeWrites;
        return FileWriteResult::Failure(u"No space left on device"_s);
    });
    TaskStore = &failing;
    failing.SetDatabase(DbPath(), false);
    failing.LoadDatabase();
    // Large enough that the journal ends past any size the start took for one of its own.
    const qint64 noteBytes = 1024 * 1024;
    const int changes = 19;
    for (int n = 0; n < changes; ++n) {
        TZB_Task& task = *failing.fItems.at(static_cast<std::size_t>(n % 3));
        task.SetRichView(QByteArray(noteBytes, static_cast<char>('a' + n)), u"note"_s);
        failing.SaveChangesSoon();
        failing.WaitForDatabaseWrites();
    }
    TaskStore = &store_;
    ASSERT_GT(wholeWrites, 0) << "the journal never reached the size that calls for a whole write";
    ASSERT_GT(QFileInfo(JournalPath()).size(), changes * noteBytes);
    EXPECT_EQ(ReadFile(DbPath()), base_);

    log_.clear();
    const std::unique_ptr<TZB_Main> next = Reloaded();
    ASSERT_EQ(next->fItems.size(), 3u);
    // The last note of each task: the changes 16, 17 and 18.
    for (int n = changes - 3; n < changes; ++n)
        EXPECT_EQ(next->fItems.at(static_cast<std::size_t>(n % 3))->fMS_Memo,
                  QByteArray(noteBytes, static_cast<char>('a' + n)))
            << "task " << n % 3;
    EXPECT_TRUE(
        log_.contains(u"DB Journal: %1 changes made since the last whole save replayed"_s.arg(changes)))
        << log_.join(u'\n').toStdString();
    EXPECT_TRUE(log_.filter(u".stale"_s).isEmpty()) << log_.join(u'\n').toStdString();
    next->WaitForDatabaseWrites();
    EXPECT_FALSE(QFileInfo::exists(JournalPath())) << "folded into the file by the start's whole write";
    EXPECT_FALSE(QFileInfo::exists(JournalPath() + u".stale"_s));
}

// The journal names the file by what it holds: a start after the file's times were set (a backup
// or sync tool, a "touch") or after the same bytes were put back as a new file replays it.
TEST_F(TaskJournalTest, StartReplaysTheJournalOfTheSameBytes) {
    struct Case {
        const char* name;
        std::function<void()> disturb;
    };
    const Case cases[] = {
        {"times set", [&] { ASSERT_TRUE(SetTimes(DbPath(), 1'000'000'000)); }},
        {"the same bytes as a new file",
         [&] {
             ASSERT_TRUE(QFile::rename(DbPath(), DbPath() + u".old"_s));
             ASSERT_TRUE(WriteFile(DbPath(), base_));
             ASSERT_TRUE(QFile::remove(DbPath() + u".old"_s));
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = u"Renamed %1"_s.arg(++round);
        Rename(TaskAt(0), title);
        store_.SaveChangesSoon();
        Flush();
        ASSERT_TRUE(QFileInfo::exists(JournalPath()));
        c.disturb();

        log_.clear();
        const std::unique_ptr<TZB_Main> next = Reloaded();
        const QStringList expected{u"TSK1="_s + title, u"TSK2=Two"_s, u"TSK3=Three"_s};
        EXPECT_EQ(Titles(*next), expected);
        EXPECT_TRUE(log_.filter(u"another database file"_s).isEmpty()) << log_.join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(JournalPath() + u".stale"_s));
        EXPECT_TRUE(next->TakeJournalSetAside().isEmpty());

        // The next round starts from the first file again.
        next->WaitForDatabaseWrites();
        store_.StopDB();
        ASSERT_TRUE(WriteFile(DbPath(), base_));
        QFile::remove(JournalPath());
        store_.LoadDatabase();
        Flush();
    }
}

// Changes made after the file's times were set still go to the journal: the bytes it extends are
// still the file's.
TEST_F(TaskJournalTest, ChangesAfterTheTimesWereSetStillGoToTheJournal) {
    Rename(TaskAt(0), u"Before"_s);
    store_.SaveChangesSoon();
    Flush();
    ASSERT_TRUE(SetTimes(DbPath(), 1'000'000'000));
    Rename(TaskAt(2), u"After"_s);
    store_.SaveChangesSoon();
    Flush();
    EXPECT_EQ(ReadFile(DbPath()), base_) << "the file was written whole";
    const QStringList expected{u"TSK1=Before"_s, u"TSK2=Two"_s, u"TSK3=After"_s};
    EXPECT_EQ(Titles(*Reloaded()), expected);
}

// A journal beside a file it was not written for (a restore, a copy, a whole write it did not
// see) is never replayed: it is moved aside, never over one set aside before, and the log and the
// store's notice say where.
TEST_F(TaskJournalTest, JournalOfAnotherFileIsNeverReplayed) {
    Rename(TaskAt(0), u"Made for the old file"_s);
    store_.SaveChangesSoon();
    Flush();
    const QByteArray journal = ReadFile(JournalPath());
    // A file of other bytes but the same length: the identifier "TSK3" as "TSK5".
    QByteArray sameLength = base_;
    ASSERT_EQ(sameLength.count("TSK3"), 1);
    sameLength.replace("TSK3", "TSK5");

    struct Case {
        const char* name;
        std::function<void()> replaceFile;
    };
    const Case cases[] = {
        {"an older copy restored in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(DbPath()));
             WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"One"})"), "note one")});
         }},
        {"the file written over in place", [&] { ASSERT_TRUE(WriteFile(DbPath(), base_ + " ")); }},
        {"other bytes of the same length", [&] { ASSERT_TRUE(WriteFile(DbPath(), sameLength)); }},
    };
    QStringList setAside;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.replaceFile();
        ASSERT_TRUE(WriteFile(JournalPath(), journal));
        log_.clear();
        const std::unique_ptr<TZB_Main> next = Reloaded();
        EXPECT_EQ(Titles(*next).front(), u"TSK1=One"_s);
        EXPECT_FALSE(QFileInfo::exists(JournalPath()));
        const QString aside = next->TakeJournalSetAside();
        EXPECT_TRUE(aside.startsWith(JournalPath() + u".stale"_s)) << aside.toStdString();
        EXPECT_FALSE(setAside.contains(aside)) << "written over the one set aside before";
        setAside.append(aside);
        EXPECT_TRUE(next->TakeJournalSetAside().isEmpty()) << "told once";
        EXPECT_TRUE(
            log_.contains(u"DB Journal: written for another database file; moved aside to "_s + aside))
            << log_.join(u'\n').toStdString();
        next->WaitForDatabaseWrites();
    }
    for (const QString& aside : setAside)
        EXPECT_EQ(ReadFile(aside), journal) << aside.toStdString();
}

// A journal of the earlier layout, which named the file by its place and times, is replayed while
// they still match and set aside once they do not; either way the changes are written whole
// after, never appended to it.
TEST_F(TaskJournalTest, JournalOfTheEarlierLayout) {
    const auto put = [](QByteArray& out, std::uint64_t value, int width) {
        for (int n = 0; n < width; ++n)
            out.append(static_cast<char>((value >> (8 * n)) & 0xFF));
    };
    const auto earlierHeader = [&put](const QString& path) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        QByteArray fields;
        put(fields, static_cast<std::uint64_t>(status.st_dev), 8);
        put(fields, static_cast<std::uint64_t>(status.st_ino), 8);
        put(fields, static_cast<std::uint64_t>(status.st_size), 8);
        put(fields,
            static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1'000'000'000u +
                static_cast<std::uint64_t>(status.st_mtim.tv_nsec),
            8);
        QByteArray header = QByteArray("ZBJRNL01") + fields;
        put(header,
            static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(fields.constData()),
                                             static_cast<uInt>(fields.size()))),
            4);
        return header;
    };
    const QByteArray records = EncodeTaskJournalRecord(
        *TaskJournalRecord::Change(nullptr, Row(u"TSK9"_s, SDataOf(R"({"Title":"Nine"})"))));

    struct Case {
        const char* name;
        bool touched;
    };
    for (const Case c : {Case{"place and times as named", false}, Case{"times set since", true}}) {
        SCOPED_TRACE(c.name);
        store_.StopDB();
        ASSERT_TRUE(WriteFile(DbPath(), base_));
        const QByteArray journal = earlierHeader(DbPath()) + records;
        ASSERT_TRUE(WriteFile(JournalPath(), journal));
        if (c.touched) {
            ASSERT_TRUE(SetTimes(DbPath(), 1'000'000'000));
        }
        store_.LoadDatabase();
        Flush();
        EXPECT_EQ(store_.GetTaskByUID(u"TSK9"_s) != nullptr, !c.touched);
        const QString aside = store_.TakeJournalSetAside();
        EXPECT_EQ(aside.isEmpty(), !c.touched);
        if (c.touched) {
            EXPECT_EQ(ReadFile(aside), journal);
            QFile::remove(aside);
        }
        EXPECT_FALSE(QFileInfo::exists(JournalPath()));
    }
}

// Bytes that are no journal of this program's are set aside, whatever they hold.
TEST_F(TaskJournalTest, DamagedHeaderIsSetAsideUnread) {
    const QByteArray header = TaskJournalHeader(FileContentId::OfFile(DbPath()));
    const TaskJournalRecord record =
        *TaskJournalRecord::Change(nullptr, Row(u"TSK9"_s, SDataOf(R"({"Title":"X"})")));
    const QByteArray records = EncodeTaskJournalRecord(record);
    QByteArray flipped = header + records;
    flipped[12] = static_cast<char>(flipped[12] ^ 1);
    const QByteArray cases[] = {"ZBJ", "not a journal at all, but long enough to hold a header", flipped,
                                header.left(header.size() - 1)};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().left(40).toStdString());
        const TaskJournalContent content = ReadTaskJournal(bytes, TaskJournalBase::OfFile(DbPath()));
        EXPECT_EQ(content.status, TaskJournalContent::Status::Unreadable);
        EXPECT_TRUE(content.records.isEmpty());
        ASSERT_TRUE(WriteFile(JournalPath(), bytes));
        const std::unique_ptr<TZB_Main> next = Reloaded();
        EXPECT_EQ(next->fItems.size(), 3u);
        EXPECT_EQ(next->GetTaskByUID(u"TSK9"_s), nullptr);
        EXPECT_FALSE(QFileInfo::exists(JournalPath()));
    }
    // The sound journal, for contrast.
    ASSERT_TRUE(WriteFile(JournalPath(), header + records));
    EXPECT_NE(Reloaded()->GetTaskByUID(u"TSK9"_s), nullptr);
}

// A journal that cannot be written (its place taken) falls back to the whole write, which the
// user is told about as before when it fails too.
TEST_F(TaskJournalTest, JournalThatCannotBeWrittenFallsBackToTheWholeFile) {
    ASSERT_TRUE(QDir().mkpath(JournalPath()));
    Rename(TaskAt(0), u"Written whole"_s);
    store_.SaveChangesSoon();
    Flush();
    EXPECT_TRUE(log_.filter(u"DB Journal: "_s).size() == 1) << log_.join(u'\n').toStdString();
    EXPECT_TRUE(log_.filter(u"; the whole file is written instead"_s).size() == 1);
    TaskTable file;
    ASSERT_EQ(file.Load(DbPath()).result, TaskTable::LoadResult::Loaded);
    QByteArray text;
    ASSERT_FALSE(DecompressStream(file.RowAt(0).SData(), text));
    EXPECT_TRUE(text.contains("Written whole"));
}

// Puts `bytes` in the place of `path` as a sync tool or a restore of a copy does: a new file
// renamed over it.
bool ReplaceByRename(const QString& path, const QByteArray& bytes) {
    const QString other = path + u".other"_s;
    return WriteFile(other, bytes) &&
           ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
}

// A journal replaced from outside by a rename is no longer the file the records follow, however
// long it is: the append fails and the file is written whole, so the next start finds every
// change, whether the journal was made by this run or read by its start.
TEST_F(TaskJournalTest, AnAppendToAJournalReplacedFromOutsideWritesTheFileWhole) {
    struct Case {
        const char* name;
        qsizetype longer;     // bytes the replacement has past the journal's
        bool replayedAtStart; // the journal a start read, replayed and could not fold
    };
    const Case cases[] = {
        {"other bytes of the same length", 0, false},
        {"other bytes, longer", 100, false},
        {"the journal the start replayed, other bytes of the same length", 0, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.StopDB();
        ASSERT_TRUE(WriteFile(DbPath(), base_));
        QFile::remove(JournalPath());
        store_.LoadDatabase();
        Flush();
        const QString first = u"First %1"_s.arg(++round);
        const QString second = u"Second %1"_s.arg(round);
        Rename(TaskAt(0), first);
        store_.SaveChangesSoon();
        Flush();
        ASSERT_EQ(ReadFile(DbPath()), base_) << "the first change went to the journal";

        // The store that goes on: this one, or a start that replayed the journal and whose whole
        // write of it failed once.
        int failures = c.replayedAtStart ? 1 : 0;
        TZB_Main started([&failures](const DatabaseWriter::Snapshot& snapshot) {
            return failures-- > 0 ? FileWriteResult::Failure(u"No space left on device"_s)
                                  : DatabaseWriter::WriteSnapshot(snapshot);
        });
        TZB_Main& store = c.replayedAtStart ? started : store_;
        TaskStore = &store;
        if (c.replayedAtStart) {
            started.SetDatabase(DbPath(), false);
            started.LoadDatabase();
            started.WaitForDatabaseWrites();
            ASSERT_EQ(started.fItems.front()->fTitle, first);
            ASSERT_EQ(ReadFile(DbPath()), base_) << "the start's whole write failed";
        }

        const qint64 journalBytes = QFileInfo(JournalPath()).size();
        ASSERT_GT(journalBytes, 0);
        ASSERT_TRUE(ReplaceByRename(JournalPath(), QByteArray(journalBytes + c.longer, 'x')));
        log_.clear();
        Rename(*store.fItems.at(1), second);
        store.SaveChangesSoon();
        store.WaitForDatabaseWrites();
        TaskStore = &store_;
        EXPECT_EQ(
            log_.filter(u"DB Journal: the journal was replaced; the whole file is written instead"_s).size(),
            1)
            << log_.join(u'\n').toStdString();
        EXPECT_NE(ReadFile(DbPath()), base_) << "the file written whole";
        EXPECT_FALSE(QFileInfo::exists(JournalPath())) << "the whole write leaves no journal";

        const std::unique_ptr<TZB_Main> next = Reloaded();
        const QStringList expected{u"TSK1="_s + first, u"TSK2="_s + second, u"TSK3=Three"_s};
        EXPECT_EQ(Titles(*next), expected);
        EXPECT_TRUE(next->TakeJournalSetAside().isEmpty());
        next->WaitForDatabaseWrites();
    }
}

// Only the columns that changed are journaled: a rename of a task with a long note costs the
// rename.
TEST_F(TaskJournalTest, RecordHoldsOnlyTheChangedColumns) {
    const QByteArray note(200 * 1024, 'n');
    TaskAt(0).SetRichView(note, u"n"_s);
    store_.SaveChangesSoon();
    Flush();
    const qint64 withNote = QFileInfo(JournalPath()).size();
    EXPECT_GT(withNote, note.size());
    Rename(TaskAt(0), u"Renamed"_s);
    store_.SaveChangesSoon();
    Flush();
    EXPECT_LT(QFileInfo(JournalPath()).size() - withNote, 1024);
    EXPECT_EQ(Reloaded()->fItems.front()->fMS_Memo, note);
}

// A journal's file made anew is on the disk only once its folder is: the append that makes it
// syncs the folder, as the whole write's rename does; one that only adds to it has no entry to
// make durable.
TEST_F(TaskJournalTest, TheAppendThatMakesTheJournalSyncsItsFolder) {
    struct Case {
        const char* name;
        std::function<void()> before;
        int folderSyncs;
    };
    const Case cases[] = {
        {"the first change after the start", [] {}, 1},
        {"the first change after a whole save took the journal in",
         [&] {
             Rename(TaskAt(0), u"Before the whole save"_s);
             store_.SaveChangesSoon();
             store_.SaveAllTasks();
             Flush();
         },
         1},
        {"a change to a journal already there",
         [&] {
             Rename(TaskAt(0), u"Already journaled"_s);
             store_.SaveChangesSoon();
             Flush();
         },
         0},
    };
    const QString folder = QFileInfo(DataFolder()).canonicalFilePath();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.SaveAllTasks(); // no journal
        Flush();
        ASSERT_FALSE(QFileInfo::exists(JournalPath()));
        c.before();
        const RecordedFolderSyncs syncs;
        Rename(TaskAt(1), u"Change %1"_s.arg(++round));
        store_.SaveChangesSoon();
        Flush();
        ASSERT_TRUE(QFileInfo::exists(JournalPath()));
        EXPECT_EQ(syncs.Folders().count(folder), c.folderSyncs) << syncs.Folders().join(u' ').toStdString();
    }
}

} // namespace
