#include "core/folders/DataFolderLock.h"

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>

namespace {

using Result = DataFolderLock::Result;

} // namespace

// Failures name the outcome.
static void PrintTo(DataFolderLock::Result result, std::ostream* out) {
    constexpr const char* kNames[] = {"Acquired", "InUse", "NoFolder", "Unavailable"};
    *out << kNames[static_cast<int>(result)];
}

namespace {

// Each lock object stands for one program: flock(2) sets two descriptors of one process against
// each other just as two processes.
class DataFolderLockTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Folder(const char* name) const {
        const QString folder = dir_.filePath(QString::fromLatin1(name)) + u'/';
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }

    QTemporaryDir dir_;
};

TEST_F(DataFolderLockTest, AFolderHeldIsRefusedToAnotherUntilLetGo) {
    const QString folder = Folder("data");
    DataFolderLock first;
    ASSERT_EQ(first.Acquire(folder), Result::Acquired);
    EXPECT_EQ(first.Folder().toStdString(), folder.toStdString());
    // The same folder, however written, is the one held.
    EXPECT_EQ(first.Acquire(dir_.filePath(QStringLiteral("data"))), Result::Acquired);
    EXPECT_EQ(first.Acquire(dir_.filePath(QStringLiteral("x/../data/"))), Result::Acquired);

    DataFolderLock second;
    EXPECT_EQ(second.Acquire(folder), Result::InUse);
    EXPECT_TRUE(second.Folder().isEmpty());

    first.Release();
    EXPECT_TRUE(first.Folder().isEmpty());
    EXPECT_EQ(second.Acquire(folder), Result::Acquired);
}

// The first-run wizard moves the claim to the folder it chose: the old one is let go only once
// the new one is had.
TEST_F(DataFolderLockTest, AClaimMovesOnlyToAFolderItGets) {
    const QString first = Folder("first");
    const QString chosen = Folder("chosen");
    const QString taken = Folder("taken");
    DataFolderLock other;
    ASSERT_EQ(other.Acquire(taken), Result::Acquired);

    DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(first), Result::Acquired);
    EXPECT_EQ(lock.Acquire(taken), Result::InUse);
    EXPECT_EQ(lock.Acquire(dir_.filePath(QStringLiteral("missing"))), Result::NoFolder);
    EXPECT_EQ(lock.Folder().toStdString(), first.toStdString());
    DataFolderLock probe;
    EXPECT_EQ(probe.Acquire(first), Result::InUse);

    EXPECT_EQ(lock.Acquire(chosen), Result::Acquired);
    EXPECT_EQ(lock.Folder().toStdString(), chosen.toStdString());
    EXPECT_EQ(probe.Acquire(first), Result::Acquired);
    EXPECT_EQ(other.Acquire(chosen), Result::InUse);
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheLockIsToldApart) {
    // Not there yet: nothing is made, as the start makes no folder.
    const QString missing = dir_.filePath(QStringLiteral("missing/"));
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(missing), Result::NoFolder);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // The lock file's name taken by a folder.
    const QString blocked = Folder("blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + DataFolderLockFileName()));
    EXPECT_EQ(lock.Acquire(blocked), Result::Unavailable);
    EXPECT_FALSE(lock.Error().isEmpty());
    EXPECT_TRUE(lock.Folder().isEmpty());
}

// A program started while the lock is held (a browser opening a link) may outlive this one: it
// must not keep the folder locked once this program lets go or dies.
TEST_F(DataFolderLockTest, AProgramStartedMeanwhileDoesNotKeepTheFolderLocked) {
    const QString folder = Folder("data");
    DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(folder), Result::Acquired);
    QProcess child;
    child.start(QStringLiteral("/bin/cat"), {});
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();

    lock.Release();
    DataFolderLock next;
    EXPECT_EQ(next.Acquire(folder), Result::Acquired);

    child.closeWriteChannel();
    EXPECT_TRUE(child.waitForFinished(10000));
}

} // namespace
