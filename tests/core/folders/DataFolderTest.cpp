/*
 * Tests how the program picks its data folder on a fake machine built inside a temporary folder.
 * Place files beside the executable or in the config folder, and an empty portable marker, decide
 * among the application-data, Documents, executable and chosen folders. SetUp fills a
 * DataFolderRoots, and each test passes it to ChooseDataFolder, DataFolderNeedsWizard,
 * WritePlaceChoice or ReadPlaceChoice. Answers are compared as strings, so folders are expected
 * with their trailing slash. Further tests check that choosing creates nothing, that a written
 * choice reads back, and which files the start-up sweep removes.
 */
#include "core/folders/DataFolder.h"
#include "core/folders/AppPaths.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// A fake machine in a temporary folder: the executable's folder, the config folder, the
// application-data root, the Documents folder and a folder the user once chose.
class DataFolderTest : public testing::Test {
protected:
    // Every subfolder must exist before a case runs: the chosen-folder cases need 'chosen' to be
    // there, and a failed ASSERT stops the test before any choice is made.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* sub : {"exe", "config", "share", "docs", "chosen"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(sub)));
        // Every root but Documents ends in a slash, yet DocumentsFolder() below expects
        // 'docs/<name>/', so the code under test must add the missing separator.
        roots_.executableFolder = Path("exe/");
        roots_.configFolder = Path("config/");
        roots_.appDataRoot = Path("share/");
        roots_.documentsFolder = Path("docs"); // without its slash, as QStandardPaths gives it
    }

    // Joins with '/' on every platform, so expected and written paths are built the same way; for
    // example, Path("exe/") gives '<tmp>/exe/'.
    QString Path(const char* relative) const { return dir_.path() + u'/' + QString::fromUtf8(relative); }

    // Writes bytes to a file; "%CHOSEN%" and "%GONE%" stand for an existing and a removed folder.
    void Write(const QString& path, QByteArray bytes) const {
        // Replaced before writing so a place file holds absolute paths into this test's temporary
        // folder; 'gone' is never created, so it names a folder that does not exist.
        bytes.replace("%CHOSEN%", Path("chosen").toUtf8());
        bytes.replace("%GONE%", Path("gone").toUtf8());
        QFile file(path);
        // An ASSERT inside this void helper returns only from Write, so the calling test goes on
        // after a failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The program's own folder name is added under the application-data root and under Documents,
    // each time with a trailing slash.
    QString AppDataFolder() const { return Path("share/Quintavel Zorbatik/"); }
    QString DocumentsFolder() const { return Path("docs/Quintavel Zorbatik/"); }

    // Removed with its contents when the fixture is destroyed, so each test starts on a fresh fake
    // machine.
    QTemporaryDir dir_;
    DataFolderRoots roots_;
};

// The size comes from the view and not from a terminating zero, so texts holding zero bytes, such
// as the Binary case, are written in full.
QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Which fixture folder a case expects. It is turned into a path inside the test body because the
// temporary folder is known only at run time.
enum class Expect { AppData, Documents, Executable, Chosen };

struct ChoiceCase {
    const char* name;
    std::string_view besideExecutable; // place file beside the executable, empty for none
    std::string_view inConfig;         // place file in the config folder, empty for none
    // Whether an empty marker file is written beside the executable; in the table it wins over any
    // place file.
    bool portable;
    Expect expected;
};

// Precedence in these cases: the portable marker first, then the place file beside the executable,
// then the one in the config folder. A type outside 1 to 4, a type that is not a plain number, or
// a folder that is missing, empty or relative falls back to application data and never to the
// other file. Section and key names match in any case. The Binary text uses the sv suffix so that
// its zero bytes stay in the view.
const ChoiceCase kChoiceCases[] = {
    {"NoPlaceFile", {}, {}, false, Expect::AppData},
    {"Type1", "[Place]\r\nType=1\r\n", {}, false, Expect::AppData},
    {"Type2", "[Place]\r\nType=2\r\n", {}, false, Expect::Documents},
    {"Type3", "[Place]\r\nType=3\r\n", {}, false, Expect::Executable},
    {"Type4", "[Place]\r\nType=4\r\nFolder=%CHOSEN%\r\n", {}, false, Expect::Chosen},
    {"Type4WithSlash", "[Place]\r\nType=4\r\nFolder=%CHOSEN%/\r\n", {}, false, Expect::Chosen},
    {"NamesInOtherCase", "[place]\r\ntype=4\r\nfolder=%CHOSEN%\r\n", {}, false, Expect::Chosen},
    {"Type4FolderRemoved", "[Place]\r\nType=4\r\nFolder=%GONE%\r\n", {}, false, Expect::AppData},
    {"Type4FolderEmpty", "[Place]\r\nType=4\r\nFolder=\r\n", {}, false, Expect::AppData},
    {"Type4FolderRelative", "[Place]\r\nType=4\r\nFolder=chosen\r\n", {}, false, Expect::AppData},
    {"Type4WithoutFolderKey", "[Place]\r\nType=4\r\n", {}, false, Expect::AppData},
    {"TypeZero", "[Place]\r\nType=0\r\n", {}, false, Expect::AppData},
    {"TypeFive", "[Place]\r\nType=5\r\nFolder=%CHOSEN%\r\n", {}, false, Expect::AppData},
    {"TypeNegative", "[Place]\r\nType=-2\r\n", {}, false, Expect::AppData},
    {"TypeNotANumber", "[Place]\r\nType=x\r\n", {}, false, Expect::AppData},
    {"TypeWithTrailingText", "[Place]\r\nType=2x\r\n", {}, false, Expect::AppData},
    {"MissingKeys", "[Place]\r\n", {}, false, Expect::AppData},
    {"OtherSection", "[Other]\r\nType=2\r\n", {}, false, Expect::AppData},
    {"Binary",
     "\x7f"
     "ELF\x02\x01\x01\x00\xff\xfe\r\n\x00\x01[Pl\x00"
     "ace]\r\nType\x00=2\x80\x81"sv,
     {},
     false,
     Expect::AppData},
    {"PortableAlone", {}, {}, true, Expect::Executable},
    {"PortableWinsOverType2", "[Place]\r\nType=2\r\n", {}, true, Expect::Executable},
    {"PortableWinsOverType4", "[Place]\r\nType=4\r\nFolder=%CHOSEN%\r\n", {}, true, Expect::Executable},
    {"PortableWinsOverDamaged", "[Place]\r\nType=x\r\n", {}, true, Expect::Executable},
    {"ConfigOnly", {}, "[Place]\r\nType=2\r\n", false, Expect::Documents},
    {"ExecutableWinsOverConfig", "[Place]\r\nType=2\r\n", "[Place]\r\nType=4\r\nFolder=%CHOSEN%\r\n", false,
     Expect::Documents},
    // The file beside the executable is the user's choice even when damaged.
    {"DamagedExecutableStillWins", "[Place]\r\nType=x\r\n", "[Place]\r\nType=2\r\n", false, Expect::AppData},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs ChoosesFolder once per table entry, each on a fresh fixture, so files written by one case
// never reach another.
class DataFolderChoiceTest : public DataFolderTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(DataFolderChoiceTest, ChoosesFolder) {
    const ChoiceCase& c = GetParam();
    if (!c.besideExecutable.empty())
        Write(Path("exe/Zorbatik.place"), Bytes(c.besideExecutable));
    if (!c.inConfig.empty())
        Write(Path("config/Zorbatik.place"), Bytes(c.inConfig));
    // The marker is empty; only its presence counts.
    if (c.portable)
        Write(Path("exe/Zorbatik.portable"), QByteArray());

    QString expected;
    // Executable and Chosen are expected with a trailing slash even when the place file names the
    // folder without one, so the result is normalised.
    switch (c.expected) {
    case Expect::AppData:
        expected = AppDataFolder();
        break;
    case Expect::Documents:
        expected = DocumentsFolder();
        break;
    case Expect::Executable:
        expected = Path("exe/");
        break;
    case Expect::Chosen:
        expected = Path("chosen/");
        break;
    }
    EXPECT_EQ(ChooseDataFolder(roots_), expected);
}

// The generator names each instance after its case, for example
// Cases/DataFolderChoiceTest.ChoosesFolder/Type4. googletest needs these names to be unique and
// made only of letters, digits and underscores, and every name in the table meets that.
INSTANTIATE_TEST_SUITE_P(Cases, DataFolderChoiceTest, testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; });

// With no place file the answer is the application-data folder. Choosing must neither create it
// nor write a default place file into the config folder.
TEST_F(DataFolderTest, NothingIsCreatedWhileChoosing) {
    const QString folder = ChooseDataFolder(roots_);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(Path("config/Zorbatik.place")));
}

TEST_F(DataFolderTest, RemovedChosenFolderFallsBackAndAsksForWizard) {
    // While the chosen folder exists and holds the task file, no wizard is needed. Once it is
    // deleted, the same place file falls back to the empty application-data folder, which does
    // need the wizard.
    Write(Path("exe/Zorbatik.place"), "[Place]\r\nType=4\r\nFolder=%CHOSEN%\r\n");
    Write(Path("chosen/zb_Tasks.xml"), "<?xml version=\"1.0\"?>");
    EXPECT_FALSE(DataFolderNeedsWizard(ChooseDataFolder(roots_)));

    ASSERT_TRUE(QDir(Path("chosen")).removeRecursively());
    const QString fallback = ChooseDataFolder(roots_);
    EXPECT_EQ(fallback, AppDataFolder());
    EXPECT_TRUE(DataFolderNeedsWizard(fallback));
}

TEST_F(DataFolderTest, WizardNeededOnlyWithoutBothFiles) {
    struct Case {
        const char* files[2];
        bool needsWizard;
    };
    const Case cases[] = {
        {{nullptr, nullptr}, true},
        {{"zb_Tasks.xml", nullptr}, false},
        {{"Zorbatik.ini", nullptr}, false},
        {{"zb_Tasks.xml", "Zorbatik.ini"}, false},
        // Names are exact: other files do not count.
        {{"zb_tasks.xml", "Zorbatik.ini.bak"}, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets its own folder, so one case's files never count for the next; index++
        // starts at 0, so the third case uses '<tmp>/data2/'.
        const QString folder = Path("data") + QString::number(index++) + u'/';
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : c.files) {
            if (name)
                Write(folder + QString::fromLatin1(name), "x");
        }
        // Streams the folder so a failure names the case.
        EXPECT_EQ(DataFolderNeedsWizard(folder), c.needsWizard) << folder.toStdString();
    }
    // A data folder that does not exist yet is an empty one.
    EXPECT_TRUE(DataFolderNeedsWizard(Path("missing/")));
}

TEST_F(DataFolderTest, WrittenChoiceIsReadBack) {
    // PlaceChoice stores the type as a plain int, hence the casts. Only the Chosen entry carries a
    // folder; the others carry an empty string that must read back empty.
    const PlaceChoice choices[] = {
        {static_cast<int>(DataFolderType::Documents), QString()},
        {static_cast<int>(DataFolderType::Chosen), Path("chosen")},
        {static_cast<int>(DataFolderType::Executable), QString()},
    };
    // All three choices go to the same place file in turn, and each is read back before the next
    // one is written.
    for (const PlaceChoice& choice : choices) {
        QString written;
        QString error;
        ASSERT_TRUE(WritePlaceChoice(roots_, choice, &written, &error)) << error.toStdString();
        EXPECT_EQ(written, Path("exe/Zorbatik.place"));
        const PlaceChoice read = ReadPlaceChoice(roots_);
        EXPECT_EQ(read.type, choice.type);
        EXPECT_EQ(read.folder, choice.folder);
    }
    // The last choice written was Executable, so the chosen folder follows from it.
    EXPECT_EQ(ChooseDataFolder(roots_), Path("exe/"));
    // The old file was replaced, not appended to, and no temporary file stayed behind.
    EXPECT_EQ(QDir(Path("exe")).entryList(QDir::Files), QStringList{QStringLiteral("Zorbatik.place")});
}

TEST_F(DataFolderTest, ChoiceGoesToConfigFolderWhenExecutableFolderIsNotWritable) {
    struct Setup {
        const char* name;
        bool readOnly; // else the folder is missing altogether
    };
    // In both rounds the place file must land in the config folder, which sits under a nested path
    // that does not exist yet, so writing has to create it.
    for (const Setup setup : {Setup{"read-only", true}, Setup{"missing", false}}) {
        SCOPED_TRACE(setup.name);
        QTemporaryDir machine;
        ASSERT_TRUE(machine.isValid());
        const QString exe = machine.path() + QStringLiteral("/exe/");
        // Copies the fixture's roots, so application data and Documents stay those of the shared
        // fake machine; only the executable and config folders point into this round's own folder.
        DataFolderRoots roots = roots_;
        roots.executableFolder = exe;
        roots.configFolder = machine.path() + QStringLiteral("/home/.config/zorbatik/");
        if (setup.readOnly) {
            ASSERT_TRUE(QDir().mkpath(exe));
            // The owner may read and list the folder but not write to it.
            ASSERT_TRUE(QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (QFileInfo(exe).isWritable()) {
                QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
                continue; // the superuser writes anywhere; the missing folder still checks the path
            }
        }

        QString written;
        QString error;
        // Path("chosen") lies in the fixture's folder, which exists, so ChooseDataFolder can
        // accept it afterwards.
        const PlaceChoice choice{static_cast<int>(DataFolderType::Chosen), Path("chosen")};
        ASSERT_TRUE(WritePlaceChoice(roots, choice, &written, &error)) << error.toStdString();
        EXPECT_EQ(written, roots.configFolder + QStringLiteral("Zorbatik.place"));
        EXPECT_FALSE(QFileInfo::exists(exe + QStringLiteral("Zorbatik.place")));
        // The config folder is made private to the user.
        EXPECT_EQ(QFileInfo(roots.configFolder).permissions() &
                      (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        // Reading back must find the file in the config folder, because none exists beside the
        // executable.
        EXPECT_EQ(ChooseDataFolder(roots), Path("chosen/"));

        // Gives write permission back so QTemporaryDir can remove the folder when the round ends.
        if (setup.readOnly)
            QFile::setPermissions(exe,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(DataFolderTest, SystemRootsFollowTheAppDataSeam) {
    EnsureCoreApplication();
    // The override is cleared again right after SystemDataFolderRoots, before any check, so a
    // failing EXPECT cannot leave it set for later tests.
    SetAppDataRoot(Path("share"));
    const DataFolderRoots roots = SystemDataFolderRoots();
    SetAppDataRoot(QString());
    EXPECT_EQ(roots.appDataRoot, Path("share/"));
    EXPECT_TRUE(roots.executableFolder.endsWith(u'/'));
    EXPECT_TRUE(roots.configFolder.endsWith(QStringLiteral("/zorbatik/")));
    // Documents may be empty, so only a non-empty value has to end in a slash.
    EXPECT_TRUE(roots.documentsFolder.isEmpty() || roots.documentsFolder.endsWith(u'/'));
}

// The start-up sweep takes only what the program's own saves left in its own folders: a data
// folder the user chose may hold other programs' files named as a temporary would be.
TEST_F(DataFolderTest, StartUpSweepRemovesOnlyTheProgramsOwnUnfinishedSaves) {
    struct Case {
        const char* name;
        bool removed;
    };
    // Removed names start with one of the program's own file names, matched in exact case and with
    // nothing in front, followed by '.tmp-' and a short suffix. A backup of the settings file
    // counts only with its long digit stamp, not with a short one. The backup archive name takes
    // an optional number right before '.zip' but no letter there.
    const Case cases[] = {
        {"zb_Tasks.xml.tmp-a1B2c3", true},
        {"Zorbatik.ini.tmp-Zz0099", true},
        {"Zorbatik.ini.bak-20240301080910.tmp-abcdef", true},
        {"zb_Ext.ini.tmp-000000", true},
        {"ZB_Backup3.zip.tmp-QwErTy", true},
        {"thesis.docx.tmp-Draft1", false},
        {"zb_tasks.xml.tmp-a1B2c3", false},
        {"Zorbatik.ini.bak-2024.tmp-abcdef", false},
        {"ZB_Backup.zip.tmp-abcdef", true},
        {"ZB_Backupx.zip.tmp-abcdef", false},
        {"My zb_Tasks.xml.tmp-a1B2c3", false},
        {"zb_Tasks.xml.bak.tmp-a1B2c3", false},
    };
    const QString folder = Path("chosen/");
    for (const Case& c : cases)
        Write(folder + QString::fromLatin1(c.name), "x");

    // Every file is written before the single sweep, which is given only the chosen folder.
    RemoveUnfinishedSaves({folder});
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder + QString::fromLatin1(c.name)), !c.removed) << c.name;
}

} // namespace
