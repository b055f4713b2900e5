#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// A real disk that fills up: a small tmpfs of its own, which says "No space left on device" and
// may fail a write late (at the flush or the close). A tmpfs can be mounted without privileges
// only inside user and mount namespaces: the test runs a copy of its own test program there,
// through unshare, and the copy mounts the file system and does the work.
namespace small_file_system {

// Set, in the copy, to the folder to mount on.
inline constexpr char kMountVariable[] = "ZB_SMALL_FILE_SYSTEM";

// The folder the copy mounts on; empty in the test program as started.
inline QString MountPoint() {
    return QFile::decodeName(qgetenv(kMountVariable));
}

// Mounts a tmpfs of `size` (as the mount option takes it: "4m") on MountPoint(): empty when it is
// there, else why not.
inline std::string Mount(const char* size) {
    const QByteArray folder = QFile::encodeName(MountPoint());
    const std::string options = std::string("size=") + size + ",mode=0700";
    if (::mount("zb-small-disk", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return std::string("cannot mount a small file system: ") + std::strerror(errno);
    return {};
}

inline void Unmount() {
    ::umount(QFile::encodeName(MountPoint()).constData());
}

// Leaves about `room` bytes free on the file system that holds `filler`: the file takes the rest.
// Removing the file makes the room again.
inline void Fill(const QString& filler, qint64 room) {
    const QByteArray path = QFile::encodeName(filler);
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    const QByteArray block(64 * 1024, 'f');
    qint64 size = 0;
    for (;;) {
        const ssize_t written = ::write(descriptor, block.constData(), static_cast<size_t>(block.size()));
        if (written <= 0)
            break;
        size += written;
    }
    const int error = errno;
    EXPECT_EQ(error, ENOSPC);
    ASSERT_EQ(::ftruncate(descriptor, std::max<qint64>(size - room, 0)), 0);
    ::close(descriptor);
}

// Runs the current test in a copy of this test program, in namespaces of its own with
// MountPoint() set, and takes the copy's outcome: skipped where the namespaces are refused or the
// copy skipped, failed with the copy's output where the copy failed.
inline void RunThisTestInACopy() {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare program to mount a small file system with";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromStdString(std::string(test->test_suite_name()) + '.' + test->name());
    QTemporaryDir mountHere;
    ASSERT_TRUE(mountHere.isValid());
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kMountVariable), mountHere.path());
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(unshare, {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                         QStringLiteral("--mount"), QStringLiteral("--"),
                         QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + name});
    ASSERT_TRUE(copy.waitForFinished(120 * 1000));
    const QByteArray output = copy.readAll();
    if (!output.contains("[==========]"))
        GTEST_SKIP() << "no user and mount namespaces here: " << output.trimmed().toStdString();
    if (output.contains("[  SKIPPED ]"))
        GTEST_SKIP() << output.toStdString();
    EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace small_file_system
