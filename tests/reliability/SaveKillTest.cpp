#include "core/folders/DataFolder.h"
#include "core/folders/DataFolderLock.h"
#include "core/log/Log.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include "tests/reliability/SaveLoopContent.h"
#include "tests/reliability/SavedRound.h"
#include "tests/support/TestApplication.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>

using namespace Qt::StringLiterals;
using namespace save_loop;

namespace {

// Kills in a normal run; ZB_SAVE_KILLS asks for more (scripts/reliability-long.sh).
constexpr int kDefaultKills = 6;

int EnvironmentNumber(const char* name, int fallback) {
    const QByteArray value = qgetenv(name);
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    return isNumber && number > 0 ? number : fallback;
}

// The last round of each kind of file that the file is known to hold, and the round the next
// save of that kind writes: after a kill the file holds one or the other.
struct Expectation {
    int last = -1;
    int next = -1;
    bool Allows(int round) const { return round >= 0 && (round == last || round == next); }
};

class SaveKillTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }

    QString Folder() const { return dir_.filePath(u"data/"_s); }
    QString BackupFolder() const { return Folder() + BackupFolderName() + u'/'; }

    void Start(QProcess& driver) const {
        driver.setProcessChannelMode(QProcess::SeparateChannels);
        driver.start(QStringLiteral(ZB_SAVE_DRIVER), {Folder()});
        ASSERT_TRUE(driver.waitForStarted()) << driver.errorString().toStdString();
    }

    // The driver's line that begins with `prefix`, read until it appears; empty when it ended first.
    static QByteArray WaitForLineStarting(QProcess& driver, QByteArray& output, const QByteArray& prefix) {
        for (;;) {
            for (const QByteArray& line : output.split('\n')) {
                if (line.startsWith(prefix))
                    return line;
            }
            if (driver.state() != QProcess::Running && !driver.waitForReadyRead(0))
                return {};
            driver.waitForReadyRead(1000);
            output += driver.readAllStandardOutput();
        }
    }

    static qint64 MonotonicMs() {
        QElapsedTimer now;
        now.start();
        return now.msecsSinceReference();
    }

    // Reads what the driver said until `line` appears; false when it ended first.
    static bool WaitForLine(QProcess& driver, QByteArray& output, const QByteArray& line) {
        while (!output.split('\n').contains(line)) {
            if (driver.state() != QProcess::Running && !driver.waitForReadyRead(0))
                return false;
            driver.waitForReadyRead(1000);
            output += driver.readAllStandardOutput();
        }
        return true;
    }

    // Names in the folder that are neither `expected` nor the temporary file of a save.
    static QStringList Strangers(const QString& folder, const QStringList& expected, int* leftovers) {
        static const QRegularExpression temporary(u"^.+\\.tmp-[A-Za-z0-9]{6}$"_s);
        QStringList strangers;
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            if (temporary.match(name).hasMatch())
                ++*leftovers;
            else if (!expected.contains(name))
                strangers.append(name);
        }
        return strangers;
    }

    QTemporaryDir dir_;
};

// The program is killed at random moments while it saves the database, the settings and a
// backup, over and over, with content that changes every round. After each kill both files and
// the backup load whole with the program's own loaders and hold the round before the save that
// was under way or the round it was writing; the start's sweep removes every temporary file the
// kill left, and nothing else is in the folders.
TEST_F(SaveKillTest, EveryKillLeavesTheOldOrTheNewFilesAndNoTemporaryFile) {
    const int kills = EnvironmentNumber("ZB_SAVE_KILLS", kDefaultKills);
    const auto seed = static_cast<unsigned>(
        EnvironmentNumber("ZB_SAVE_KILL_SEED", static_cast<int>(std::random_device{}() >> 1)));
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE(::testing::Message() << "ZB_SAVE_KILL_SEED=" << seed);
    std::mt19937 random(seed);

    // Run 0 makes the files and times the start and one round, so the later kills spread over
    // the start and a few rounds of saves.
    std::map<QByteArray, Expectation> files = {{"db", {}}, {"ini", {}}, {"zip", {}}};
    std::uniform_int_distribution<qint64> delay;
    SavedRound saved;
    int leftoversSwept = 0;
    for (int kill = 0; kill <= kills; ++kill) {
        SCOPED_TRACE(kill);
        // Each run starts from what the last one left, as the next start of the program does.
        const int databaseRound = files["db"].last;
        for (auto& [kind, expectation] : files)
            expectation.next = databaseRound + 1;
        QProcess driver;
        Start(driver);
        QByteArray output;
        if (kill == 0) {
            QElapsedTimer timer;
            timer.start();
            ASSERT_TRUE(WaitForLine(driver, output, "ready 1"))
                << driver.readAllStandardError().toStdString();
            const qint64 startMs = timer.elapsed();
            ASSERT_TRUE(WaitForLine(driver, output, "zip 1")) << driver.readAllStandardError().toStdString();
            const qint64 roundMs = std::max<qint64>(timer.elapsed() - startMs, 1);
            delay = std::uniform_int_distribution<qint64>(0, startMs + 3 * roundMs);
        } else {
            // Waiting on the driver, not sleeping: it is the driver that must not finish.
            ASSERT_FALSE(driver.waitForFinished(static_cast<int>(delay(random))))
                << "the driver ended by itself: " << driver.readAllStandardError().toStdString();
        }
        ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
        ASSERT_TRUE(driver.waitForFinished());
        ASSERT_EQ(driver.exitStatus(), QProcess::CrashExit) << driver.readAllStandardError().toStdString();
        const QByteArray errors = driver.readAllStandardError();
        EXPECT_FALSE(errors.contains("log:")) << errors.toStdString();
        // The saves the driver finished before the kill.
        output += driver.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 2 && files.count(words.at(0))) {
                Expectation& expectation = files[words.at(0)];
                expectation.last = words.at(1).toInt();
                expectation.next = expectation.last + 1;
            }
        }

        int leftovers = 0;
        // The journal of the tasks a fresh folder gets stays when the kill comes before the first
        // whole save.
        EXPECT_EQ(
            Strangers(Folder(),
                      {DatabaseName(), DatabaseName() + u".journal"_s, SettingsName(), BackupFolderName()},
                      &leftovers),
            QStringList());
        EXPECT_EQ(Strangers(BackupFolder(), {BackupName()}, &leftovers), QStringList());
        RemoveUnfinishedSaves({Folder(), BackupFolder()});
        leftoversSwept += leftovers;
        int stillThere = 0;
        Strangers(Folder(), {}, &stillThere);
        Strangers(BackupFolder(), {}, &stillThere);
        EXPECT_EQ(stillThere, 0) << "the start's sweep leaves no temporary file";

        const int database = saved.Database(Folder() + DatabaseName());
        EXPECT_TRUE(files["db"].Allows(database))
            << "database round " << database << ", expected " << files["db"].last << " or "
            << files["db"].next << " " << saved.LastProblem().toStdString();
        const int settings = saved.Settings(Folder() + SettingsName());
        EXPECT_TRUE(files["ini"].Allows(settings))
            << "settings round " << settings << ", expected " << files["ini"].last << " or "
            << files["ini"].next << " " << saved.LastProblem().toStdString();
        const int backup = saved.Backup(BackupFolder() + BackupName());
        EXPECT_TRUE(files["zip"].Allows(backup))
            << "backup round " << backup << ", expected " << files["zip"].last << " or " << files["zip"].next
            << " " << saved.LastProblem().toStdString();
        if (HasFailure())
            break;
        files["db"].last = database;
        files["ini"].last = settings;
        files["zip"].last = backup;
    }
    RecordProperty("leftovers_swept", leftoversSwept);
    std::printf("%d kills, %d temporary files left by them and swept\n", kills, leftoversSwept);
}

// The user keeps changing titles, notes and the working note while the program saves nothing
// but by its own timers; it is killed at a random moment. ZB_SAVE_DATABASE_MB makes the database
// that large with tasks that do not change (15 for ten years of use). Every change made 3 seconds or more
// before the kill is in both files, and neither holds a change that was never made.
TEST_F(SaveKillTest, NoChangeOlderThanThreeSecondsIsLost) {
    constexpr qint64 kLostAtMostMs = 3000;
    const int kills = EnvironmentNumber("ZB_CHANGE_KILLS", 3);
    const auto seed = static_cast<unsigned>(
        EnvironmentNumber("ZB_SAVE_KILL_SEED", static_cast<int>(std::random_device{}() >> 1)));
    SCOPED_TRACE(::testing::Message() << "ZB_SAVE_KILL_SEED=" << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(static_cast<int>(kLostAtMostMs) + 200,
                                             static_cast<int>(2 * kLostAtMostMs));
    SavedRound saved;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess driver;
        driver.setProcessChannelMode(QProcess::SeparateChannels);
        driver.start(QStringLiteral(ZB_SAVE_DRIVER), {Folder(), u"changes"_s});
        ASSERT_TRUE(driver.waitForStarted()) << driver.errorString().toStdString();
        QByteArray output;
        const QByteArray ready = WaitForLineStarting(driver, output, "ready ");
        ASSERT_FALSE(ready.isEmpty()) << driver.readAllStandardError().toStdString();
        ASSERT_FALSE(driver.waitForFinished(delay(random)))
            << "the driver ended by itself: " << driver.readAllStandardError().toStdString();
        const qint64 killedAt = MonotonicMs();
        ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
        ASSERT_TRUE(driver.waitForFinished());
        QByteArray errors;
        for (const QByteArray& line : driver.readAllStandardError().split('\n')) {
            // A start after a kill replays the changes the journal holds, its torn tail ignored,
            // and sweeps the temporary file of a save the kill cut short.
            const bool afterAKill = (line.startsWith("log: DB Journal: ") && !line.contains("another")) ||
                                    line.startsWith("log: Removed an unfinished save: ");
            if (!afterAKill)
                errors += line + '\n';
        }
        EXPECT_FALSE(errors.contains("log:")) << errors.toStdString();
        output += driver.readAllStandardOutput();

        // The newest change old enough to be kept, and the newest made at all.
        int kept = ready.split(' ').value(1).toInt();
        int newest = kept;
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 3 || words.at(0) != "change")
                continue;
            const int round = words.at(1).toInt();
            newest = std::max(newest, round);
            if (words.at(2).toLongLong() <= killedAt - kLostAtMostMs)
                kept = std::max(kept, round);
        }
        ASSERT_GT(newest, kept) << "changes went on until the kill";

        const int database = saved.Database(Folder() + DatabaseName());
        EXPECT_TRUE(database >= kept && database <= newest)
            << "database round " << database << ", expected " << kept << " to " << newest << " "
            << saved.LastProblem().toStdString();
        const int settings = saved.Settings(Folder() + SettingsName());
        EXPECT_TRUE(settings >= kept && settings <= newest)
            << "settings round " << settings << ", expected " << kept << " to " << newest << " "
            << saved.LastProblem().toStdString();
        if (HasFailure())
            break;
    }
}

// A task runs and the program is killed, as a crash or a power cut ends it: the next start finds
// the run's time but for its last 20 seconds or so, in a run within the first minute, one ended
// before the two-minute save and one past it. A wall clock set back 20 minutes into the run, a
// minute before the kill, leaves the run ending by the next start's now, as the saves placed it:
// that start moves nothing.
TEST_F(SaveKillTest, AKilledRunKeepsAllButItsLastTwentySeconds) {
    constexpr int kLostAtMost = 21; // the tick's 20 s and the early save's second
    struct Case {
        int seconds;
        int step; // 20 minutes into the run, back when negative
    };
    for (const Case c :
         {Case{45, 0}, Case{106, 0}, Case{235, 0}, Case{21 * 60, -300}, Case{21 * 60, -3600}}) {
        SCOPED_TRACE(c.seconds);
        SCOPED_TRACE(c.step);
        const QString folder = dir_.filePath(u"run%1step%2"_s.arg(c.seconds).arg(-c.step));
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList arguments{folder, QString::number(c.seconds)};
        if (c.step != 0)
            arguments << QString::number(20 * 60) << QString::number(c.step);
        QProcess driver;
        driver.setProcessChannelMode(QProcess::SeparateChannels);
        driver.start(QStringLiteral(ZB_RUN_DRIVER), arguments);
        ASSERT_TRUE(driver.waitForStarted()) << driver.errorString().toStdString();
        QByteArray output;
        const QList<QByteArray> ran = WaitForLineStarting(driver, output, "ran ").split(' ');
        ASSERT_EQ(ran.size(), 3) << driver.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
        ASSERT_TRUE(driver.waitForFinished());
        ASSERT_EQ(driver.exitStatus(), QProcess::CrashExit);
        QByteArray errors = driver.readAllStandardError();
        errors.replace(QByteArray("log: Clock step"), QByteArray("the step"));
        EXPECT_FALSE(errors.contains("log:")) << errors.toStdString();

        // The driver's wall clock when it was killed: its start, the task's early save, the run
        // and the step.
        FakeClock clock(*DateTime::FromParts(2024, 3, 14, 10, 0, 0));
        clock.AdvanceSeconds(1 + c.seconds);
        clock.StepWallClock(std::int64_t{c.step} * 1000);
        const ScopedClock useClock(clock);
        const ScopedProcessObjects objects;
        QStringList log;
        SetLogSink([&log](const QString& line) {
            // The start after the kill replays what the journal holds.
            if (!line.startsWith(u"DB Journal: "_s) || line.contains(u"another"_s))
                log.append(line);
        });
        TaskStore->SetDatabase(QDir(folder).filePath(DatabaseName()), false);
        TaskStore->LoadDatabase();
        SetLogSink({});
        EXPECT_EQ(log.join(u" / "_s).toStdString(), "");
        const TZB_Task* task = TaskStore->GetTaskByUID(QString::fromLatin1(ran.at(2)));
        ASSERT_NE(task, nullptr);
        EXPECT_GE(task->fAllSec, c.seconds - kLostAtMost);
        EXPECT_LE(task->fAllSec, c.seconds);
        ASSERT_EQ(task->fAttempts.size(), 1u);
        const TZB_Attempt& attempt = *task->fAttempts[0];
        EXPECT_LE(attempt.dtBegin.AddSeconds(attempt.iAllSec), clock.Now());
    }
}

// Every file in the folder and below, with what it holds.
std::map<QString, QByteArray> FolderContents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        contents[file.fileName()] =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return contents;
}

// Two programs on one data folder that the per-user guard cannot see side by side (two logins,
// two machines on a share, each with its own runtime folder) both wrote one journal, and a start
// after a kill found neither run. The second is refused now and says so, having touched nothing;
// once the first is killed, its lock blocks no start, and that start finds the first's run.
TEST_F(SaveKillTest, ASecondProgramOnTheFolderIsRefusedUntilTheFirstIsKilled) {
    constexpr int kSeconds = 60;
    const auto start = [this](QProcess& driver, const QString& runtimeFolder) {
        ASSERT_TRUE(QDir().mkpath(runtimeFolder));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeFolder);
        driver.setProcessEnvironment(environment);
        driver.setProcessChannelMode(QProcess::SeparateChannels);
        driver.start(QStringLiteral(ZB_RUN_DRIVER), {Folder(), QString::number(kSeconds)});
        ASSERT_TRUE(driver.waitForStarted()) << driver.errorString().toStdString();
    };
    const auto killDriver = [](QProcess& driver) {
        ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
        ASSERT_TRUE(driver.waitForFinished());
        ASSERT_EQ(driver.exitStatus(), QProcess::CrashExit);
    };

    QProcess first;
    start(first, dir_.filePath(u"run-first"_s));
    QByteArray output;
    const QList<QByteArray> firstRan = WaitForLineStarting(first, output, "ran ").split(' ');
    ASSERT_EQ(firstRan.size(), 3) << first.readAllStandardError().toStdString();
    const std::map<QString, QByteArray> written = FolderContents(Folder());

    QProcess second;
    start(second, dir_.filePath(u"run-second"_s));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 4);
    SetAppTextsEn();
    const QString told = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(told.contains(DataFolderInUseText(Folder()))) << told.toStdString();
    EXPECT_TRUE(FolderContents(Folder()) == written) << "the refused program wrote into the folder";

    killDriver(first);
    QProcess third;
    start(third, dir_.filePath(u"run-third"_s));
    output.clear();
    const QList<QByteArray> thirdRan = WaitForLineStarting(third, output, "ran ").split(' ');
    ASSERT_EQ(thirdRan.size(), 3) << third.readAllStandardError().toStdString();
    killDriver(third);

    const ScopedProcessObjects objects;
    TaskStore->SetDatabase(QDir(Folder()).filePath(DatabaseName()), false);
    TaskStore->LoadDatabase();
    for (const QByteArray& uid : {firstRan.at(2), thirdRan.at(2)}) {
        const TZB_Task* task = TaskStore->GetTaskByUID(QString::fromLatin1(uid));
        ASSERT_NE(task, nullptr) << uid.toStdString();
        EXPECT_GE(task->fAllSec, kSeconds - 21) << uid.toStdString();
    }
}

} // namespace
