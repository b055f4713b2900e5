/*
 * Tests how the program decides whether it may start beside another copy of itself: the exact
 * "/Force" argument, the command line without the program name, matching process entries by real
 * user id and executable path, and reading those entries from a /proc-like folder. The lock tests
 * cover InstanceLock on its own and then MayStartInstance, which joins the force argument with the
 * lock. A plain start is refused while the lock is held. A forced one waits for the lock to become
 * free until its time runs out.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The match is exact: case, leading sign, trailing space and any extra argument, even a second
// "/Force", each make it false.
TEST(SingleInstance, OnlyTheExactForceArgumentAloneSkipsTheTest) {
    struct Case {
        QStringList arguments;
        bool force;
    };
    const Case cases[] = {
        {{QStringLiteral("/Force")}, true},
        {{}, false},
        {{QStringLiteral("/force")}, false},
        {{QStringLiteral("/FORCE")}, false},
        {{QStringLiteral("-Force")}, false},
        {{QStringLiteral("Force")}, false},
        {{QStringLiteral("/Force ")}, false},
        {{QStringLiteral("/Force"), QStringLiteral("x")}, false},
        {{QStringLiteral("x"), QStringLiteral("/Force")}, false},
        {{QStringLiteral("/Force"), QStringLiteral("/Force")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsForceArgument(c.arguments), c.force) << c.arguments.join(u'|').toStdString();
}

TEST(SingleInstance, CommandLineArgumentsLeaveOutTheProgramName) {
    char program[] = "/usr/bin/zorbatik";
    char force[] = "/Force";
    char* argv[] = {program, force, nullptr};
    // With argc 1 only the program name is there, so the list comes out empty.
    EXPECT_EQ(CommandLineArguments(2, argv), QStringList{QStringLiteral("/Force")});
    EXPECT_TRUE(CommandLineArguments(1, argv).isEmpty());
}

// Our own entry in the list never counts, wherever it stands. Another entry counts only when both
// its user id and its full executable path equal ours.
TEST(SingleInstance, CountsOnlyTheSameUserRunningTheSameExecutable) {
    const QString exe = QStringLiteral("/opt/zorbatik/zorbatik");
    const ProcessEntry self{100, 1000, exe};
    struct Case {
        const char* name;
        QList<ProcessEntry> processes;
        bool otherRuns;
    };
    const Case cases[] = {
        {"nothing listed", {}, false},
        {"only ourselves", {self}, false},
        {"same user, same program", {self, {200, 1000, exe}}, true},
        {"listed before us", {{50, 1000, exe}, self}, true},
        {"another user's copy", {self, {200, 1001, exe}}, false},
        {"same name, other folder", {self, {200, 1000, QStringLiteral("/usr/bin/zorbatik")}}, false},
        {"name with a suffix", {self, {200, 1000, exe + QStringLiteral("-helper")}}, false},
        {"root's copy", {self, {200, 0, exe}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OtherInstanceRuns(c.processes, self), c.otherRuns) << c.name;

    // Without our own executable there is nothing to compare with: never block the start.
    const ProcessEntry unknown{100, 1000, QString()};
    EXPECT_FALSE(OtherInstanceRuns({unknown, {200, 1000, QString()}}, unknown));
}

// A /proc look-alike in a temporary folder.
class FakeProcTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Makes one process folder named `name`, with an exe link only when a target is given and a
    // status file around the given Uid line; an empty uidLine leaves the Uid line out.
    void AddProcess(const QString& name, const QString& exeTarget, const QByteArray& uidLine) {
        const QString folder = dir_.path() + u'/' + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!exeTarget.isEmpty()) {
            ASSERT_TRUE(QFile::link(exeTarget, folder + QStringLiteral("/exe")));
        }
        QFile status(folder + QStringLiteral("/status"));
        ASSERT_TRUE(status.open(QIODevice::WriteOnly));
        status.write("Name:\tzorbatik\nState:\tS (sleeping)\n" + uidLine + "Gid:\t1000\t1000\t1000\t1000\n");
    }

    QTemporaryDir dir_;
};

TEST_F(FakeProcTest, ReadsRealUidAndExecutable) {
    AddProcess(QStringLiteral("10"), QStringLiteral("/opt/zb/zorbatik"), "Uid:\t1000\t0\t0\t0\n");
    // A program replaced by an update still counts as itself.
    AddProcess(QStringLiteral("11"), QStringLiteral("/opt/zb/zorbatik (deleted)"),
               "Uid:\t1000\t1000\t1000\t1000\n");
    AddProcess(QStringLiteral("12"), QString(), "Uid:\t1000\t1000\t1000\t1000\n"); // link not readable
    AddProcess(QStringLiteral("13"), QStringLiteral("/bin/sh"), "");               // no Uid line
    // "self" and "net" are not numeric, so they are skipped even with a valid exe and Uid; 12
    // lacks the link and 13 the Uid line, so only 10 and 11 remain.
    AddProcess(QStringLiteral("self"), QStringLiteral("/opt/zb/zorbatik"), "Uid:\t1000\t1000\t1000\t1000\n");
    AddProcess(QStringLiteral("net"), QStringLiteral("/opt/zb/zorbatik"), "Uid:\t1000\t1000\t1000\t1000\n");

    QList<ProcessEntry> table = ReadProcessTable(dir_.path());
    // Sorted by pid because the order of folder entries is not fixed.
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].pid, 10);
    EXPECT_EQ(table[0].uid, 1000u); // the real id, not the effective one
    EXPECT_EQ(table[0].executable, QStringLiteral("/opt/zb/zorbatik"));
    // The " (deleted)" suffix of entry 11's link is dropped, so it matches the plain path.
    EXPECT_EQ(table[1].pid, 11);
    EXPECT_EQ(table[1].executable, QStringLiteral("/opt/zb/zorbatik"));
}

TEST(SingleInstance, SeesAChildRunningThisProgram) {
    const ProcessEntry self = CurrentProcess();
    ASSERT_FALSE(self.executable.isEmpty());
    EXPECT_EQ(self.uid, ::getuid());
    EXPECT_TRUE(QFile::exists(self.executable));

    // The child is a copy of this program under the same user, so the real /proc lists it with our
    // executable.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;)
            ::pause(); // only async-signal-safe calls in the child
    }
    // The table is read while the child still lives; it is then killed and reaped so no zombie is
    // left behind.
    const QList<ProcessEntry> table = ReadProcessTable();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const auto found =
        std::find_if(table.cbegin(), table.cend(), [child](const ProcessEntry& e) { return e.pid == child; });
    ASSERT_NE(found, table.cend());
    EXPECT_EQ(found->executable, self.executable);
    EXPECT_EQ(found->uid, self.uid);
    // A different pid with the same user and executable counts as another running copy.
    EXPECT_TRUE(OtherInstanceRuns(table, self));
}

class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString LockPath() const { return dir_.filePath(QStringLiteral("zorbatik.lock")); }
    QTemporaryDir dir_;
};

TEST_F(InstanceLockTest, SecondLockFailsWhileTheFirstHolds) {
    // Held in a unique_ptr so reset() destroys it, which is what releases the lock.
    auto first = std::make_unique<InstanceLock>(LockPath());
    ASSERT_EQ(first->TryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_TRUE(first->IsHeld());

    InstanceLock second(LockPath());
    EXPECT_EQ(second.TryAcquire(), InstanceLock::Result::HeldByOther);
    EXPECT_FALSE(second.IsHeld());

    // With the first holder gone, the same second object can now take the lock.
    first.reset();
    EXPECT_EQ(second.TryAcquire(), InstanceLock::Result::Acquired);
}

TEST_F(InstanceLockTest, LockOfAnEndedProcessIsTakenOver) {
    QFile stale(LockPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The first line names a process that no longer runs, so the file alone does not make the lock
    // held.
    stale.write("2147483646\nzorbatik\n\n"); // no process has this id
    stale.close();
    InstanceLock lock(LockPath());
    EXPECT_EQ(lock.TryAcquire(), InstanceLock::Result::Acquired);
}

TEST_F(InstanceLockTest, MissingFolderIsReportedApart) {
    // A missing parent folder is Unavailable, not HeldByOther, so callers can tell an unusable
    // path from a running copy.
    InstanceLock lock(dir_.filePath(QStringLiteral("missing/zorbatik.lock")));
    EXPECT_EQ(lock.TryAcquire(), InstanceLock::Result::Unavailable);
}

// A second copy beside a running one would lose one copy's saves: even "/Force" only waits for
// the running copy's lock, and gives up when the lock stays held.
TEST_F(InstanceLockTest, StartIsRefusedWhileTheLockIsHeldEvenWhenForced) {
    InstanceLock running(LockPath());
    ASSERT_EQ(running.TryAcquire(), InstanceLock::Result::Acquired);

    InstanceLock second(LockPath());
    EXPECT_FALSE(MayStartInstance({}, second));
    EXPECT_FALSE(MayStartInstance({QStringLiteral("/force")}, second));

    InstanceLock forced(LockPath());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(MayStartInstance({QStringLiteral("/Force")}, forced, std::chrono::milliseconds(300)));
    // A forced start keeps retrying for the whole given wait before it refuses.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_FALSE(forced.IsHeld());
    EXPECT_TRUE(running.IsHeld());
}

// The restart after a restore: the old copy lets go of its lock as it ends, a moment after the
// new one started.
TEST_F(InstanceLockTest, ForcedStartTakesTheLockTheEndingCopyLetsGo) {
    auto ending = std::make_unique<InstanceLock>(LockPath());
    ASSERT_EQ(ending->TryAcquire(), InstanceLock::Result::Acquired);
    // The release comes after 200 ms, well inside the 10 s wait, so the forced start must notice
    // the lock going free while it waits.
    std::thread closing([&ending] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ending.reset();
    });
    InstanceLock restarted(LockPath());
    EXPECT_TRUE(MayStartInstance({QStringLiteral("/Force")}, restarted, std::chrono::seconds(10)));
    EXPECT_TRUE(restarted.IsHeld());
    // The thread holds `ending` by reference, so it is joined before the fixture and `ending` go
    // away.
    closing.join();
}

TEST_F(InstanceLockTest, ForcedStartTakesAFreeLock) {
    InstanceLock lock(LockPath());
    // A free lock is taken at once even with the default wait.
    EXPECT_TRUE(MayStartInstance({QStringLiteral("/Force")}, lock));
    EXPECT_TRUE(lock.IsHeld());
}

} // namespace
