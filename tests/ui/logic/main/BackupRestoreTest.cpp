#include "ui/logic/main/BackupRestore.h"
#include "core/backup/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray CurrentDatabase = "current database";
const QByteArray CurrentSettings = "[Main]\ncurrent=1\n";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Bytes that Deflate cannot shrink, so a flipped byte lands in the entry's stored data.
QByteArray Noise(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

enum class Damage { None, Truncated, FlippedInSecondEntry, NotAnArchive };

struct RestoreCase {
    const char* label;
    QList<std::pair<QString, QByteArray>> entries;
    Damage damage = Damage::None;
    bool restored = false;
};

class RestoreFromArchive : public ::testing::TestWithParam<RestoreCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && outside.isValid());
        folder = data.path() + u"/"_s;
        WriteAll(folder + u"zb_Tasks.xml"_s, CurrentDatabase);
        WriteAll(folder + u"Zorbatik.ini"_s, CurrentSettings);
    }

    QString MakeArchive(const RestoreCase& c) {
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
            bytes.chop(bytes.size() / 3);
        } else if (c.damage == Damage::FlippedInSecondEntry) {
            const qsizetype second = bytes.indexOf("PK\x03\x04", 4);
            EXPECT_GT(second, 0);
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
    const bool ok = RestoreDataFromArchive(archive, folder, &error, 64 * 1024);

    EXPECT_EQ(ok, c.restored) << error.toStdString();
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
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{u"backup.zip"_s});
}

const QByteArray NewDatabase = "<DATAPACKET>restored</DATAPACKET>";
const QByteArray NewSettings = "[Main]\nrestored=1\n";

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

TEST(RestoreFromArchiveFiles, MissingDataFilesAreCreated) {
    QTemporaryDir data, outside;
    const QString archive = outside.path() + u"/b.zip"_s;
    ASSERT_TRUE(WriteZipArchive(archive, {{u"zb_Tasks.xml"_s, {}, "db"}, {u"Zorbatik.ini"_s, {}, "ini"}}));
    ASSERT_TRUE(RestoreDataFromArchive(archive, data.path()));
    EXPECT_EQ(ReadAll(data.path() + u"/zb_Tasks.xml"_s), "db");
    EXPECT_EQ(ReadAll(data.path() + u"/Zorbatik.ini"_s), "ini");
}

TEST(RestoreFromArchiveFiles, MissingArchiveChangesNothing) {
    QTemporaryDir data;
    WriteAll(data.path() + u"/zb_Tasks.xml"_s, CurrentDatabase);
    QString error;
    EXPECT_FALSE(RestoreDataFromArchive(data.path() + u"/none.zip"_s, data.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(data.path() + u"/zb_Tasks.xml"_s), CurrentDatabase);
}

TEST(ResetData, DeletesDatabaseSettingsAndMarkerButKeepsThePlaceFile) {
    QTemporaryDir data;
    const QString folder = data.path() + u"/"_s;
    for (const QString& name : {u"zb_Tasks.xml"_s, u"Zorbatik.ini"_s, u"Zorbatik.portable"_s,
                                u"Zorbatik.place"_s, u"ZB_Backup1.zip"_s})
        WriteAll(folder + name, "x");

    QString error;
    EXPECT_TRUE(ResetDataFiles(ResetDataPathsIn(folder, folder + u"Zorbatik.portable"_s), &error));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{u"ZB_Backup1.zip"_s, u"Zorbatik.place"_s}));

    // A second reset finds nothing to delete and is no failure.
    EXPECT_TRUE(ResetDataFiles(ResetDataPathsIn(folder, folder + u"Zorbatik.portable"_s), &error));
}

TEST(ResetData, EmptyFolderDeletesNothingRelative) {
    const ResetDataPaths paths = ResetDataPathsIn(QString(), QString());
    EXPECT_TRUE(paths.taskDatabase.isEmpty());
    EXPECT_TRUE(paths.settingsFile.isEmpty());
    EXPECT_TRUE(ResetDataFiles(paths));
}

} // namespace
