#include "tests/core/settings/SettingsFixture.h"

#include "core/database/TaskJournal.h"
#include "core/settings/SecretServiceTokenStore.h"
#include "core/settings/TokenScrambler.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"
#include "lang/IniDocument.h"

#include "tests/support/FakeSecretStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct ArchiveEntry {
    QString name;
    QByteArray data;
};

// Read with libzip itself, in archive order.
std::vector<ArchiveEntry> ReadArchive(const QString& path) {
    std::vector<ArchiveEntry> entries;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
        QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, data.data(), stat.size), static_cast<zip_int64_t>(stat.size));
        zip_fclose(file);
        entries.push_back({QString::fromUtf8(stat.name), data});
    }
    zip_discard(archive);
    return entries;
}

class SettingsBackupTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        WriteFile(IniPath(), "[Main]\r\nBackupIndex=1\r\n\r\n");
        WriteFile(DbPath(), "<zb_Tasks/>");
        settings->SetBackupList({IniPath(), DbPath()});
        settings->SetBackupFilename(BackupPath(u"ZB_Backup.zip"_s));
    }

    QString DbPath() const { return dir.filePath(u"zb_Tasks.xml"_s); }
    QString BackupPath(const QString& name) const { return dir.filePath(u"Backup/"_s + name); }
    QStringList Archives() const {
        return QDir(dir.filePath(u"Backup"_s)).entryList({u"*.zip"_s, u"*.tmp"_s}, QDir::Files, QDir::Name);
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(SettingsBackupTest, RotatesAtMostEveryThirtyMinutesAndWrapsAfterTheLastIndex) {
    struct Step {
        int minutesLater;
        bool written;
        int indexAfter;
    };
    const Step steps[] = {
        {0, true, 2},                                 // the first backup of the run
        {10, false, 2},                               // too soon
        {19, false, 2},                               // 29 minutes after the last attempt
        {1, true, 3},                                 // 30 whole minutes
        {45, true, 4},  {30, true, 5}, {30, true, 1}, // index 5 is written, then the count starts again
        {30, true, 2},
    };
    QStringList expected;
    for (const Step& step : steps) {
        clock.AdvanceSeconds(step.minutesLater * 60);
        const int index = settings->CurrentIndex();
        SCOPED_TRACE(index);
        settings->fTasks.clear();
        EXPECT_EQ(settings->MakeBackup(settings->BackupFilename(), true), step.written);
        EXPECT_EQ(settings->CurrentIndex(), step.indexAfter);
        EXPECT_EQ(settings->fTasks,
                  step.written ? QList<TSaveSettings>{ssBackupIndex} : QList<TSaveSettings>{});
        if (step.written && !expected.contains(u"ZB_Backup%1.zip"_s.arg(index)))
            expected.append(u"ZB_Backup%1.zip"_s.arg(index));
    }
    expected.sort();
    EXPECT_EQ(Archives(), expected);
    EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(SettingsBackupTest, ArchiveHoldsTheSettingsFileThenTheDatabase) {
    settings->SetBackupList({IniPath(), QString(), DbPath()}); // blank entries are skipped
    ASSERT_TRUE(settings->MakeBackup(settings->BackupFilename(), true));
    const std::vector<ArchiveEntry> entries = ReadArchive(BackupPath(u"ZB_Backup1.zip"_s));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, u"Zorbatik.ini"_s);
    EXPECT_EQ(entries[0].data, "[Main]\r\nBackupIndex=1\r\n\r\n");
    EXPECT_EQ(entries[1].name, u"zb_Tasks.xml"_s);
    EXPECT_EQ(entries[1].data, "<zb_Tasks/>");
    EXPECT_EQ(QFileInfo(dir.filePath(u"Backup"_s)).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              0);
}

TEST_F(SettingsBackupTest, TheArchiveLeavesOutTokensTheSecretServiceHolds) {
    // An older copy in the file (a run without the service, say): the service holds them now.
    WriteFile(IniPath(), "[Trello]\r\nTkn=" + ScrambleString(u"tok"_s).toLatin1() +
                             "\r\nTknScrt=" + ScrambleString(u"sec"_s).toLatin1() + "\r\nUser=ann\r\n\r\n");
    FakeSecretStore service;
    SecretServiceTokenStore tokens(&service);
    settings->SetTrelloTokenStore(&tokens);
    IniDocument scratch;
    tokens.SaveTokens(scratch, u"tok"_s, u"sec"_s);
    service.AnswerAll();

    ASSERT_TRUE(settings->MakeBackup(BackupPath(u"held.zip"_s), false));
    // Only the service holds them: a file written without them is archived as it is.
    service.available = false;
    tokens.SaveTokens(scratch, u"new tok"_s, u"sec"_s);
    service.AnswerAll();
    ASSERT_TRUE(settings->MakeBackup(BackupPath(u"fallback.zip"_s), false));
    settings->SetTrelloTokenStore(nullptr);

    const std::vector<ArchiveEntry> held = ReadArchive(BackupPath(u"held.zip"_s));
    ASSERT_EQ(held.size(), 2u);
    IniDocument archived;
    archived.LoadFromBytes(held[0].data);
    EXPECT_FALSE(archived.ValueExists(u"Trello"_s, u"Tkn"_s));
    EXPECT_FALSE(archived.ValueExists(u"Trello"_s, u"TknScrt"_s));
    EXPECT_EQ(archived.ReadString(u"Trello"_s, u"User"_s), u"ann"_s);
    EXPECT_EQ(held[1].data, "<zb_Tasks/>");
    const std::vector<ArchiveEntry> fallback = ReadArchive(BackupPath(u"fallback.zip"_s));
    ASSERT_EQ(fallback.size(), 2u);
    EXPECT_TRUE(fallback[0].data.contains("Tkn=")) << "the file is the only place that holds them";
}

TEST_F(SettingsBackupTest, NothingToArchiveGivesFalseWithoutArchiveOrLogLine) {
    QFile::remove(DbPath());
    EXPECT_FALSE(settings->MakeBackup(settings->BackupFilename(), true));
    EXPECT_FALSE(settings->MakeBackup(u"  "_s, false));
    settings->SetBackupList({});
    WriteFile(DbPath(), "<zb_Tasks/>");
    EXPECT_FALSE(settings->MakeBackup(settings->BackupFilename(), true));
    EXPECT_TRUE(Archives().isEmpty());
    EXPECT_TRUE(logLines.isEmpty());
    EXPECT_EQ(settings->CurrentIndex(), 1);

    // None of these counted as an attempt for the 30-minute rule.
    settings->SetBackupList({IniPath(), DbPath()});
    EXPECT_TRUE(settings->MakeBackup(settings->BackupFilename(), true));
}

TEST_F(SettingsBackupTest, AFailedBackupKeepsThePreviousArchiveAndIsLogged) {
    ASSERT_TRUE(settings->MakeBackup(settings->BackupFilename(), true)); // ZB_Backup1.zip
    const QString first = BackupPath(u"ZB_Backup1.zip"_s);
    settings->fCurrentIndex = 1;
    settings->fTasks.clear();

    // A database that cannot be read (a folder in its place, which binds root too).
    QFile::remove(DbPath());
    ASSERT_TRUE(QDir().mkpath(DbPath()));
    clock.AdvanceSeconds(30 * 60);
    EXPECT_FALSE(settings->MakeBackup(settings->BackupFilename(), true));
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].startsWith(u"Make backup "_s + settings->BackupFilename() + u": "_s))
        << logLines[0].toStdString();
    EXPECT_EQ(ReadArchive(first).size(), 2u) << "the earlier archive is untouched";
    EXPECT_EQ(settings->CurrentIndex(), 1);
    EXPECT_TRUE(settings->fTasks.isEmpty());

    // The failed attempt counts for the 30-minute rule.
    ASSERT_TRUE(QDir(DbPath()).removeRecursively());
    WriteFile(DbPath(), "<zb_Tasks/>");
    clock.AdvanceSeconds(10 * 60);
    EXPECT_FALSE(settings->MakeBackup(settings->BackupFilename(), true));
    EXPECT_EQ(logLines.size(), 1);
    EXPECT_EQ(Archives(), QStringList{u"ZB_Backup1.zip"_s});
}

TEST_F(SettingsBackupTest, ManualBackupWritesExactlyTheChosenFileAtAnyTime) {
    ASSERT_TRUE(settings->MakeBackup(settings->BackupFilename(), true));
    const QString chosen = dir.filePath(u"new folder/my.backup.zip"_s);
    EXPECT_TRUE(settings->MakeBackup(chosen, false));
    EXPECT_TRUE(settings->MakeBackup(chosen, false)) << "replaces its own earlier file";
    EXPECT_EQ(ReadArchive(chosen).size(), 2u);
    EXPECT_EQ(settings->CurrentIndex(), 2);
    EXPECT_FALSE(QFileInfo::exists(chosen + u".tmp"_s));
}

// The database is written on a thread of its own: the archive takes the file only once the save
// just made is on the disk.
TEST_F(SettingsBackupTest, ArchiveHoldsTheSaveStillOnItsWayToTheDisk) {
    ASSERT_TRUE(TaskTable().Save(DbPath()));
    TaskStore->SetDatabase(DbPath(), false);
    TaskStore->LoadDatabase();
    TZB_TaskSettings values;
    values.Title = u"Saved just before"_s;
    values.SetMemo = true;
    values.SetMemoMS = QByteArray(4 * 1024 * 1024, 'n'); // a write that takes a while
    const QString uid = TaskStore->CreateNewTask(values)->fUID;

    const QString chosen = dir.filePath(u"Chosen.zip"_s);
    ASSERT_TRUE(settings->MakeBackup(chosen, false));
    const std::vector<ArchiveEntry> entries = ReadArchive(chosen);
    ASSERT_EQ(entries.size(), 2u);
    TaskTable archived;
    ASSERT_EQ(archived.LoadFromBytes(entries[1].data).result, TaskTable::LoadResult::Loaded);
    EXPECT_GE(archived.FindRow(uid), 0);
}

// The archive holds what the window shows: a task changed and a part of the settings queued a
// moment ago are written first, not left to the two-minute timers.
TEST_F(SettingsBackupTest, ManualArchiveHoldsTheChangesNotYetSaved) {
    ASSERT_TRUE(TaskTable().Save(DbPath()));
    TaskStore->SetDatabase(DbPath(), false);
    TaskStore->LoadDatabase();
    TZB_TaskSettings values;
    values.Title = u"Before"_s;
    TZB_Task* task = TaskStore->CreateNewTask(values);
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    std::unique_ptr<TZB_TaskSettings> rename = task->GetSettings();
    rename->Title = u"Renamed a minute ago"_s;
    task->ApplySettings(*rename, true);
    TaskStore->fWorkingNote = "queued working note";
    settings->AddTask(ssWorkingNote);

    const QString chosen = dir.filePath(u"Chosen.zip"_s);
    ASSERT_TRUE(settings->MakeBackup(chosen, false));
    const std::vector<ArchiveEntry> entries = ReadArchive(chosen);
    ASSERT_EQ(entries.size(), 2u);
    TaskTable archived;
    ASSERT_EQ(archived.LoadFromBytes(entries[1].data).result, TaskTable::LoadResult::Loaded);
    const qsizetype row = archived.FindRow(task->fUID);
    ASSERT_GE(row, 0);
    TZB_Task read;
    TZB_Main::LoadSDataFromMS(read, archived.RowAt(row).SData());
    EXPECT_EQ(read.fTitle, u"Renamed a minute ago"_s);
    IniDocument ini;
    ini.LoadFromBytes(entries[0].data);
    EXPECT_TRUE(ini.ValueExists(u"WorkingNotes"_s, u"nt_0"_s));
    EXPECT_TRUE(settings->fTasks.isEmpty());
}

// The tick's whole write of the database fails (a full disk) while the journal beside the file
// takes the changes: an archive of the file would lack them, so none is made and the attempt does
// not count. Once there is room, the next tick archives every change.
TEST_F(SettingsBackupTest, ATickWhoseDatabaseWriteFailsArchivesNothingAndTriesAgain) {
    ASSERT_TRUE(TaskTable().Save(DbPath()));
    std::atomic<bool> full = true;
    TZB_Main store([&full](const DatabaseWriter::Snapshot& snapshot) {
        return full ? FileWriteResult::Failure(u"No space left on device"_s)
                    : DatabaseWriter::WriteSnapshot(snapshot);
    });
    // The program's store is put back however the test ends.
    const std::unique_ptr<TZB_Main, void (*)(TZB_Main*)> programStore(
        std::exchange(TaskStore, &store), [](TZB_Main* kept) { TaskStore = kept; });
    store.SetDatabase(DbPath(), false);
    store.LoadDatabase();
    QStringList saved;
    for (int change = 1; change <= 5; ++change) {
        TZB_TaskSettings values;
        values.Title = u"Change %1"_s.arg(change);
        saved.append(store.CreateNewTask(values)->fUID);
    }
    ASSERT_TRUE(store.WaitForDatabaseWrites());
    ASSERT_TRUE(QFileInfo::exists(TaskJournalPath(DbPath()))) << "the changes are saved to the journal";
    settings->fTasks.clear();
    logLines.clear();

    settings->BackupTimer();
    settings->WaitForBackup();
    EXPECT_TRUE(Archives().isEmpty());
    EXPECT_EQ(settings->CurrentIndex(), 1);
    EXPECT_TRUE(settings->fTasks.isEmpty());
    const QString asked = u"Make backup "_s + settings->BackupFilename() + u": "_s;
    EXPECT_EQ(std::count_if(logLines.cbegin(), logLines.cend(),
                            [&asked](const QString& line) { return line.startsWith(asked); }),
              1)
        << logLines.join(u'\n').toStdString();

    full = false;
    settings->BackupTimer(); // at the same minute: the skipped attempt did not count
    settings->WaitForBackup();
    EXPECT_EQ(Archives(), QStringList{u"ZB_Backup1.zip"_s});
    EXPECT_EQ(settings->CurrentIndex(), 2);
    const std::vector<ArchiveEntry> entries = ReadArchive(BackupPath(u"ZB_Backup1.zip"_s));
    ASSERT_EQ(entries.size(), 2u);
    TaskTable archived;
    ASSERT_EQ(archived.LoadFromBytes(entries[1].data).result, TaskTable::LoadResult::Loaded);
    for (const QString& uid : std::as_const(saved))
        EXPECT_GE(archived.FindRow(uid), 0) << uid.toStdString();
}

TEST_F(SettingsBackupTest, TimerIsArmedByRequestsAndBacksUpOnItsTick) {
    EXPECT_TRUE(settings->fTimerBackup.isActive()) << "enabled at creation";
    EXPECT_EQ(settings->fTimerBackup.interval(), 120000);
    settings->BackupTimer();
    EXPECT_FALSE(settings->fTimerBackup.isActive());
    settings->WaitForBackup();
    EXPECT_EQ(Archives(), QStringList{u"ZB_Backup1.zip"_s});

    settings->SaveBackup();
    EXPECT_TRUE(settings->fTimerBackup.isActive());
    const int remaining = settings->fTimerBackup.remainingTime();
    settings->SaveBackup(); // a second request does not push the backup further away
    EXPECT_LE(settings->fTimerBackup.remainingTime(), remaining);
    clock.AdvanceSeconds(30 * 60);
    settings->BackupTimer();
    EXPECT_FALSE(settings->fTimerBackup.isActive());
    settings->WaitForBackup();
    EXPECT_EQ(Archives(), (QStringList{u"ZB_Backup1.zip"_s, u"ZB_Backup2.zip"_s}));
}

// The tick's archive is written on a thread of its own; its outcome comes back through this
// thread's events, as it does in the running program.
TEST_F(SettingsBackupTest, TheTicksBackupEndsThroughTheEventLoop) {
    settings->fTasks.clear();
    settings->BackupTimer();
    const QDeadlineTimer deadline(10000);
    while (settings->CurrentIndex() == 1 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(settings->CurrentIndex(), 2);
    EXPECT_EQ(settings->fTasks, QList<TSaveSettings>{ssBackupIndex}) << "the next index is saved";
    EXPECT_EQ(ReadArchive(BackupPath(u"ZB_Backup1.zip"_s)).size(), 2u);
    EXPECT_TRUE(logLines.isEmpty());

    // Taken already: waiting again changes nothing.
    settings->WaitForBackup();
    EXPECT_EQ(settings->CurrentIndex(), 2);
}

TEST_F(SettingsBackupTest, AFailedTickIsLoggedWhenItsOutcomeIsTaken) {
    // A database that cannot be read (a folder in its place, which binds root too).
    QFile::remove(DbPath());
    ASSERT_TRUE(QDir().mkpath(DbPath()));
    settings->BackupTimer();
    settings->WaitForBackup();
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].startsWith(u"Make backup "_s + settings->BackupFilename() + u": "_s))
        << logLines[0].toStdString();
    EXPECT_EQ(settings->CurrentIndex(), 1);
    EXPECT_TRUE(Archives().isEmpty());
}

TEST_F(SettingsBackupTest, SettingsFreedDuringABackupLeaveTheWholeArchive) {
    settings->BackupTimer();
    settings.reset();
    EXPECT_EQ(ReadArchive(BackupPath(u"ZB_Backup1.zip"_s)).size(), 2u);
    // Its outcome, queued for the settings that are gone, is dropped.
    QCoreApplication::processEvents();
}

// A rotating backup asked for while the tick's is written waits for it, so both cannot claim
// the same index.
TEST_F(SettingsBackupTest, ARotatingBackupWaitsForTheTicksOwn) {
    settings->BackupTimer();
    clock.AdvanceSeconds(30 * 60);
    EXPECT_TRUE(settings->MakeBackup(settings->BackupFilename(), true));
    EXPECT_EQ(settings->CurrentIndex(), 3);
    EXPECT_EQ(Archives(), (QStringList{u"ZB_Backup1.zip"_s, u"ZB_Backup2.zip"_s}));
}

} // namespace
