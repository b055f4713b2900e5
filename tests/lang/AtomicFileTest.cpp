#include "lang/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// An exported document is the user's file: a new one follows the umask like any program's file,
// one written over keeps its permissions; through a library writing by name as well.
TEST_F(AtomicFileTest, ADocumentFollowsTheUmaskOrKeepsThePermissionsItReplaces) {
    const mode_t before = ::umask(027);
    const QString made = Path(u"new.docx"_s);
    ASSERT_TRUE(AtomicFile::Write(made, "doc", FileAccess::Document).ok);
    EXPECT_EQ(Mode(made), 0640u);

    const QString replaced = Path(u"old.xlsx"_s);
    Write(replaced, "old");
    ASSERT_TRUE(QFile::setPermissions(replaced, kOwnerOnly | QFileDevice::ReadOther));
    const FileWriteResult byName = AtomicFile::WriteBy(
        replaced,
        [](const QByteArray& temporary) {
            QFile file(QFile::decodeName(temporary));
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("new") == 3
                       ? QString()
                       : file.errorString();
        },
        FileAccess::Document);
    ::umask(before);
    ASSERT_TRUE(byName.ok) << byName.reason.toStdString();
    EXPECT_EQ(Read(replaced), "new");
    EXPECT_EQ(Mode(replaced), 0604u);
    EXPECT_EQ(Files(), (QStringList{u"new.docx"_s, u"old.xlsx"_s}));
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

// Many pieces, more than one gathered write takes, some empty, some large: the file holds them
// in order.
TEST_F(AtomicFileTest, WritesPiecesInOrderHoweverMany) {
    std::vector<QByteArray> kept;
    for (int i = 0; i < 3000; ++i)
        kept.push_back(i % 7 == 0 ? QByteArray()
                                  : QByteArray(i % 500 == 1 ? 100'000 : i % 13, char('a' + i % 26)));
    const std::vector<QByteArrayView> pieces(kept.begin(), kept.end());
    QByteArray expected;
    for (const QByteArray& piece : kept)
        expected += piece;

    const QString path = Path(u"pieces.xml"_s);
    AtomicFile file(path);
    ASSERT_TRUE(file.AppendPieces(pieces));
    ASSERT_TRUE(file.Append("end"));
    ASSERT_TRUE(file.Commit().ok);
    EXPECT_TRUE(Read(path) == expected + "end");
}

// The file replaced may be large, still open elsewhere, or not a file at all: the new one takes
// its place, a reader keeps what it opened, and a pipe in the way is never waited on.
TEST_F(AtomicFileTest, ReplacesALargeOpenFileOrAPipe) {
    const QString path = Path(u"zb_Tasks.xml"_s);
    const QByteArray old(3 * 1024 * 1024, 'o');
    Write(path, old);
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    for (int round = 0; round < 3; ++round) {
        const QByteArray bytes(2 * 1024 * 1024 + round, char('0' + round));
        const FileWriteResult result = AtomicFile::Write(path, bytes);
        ASSERT_TRUE(result.ok) << result.reason.toStdString();
        EXPECT_TRUE(Read(path) == bytes);
    }
    EXPECT_TRUE(reader.readAll() == old);
    EXPECT_EQ(Files(), QStringList{u"zb_Tasks.xml"_s});

    const QString pipe = Path(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const FileWriteResult overPipe = AtomicFile::Write(pipe, "new");
    ASSERT_TRUE(overPipe.ok) << overPipe.reason.toStdString();
    EXPECT_TRUE(QFileInfo(pipe).isFile());
    EXPECT_EQ(Read(pipe), "new");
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
        FileWriteResult pieces;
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
            AtomicFile gathered(path);
            const QByteArrayView thirds[] = {QByteArrayView(bytes).first(size / 3),
                                             QByteArrayView(bytes).sliced(size / 3)};
            gathered.AppendPieces(thirds);
            pieces = gathered.Commit();
        }
        for (const FileWriteResult& result : {whole, parts, copy, pieces}) {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.reason, u"File too large"_s);
        }
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(Files(), (QStringList{u"Zorbatik.ini"_s, u"source"_s}));
    }
}

// A library that opens the file by its name itself (the spreadsheet writer) fills the temporary
// file; its failure keeps the old file and leaves nothing behind.
TEST_F(AtomicFileTest, AWriterByNameFillsTheTemporaryFileOrKeepsTheOldFile) {
    const QString path = Path(u"report.xlsx"_s);
    Write(path, "old");
    const auto fill = [](const QByteArray& bytes, const QString& failure) {
        return [bytes, failure](const QByteArray& temporaryName) {
            QFile file(QFile::decodeName(temporaryName));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                return u"not written"_s;
            return failure;
        };
    };

    const FileWriteResult failed =
        AtomicFile::WriteBy(path, fill("half", u"the sheet name is not allowed"_s));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.reason, u"the sheet name is not allowed"_s);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Files(), QStringList{u"report.xlsx"_s});

    QString named;
    const FileWriteResult written = AtomicFile::WriteBy(path, [&](const QByteArray& temporaryName) {
        named = QFile::decodeName(temporaryName);
        return fill("new", QString())(temporaryName);
    });
    ASSERT_TRUE(written.ok) << written.reason.toStdString();
    EXPECT_EQ(QFileInfo(named).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Files(), QStringList{u"report.xlsx"_s});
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

// --- symbolic links ---

QString LinkTarget(const QString& path) {
    char buffer[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(buffer, size));
}

// A data file that is a symbolic link: the file it leads to is replaced in place when it is a
// regular file of this user; anything else is refused before a byte is written, and nothing
// appears at the far end of the link. The link itself is never replaced.
TEST_F(AtomicFileTest, ALinkIsFollowedOnlyToARegularFileOfThisUser) {
    struct Case {
        const char* what;
        // Makes what the link leads to, in `elsewhere`; answers the link's first target.
        std::function<QString(const QString& elsewhere)> arrange;
        QString reasonStart; // empty: the write succeeds
    };
    const bool root = geteuid() == 0;
    const Case cases[] = {
        {"to a file of this user",
         [](const QString& elsewhere) {
             Write(elsewhere + u"/real.ini"_s, "old");
             return elsewhere + u"/real.ini"_s;
         },
         {}},
        {"to a link to a file of this user, by a relative path",
         [](const QString& elsewhere) {
             Write(elsewhere + u"/real.ini"_s, "old");
             EXPECT_TRUE(QFile::link(u"real.ini"_s, elsewhere + u"/hop.ini"_s));
             return elsewhere + u"/hop.ini"_s;
         },
         {}},
        {"to a missing file", [](const QString& elsewhere) { return elsewhere + u"/missing.ini"_s; },
         u"symbolic link to a missing file"_s},
        {"to a link to a missing file",
         [](const QString& elsewhere) {
             EXPECT_TRUE(QFile::link(elsewhere + u"/missing.ini"_s, elsewhere + u"/hop.ini"_s));
             return elsewhere + u"/hop.ini"_s;
         },
         u"symbolic link to a missing file"_s},
        {"to a folder",
         [](const QString& elsewhere) {
             EXPECT_TRUE(QDir(elsewhere).mkdir(u"folder"_s));
             return elsewhere + u"/folder"_s;
         },
         u"symbolic link to something other than a regular file"_s},
        {"to a pipe",
         [](const QString& elsewhere) {
             EXPECT_EQ(::mkfifo(QFile::encodeName(elsewhere + u"/pipe"_s).constData(), 0600), 0);
             return elsewhere + u"/pipe"_s;
         },
         u"symbolic link to something other than a regular file"_s},
        {"in a loop",
         [](const QString& elsewhere) {
             EXPECT_TRUE(QFile::link(elsewhere + u"/b"_s, elsewhere + u"/a"_s));
             EXPECT_TRUE(QFile::link(elsewhere + u"/a"_s, elsewhere + u"/b"_s));
             return elsewhere + u"/a"_s;
         },
         u"symbolic link cannot be followed: Too many levels of symbolic links"_s},
        {"to a file of another user",
         [root](const QString& elsewhere) {
             if (!root)
                 return u"/etc/passwd"_s; // root's, on every system
             const QString path = elsewhere + u"/theirs.ini"_s;
             Write(path, "old");
             EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
             return path;
         },
         u"symbolic link to a file of another user"_s},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString data = Path(u"data%1"_s.arg(++n));
        const QString elsewhere = Path(u"elsewhere%1"_s.arg(n));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        const QString first = c.arrange(elsewhere);
        const QString link = data + u"/Zorbatik.ini"_s;
        ASSERT_TRUE(QFile::link(first, link));
        const auto entries = [&elsewhere] {
            return QDir(elsewhere).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        };
        const QStringList before = entries();
        Write(Path(u"source"_s), "copied");

        const FileWriteResult written = AtomicFile::Write(link, "new");
        const FileWriteResult copied = AtomicFile::Copy(Path(u"source"_s), link);

        EXPECT_EQ(LinkTarget(link), first) << "the link stays as it was";
        EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{u"Zorbatik.ini"_s});
        EXPECT_EQ(entries(), before) << "nothing made at the far end";
        if (c.reasonStart.isEmpty()) {
            EXPECT_TRUE(written.ok) << written.reason.toStdString();
            EXPECT_TRUE(copied.ok) << copied.reason.toStdString();
            EXPECT_EQ(Read(link), "copied");
            EXPECT_EQ(Read(elsewhere + u"/real.ini"_s), "copied");
            EXPECT_EQ(Mode(elsewhere + u"/real.ini"_s), 0600u);
            EXPECT_EQ(AtomicFile::ResolveTarget(link),
                      QFileInfo(elsewhere + u"/real.ini"_s).canonicalFilePath());
        } else {
            for (const FileWriteResult& result : {written, copied}) {
                EXPECT_FALSE(result.ok);
                EXPECT_TRUE(result.reason.startsWith(c.reasonStart)) << result.reason.toStdString();
            }
            QString refusal;
            EXPECT_TRUE(AtomicFile::ResolveTarget(link, &refusal).isEmpty());
            EXPECT_EQ(refusal, written.reason);
            if (QFileInfo(first).isFile()) {
                EXPECT_NE(Read(first), "new");
            }
        }
    }
}

// What a kill between the temporary file's creation and its rename leaves behind is removed at
// the next start; nothing else is, however alike its name, nor the temporary of another name.
TEST_F(AtomicFileTest, RemovesOnlyItsOwnLeftovers) {
    const QStringList leftovers = {u"zb_Tasks.xml.tmp-a1B2c3"_s, u"ZB_Backup.zip.tmp-XXXXXX"_s,
                                   u".hidden.tmp-000000"_s};
    const QStringList kept = {
        u"zb_Tasks.xml"_s,
        u"Zorbatik.ini.tmp"_s, // an emergency restore's copy
        u"notes.tmp-12345"_s,
        u"notes.tmp-1234567"_s,
        u".tmp-abcdef"_s,
        u"notes.tmp-ab_def"_s,
        u"notes.TMP-abcdef"_s,
        u"ZB_Backup.zip.tmp.Ab12Cd"_s,
        u"notes.tmp-abcdef.xml"_s,
        // Another program's file, named as a temporary would be.
        u"thesis.docx.tmp-Draft1"_s,
        u"zb_tasks.xml.tmp-a1B2c3"_s,
    };
    const auto isOwnName = [](QStringView name) {
        return name == u"zb_Tasks.xml" || name == u"ZB_Backup.zip" || name == u".hidden";
    };
    for (const QString& name : leftovers + kept)
        Write(Path(name), "x");
    // A folder or a link is never something a write left.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u"folder.tmp-abcdef"_s));
    ASSERT_TRUE(QFile::link(Path(u"zb_Tasks.xml"_s), Path(u"link.tmp-abcdef"_s)));

    QStringList removed = AtomicFile::RemoveLeftovers(dir_.path(), isOwnName);
    removed.sort();
    QStringList expected = leftovers;
    expected.sort();
    EXPECT_EQ(removed, expected);
    QStringList remaining = kept + QStringList{u"link.tmp-abcdef"_s};
    remaining.sort();
    EXPECT_EQ(Files(), remaining);
    EXPECT_TRUE(QFileInfo(Path(u"folder.tmp-abcdef"_s)).isDir());
    EXPECT_TRUE(AtomicFile::RemoveLeftovers(Path(u"no such folder"_s), isOwnName).isEmpty());
}

} // namespace
