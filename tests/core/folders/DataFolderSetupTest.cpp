/*
 * Tests the choice of a data folder on a fake machine built in a temporary folder.
 * OfferedDataFolder maps each DataFolderType to a folder under the fake roots. TestDataFolder
 * checks whether a folder can hold the data, leaves it as it was and reports whether a database or
 * settings file is already there. CommitDataFolder creates the folder and writes the choice to a
 * place file, either beside the executable or in the config folder. It also removes the portable
 * marker and, when asked, deletes the old database and settings. ChooseDataFolder reads the choice
 * back, and several tests use it to check that the commit will be followed.
 */
#include "core/folders/DataFolderSetup.h"

#include "lang/IniDocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A fake machine in a temporary folder; nothing touches the real home.
class DataFolderSetupTest : public testing::Test {
protected:
    // Only exe, share and docs exist at the start; config/ is named but never created here.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* sub : {"exe", "share", "docs"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(sub)));
        roots_.executableFolder = Path("exe/");
        roots_.configFolder = Path("config/");
        roots_.appDataRoot = Path("share/");
        // Given without a trailing slash, yet the Documents offer at 495 has one, so the offer
        // adds the separator itself.
        roots_.documentsFolder = Path("docs");
    }

    // Gives back owner write permission so QTemporaryDir can delete what the locked folders hold,
    // such as the place file at 667.
    void TearDown() override {
        for (const QString& folder : readOnly_)
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    QString Path(const char* relative) const { return Path(QString::fromUtf8(relative)); }

    // Creates or truncates the file. A failed open stops only this helper, because ASSERT returns
    // from a void function; the test itself goes on.
    static void Touch(const QString& path, const QByteArray& bytes = "x") {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A folder nobody may write into. The superuser writes anywhere the permissions forbid, so it
    // gets a folder of the process file system instead.
    QString ReadOnlyFolder() {
        // Not added to readOnly_, so TearDown never touches its permissions.
        if (geteuid() == 0)
            return u"/proc/"_s;
        const QString folder = Path("locked/");
        EXPECT_TRUE(QDir().mkpath(folder));
        // Read and enter only: the folder can be listed, but nothing can be created or removed
        // inside it.
        EXPECT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        readOnly_.append(folder);
        return folder;
    }

    // EXPECT rather than ASSERT: a load failure is recorded, and whatever doc holds is still
    // returned.
    static IniDocument ReadIni(const QString& path) {
        IniDocument doc;
        EXPECT_TRUE(doc.LoadFromFile(path));
        return doc;
    }

    QTemporaryDir dir_;
    DataFolderRoots roots_;
    QStringList readOnly_;
};

TEST_F(DataFolderSetupTest, EachKindOfPlaceOffersItsFolder) {
    EXPECT_EQ(OfferedDataFolder(DataFolderType::AppData, roots_), Path("share/Quintavel Zorbatik/"));
    EXPECT_EQ(OfferedDataFolder(DataFolderType::Documents, roots_), Path("docs/Quintavel Zorbatik/"));
    EXPECT_EQ(OfferedDataFolder(DataFolderType::Executable, roots_), Path("exe/"));
    EXPECT_EQ(OfferedDataFolder(DataFolderType::Chosen, roots_), QString());
    // Every offer is where the program looks once the choice is made.
    for (const DataFolderType type :
         {DataFolderType::AppData, DataFolderType::Documents, DataFolderType::Executable}) {
        // Each round writes one type as the choice. ChooseDataFolder must resolve it to the same
        // folder the offer gave.
        PlaceChoice choice;
        choice.type = static_cast<int>(type);
        ASSERT_TRUE(WritePlaceChoice(roots_, choice));
        EXPECT_EQ(ChooseDataFolder(roots_), OfferedDataFolder(type, roots_));
    }
    // The Documents offer depends only on documentsFolder; with that cleared, the offer is empty.
    DataFolderRoots noDocuments = roots_;
    noDocuments.documentsFolder.clear();
    EXPECT_EQ(OfferedDataFolder(DataFolderType::Documents, noDocuments), QString());
}

TEST_F(DataFolderSetupTest, FolderTestLeavesTheFolderAsItFoundIt) {
    struct Case {
        const char* name;
        const char* folder;   // under the machine's folder
        const char* existing; // a file already there, or nullptr
        bool holdsData;
        bool folderRemains;
    };
    // holdsData is true only for zb_Tasks.xml or Zorbatik.ini. A leftover test file or an
    // unrelated file does not count.
    const Case cases[] = {
        {"EmptyFolder", "share/", nullptr, false, true},
        {"OldTestFileIsReplaced", "share/", "quintavel_zorbatik.tmp", false, true},
        {"DatabaseOnly", "share/", "zb_Tasks.xml", true, true},
        {"SettingsOnly", "share/", "Zorbatik.ini", true, true},
        {"OtherFilesOnly", "share/", "notes.txt", false, true},
        // Made for the test and removed again, with the parent it needed.
        {"CreatedFolder", "new/deeper/", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine for each case, so nothing one case leaves behind can affect the next.
        QTemporaryDir machine;
        ASSERT_TRUE(machine.isValid());
        const QString folder = machine.path() + u'/' + QString::fromLatin1(c.folder);
        // CreatedFolder is not made beforehand. TestDataFolder must create new/deeper/ and then
        // remove it together with new/.
        if (c.folderRemains) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        if (c.existing)
            Touch(folder + QString::fromLatin1(c.existing));

        const DataFolderTest test = TestDataFolder(folder);

        EXPECT_TRUE(test.usable) << test.error.toStdString();
        EXPECT_EQ(test.holdsData, c.holdsData);
        // The probe's file must be gone afterwards, even when one was already there before the
        // test.
        EXPECT_FALSE(QFileInfo::exists(folder + u"quintavel_zorbatik.tmp"_s));
        EXPECT_EQ(QFileInfo::exists(folder), c.folderRemains);
        if (!c.folderRemains) {
            EXPECT_FALSE(QFileInfo::exists(machine.path() + u"/new"_s));
        }
        // A leftover probe file may be consumed, but every other existing file must survive.
        if (c.existing && QString::fromLatin1(c.existing) != u"quintavel_zorbatik.tmp"_s) {
            EXPECT_TRUE(QFileInfo::exists(folder + QString::fromLatin1(c.existing)));
        }
    }
}

// Every refused folder must give an error, must not be usable and must not claim to hold data.
TEST_F(DataFolderSetupTest, FolderTestRefusesWhatCannotHoldTheData) {
    const QString locked = ReadOnlyFolder();
    struct Case {
        const char* name;
        QString folder;
    };
    const Case cases[] = {
        {"ReadOnlyFolder", locked},
        {"MissingUnderReadOnlyFolder", locked + u"zorbatik-wizard-test/"_s},
        {"AFileInTheWay", Path("exe/file")},
        {"Relative", u"relative/folder/"_s},
        {"Empty", QString()},
        // The place file could not keep the name as it is.
        {"LineBreakInName", Path("two\nlines/")},
        {"TabInName", Path("tab\there/")},
    };
    // Created after the table but before the loop, so AFileInTheWay finds a regular file where a
    // folder is expected.
    Touch(Path("exe/file"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFolderTest test = TestDataFolder(c.folder);
        EXPECT_FALSE(test.usable);
        EXPECT_FALSE(test.error.isEmpty());
        EXPECT_FALSE(test.holdsData);
    }
    // The refused attempts must leave nothing behind. This includes the relative path, which would
    // resolve against the working folder.
    EXPECT_FALSE(QFileInfo::exists(locked + u"zorbatik-wizard-test"_s));
    EXPECT_FALSE(QFileInfo::exists(Path("two\nlines")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(u"relative"_s)));
}

TEST_F(DataFolderSetupTest, PortableChoiceFailsWhereTheExecutablesFolderIsReadOnly) {
    roots_.executableFolder = ReadOnlyFolder();
    // The portable offer is the executable's folder itself, so a read-only executable folder makes
    // that choice unusable.
    EXPECT_FALSE(TestDataFolder(OfferedDataFolder(DataFolderType::Executable, roots_)).usable);
}

TEST_F(DataFolderSetupTest, FinishWritesTheChoiceForEachKindOfPlace) {
    struct Case {
        const char* name;
        DataFolderType type;
        const char* folder;
    };
    const Case cases[] = {
        {"AppData", DataFolderType::AppData, "share/Quintavel Zorbatik/"},
        {"Documents", DataFolderType::Documents, "docs/Quintavel Zorbatik/"},
        {"Portable", DataFolderType::Executable, "exe/"},
        {"Chosen", DataFolderType::Chosen, "my data/"},
        // Blanks, letters of other scripts and the ini file's own signs stay as they are.
        {"ChosenUnusualName", DataFolderType::Chosen, "данные; #1 [a=b] 'q\" &/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's place file is removed and the portable marker remade, so each case
        // starts the same way.
        QFile::remove(Path("exe/Zorbatik.place"));
        Touch(Path("exe/Zorbatik.portable"));
        const QString folder = Path(c.folder);

        // The last member false keeps the old files;
        // FinishDeletesOnlyTheOldDatabaseAndSettingsWhenAsked passes true to delete them.
        const DataFolderCommitResult result = CommitDataFolder(roots_, {c.type, folder, false});

        ASSERT_TRUE(result) << result.error.toStdString();
        // Beside the executable, as that folder is writable.
        EXPECT_EQ(result.placeFile, Path("exe/Zorbatik.place"));
        const IniDocument place = ReadIni(result.placeFile);
        // The type is stored as the enum's integer under the Place section.
        EXPECT_EQ(place.ReadString(u"Place"_s, u"Type"_s), QString::number(static_cast<int>(c.type)));
        // Only Chosen stores a folder. The others store just the type, and ChooseDataFolder
        // derives their folder from the roots again.
        EXPECT_EQ(place.ValueExists(u"Place"_s, u"Folder"_s), c.type == DataFolderType::Chosen);
        if (c.type == DataFolderType::Chosen) {
            // The unusual name must read back unchanged: semicolon, hash, brackets, equals sign,
            // quotes and Cyrillic letters included.
            EXPECT_EQ(place.ReadString(u"Place"_s, u"Folder"_s), folder);
        }
        // A successful commit removes the portable marker.
        EXPECT_FALSE(QFileInfo::exists(Path("exe/Zorbatik.portable")));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(ChooseDataFolder(roots_), folder);
    }
}

TEST_F(DataFolderSetupTest, FinishPutsThePlaceFileInTheConfigFolderWhenTheExecutablesIsReadOnly) {
    roots_.executableFolder = ReadOnlyFolder();
    const DataFolderCommitResult result =
        CommitDataFolder(roots_, {DataFolderType::Chosen, Path("mine/"), false});
    ASSERT_TRUE(result) << result.error.toStdString();
    // config/ was never created by SetUp, yet the place file lands there.
    EXPECT_EQ(result.placeFile, Path("config/Zorbatik.place"));
    EXPECT_EQ(ChooseDataFolder(roots_), Path("mine/"));
}

TEST_F(DataFolderSetupTest, FinishCreatesAFolderThatWentAwayAfterTheTest) {
    // TestDataFolder creates and then removes a missing folder, so afterwards it is gone again and
    // the commit must create it.
    const QString folder = Path("chosen/inner/");
    ASSERT_TRUE(TestDataFolder(folder).usable);
    ASSERT_FALSE(QFileInfo::exists(folder));
    const DataFolderCommitResult result = CommitDataFolder(roots_, {DataFolderType::Chosen, folder, false});
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ChooseDataFolder(roots_), folder);
}

TEST_F(DataFolderSetupTest, FinishThatCannotUseTheFolderWritesNothing) {
    const QString locked = ReadOnlyFolder();
    Touch(Path("exe/Zorbatik.portable"));
    const QString cases[] = {locked + u"gone-folder/"_s, Path("line\nbreak/"), u"relative/"_s};
    for (const QString& folder : cases) {
        SCOPED_TRACE(folder.toStdString());
        const DataFolderCommitResult result =
            CommitDataFolder(roots_, {DataFolderType::Chosen, folder, false});
        // The failure kind is Folder. Neither place file is written and the portable marker stays,
        // so the disk is left unchanged.
        EXPECT_EQ(result.failure, DataFolderCommitResult::Failure::Folder);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Path("exe/Zorbatik.place")));
        EXPECT_FALSE(QFileInfo::exists(Path("config/Zorbatik.place")));
        EXPECT_TRUE(QFileInfo::exists(Path("exe/Zorbatik.portable")));
    }
}

TEST_F(DataFolderSetupTest, FinishReportsAChoiceThatWouldNotBeFollowed) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes beside the executable anyway";
    // An older choice beside a read-only executable folder is read first: the new one, kept in
    // the config folder, would never count.
    const QString exe = Path("lockedexe/");
    ASSERT_TRUE(QDir().mkpath(exe));
    // An existing place file with CRLF line ends, kept in place by removing write permission from
    // its folder.
    Touch(exe + u"Zorbatik.place"_s, "[Place]\r\nType=2\r\n");
    ASSERT_TRUE(QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    readOnly_.append(exe);
    roots_.executableFolder = exe;

    const DataFolderCommitResult result =
        CommitDataFolder(roots_, {DataFolderType::Chosen, Path("mine/"), false});
    // PlaceFile, not Folder: the folder is usable, but the choice written to config/ would be
    // shadowed by the older file.
    EXPECT_EQ(result.failure, DataFolderCommitResult::Failure::PlaceFile);
}

TEST_F(DataFolderSetupTest, FinishDeletesOnlyTheOldDatabaseAndSettingsWhenAsked) {
    const QString folder = Path("old/");
    // Two rounds on one folder, first keeping and then deleting; Touch recreates every file at the
    // start of each round.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        ASSERT_TRUE(QDir().mkpath(folder + u"Backup"_s));
        for (const char* name : {"zb_Tasks.xml", "Zorbatik.ini", "notes.txt", "Backup/ZB_Backup.zip"})
            Touch(folder + QString::fromLatin1(name));

        const DataFolderCommitResult result =
            CommitDataFolder(roots_, {DataFolderType::Chosen, folder, remove});

        ASSERT_TRUE(result) << result.error.toStdString();
        EXPECT_EQ(QFileInfo::exists(folder + u"zb_Tasks.xml"_s), !remove);
        EXPECT_EQ(QFileInfo::exists(folder + u"Zorbatik.ini"_s), !remove);
        // Only zb_Tasks.xml and Zorbatik.ini are deleted. Other files and the Backup sub-folder
        // survive.
        EXPECT_TRUE(QFileInfo::exists(folder + u"notes.txt"_s));
        EXPECT_TRUE(QFileInfo::exists(folder + u"Backup/ZB_Backup.zip"_s));
    }
}

} // namespace
