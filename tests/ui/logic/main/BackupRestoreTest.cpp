/*
 * Tests restoring the database file and the settings file from a zip archive, recovering on the
 * next start from a restore that stopped part way, and resetting the data files.
 * RestoreDataFromArchive either replaces both files or leaves both as they were, checked here
 * against archives with wrong names, too many entries, oversized entries or damaged bytes. It
 * takes a step callback that can end the restore after any RestoreStep, which stands in for a
 * crash. FinishOrRollBackRestore, run the way a start runs it, must then leave one whole pair of
 * files with no leftovers, and a second run must find nothing to do. The fixtures keep the data
 * folder and the archive in separate temporary directories, so stray files show up in either one.
 */
#include "ui/logic/main/BackupRestore.h"

#include "core/backup/ZipArchive.h"
#include "core/database/TaskDatabaseRead.h"
#include "core/database/TaskJournal.h"
#include "core/database/TaskTable.h"

#include "tests/support/TaskColumnText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// These bytes are only compared byte for byte, so they need not be a readable database.
const QByteArray CurrentDatabase = "current database";
const QByteArray CurrentSettings = "[Main]\ncurrent=1\n";

// A file that cannot be opened reads as empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here only leaves this helper; the test itself goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Bytes that Deflate cannot shrink, so a flipped byte lands in the entry's stored data.
QByteArray Noise(int size) {
    QByteArray bytes(size, '\0');
    // The fixed seed gives the same bytes on every run, so the archive layout and the flipped
    // offsets repeat from run to run.
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

enum class Damage { None, Truncated, FlippedInSecondEntry, NotAnArchive };

// restored defaults to false, so a case that lists only its entries expects the restore to be
// refused.
struct RestoreCase {
    const char* label;
    QList<std::pair<QString, QByteArray>> entries;
    Damage damage = Damage::None;
    bool restored = false;
};

class RestoreFromArchive : public ::testing::TestWithParam<RestoreCase> {
protected:
    // Both data files exist beforehand, so a refused restore can be checked for leaving them byte
    // for byte.
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && outside.isValid());
        folder = data.path() + u"/"_s;
        WriteAll(folder + u"zb_Tasks.xml"_s, CurrentDatabase);
        WriteAll(folder + u"Zorbatik.ini"_s, CurrentSettings);
    }

    QString MakeArchive(const RestoreCase& c) {
        // The archive is kept outside the data folder, so the check on the folder's files does not
        // count it.
        const QString path = outside.path() + u"/backup.zip"_s;
        if (c.damage == Damage::NotAnArchive) {
            WriteAll(path, "this is plain text, not a zip archive");
            return path;
        }
        QList<ZipEntrySource> sources;
        for (const auto& [name, bytes] : c.entries)
            sources.append({name, QString(), bytes});
        QString error;
        EXPECT_TRUE(WriteZipArchive(path, sources, &error)) << error.toStdString();
        QByteArray bytes = ReadAll(path);
        if (c.damage == Damage::Truncated) {
            // Dropping the last third removes the end of the archive, where a zip keeps its
            // directory of entries.
            bytes.chop(bytes.size() / 3);
        } else if (c.damage == Damage::FlippedInSecondEntry) {
            // Searching from offset 4 skips the match at the archive's start, so the second match
            // belongs to the second entry.
            const qsizetype second = bytes.indexOf("PK\x03\x04", 4);
            EXPECT_GT(second, 0);
            // Skipping a fixed 30, the name's UTF-8 length and 64 more bytes lands inside the 4096
            // noise bytes of the second entry.
            const qsizetype dataStart = second + 30 + c.entries.at(1).first.toUtf8().size() + 64;
            for (qsizetype i = dataStart; i < dataStart + 16; ++i)
                bytes[i] = static_cast<char>(~bytes[i]);
        }
        WriteAll(path, bytes);
        return path;
    }

    QTemporaryDir data;
    QTemporaryDir outside;
    QString folder;
};

TEST_P(RestoreFromArchive, ReplacesBothFilesOrLeavesThemUntouched) {
    const RestoreCase& c = GetParam();
    const QString archive = MakeArchive(c);
    QString error;
    // The cap of 64 KiB is passed explicitly, and the settings entry in EntryOverCap is one byte
    // larger than it.
    const bool ok = RestoreDataFromArchive(archive, folder, &error, 64 * 1024);

    EXPECT_EQ(ok, c.restored) << error.toStdString();
    // An error text is given exactly when the restore fails.
    EXPECT_EQ(ok, error.isEmpty());
    if (c.restored) {
        EXPECT_EQ(ReadAll(folder + u"zb_Tasks.xml"_s), c.entries.at(0).second);
        EXPECT_EQ(ReadAll(folder + u"Zorbatik.ini"_s), c.entries.at(1).second);
    } else {
        EXPECT_EQ(ReadAll(folder + u"zb_Tasks.xml"_s), CurrentDatabase);
        EXPECT_EQ(ReadAll(folder + u"Zorbatik.ini"_s), CurrentSettings);
    }
    // Nothing is left behind but the two data files, and nothing lands outside the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot),
              (QStringList{u"zb_Tasks.xml"_s, u"Zorbatik.ini"_s}));
    // The outside folder still holds only the archive.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{u"backup.zip"_s});
}

const QByteArray NewDatabase = "<DATAPACKET>restored</DATAPACKET>";
const QByteArray NewSettings = "[Main]\nrestored=1\n";

// Only NamesInOtherCase is restored besides Good, so entry names are matched without regard to
// case. Every other case is refused: the archive must hold exactly two entries, with the database
// name and the settings name, neither inside a folder.
INSTANTIATE_TEST_SUITE_P(
    Archives, RestoreFromArchive,
    ::testing::Values(
        RestoreCase{
            "Good", {{u"zb_Tasks.xml"_s, NewDatabase}, {u"Zorbatik.ini"_s, NewSettings}}, Damage::None, true},
        RestoreCase{"NamesInOtherCase",
                    {{u"ZB_TASKS.XML"_s, NewDatabase}, {u"zorbatik.INI"_s, NewSettings}},
                    Damage::None,
                    true},
        RestoreCase{
            "ThreeEntries",
            {{u"zb_Tasks.xml"_s, NewDatabase}, {u"Zorbatik.ini"_s, NewSettings}, {u"extra.txt"_s, "x"}}},
        RestoreCase{"WrongName", {{u"zb_Tasks.xml"_s, NewDatabase}, {u"Other.ini"_s, NewSettings}}},
        RestoreCase{"SameNameTwice", {{u"zb_Tasks.xml"_s, NewDatabase}, {u"ZB_Tasks.xml"_s, NewSettings}}},
        RestoreCase{"InAFolder", {{u"data/zb_Tasks.xml"_s, NewDatabase}, {u"Zorbatik.ini"_s, NewSettings}}},
        RestoreCase{"HostileName", {{u"../zb_Tasks.xml"_s, NewDatabase}, {u"Zorbatik.ini"_s, NewSettings}}},
        RestoreCase{"EntryOverCap",
                    {{u"zb_Tasks.xml"_s, NewDatabase}, {u"Zorbatik.ini"_s, Noise(64 * 1024 + 1)}}},
        RestoreCase{"Truncated",
                    {{u"zb_Tasks.xml"_s, NewDatabase}, {u"Zorbatik.ini"_s, NewSettings}},
                    Damage::Truncated},
        RestoreCase{"DamagedSecondEntry",
                    {{u"zb_Tasks.xml"_s, NewDatabase}, {u"Zorbatik.ini"_s, Noise(4096)}},
                    Damage::FlippedInSecondEntry},
        RestoreCase{"NotAnArchive", {}, Damage::NotAnArchive}),
    [](const ::testing::TestParamInfo<RestoreCase>& param) { return std::string(param.param.label); });

// Neither data file exists before the restore, and the folder is passed without a trailing slash.
TEST(RestoreFromArchiveFiles, MissingDataFilesAreCreated) {
    QTemporaryDir data, outside;
    const QString archive = outside.path() + u"/b.zip"_s;
    ASSERT_TRUE(WriteZipArchive(archive, {{u"zb_Tasks.xml"_s, {}, "db"}, {u"Zorbatik.ini"_s, {}, "ini"}}));
    ASSERT_TRUE(RestoreDataFromArchive(archive, data.path()));
    EXPECT_EQ(ReadAll(data.path() + u"/zb_Tasks.xml"_s), "db");
    EXPECT_EQ(ReadAll(data.path() + u"/Zorbatik.ini"_s), "ini");
}

// A missing archive fails with an error text, and the database already in the folder stays as it
// was.
TEST(RestoreFromArchiveFiles, MissingArchiveChangesNothing) {
    QTemporaryDir data;
    WriteAll(data.path() + u"/zb_Tasks.xml"_s, CurrentDatabase);
    QString error;
    EXPECT_FALSE(RestoreDataFromArchive(data.path() + u"/none.zip"_s, data.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(data.path() + u"/zb_Tasks.xml"_s), CurrentDatabase);
}

// --- a restore that a crash or a kill interrupts ---

using Result = InterruptedRestore::Result;

// A database file holding tasks of these titles.
QByteArray DatabaseOf(const QStringList& titles) {
    // Each title becomes one row with TaskUID TSK1, TSK2 and so on, and a base64 SData column
    // built from a JSON title.
    QByteArray packet = TaskTable::TemplateBytes();
    QByteArray rows;
    for (qsizetype i = 0; i < titles.size(); ++i)
        rows += "<ROW TaskUID=\"TSK" + QByteArray::number(i + 1) + "\" SData=\"" +
                column_text::SDataOf("{\"Title\":\"" + titles[i].toUtf8() + "\"}").toBase64() + "\"/>";
    // The rows go in just before the closing ROWDATA tag of the empty template.
    packet.insert(packet.indexOf("</ROWDATA>"), rows);
    return packet;
}

// The titles of the tasks the file holds, as the start-up reads them.
QStringList TitlesIn(const QString& path) {
    // A file that does not load counts as a failure here, not as an empty task list.
    ReadTaskDatabaseResult read = ReadTaskDatabase(path);
    EXPECT_EQ(read.outcome.result, TaskTable::LoadResult::Loaded) << read.outcome.message.toStdString();
    QStringList titles;
    for (const DecodedTask& task : read.decoded.tasks)
        titles.append(task.task->fTitle);
    return titles;
}

const QStringList OwnTasks{u"Call the bank"_s, u"Write the report"_s};
const QStringList BackupTasks{u"From the backup"_s};
const QByteArray BackupSettings = "[Main]\nfromBackup=1\n";

class InterruptedRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && outside.isValid());
        folder = data.path() + u"/"_s;
        archive = outside.path() + u"/backup.zip"_s;
        ASSERT_TRUE(WriteZipArchive(archive, {{u"zb_Tasks.xml"_s, {}, DatabaseOf(BackupTasks)},
                                              {u"Zorbatik.ini"_s, {}, BackupSettings}}));
    }

    // Without the database, the folder holds the settings file only, as it does for a restore into
    // a folder that has no database yet.
    void WriteOwnFiles(bool withDatabase) {
        if (withDatabase)
            WriteAll(folder + u"zb_Tasks.xml"_s, DatabaseOf(OwnTasks));
        WriteAll(folder + u"Zorbatik.ini"_s, CurrentSettings);
    }

    // The next start: the files put in order, then what it reads.
    void ExpectAStartFinds(Result result, const QStringList& tasks, const QByteArray& settings) {
        // This first call puts the files in order, then the files are read the way a start reads
        // them.
        const InterruptedRestore found = FinishOrRollBackRestore(folder);
        EXPECT_EQ(found.result, result) << found.detail.toStdString();
        EXPECT_EQ(TitlesIn(folder + u"zb_Tasks.xml"_s), tasks);
        EXPECT_EQ(ReadAll(folder + u"Zorbatik.ini"_s), settings);
        // Nothing of the restore is left, and the start after finds nothing to do.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{u"Zorbatik.ini"_s, u"zb_Tasks.xml"_s}));
        // A second run finds nothing to do, so the recovery never repeats its work.
        EXPECT_EQ(FinishOrRollBackRestore(folder).result, Result::None);
    }

    QTemporaryDir data;
    QTemporaryDir outside;
    QString folder;
    QString archive;
};

struct StopCase {
    const char* label;
    std::optional<RestoreStep> stopAfter; // none: the restore ends
    // When false, the folder had only its settings file before the restore.
    bool hadDatabase;
    Result result;
    bool backupInPlace; // else the user's own files
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.label;
}

class RestoreStoppedAfterAStep : public InterruptedRestoreTest,
                                 public ::testing::WithParamInterface<StopCase> {};

// Whatever step the program ends after, the next start finds one whole pair of files: the user's
// own before the database was set aside, the backup's from then on; never a mix, never no tasks.
TEST_P(RestoreStoppedAfterAStep, TheNextStartFindsOneWholePair) {
    const StopCase& c = GetParam();
    WriteOwnFiles(c.hadDatabase);
    QString error;
    // The callback returns false for the step in stopAfter, which ends the restore there. With no
    // value, no step equals it, so the restore runs to the end.
    const bool whole = RestoreDataFromArchive(archive, folder, &error, BackupEntrySizeCap,
                                              [&c](RestoreStep step) { return step != c.stopAfter; });
    // The restore reports success only when it was not stopped.
    EXPECT_EQ(whole, !c.stopAfter.has_value()) << error.toStdString();

    if (c.backupInPlace)
        ExpectAStartFinds(c.result, BackupTasks, BackupSettings);
    else
        ExpectAStartFinds(c.result, c.hadDatabase ? OwnTasks : QStringList(), CurrentSettings);
}

// DatabaseSetAside divides the cases: a stop after an unpacking step rolls back to the user's
// files, and a stop from setting the database aside onward is finished with the backup. A restore
// into a folder with no database of its own is finished in the same way.
INSTANTIATE_TEST_SUITE_P(
    Steps, RestoreStoppedAfterAStep,
    ::testing::Values(
        StopCase{"DatabaseUnpacked", RestoreStep::DatabaseUnpacked, true, Result::RolledBack, false},
        StopCase{"SettingsUnpacked", RestoreStep::SettingsUnpacked, true, Result::RolledBack, false},
        StopCase{"DatabaseSetAside", RestoreStep::DatabaseSetAside, true, Result::Finished, true},
        StopCase{"DatabaseReplaced", RestoreStep::DatabaseReplaced, true, Result::Finished, true},
        StopCase{"SettingsReplaced", RestoreStep::SettingsReplaced, true, Result::Finished, true},
        StopCase{"Whole", std::nullopt, true, Result::None, true},
        StopCase{"NoDatabaseDatabaseSetAside", RestoreStep::DatabaseSetAside, false, Result::Finished, true},
        StopCase{"NoDatabaseDatabaseReplaced", RestoreStep::DatabaseReplaced, false, Result::Finished, true}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.label); });

// The journal of the database a restore replaces extends that file only: once the backup's
// database is in place, whether the restore ended or a start finished it, the journal is gone.
TEST_F(InterruptedRestoreTest, TheReplacedDatabasesJournalGoesWithIt) {
    // There are three runs: a restore that ends, a stop after setting the database aside, and a
    // stop after replacing it. Each run writes the user's files and a journal again over the
    // result of the run before.
    for (const std::optional<RestoreStep> stopAfter :
         {std::optional<RestoreStep>{}, std::optional{RestoreStep::DatabaseSetAside},
          std::optional{RestoreStep::DatabaseReplaced}}) {
        // A full run shows as -1 in the trace.
        SCOPED_TRACE(stopAfter ? static_cast<int>(*stopAfter) : -1);
        WriteOwnFiles(true);
        // The journal's path is taken from TaskJournalPath, so the test follows wherever that
        // function puts it.
        WriteAll(TaskJournalPath(folder + u"zb_Tasks.xml"_s), "changes of the user's own file");
        // A null error pointer is passed, and the result is not checked here.
        RestoreDataFromArchive(archive, folder, nullptr, BackupEntrySizeCap,
                               [&stopAfter](RestoreStep step) { return step != stopAfter; });
        // A restore that ended leaves nothing for the start to finish, so the result is None.
        ExpectAStartFinds(stopAfter ? Result::Finished : Result::None, BackupTasks, BackupSettings);
    }
}

// A kill while a file was being unpacked leaves its temporary file; the data stay as they were.
TEST_F(InterruptedRestoreTest, AKillWhileUnpackingRollsBack) {
    WriteOwnFiles(true);
    // A ".restore" database and a partial ".restore.tmp-" settings file stand for a kill while the
    // settings were being unpacked; both must be removed.
    WriteAll(folder + u"zb_Tasks.xml.restore"_s, DatabaseOf(BackupTasks));
    WriteAll(folder + u"Zorbatik.ini.restore.tmp-Ab12Cd"_s, "[Main]\nfromBa");
    ExpectAStartFinds(Result::RolledBack, OwnTasks, CurrentSettings);
}

// An earlier version, killed between its two renames, left the user's database set aside, and its
// next start wrote an empty database in its place: the restore is finished from the unpacked files.
TEST_F(InterruptedRestoreTest, TheStateAnEarlierVersionLeftIsFinished) {
    // The empty template database is in place while the user's own database sits set aside, and
    // the unpacked pair is complete.
    WriteAll(folder + u"zb_Tasks.xml"_s, TaskTable::TemplateBytes());
    WriteAll(folder + u"zb_Tasks.xml.before-restore"_s, DatabaseOf(OwnTasks));
    WriteAll(folder + u"zb_Tasks.xml.restore"_s, DatabaseOf(BackupTasks));
    WriteAll(folder + u"Zorbatik.ini"_s, CurrentSettings);
    WriteAll(folder + u"Zorbatik.ini.restore"_s, BackupSettings);
    ExpectAStartFinds(Result::Finished, BackupTasks, BackupSettings);
}

// The database set aside but no restored one to put in its place (a rename that failed and could
// not be undone): the user's database goes back rather than the start making an empty one.
TEST_F(InterruptedRestoreTest, ASetAsideDatabaseWithNothingToReplaceItGoesBack) {
    // The folder has no database file at all, only the set-aside one and an unpacked settings
    // file.
    WriteAll(folder + u"zb_Tasks.xml.before-restore"_s, DatabaseOf(OwnTasks));
    WriteAll(folder + u"Zorbatik.ini"_s, CurrentSettings);
    WriteAll(folder + u"Zorbatik.ini.restore"_s, BackupSettings);
    ExpectAStartFinds(Result::RolledBack, OwnTasks, CurrentSettings);
}

TEST_F(InterruptedRestoreTest, OtherFilesOfTheFolderAreLeftAlone) {
    WriteOwnFiles(true);
    // These names only look like the restore's own files, and the start must not touch them.
    for (const QString& name : {u"notes.restore"_s, u"zb_Tasks.xml.restore.bak"_s, u"other.tmp-Ab12Cd"_s})
        WriteAll(folder + name, "someone else's");
    EXPECT_EQ(FinishOrRollBackRestore(folder).result, Result::None);
    // 5 is the two data files plus the three foreign files.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
}

// Numbered stale journals such as "stale-2" and "stale-13" are deleted, while "stale-x" is kept.
// Backups and the place file are kept too.
TEST(ResetData, DeletesDatabaseSettingsAndMarkerButKeepsThePlaceFile) {
    QTemporaryDir data;
    const QString folder = data.path() + u"/"_s;
    // The database's journals go with it: left behind, the next start would meet them.
    for (const QString& name : {u"zb_Tasks.xml"_s, u"zb_Tasks.xml.journal"_s, u"zb_Tasks.xml.journal.stale"_s,
                                u"zb_Tasks.xml.journal.stale-2"_s, u"zb_Tasks.xml.journal.stale-13"_s,
                                u"Zorbatik.ini"_s, u"Zorbatik.portable"_s, u"Zorbatik.place"_s,
                                u"ZB_Backup1.zip"_s, u"zb_Tasks.xml.journal.stale-x"_s})
        WriteAll(folder + name, "x");

    QString error;
    // The second argument is the marker file's path, which is deleted together with the data.
    EXPECT_TRUE(ResetDataFiles(ResetDataPathsIn(folder, folder + u"Zorbatik.portable"_s), &error));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{u"ZB_Backup1.zip"_s, u"Zorbatik.place"_s, u"zb_Tasks.xml.journal.stale-x"_s}));

    // A second reset finds nothing to delete and is no failure.
    EXPECT_TRUE(ResetDataFiles(ResetDataPathsIn(folder, folder + u"Zorbatik.portable"_s), &error));
}

// An empty folder gives empty paths, so nothing is deleted relative to the working directory, and
// the reset still reports success.
TEST(ResetData, EmptyFolderDeletesNothingRelative) {
    const ResetDataPaths paths = ResetDataPathsIn(QString(), QString());
    EXPECT_TRUE(paths.taskDatabase.isEmpty());
    EXPECT_TRUE(paths.settingsFile.isEmpty());
    EXPECT_TRUE(ResetDataFiles(paths));
}

} // namespace
