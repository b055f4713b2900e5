#include "tests/core/settings/SettingsFixture.h"

#include "core/backup/ZipArchive.h"
#include "core/database/TaskJournal.h"
#include "core/folders/AppPaths.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"

#include "tests/support/RandomBytes.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr QFileDevice::Permissions kOthersOrGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;

class SettingsEmergencyTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        SetAppDataRoot(dir.filePath(u"appdata"_s));
        StartRun();
    }
    void TearDown() override {
        SettingsFixture::TearDown();
        SetAppDataRoot(QString());
    }

    // The store and the task database as at the start of a run on the data folder.
    void StartRun() {
        MakeFresh();
        settings->SetBackupFilename(dir.filePath(u"Backup/ZB_Backup.zip"_s));
        settings->SetBackupList({IniPath(), DbPath()});
        TaskStore->SetDatabase(DbPath(), true);
        settings->LoadMain();
        TaskStore->LoadDatabase();
    }

    // Data-folder files of known content; the task store's own pending write is taken out of
    // the way so it cannot rewrite them.
    void UseDataFiles(const QByteArray& ini, const QByteArray& db) {
        TaskStore->StopDB();
        WriteFile(IniPath(), ini);
        WriteFile(DbPath(), db);
    }

    QString DbPath() const { return dir.filePath(u"zb_Tasks.xml"_s); }
    static QString Ext(const QString& name) {
        return AppDataPath(u"Quintavel Zorbatik"_s, u"ExtSave"_s) + name;
    }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // An emergency copy as an earlier run left it.
    static void LeaveCopy(const QByteArray& marker = "[Main]\r\nDT=20240301091500\r\nChecked=0\r\n") {
        WriteFile(Ext(u"Zorbatik.ini"_s), "copy ini");
        WriteFile(Ext(u"zb_Tasks.xml"_s), "copy db");
        WriteFile(Ext(u"zb_Ext.ini"_s), marker);
    }

    // Everything in the data folder and the backup folder, with contents; the rotating backups
    // a restore makes first are left out.
    QMap<QString, QByteArray> DataFolderState() const {
        QMap<QString, QByteArray> state;
        for (const QString& folder : {dir.path(), dir.filePath(u"Backup"_s)}) {
            const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QFileInfo& info : entries) {
                if (info.fileName() != u"appdata"_s && info.fileName() != u"Backup"_s &&
                    !info.fileName().endsWith(u".zip"_s))
                    state.insert(info.absoluteFilePath(),
                                 info.isDir() ? QByteArray("<dir>") : ReadFile(info.filePath()));
            }
        }
        return state;
    }
};

TEST_F(SettingsEmergencyTest, CopyAtClosingKeepsEverythingAndIsPutBackAtTheNextStart) {
    WriteIni("[Main]\r\nIdleInterval=17\r\n\r\n[KeptFromTheFile]\r\na=1\r\n\r\n");
    StartRun();
    TZB_TaskSettings values;
    values.Title = u"Written before closing"_s;
    const QString uid = TaskStore->CreateNewTask(values)->fUID;
    TaskStore->fWorkingNote = "working note";
    TaskStore->WaitForDatabaseWrites(); // the task's write is long done when the file goes
    QFile::remove(DbPath());            // what makes closing take the emergency copy
    // With it goes its journal: the next start's empty file has the same bytes as the one the
    // journal extends, and would take the task back from it.
    QFile::remove(TaskJournalPath(DbPath()));

    settings->ExtreamSaveDB();
    EXPECT_FALSE(settings->fTimer.isActive());
    EXPECT_FALSE(settings->fTimerBackup.isActive());
    EXPECT_EQ(settings->IniFile(), Ext(u"Zorbatik.ini"_s));
    EXPECT_EQ(TaskStore->fDB_Filename, Ext(u"zb_Tasks.xml"_s));
    IniDocument copy;
    ASSERT_TRUE(copy.LoadFromFile(Ext(u"Zorbatik.ini"_s)));
    EXPECT_EQ(copy.ReadString(u"Main"_s, u"IdleInterval"_s), u"17"_s);
    EXPECT_TRUE(copy.ValueExists(u"WorkingNotes"_s, u"nt_0"_s));
    EXPECT_EQ(copy.ReadString(u"KeptFromTheFile"_s, u"a"_s), u"1"_s);
    IniDocument marker;
    ASSERT_TRUE(marker.LoadFromFile(Ext(u"zb_Ext.ini"_s)));
    EXPECT_EQ(marker.ReadString(u"Main"_s, u"DT"_s), u"20240305102030"_s);
    EXPECT_EQ(marker.ReadString(u"Main"_s, u"Checked"_s), u"0"_s);
    EXPECT_EQ(QFileInfo(Ext(QString())).permissions() & kOthersOrGroup, 0);
    for (const QString& name : {u"Zorbatik.ini"_s, u"zb_Tasks.xml"_s, u"zb_Ext.ini"_s})
        EXPECT_EQ(QFileInfo(Ext(name)).permissions() & kOthersOrGroup, 0) << name.toStdString();

    // The next start: a new, empty database was made in the data folder.
    StartRun();
    ASSERT_EQ(TaskStore->GetTaskByUID(uid), nullptr);
    EXPECT_EQ(settings->ExtreamCheck(), u"20240305102030"_s);
    EXPECT_EQ(settings->ExtreamWhatDo(true), 0);
    EXPECT_TRUE(NoSaveOnClose);
    EXPECT_TRUE(RestartOnClose);
    EXPECT_EQ(settings->ExtreamCheck(), u"-"_s);

    StartRun(); // the restart
    ASSERT_NE(TaskStore->GetTaskByUID(uid), nullptr);
    EXPECT_EQ(TaskStore->GetTaskByUID(uid)->fTitle, u"Written before closing"_s);
    EXPECT_EQ(TaskStore->fWorkingNote, "working note");
    EXPECT_EQ(TaskStore->st_IdleTaskTime, 17);
    for (const QString& path : {IniPath(), DbPath()})
        EXPECT_EQ(QFileInfo(path).permissions() & kOthersOrGroup, 0) << path.toStdString();
}

// The copy re-points the database, not the backups: they stay in the folder the settings store
// names, and the emergency folder holds the copy's three files only.
TEST_F(SettingsEmergencyTest, CopyHoldsOnlyItsOwnFiles) {
    Settings = settings.get();
    TZB_TaskSettings values;
    values.Title = u"Task"_s;
    TaskStore->CreateNewTask(values);
    QFile::remove(DbPath());

    settings->ExtreamSaveDB();
    Settings = nullptr;

    EXPECT_EQ(
        QDir(Ext(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{u"Zorbatik.ini"_s, u"zb_Ext.ini"_s, u"zb_Tasks.xml"_s}));
    EXPECT_EQ(TaskStore->fBackupFolder, dir.filePath(u"Backup"_s) + u'/');
}

TEST_F(SettingsEmergencyTest, CopyIsSkippedWhenTheOldOneCannotBeDeleted) {
    ASSERT_TRUE(QDir().mkpath(Ext(u"zb_Tasks.xml/inside"_s)));
    settings->ExtreamSaveDB();
    EXPECT_EQ(settings->IniFile(), IniPath());
    EXPECT_EQ(TaskStore->fDB_Filename, DbPath());
    EXPECT_FALSE(QFileInfo::exists(Ext(u"zb_Ext.ini"_s)));
}

// A copy the disk cannot hold whole (its database or its settings past the room left) leaves
// nothing half-made: the emergency folder holds what it held before, an earlier copy to the byte
// and still offered, and the saves go on in the data folder with the settings' parts that were
// waiting. The copy's writes report no failed save of their own: the copy's caller tells the user.
TEST_F(SettingsEmergencyTest, ACopyTheDiskCannotHoldLeavesTheEmergencyFolderAsItWas) {
    constexpr rlim_t kRoom = 64 * 1024;
    struct Case {
        const char* what;
        bool largeDatabase; // else large settings
        bool earlierCopy;
    };
    const Case cases[] = {
        {"database too large, no earlier copy", true, false},
        {"database too large, an earlier copy offered", true, true},
        {"settings too large, no earlier copy", false, false},
        {"settings too large, an earlier copy offered", false, true},
    };
    // Each entry with what it holds (the earlier copy's files are short), a line each.
    const auto folderState = [] {
        QStringList state;
        for (const QFileInfo& info :
             QDir(Ext(QString()))
                 .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QByteArray bytes = info.isDir() ? QByteArray("<folder>") : ReadFile(info.filePath());
            state.append(info.fileName() + u": "_s +
                         (bytes.size() <= 64 ? QString::fromLatin1(bytes) : u"%1 bytes"_s.arg(bytes.size())));
        }
        return state.join(u'\n').toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Ext(QString())).removeRecursively();
        StartRun();
        Settings = settings.get(); // it names the backup folder, which stays out of the emergency folder
        TZB_TaskSettings values;
        values.Title = u"Large"_s;
        values.SetMemo = c.largeDatabase;
        values.SetMemoMS = RandomBytes(4 * kRoom, 1);
        TaskStore->CreateNewTask(values);
        TaskStore->fWorkingNote = c.largeDatabase ? QByteArray("note") : RandomBytes(4 * kRoom, 2);
        ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
        if (c.earlierCopy)
            LeaveCopy();
        settings->AddTask(ssLastTask); // waiting for the data folder's settings file
        const QList<TSaveSettings> queued = settings->fTasks;
        const auto before = folderState();

        QStringList failedSaves;
        const auto failed = [&failedSaves](bool ok, const QString& reason) {
            if (!ok)
                failedSaves.append(reason);
        };
        const QMetaObject::Connection settingsSaves =
            QObject::connect(settings.get(), &TQVL_Settings::SaveDone, failed);
        const QMetaObject::Connection databaseSaves =
            QObject::connect(TaskStore, &TZB_Main::DatabaseSaveDone,
                             [&](bool ok, const QString& reason, bool) { failed(ok, reason); });
        bool copied = true;
        {
            const ScopedFileSizeLimit disk(kRoom);
            ASSERT_TRUE(disk.Active());
            copied = settings->ExtreamSaveDB();
            QObject::disconnect(settingsSaves);
            QObject::disconnect(databaseSaves);
        }
        EXPECT_FALSE(copied);
        EXPECT_EQ(failedSaves.join(u" / "_s).toStdString(), "");
        EXPECT_EQ(folderState(), before);
        EXPECT_EQ(settings->ExtreamCheck().toStdString(), c.earlierCopy ? "20240301091500" : "-");
        EXPECT_EQ(settings->IniFile(), IniPath());
        EXPECT_EQ(TaskStore->fDB_Filename, DbPath());
        EXPECT_EQ(settings->fTasks, queued);
        EXPECT_TRUE(settings->fTimer.isActive());
        // The data folder's own write, handed over as the copy gave up, may have met the full disk.
        TaskStore->WaitForDatabaseWrites();
        Settings = nullptr;
    }
}

TEST(EmergencyCopyTime, AnyStampWithoutAValidTimeIsNoDate) {
    EXPECT_EQ(EmergencyCopyTime(u"20240301091500"_s), std::optional<DateTime>(At(2024, 3, 1, 9, 15)));
    for (const QString& stamp : {u"18991230000000"_s, u""_s, u"-"_s, u"garbage"_s, u"20241399000000"_s}) {
        EXPECT_FALSE(EmergencyCopyTime(stamp).has_value()) << stamp.toStdString();
    }
}

TEST_F(SettingsEmergencyTest, CheckOffersOnlyAnUnansweredCompleteCopy) {
    struct Case {
        const char* marker;
        const char* expected;
    };
    const Case cases[] = {
        {"[Main]\r\nDT=20240301091500\r\nChecked=0\r\n", "20240301091500"},
        {"[Main]\r\nDT=20240301091500\r\nChecked=1\r\n", "-"},
        {"[Main]\r\nDT=20240301091500\r\n", "-"},
        {"[Main]\r\nDT=20240301091500\r\nChecked=no\r\n", "-"},
        {"[main]\r\ndt=20240301091500\r\nchecked=00\r\n", "20240301091500"},
        // A copy waits, but its time is unknown.
        {"[Main]\r\nDT=garbage\r\nChecked=0\r\n", "18991230000000"},
        {"[Main]\r\nDT=20241399000000\r\nChecked=0\r\n", "18991230000000"},
        {"\xFF\xFE[[[\r\nChecked\r\n", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        LeaveCopy(QByteArray(c.marker));
        EXPECT_EQ(settings->ExtreamCheck(), QString::fromLatin1(c.expected));
    }
    // Any of the three files missing: nothing to offer.
    for (const QString& name : {u"Zorbatik.ini"_s, u"zb_Tasks.xml"_s, u"zb_Ext.ini"_s}) {
        LeaveCopy();
        QFile::remove(Ext(name));
        EXPECT_EQ(settings->ExtreamCheck(), u"-"_s) << name.toStdString();
    }
    // A marker far too large to be ours.
    LeaveCopy(QByteArray("[Main]\r\nChecked=0\r\nDT=20240301091500\r\n") + QByteArray(200 * 1024, ';'));
    EXPECT_EQ(settings->ExtreamCheck(), u"-"_s);
}

TEST_F(SettingsEmergencyTest, DecliningMarksTheOfferAnsweredAndChangesNothing) {
    LeaveCopy();
    const auto before = DataFolderState();
    EXPECT_EQ(settings->ExtreamWhatDo(false), -1);
    EXPECT_EQ(DataFolderState(), before);
    EXPECT_EQ(ReadFile(Ext(u"zb_Tasks.xml"_s)), "copy db");
    EXPECT_EQ(settings->ExtreamCheck(), u"-"_s);
    EXPECT_FALSE(NoSaveOnClose);
}

TEST_F(SettingsEmergencyTest, IncompleteCopyGivesOneAndStaysOffered) {
    LeaveCopy();
    QFile::remove(Ext(u"zb_Tasks.xml"_s));
    const auto before = DataFolderState();
    EXPECT_EQ(settings->ExtreamWhatDo(true), 1);
    EXPECT_EQ(DataFolderState(), before);
    EXPECT_FALSE(NoSaveOnClose);
    WriteFile(Ext(u"zb_Tasks.xml"_s), "copy db");
    EXPECT_EQ(settings->ExtreamCheck(), u"20240301091500"_s);
}

TEST_F(SettingsEmergencyTest, RestoreKeepsWhatItReplacesAndEarlierLeftovers) {
    LeaveCopy();
    UseDataFiles("current ini", "current db");
    WriteFile(DbPath() + u".tmp"_s, "left by an earlier attempt");

    EXPECT_EQ(settings->ExtreamWhatDo(true), 0);
    EXPECT_EQ(ReadFile(IniPath()), "copy ini");
    EXPECT_EQ(ReadFile(DbPath()), "copy db");
    EXPECT_FALSE(QFileInfo::exists(DbPath() + u".tmp"_s));
    EXPECT_FALSE(QFileInfo::exists(IniPath() + u".tmp"_s));

    QStringList kept;
    const QFileInfoList backups = QDir(dir.filePath(u"Backup"_s)).entryInfoList({u"*.tmp-*"_s}, QDir::Files);
    for (const QFileInfo& info : backups)
        kept.append(QString::fromUtf8(ReadFile(info.filePath())));
    kept.sort();
    EXPECT_EQ(kept, (QStringList{u"current db"_s, u"current ini"_s, u"left by an earlier attempt"_s}));
}

// The backup made before the copy goes in is written on a thread of its own and reads the files
// by name: it must hold the data being replaced, whole, not the copy that took their place.
TEST_F(SettingsEmergencyTest, TheBackupBeforeARestoreHoldsTheReplacedFilesWhole) {
    LeaveCopy();
    const QByteArray currentDb = "current db " + QByteArray(4 * 1024 * 1024, 'd'); // a while to pack
    UseDataFiles("current ini", currentDb);

    EXPECT_EQ(settings->ExtreamWhatDo(true), 0);
    settings->WaitForBackup();
    ZipReader backup;
    ASSERT_TRUE(backup.Open(dir.filePath(u"Backup/ZB_Backup1.zip"_s)));
    QByteArray ini;
    QByteArray db;
    ASSERT_TRUE(backup.ReadEntry(u"Zorbatik.ini"_s, ini));
    ASSERT_TRUE(backup.ReadEntry(u"zb_Tasks.xml"_s, db));
    EXPECT_EQ(ini, "current ini");
    EXPECT_TRUE(db == currentDb) << "the archive holds " << db.size()
                                 << " bytes: " << db.left(20).toStdString();
    EXPECT_EQ(ReadFile(DbPath()), "copy db");
}

// Copies are made to fail by a disk that fills part-way (a copy larger than the room left), the
// leftover by a file in a folder's place; both bind root as well.
TEST_F(SettingsEmergencyTest, AnyFailureWhileRestoringRollsBackCompletely) {
    constexpr rlim_t kRoom = 100;
    const QByteArray tooLarge(2 * kRoom, 'x');
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool diskFull;
    };
    const Case cases[] = {
        {"settings file cannot be copied in", [&] { WriteFile(Ext(u"Zorbatik.ini"_s), tooLarge); }, true},
        {"database cannot be copied in", [&] { WriteFile(Ext(u"zb_Tasks.xml"_s), tooLarge); }, true},
        {"no database to set aside, settings file cannot be copied in",
         [&] {
             QFile::remove(DbPath());
             WriteFile(Ext(u"Zorbatik.ini"_s), tooLarge);
         },
         true},
        {"a leftover cannot be moved out of the way",
         [this] {
             WriteFile(IniPath() + u".tmp"_s, "leftover");
             QDir(dir.filePath(u"Backup"_s)).removeRecursively();
             WriteFile(dir.filePath(u"Backup"_s), "a file where the folder belongs");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRun();
        logLines.clear();
        QFile::remove(IniPath() + u".tmp"_s);
        QFile::remove(dir.filePath(u"Backup"_s));
        UseDataFiles("current ini", "current db");
        LeaveCopy();
        c.arrange();
        const auto before = DataFolderState();

        int result = 0;
        {
            std::optional<ScopedFileSizeLimit> limit;
            if (c.diskFull)
                limit.emplace(kRoom);
            result = settings->ExtreamWhatDo(true);
        }
        EXPECT_EQ(result, 2);
        if (c.diskFull) {
            EXPECT_EQ(logLines.filter(u"Emergency copy "_s).size(), 1);
            EXPECT_TRUE(logLines.filter(u"Emergency copy "_s).value(0).endsWith(u": File too large"_s));
        }
        EXPECT_EQ(DataFolderState(), before);
        EXPECT_EQ(settings->ExtreamCheck(), u"20240301091500"_s) << "offered again at the next start";
        EXPECT_TRUE(NoSaveOnClose);
        EXPECT_TRUE(RestartOnClose);
        NoSaveOnClose = RestartOnClose = false;
    }
}

TEST_F(SettingsEmergencyTest, NeverRestoresACopyOntoItself) {
    LeaveCopy();
    settings->SetIniFile(Ext(u"Zorbatik.ini"_s));
    EXPECT_EQ(settings->ExtreamWhatDo(true), 2);
    EXPECT_EQ(ReadFile(Ext(u"Zorbatik.ini"_s)), "copy ini");
    EXPECT_EQ(ReadFile(Ext(u"zb_Tasks.xml"_s)), "copy db");
}

} // namespace
