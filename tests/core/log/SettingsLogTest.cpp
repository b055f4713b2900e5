#include "tests/core/settings/SettingsFixture.h"

#include "core/folders/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class SettingsLogTest : public SettingsFixture {
protected:
    void TearDown() override {
        SettingsFixture::TearDown();
        SetLogSink({});
        SetAppDataRoot(QString());
    }
    // A file where a folder would have to be.
    void MakeBlocker() const {
        QFile blocker(dir.filePath(u"blocker"_s));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QString LogFolder() const { return dir.filePath(u"Log/"_s); }
    QByteArray ReadLog(const QString& name) const {
        QFile file(LogFolder() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SettingsLogTest, KeepsTheFileOfItsFirstDayAfterMidnight) {
    clock.SetNow(At(2024, 3, 5, 23, 59, 30));
    settings->SetLogEnabled(LogFolder());
    EXPECT_TRUE(settings->fLogEnabled);
    EXPECT_EQ(settings->fLogFile, LogFolder() + u"2024-03-05.log"_s);
    EXPECT_EQ(QFileInfo(dir.filePath(u"Log"_s)).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              0);

    settings->LogIt(u"DB Save XML"_s);
    clock.AdvanceSeconds(45);
    ::LogIt(u"Save settings ini"_s); // the program-wide log lands in the same file
    EXPECT_EQ(ReadLog(u"2024-03-05.log"_s), "23:59:30 - DB Save XML\r\n00:00:15 - Save settings ini\r\n");
    EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files), QStringList{u"2024-03-05.log"_s});
}

TEST_F(SettingsLogTest, FallsBackToTheStateFolderWhenTheDataFolderCannotTakeTheLog) {
    SetAppDataRoot(dir.filePath(u"appdata"_s));
    const QString fallback = dir.filePath(u"appdata/state/Quintavel Zorbatik/Log/2024-03-05.log"_s);
    MakeBlocker();
    // A folder that cannot be made.
    settings->SetLogEnabled(dir.filePath(u"blocker/Log/"_s));
    EXPECT_TRUE(settings->fLogEnabled);
    EXPECT_EQ(settings->fLogFile, fallback);
    ::LogIt(u"first"_s);
    // A folder whose file cannot be written.
    ASSERT_TRUE(QDir().mkpath(LogFolder() + u"2024-03-05.log"_s));
    settings->SetLogEnabled(LogFolder());
    EXPECT_EQ(settings->fLogFile, LogFolder() + u"2024-03-05.log"_s);
    ::LogIt(u"second"_s);
    settings->LogIt(u"third"_s);

    QFile file(fallback);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "10:20:30 - first\r\n10:20:30 - second\r\n10:20:30 - third\r\n");
    EXPECT_EQ(QFileInfo(fallback).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

// A worker logs (the Trello worker's failed requests) while the window's thread sets the log up
// again, switches it off and on: no line is torn or lost to a sink that went away. The race this
// guards shows as a report in a ThreadSanitizer build.
TEST_F(SettingsLogTest, AWorkerLogsWhileTheLogIsSetUpAgain) {
    const QString other = dir.filePath(u"Other/"_s);
    // The lines logged while it is off go to Qt's warnings: kept out of the test's output.
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::atomic<bool> stop = false;
    std::atomic<int> logged = 0;
    std::thread worker([&] {
        while (!stop)
            ::LogIt(u"worker line %1"_s.arg(logged++));
    });
    for (int round = 0; round < 100; ++round) {
        settings->SetLogEnabled(LogFolder());
        SetLogSink({});
        settings->SetLogEnabled(other);
    }
    // A few lines into the file set up last, then the worker ends.
    const int setUpLast = logged;
    while (logged < setUpLast + 10)
        std::this_thread::yield();
    stop = true;
    worker.join();
    qInstallMessageHandler(before);

    int written = 0;
    for (const QString& file : {LogFolder() + u"2024-03-05.log"_s, other + u"2024-03-05.log"_s}) {
        QFile log(file);
        if (!log.open(QIODevice::ReadOnly))
            continue; // the worker may have logged nothing while this one was set up
        const QByteArray bytes = log.readAll();
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        for (const QByteArray& line : bytes.chopped(1).split('\n')) {
            EXPECT_TRUE(line.startsWith("10:20:30 - worker line ") && line.endsWith('\r'))
                << line.toStdString();
            ++written;
        }
    }
    EXPECT_GE(written, 10);
}

TEST_F(SettingsLogTest, StaysOffWithoutAnyUsableFolder) {
    MakeBlocker();
    SetAppDataRoot(dir.filePath(u"blocker/appdata"_s));
    settings->SetLogEnabled(u"  "_s);
    EXPECT_FALSE(settings->fLogEnabled);

    settings->SetLogEnabled(dir.filePath(u"blocker/Log/"_s));
    EXPECT_FALSE(settings->fLogEnabled);
    settings->LogIt(u"lost"_s); // silently
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"blocker/Log"_s)));
}

} // namespace
