#include "lang/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

mode_t Mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}
// Qt's own buffered writers hold this much before the first write reaches the file.
constexpr qsizetype kWriteBufferSize = 16 * 1024;
constexpr rlim_t kDiskRoom = 4096;

class AtomicFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Everything in the folder: no temporary file may be left behind.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, ReplacesTheFileWithAnOwnerOnlyOne) {
    const QString path = Path(u"a.ini"_s);
    Write(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const FileWriteResult result = AtomicFile::Write(path, "new content");
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_TRUE(result.reason.isEmpty());
    EXPECT_EQ(Read(path), "new content");
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Files(), QStringList{u"a.ini"_s});

    // An empty file is a file too.
    ASSERT_TRUE(AtomicFile::Write(path, "").ok);
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(AtomicFileTest, WritesInPartsAndDiscardsWhatIsNotCommitted) {
    const QString path = Path(u"parts.xml"_s);
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.Append("one "));
        ASSERT_TRUE(file.Append("two"));
        EXPECT_FALSE(QFileInfo::exists(path)) << "nothing shows before the commit";
        ASSERT_TRUE(file.Commit().ok);
    }
    EXPECT_EQ(Read(path), "one two");
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.Append("abandoned"));
    }
    EXPECT_EQ(Read(path), "one two");
    EXPECT_EQ(Files(), QStringList{u"parts.xml"_s});
}

// A disk that fills during the write, for a file that fits in a write buffer and one that does
// not: the call fails, says why, and the old file is untouched.
TEST_F(AtomicFileTest, AShortWriteKeepsTheOldFileAndSaysWhy) {
    const QByteArray old = "[Main]\r\nBackupIndex=3\r\n";
    const qsizetype sizes[] = {kWriteBufferSize / 2, kWriteBufferSize * 4};
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QString path = Path(u"Zorbatik.ini"_s);
        Write(path, old);
        const QByteArray bytes(size, 'x');
        FileWriteResult whole;
        FileWriteResult parts;
        FileWriteResult copy;
        Write(Path(u"source"_s), bytes);
        {
            ScopedFileSizeLimit limit(kDiskRoom);
            ASSERT_TRUE(limit.Active());
            whole = AtomicFile::Write(path, bytes);
            AtomicFile file(path);
            file.Append(bytes.left(size / 2));
            file.Append(bytes.mid(size / 2));
            parts = file.Commit();
            copy = AtomicFile::Copy(Path(u"source"_s), path);
        }
        for (const FileWriteResult& result : {whole, parts, copy}) {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.reason, u"File too large"_s);
        }
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(Files(), (QStringList{u"Zorbatik.ini"_s, u"source"_s}));
    }
}

TEST_F(AtomicFileTest, RefusedFolderOrTargetSaysWhy) {
    const FileWriteResult missing = AtomicFile::Write(Path(u"no folder/a.ini"_s), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.reason, u"No such file or directory"_s);

    // A folder in the target's place cannot be replaced, even by root.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u"taken"_s));
    EXPECT_FALSE(AtomicFile::Write(Path(u"taken"_s), "x").ok);
    EXPECT_TRUE(QFileInfo(Path(u"taken"_s)).isDir());
    EXPECT_TRUE(Files().isEmpty());

    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString locked = Path(u"locked"_s);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u"locked"_s));
    Write(locked + u"/a.ini"_s, "old");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const FileWriteResult denied = AtomicFile::Write(locked + u"/a.ini"_s, "new");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(denied.ok);
    EXPECT_EQ(denied.reason, u"Permission denied"_s);
    EXPECT_EQ(Read(locked + u"/a.ini"_s), "old");
}

} // namespace
