#include "core/backup/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct RawEntry {
    QByteArray name; // written as given, without any check
    QByteArray data;
};

// An archive built with libzip directly, so tests can make archives this program never would.
void WriteRawZip(const QString& path, const std::vector<RawEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const RawEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(),
                                                 static_cast<zip_uint64_t>(entry.data.size()), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Sets the uncompressed size in the local and the central header of a one-entry archive.
void PatchDeclaredSize(const QString& path, quint32 size) {
    QByteArray bytes = ReadAll(path);
    const auto put = [&bytes](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const qsizetype local = bytes.indexOf("PK\x03\x04");
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_EQ(local, 0);
    ASSERT_GT(central, 0);
    put(local + 22, size);
    put(central + 24, size);
    WriteAll(path, bytes);
}

class ZipArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(ZipArchiveTest, WritesEntriesInOrderWithDeflateAndReadsThemBack) {
    ASSERT_TRUE(dir.isValid());
    const QByteArray ini = "\xEF\xBB\xBF[Main]\r\nBackupIndex=2\r\n";
    const QByteArray db = QByteArray(20000, 'x') + "<zb_Tasks/>";
    WriteAll(Path(u"Zorbatik.ini"_s), ini);
    WriteAll(Path(u"zb_Tasks.xml"_s), db);
    const QString target = Path(u"ZB_Backup1.zip"_s);

    QString error;
    ASSERT_TRUE(WriteZipArchive(target,
                                {{u"Zorbatik.ini"_s, Path(u"Zorbatik.ini"_s), {}},
                                 {u"zb_Tasks.xml"_s, Path(u"zb_Tasks.xml"_s), {}},
                                 {u"Заметка.txt"_s, {}, "note"}},
                                &error))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + u".tmp"_s));
    EXPECT_EQ(QFileInfo(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // Checked with libzip itself, not only through our reader.
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 3);
    const char* expectedNames[] = {"Zorbatik.ini", "zb_Tasks.xml", "Заметка.txt"};
    for (zip_uint64_t i = 0; i < 3; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, i, 0, &stat), 0);
        EXPECT_STREQ(stat.name, expectedNames[i]);
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
    }
    // Strict reading takes a name as UTF-8 only when the entry is marked so.
    EXPECT_STREQ(zip_get_name(archive, 2, ZIP_FL_ENC_STRICT), "Заметка.txt");
    zip_discard(archive);

    ZipReader reader;
    ASSERT_TRUE(reader.Open(target, &error)) << error.toStdString();
    EXPECT_EQ(reader.EntryNames(), (QStringList{u"Zorbatik.ini"_s, u"zb_Tasks.xml"_s, u"Заметка.txt"_s}));
    QByteArray data;
    ASSERT_TRUE(reader.ReadEntry(u"Zorbatik.ini"_s, data));
    EXPECT_EQ(data, ini);
    const QString extracted = Path(u"restored.xml"_s);
    ASSERT_TRUE(reader.ExtractEntry(u"zb_Tasks.xml"_s, extracted));
    EXPECT_EQ(ReadAll(extracted), db);
    EXPECT_FALSE(reader.ReadEntry(u"missing.txt"_s, data));
}

TEST_F(ZipArchiveTest, ReplacesThePreviousArchiveOnlyWhenTheNewOneIsComplete) {
    const QString target = Path(u"backup.zip"_s);
    ASSERT_TRUE(WriteZipArchive(target, {{u"a.txt"_s, {}, "first"}}));
    const QByteArray first = ReadAll(target);

    // A listed file that vanished: nothing replaces the old archive.
    EXPECT_FALSE(WriteZipArchive(target, {{u"a.txt"_s, Path(u"gone.txt"_s), {}}}));
    EXPECT_EQ(ReadAll(target), first);
    EXPECT_FALSE(WriteZipArchive(target, {}));
    EXPECT_EQ(ReadAll(target), first);
    EXPECT_FALSE(QFileInfo::exists(target + u".tmp"_s));

    // A leftover ".tmp" of a crashed run is no obstacle.
    WriteAll(target + u".tmp"_s, "half an archive");
    ASSERT_TRUE(WriteZipArchive(target, {{u"a.txt"_s, {}, "second"}}));
    ZipReader reader;
    ASSERT_TRUE(reader.Open(target));
    QByteArray data;
    ASSERT_TRUE(reader.ReadEntry(u"a.txt"_s, data));
    EXPECT_EQ(data, "second");
}

// A disk that fills while a backup is written or a restored file is unpacked, for files smaller
// and larger than a write buffer: the call fails, says why, and leaves the old file as it was.
TEST_F(ZipArchiveTest, FullDiskKeepsTheOldArchiveAndTheOldFile) {
    constexpr rlim_t kRoom = 1024;
    const QString target = Path(u"backup.zip"_s);
    ASSERT_TRUE(WriteZipArchive(target, {{u"a.txt"_s, {}, "first"}}));
    const QByteArray oldArchive = ReadAll(target);
    const QString restored = Path(u"zb_Tasks.xml"_s);
    WriteAll(restored, "old database");

    for (const qsizetype size : {qsizetype{8 * 1024}, qsizetype{64 * 1024}}) {
        SCOPED_TRACE(size);
        // Bytes Deflate cannot shrink, so the archive is as large as its entry.
        QByteArray data(size, Qt::Uninitialized);
        quint32 seed = 12345;
        for (char& c : data) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 24);
        }
        const QString source = Path(u"source.zip"_s);
        ASSERT_TRUE(WriteZipArchive(source, {{u"zb_Tasks.xml"_s, {}, data}}));
        ZipReader reader;
        ASSERT_TRUE(reader.Open(source));

        QString archiveError;
        QString extractError;
        bool archived = true;
        bool extracted = true;
        {
            ScopedFileSizeLimit limit(kRoom);
            ASSERT_TRUE(limit.Active());
            archived = WriteZipArchive(target, {{u"zb_Tasks.xml"_s, {}, data}}, &archiveError);
            extracted = reader.ExtractEntry(u"zb_Tasks.xml"_s, restored, &extractError);
        }
        EXPECT_FALSE(archived);
        EXPECT_EQ(archiveError, u"File too large"_s);
        EXPECT_EQ(ReadAll(target), oldArchive);
        EXPECT_FALSE(extracted);
        EXPECT_EQ(extractError, u"File too large"_s);
        EXPECT_EQ(ReadAll(restored), "old database");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                  (QStringList{u"backup.zip"_s, u"source.zip"_s, u"zb_Tasks.xml"_s}));
    }
}

TEST_F(ZipArchiveTest, AFailedRenameLeavesTheTargetInPlace) {
    // A folder in the target's place cannot be replaced by a file, even for root.
    const QString target = Path(u"backup.zip"_s);
    ASSERT_TRUE(QDir().mkpath(target + u"/inside"_s));
    QString error;
    EXPECT_FALSE(WriteZipArchive(target, {{u"a.txt"_s, {}, "data"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(target + u"/inside"_s).isDir());
    EXPECT_FALSE(QFileInfo::exists(target + u".tmp"_s));
}

TEST_F(ZipArchiveTest, RefusesArchivesNamingPathsOutsideTheirFolder) {
    const QByteArray hostileNames[] = {
        "../x", "a/../../x", "..", "/etc/passwd", "C:x", "C:\\Windows\\x", "a\\..\\x",
    };
    for (const QByteArray& name : hostileNames) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Path(u"hostile.zip"_s);
        QFile::remove(path);
        WriteRawZip(path, {{"Zorbatik.ini", "ok"}, {name, "evil"}});
        ZipReader reader;
        QString error;
        EXPECT_FALSE(reader.Open(path, &error));
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_FALSE(reader.Contains(u"Zorbatik.ini"_s));
    }
    // Sub-folders and dots inside names are harmless.
    for (const QString& name : {u"a/b.txt"_s, u"a..b"_s, u".hidden"_s, u"a/./b"_s})
        EXPECT_TRUE(ZipReader::IsSafeEntryName(name)) << name.toStdString();
    EXPECT_FALSE(ZipReader::IsSafeEntryName(u"a\nb"_s));
    EXPECT_FALSE(ZipReader::IsSafeEntryName(QString()));
}

TEST_F(ZipArchiveTest, RefusesDamagedAndAmbiguousArchives) {
    const QString path = Path(u"bad.zip"_s);
    WriteAll(path, "PK\x03\x04 this is no archive");
    ZipReader reader;
    EXPECT_FALSE(reader.Open(path));
    EXPECT_FALSE(reader.Open(Path(u"missing.zip"_s)));

    // Two entries of one name: which one a restore would take is anyone's guess. libzip will
    // not write such an archive, so the second name is patched in.
    QFile::remove(path);
    WriteRawZip(path, {{"Zorbatik.ini", "one"}, {"Zorbatik.inX", "two"}});
    WriteAll(path, ReadAll(path).replace("Zorbatik.inX", "Zorbatik.ini"));
    EXPECT_FALSE(reader.Open(path));
}

TEST_F(ZipArchiveTest, RefusesEntriesAboveTheSizeLimit) {
    const QString path = Path(u"big.zip"_s);
    const QString target = Path(u"out.xml"_s);
    WriteAll(target, "previous");

    // Declared larger than the default limit of 1 GiB.
    WriteRawZip(path, {{"zb_Tasks.xml", QByteArray(100, 'a')}});
    PatchDeclaredSize(path, 0x80000000u);
    ZipReader reader;
    QByteArray data;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_FALSE(reader.ReadEntry(u"zb_Tasks.xml"_s, data));
    EXPECT_FALSE(reader.ExtractEntry(u"zb_Tasks.xml"_s, target));
    EXPECT_EQ(ReadAll(target), "previous");

    // Declared small but expanding beyond the limit: the bytes read are counted.
    QFile::remove(path);
    WriteRawZip(path, {{"zb_Tasks.xml", QByteArray(100000, 'a')}});
    PatchDeclaredSize(path, 10);
    ASSERT_TRUE(reader.Open(path));
    EXPECT_FALSE(reader.ReadEntry(u"zb_Tasks.xml"_s, data, nullptr, 1000));
    EXPECT_FALSE(reader.ExtractEntry(u"zb_Tasks.xml"_s, target, nullptr, 1000));
    EXPECT_EQ(ReadAll(target), "previous");
    EXPECT_TRUE(data.isEmpty());

    // At the limit itself the entry is read.
    QFile::remove(path);
    WriteRawZip(path, {{"zb_Tasks.xml", QByteArray(1000, 'a')}});
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(reader.ReadEntry(u"zb_Tasks.xml"_s, data, nullptr, 1000));
    EXPECT_FALSE(reader.ReadEntry(u"zb_Tasks.xml"_s, data, nullptr, 999));
}

} // namespace
