#include "core/database/TaskJournal.h"
#include "core/log/Log.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"

#include "tests/reliability/SaveLoopContent.h"
#include "tests/reliability/SavedRound.h"
#include "tests/reliability/SavingProgram.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;
using namespace save_loop;

namespace {

// Where the saves go and how the disk fills.
class Disk {
public:
    virtual ~Disk() = default;
    virtual QString Folder() const = 0;
    // From now on at most `room` more bytes fit.
    virtual void Fill(qint64 room) = 0;
    virtual void MakeRoom() = 0;
    // What a failed save says.
    virtual QString Reason() const = 0;
};

// A limit on the size of every file of this process.
class FileSizeLimitDisk final : public Disk {
public:
    QString Folder() const override { return dir_.path(); }
    void Fill(qint64 room) override {
        limit_.emplace(static_cast<rlim_t>(room));
        ASSERT_TRUE(limit_->Active());
    }
    void MakeRoom() override { limit_.reset(); }
    QString Reason() const override { return u"File too large"_s; }

private:
    QTemporaryDir dir_;
    std::optional<ScopedFileSizeLimit> limit_;
};

// A small file system of its own: the rest of it is taken by a filler file.
class SmallFileSystemDisk final : public Disk {
public:
    explicit SmallFileSystemDisk(QString folder) : folder_(std::move(folder)) {}
    QString Folder() const override { return folder_ + u"/saves"_s; }
    void Fill(qint64 room) override { small_file_system::Fill(FillerPath(), room); }
    void MakeRoom() override { QFile::remove(FillerPath()); }
    QString Reason() const override { return u"No space left on device"_s; }

private:
    QString FillerPath() const { return folder_ + u"/filler"_s; }
    QString folder_;
};

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Every file under the data folder with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir root(folder);
    for (const QString& name : {DatabaseName(), SettingsName(), BackupFolderName() + u'/' + BackupName()})
        files[name] = ReadBytes(root.filePath(name));
    for (const QString& sub : {QString(), BackupFolderName()}) {
        for (const QString& name :
             QDir(root.filePath(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System))
            files.emplace(sub.isEmpty() ? name : sub + u'/' + name, QByteArray("(present)"));
    }
    return files;
}

// What a case saves: the kind of file, whose log line says why the save failed.
struct SaveKind {
    const char* what;
    QString logLine; // before ": " and the reason
    std::function<bool(SavingProgram&)> save;
    // Saves that the kind needs first, with room on the disk (a backup of the new files).
    std::function<bool(SavingProgram&)> prepare;
    // The round in the file afterwards, read with the program's loaders.
    std::function<int(SavedRound&, const QString& folder)> round;
};

struct Size {
    const char* what;
    qsizetype noteSize;
    qint64 room; // left on the disk when the save begins
};

class FullDiskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        SetLogSink([this](const QString& line) { log_.append(line); });
    }
    void TearDown() override { SetLogSink({}); }

    // Every kind of save, each of a small file and of one larger than any write buffer: the
    // save fails and says why in the log, the old files stay byte for byte with no temporary
    // file beside them, and once there is room again the next save writes the new content.
    void EverySaveFailsCleanly(Disk& disk) {
        const std::vector<SaveKind> kinds = {
            {"database", u"DB Save XML"_s, [](SavingProgram& p) { return p.SaveDatabase(); },
             [](SavingProgram&) { return true; },
             [](SavedRound& r, const QString& f) { return r.Database(f + DatabaseName()); }},
            {"settings", u"Save settings ini"_s, [](SavingProgram& p) { return p.SaveSettings(); },
             [](SavingProgram&) { return true; },
             [](SavedRound& r, const QString& f) { return r.Settings(f + SettingsName()); }},
            {"backup", u"Make backup "_s, [](SavingProgram& p) { return p.SaveBackup(); },
             [](SavingProgram& p) { return p.SaveDatabase() && p.SaveSettings(); },
             [](SavedRound& r, const QString& f) {
                 return r.Backup(f + BackupFolderName() + u'/' + BackupName());
             }},
        };
        const Size sizes[] = {
            {"small files on a full disk", 100, 0},
            {"files larger than the write buffers, with some room", 256 * 1024, 64 * 1024},
        };
        for (const SaveKind& kind : kinds) {
            for (const Size& size : sizes) {
                SCOPED_TRACE(std::string(kind.what) + ", " + size.what);
                QDir(disk.Folder()).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(disk.Folder()));
                // The reading below takes the log for itself.
                SetLogSink([this](const QString& line) { log_.append(line); });
                log_.clear();
                {
                    SavingProgram program(disk.Folder());
                    ASSERT_TRUE(program.CompleteTasks(1, 100));
                    program.SetRound(1, 100);
                    ASSERT_TRUE(program.SaveDatabase() && program.SaveSettings() && program.SaveBackup());
                    program.SetRound(2, size.noteSize);
                    ASSERT_TRUE(kind.prepare(program));
                    ASSERT_EQ(log_, QStringList());
                    const auto before = Snapshot(disk.Folder());

                    disk.Fill(size.room);
                    const bool saved = kind.save(program);
                    disk.MakeRoom();
                    EXPECT_FALSE(saved);
                    ASSERT_EQ(log_.size(), 1);
                    EXPECT_TRUE(log_.at(0).startsWith(kind.logLine)) << log_.at(0).toStdString();
                    EXPECT_TRUE(log_.at(0).endsWith(u": "_s + disk.Reason())) << log_.at(0).toStdString();
                    EXPECT_TRUE(Snapshot(disk.Folder()) == before)
                        << "the old files, byte for byte, and no other";

                    log_.clear();
                    EXPECT_TRUE(kind.save(program)) << "the next save, with room again";
                    EXPECT_EQ(log_, QStringList());
                }
                // Read as the next start reads it, once the program is gone (the loaders make
                // process objects of their own).
                SavedRound reader;
                EXPECT_EQ(kind.round(reader, disk.Folder() + u'/'), 2) << reader.LastProblem().toStdString();
            }
        }
    }

    // A disk with room for a change but not for the whole database: a change the failing whole
    // save took in, and one made after it and appended to the journal, are both found by the start
    // after a kill, once there is room again.
    void ChangesKeepTheirOrderAcrossAKill(Disk& disk) {
        const auto rename = [](std::size_t index, const QString& title) {
            TZB_Task& task = *TaskStore->fItems.at(index);
            const std::unique_ptr<TZB_TaskSettings> values = task.GetSettings();
            values->Title = title;
            task.ApplySettings(*values, true);
        };
        QDir(disk.Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(disk.Folder()));
        SetLogSink([this](const QString& line) { log_.append(line); });
        log_.clear();
        QString first;
        QString second;
        {
            SavingProgram program(disk.Folder());
            ASSERT_TRUE(program.CompleteTasks(1, 96 * 1024));
            ASSERT_TRUE(program.SaveDatabase());
            first = TaskStore->fItems.at(0)->fUID;
            second = TaskStore->fItems.at(1)->fUID;

            disk.Fill(32 * 1024);
            rename(0, u"Renamed before the failed save"_s);
            TaskStore->SaveAllTasks();
            EXPECT_FALSE(TaskStore->WaitForDatabaseWrites());
            rename(1, u"Renamed after it"_s);
            TaskStore->SaveChangesSoon();
            TaskStore->WaitForDatabaseWrites();
            ASSERT_EQ(log_.size(), 1) << log_.join(u'\n').toStdString();
            EXPECT_TRUE(log_.at(0).startsWith(u"DB Save XML"_s) &&
                        log_.at(0).endsWith(u": "_s + disk.Reason()))
                << log_.at(0).toStdString();
            // Killed here: nothing more is saved.
        }
        disk.MakeRoom();
        SavingProgram started(disk.Folder());
        ASSERT_NE(TaskStore->GetTaskByUID(first), nullptr);
        ASSERT_NE(TaskStore->GetTaskByUID(second), nullptr);
        EXPECT_EQ(TaskStore->GetTaskByUID(first)->fTitle.toStdString(), "Renamed before the failed save");
        EXPECT_EQ(TaskStore->GetTaskByUID(second)->fTitle.toStdString(), "Renamed after it");
    }

    // The whole write the backup timer's tick makes first fails, on a disk with room for the
    // archive but not for the database, while the journal still takes the changes: the file left
    // behind them is not archived as the state of its time. Once there is room, the next tick
    // archives them.
    void ARotatingBackupWaitsForTheDatabaseToBeWritten(Disk& disk) {
        QDir(disk.Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(disk.Folder()));
        SetLogSink([this](const QString& line) { log_.append(line); });
        log_.clear();
        QString archive;
        {
            SavingProgram program(disk.Folder());
            ASSERT_TRUE(program.CompleteTasks(1, 100) && program.AddFillers(1));
            program.SetRound(1, 100);
            ASSERT_TRUE(program.SaveDatabase() && program.SaveSettings() && program.SaveBackup());
            const qint64 database = QFileInfo(program.DatabasePath()).size();
            const qint64 packed = QFileInfo(program.BackupPath()).size();
            ASSERT_LT(packed, database * 9 / 10) << "an archive fits where the database does not";
            program.SetRound(2, 100);
            ASSERT_TRUE(program.SaveSettings());
            ASSERT_EQ(log_, QStringList());

            disk.Fill((packed + database) / 2);
            TaskStore->SaveChangesSoon();
            ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
            ASSERT_TRUE(QFileInfo::exists(TaskJournalPath(program.DatabasePath())));
            archive = program.RotatingBackupPath();
            const bool archived = program.SaveRotatingBackup();
            disk.MakeRoom();
            EXPECT_FALSE(archived);
            EXPECT_FALSE(QFileInfo::exists(archive));
            ASSERT_EQ(log_.size(), 2) << log_.join(u'\n').toStdString();
            EXPECT_TRUE(log_.at(0).startsWith(u"DB Save XML"_s) &&
                        log_.at(0).endsWith(u": "_s + disk.Reason()))
                << log_.at(0).toStdString();
            EXPECT_TRUE(log_.at(1).startsWith(u"Make backup "_s + program.BackupPath() + u": "_s))
                << log_.at(1).toStdString();

            EXPECT_TRUE(program.SaveRotatingBackup()) << "the next tick, with room again";
        }
        SavedRound reader;
        EXPECT_EQ(reader.Backup(archive), 2) << reader.LastProblem().toStdString();
    }

    QStringList log_;
};

TEST_F(FullDiskTest, AChangeTheFailedWholeSaveTookIsNotOvertakenByALaterOne) {
    FileSizeLimitDisk disk;
    ChangesKeepTheirOrderAcrossAKill(disk);
}

TEST_F(FullDiskTest, AFileSizeLimitStopsEverySave) {
    FileSizeLimitDisk disk;
    EverySaveFailsCleanly(disk);
}

TEST_F(FullDiskTest, ARotatingBackupUnderAFileSizeLimitWaitsForTheDatabase) {
    FileSizeLimitDisk disk;
    ARotatingBackupWaitsForTheDatabaseToBeWritten(disk);
}

// A real full disk says "No space left on device" and may fail late (at the flush or the close).
TEST_F(FullDiskTest, ASmallFileSystemThatFillsUp) {
    if (small_file_system::MountPoint().isEmpty()) {
        small_file_system::RunThisTestInACopy();
        return;
    }
    if (const std::string why = small_file_system::Mount("4m"); !why.empty())
        GTEST_SKIP() << why;
    SmallFileSystemDisk disk(small_file_system::MountPoint());
    EverySaveFailsCleanly(disk);
    ChangesKeepTheirOrderAcrossAKill(disk);
    ARotatingBackupWaitsForTheDatabaseToBeWritten(disk);
    small_file_system::Unmount();
}

} // namespace
