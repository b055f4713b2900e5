/*
 * Tests the day's log file under a fake clock: its name from a folder and a date, the bytes of a
 * single entry, and appending to a file that only its owner may read, directly or through a link.
 */
#include "core/log/LogFile.h"

#include "lang/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(LogFile, NamesTheFileAfterTheDay) {
    // A missing separator is added and an existing one kept, backslash included; year, month and
    // day are zero-padded to 4, 2 and 2 digits, as the year-999 case shows.
    EXPECT_EQ(LogFileName(u"/data/Log/"_s, At(2024, 3, 5, 23, 59)), u"/data/Log/2024-03-05.log"_s);
    EXPECT_EQ(LogFileName(u"/data/Log"_s, At(2024, 12, 31)), u"/data/Log/2024-12-31.log"_s);
    EXPECT_EQ(LogFileName(u"C:\\data\\Log\\"_s, At(999, 1, 2)), u"C:\\data\\Log\\0999-01-02.log"_s);
}

TEST(LogFile, WritesOneLinePerEntry) {
    // A line is the HH:MM:SS time, ' - ', the text in UTF-8, then CR LF; the second case checks
    // non-ASCII text.
    EXPECT_EQ(LogLine(At(2024, 3, 5, 7, 8, 9), u"DB Save XML"_s), "07:08:09 - DB Save XML\r\n");
    EXPECT_EQ(LogLine(At(2024, 3, 5, 23, 0, 0), u"Ошибка"_s), "23:00:00 - " + u"Ошибка"_s.toUtf8() + "\r\n");
    // A text cannot forge a second line.
    EXPECT_EQ(LogLine(At(2024, 3, 5), u"a\r\n00:00:00 - fake\tb"_s), "00:00:00 - a  00:00:00 - fake b\r\n");
}

TEST(LogFile, AppendsToAnOwnerOnlyFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeClock clock(At(2024, 3, 5, 10, 0, 0));
    // AppendLogLine stamps lines with this fake clock's time, so after 61 seconds the second line
    // reads one minute and one second later.
    ScopedClock useClock(clock);
    const QString path = dir.filePath(u"2024-03-05.log"_s);
    ASSERT_TRUE(AppendLogLine(path, u"first"_s));
    clock.AdvanceSeconds(61);
    ASSERT_TRUE(AppendLogLine(path, u"second"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "10:00:00 - first\r\n10:01:01 - second\r\n");
    // The created file must have group and other read cleared.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // A missing parent folder is not created, and the append reports failure.
    EXPECT_FALSE(AppendLogLine(dir.filePath(u"missing/x.log"_s), u"lost"_s));
}

// A day's log that is a link: appended to through a link to the user's own file; a link that
// leads nowhere makes no file at its far end.
TEST(LogFile, FollowsALinkOnlyToAnOwnFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeClock clock(At(2024, 3, 5, 10, 0, 0));
    ScopedClock useClock(clock);
    const QString own = dir.filePath(u"own.log"_s);
    ASSERT_TRUE(AppendLogLine(own, u"first"_s));
    // linked.log points at own.log, a file this test created, so appending through it writes to
    // own.log and the link stays a link.
    ASSERT_TRUE(QFile::link(own, dir.filePath(u"linked.log"_s)));
    ASSERT_TRUE(AppendLogLine(dir.filePath(u"linked.log"_s), u"second"_s));
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "10:00:00 - first\r\n10:00:00 - second\r\n");
    EXPECT_TRUE(QFileInfo(dir.filePath(u"linked.log"_s)).isSymLink());

    ASSERT_TRUE(QFile::link(dir.filePath(u"nowhere/x.log"_s), dir.filePath(u"dangling.log"_s)));
    // The target's folder is made after the link, so the target path can be reached while no file
    // exists there; the append must fail rather than create one.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"nowhere"_s)));
    EXPECT_FALSE(AppendLogLine(dir.filePath(u"dangling.log"_s), u"lost"_s));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"nowhere/x.log"_s)));
}

} // namespace
