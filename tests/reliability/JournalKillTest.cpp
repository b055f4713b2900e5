// The journal beside the task database on its rare paths, each across a real kill: the driver
// starts on the files a case lays out, takes the case's steps, and is killed; the start that
// follows (here, with the program's own loader) must find every change the driver was told was
// saved, and no task it never had.

#include "core/database/TaskJournal.h"
#include "core/database/TaskTable.h"
#include "core/log/Log.h"
#include "core/store/TaskStore.h"

#include "tests/reliability/SaveLoopContent.h"
#include "tests/reliability/SavingProgram.h"
#include "tests/support/TaskColumnText.h"
#include "tests/support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace save_loop;

namespace {

using column_text::SDataOf;

// A step the test takes itself between the driver's: the journal removed from outside (a user, a
// cleaning tool), emptied, or replaced by a rename with other bytes (a sync tool, a copy put back)
// of the same length or longer.
constexpr char kRemoveJournal[] = "(the journal removed)";
constexpr char kEmptyJournal[] = "(the journal emptied)";
constexpr char kReplaceJournal[] = "(the journal replaced by other bytes of its length)";
constexpr char kReplaceJournalLonger[] = "(the journal replaced by longer bytes)";

struct Task {
    const char* uid;
    const char* title;
    const char* note;
};

// What lies beside the database when the driver starts.
enum class Journal { None, Damaged, OfAnotherFile };

struct Case {
    const char* name;
    std::vector<Task> tasks;
    bool fillers;        // the file made larger than the driver's file size limit
    qint64 fileLimit;    // 0: none
    Journal journal;     //
    bool readOnlyFolder; // the data folder not writable while the driver runs
    std::vector<std::string> steps;
    bool toldOfJournal;             // the driver's start told the user where the journal is
    std::vector<std::string> found; // each task the next start finds: title, note and attempts
};

class JournalKillTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetLogSink([this](const QString& line) { log_.append(line); });
    }
    void TearDown() override {
        // A case that failed half-way leaves the folder as the next one needs it, and removable.
        ::chmod(QFile::encodeName(Folder()).constData(), 0700);
        SetLogSink({});
    }

    QString Folder() const { return dir_.filePath(u"data/"_s); }
    QString DbPath() const { return Folder() + DatabaseName(); }
    QString JournalPath() const { return TaskJournalPath(DbPath()); }

    void LayOut(const Case& c) {
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        TaskTable table;
        for (const Task& task : c.tasks) {
            TaskRow row(QString::fromLatin1(task.uid));
            row.SetSData(SDataOf(QByteArray(R"({"Title":")") + task.title + "\"}"));
            row.SetMemo(task.note);
            table.AppendRow(row);
        }
        // Notes that do not compress, so the file outgrows the limit while a task's row does not.
        std::uint32_t noise = 12345;
        for (int n = 0; c.fillers && n < 16; ++n) {
            TaskRow row(u"FILLER"_s + QString::number(n));
            row.SetSData(SDataOf(QByteArray(R"({"Title":"Filler )") + QByteArray::number(n) + "\"}"));
            QByteArray note(4096, '\0');
            for (char& byte : note) {
                noise = noise * 1664525u + 1013904223u;
                byte = static_cast<char>(noise >> 24);
            }
            row.SetMemo(note);
            table.AppendRow(row);
        }
        ASSERT_TRUE(table.Save(DbPath()));
        const QByteArray record =
            EncodeTaskJournalRecord(*TaskJournalRecord::Change(nullptr, TaskRow(u"TSK9"_s)));
        switch (c.journal) {
        case Journal::None:
            journal_.clear();
            return;
        case Journal::Damaged:
            journal_ = "no journal of this program's, but long enough to hold a header";
            break;
        case Journal::OfAnotherFile:
            journal_ = TaskJournalHeader(FileContentId{true, 1234, 5678}) + record;
            break;
        }
        QFile file(JournalPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(journal_) == journal_.size());
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // The driver's next line; empty when it ended first or said nothing for a minute.
    QByteArray NextLine(QProcess& driver) {
        for (int quiet = 0; quiet < 60;) {
            if (const qsizetype end = output_.indexOf('\n'); end >= 0) {
                const QByteArray line = output_.left(end);
                output_.remove(0, end + 1);
                return line;
            }
            if (driver.state() != QProcess::Running && !driver.waitForReadyRead(0))
                return {};
            if (!driver.waitForReadyRead(1000))
                ++quiet;
            output_ += driver.readAllStandardOutput();
        }
        return {};
    }

    // Each task the start finds, but the fillers.
    static std::vector<std::string> Found() {
        std::vector<std::string> found;
        for (const auto& task : TaskStore->fItems) {
            if (IsFillerTitle(task->fTitle))
                continue;
            found.push_back((task->fTitle + u", note \""_s + QString::fromUtf8(task->fMS_Memo) + u"\", "_s +
                             QString::number(task->fAttempts.size()) + u" attempts"_s)
                                .toStdString());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    QTemporaryDir dir_;
    QByteArray journal_; // what the case laid beside the database
    QByteArray output_;
    QStringList log_;
};

TEST_F(JournalKillTest, AKillLeavesEveryChangeSavedAndNoTaskTheFileNeverHad) {
    const std::vector<Task> twins = {{"TSK1", "First", "note one"}, {"TSK1", "Second", "note two"}};
    const std::vector<Task> two = {{"TSK1", "One", "note one"}, {"TSK2", "Two", "note two"}};
    // The twins' file is some 90 KB; its rows and their journal records a few hundred bytes.
    constexpr qint64 kFull = 32 * 1024;
    const Case cases[] = {
        {"a repeated identifier repaired at the start, the repair's whole write refused, then the "
         "renamed task renamed again",
         twins,
         true,
         kFull,
         Journal::None,
         false,
         {"rename 1 Second renamed", "save-soon"},
         false,
         {"First, note \"note one\", 0 attempts", "Second renamed, note \"note two\", 0 attempts"}},
        {"a repeated identifier repaired at the start, the repair's whole write refused, then the "
         "renamed task run",
         twins,
         true,
         kFull,
         Journal::None,
         false,
         {"run 1", "save-soon"},
         false,
         {"First, note \"note one\", 0 attempts", "Second, note \"note two\", 1 attempts"}},
        // Nothing can be saved (the user is told the saves fail); the journal that may hold the
        // only copy of older changes is what must survive.
        {"a damaged journal in a folder that cannot be written",
         two,
         false,
         0,
         Journal::Damaged,
         true,
         {"rename 0 Renamed", "save-soon"},
         true,
         {"One, note \"note one\", 0 attempts", "Two, note \"note two\", 0 attempts"}},
        {"another file's journal in a folder that cannot be written",
         two,
         false,
         0,
         Journal::OfAnotherFile,
         true,
         {"rename 0 Renamed", "save-soon"},
         true,
         {"One, note \"note one\", 0 attempts", "Two, note \"note two\", 0 attempts"}},
        {"the journal removed from outside between two changes",
         two,
         false,
         0,
         Journal::None,
         false,
         {"rename 0 One renamed", "save-soon", kRemoveJournal, "rename 1 Two renamed", "save-soon"},
         false,
         {"One renamed, note \"note one\", 0 attempts", "Two renamed, note \"note two\", 0 attempts"}},
        {"the journal emptied from outside between two changes",
         two,
         false,
         0,
         Journal::None,
         false,
         {"rename 0 One renamed", "save-soon", kEmptyJournal, "rename 1 Two renamed", "save-soon"},
         false,
         {"One renamed, note \"note one\", 0 attempts", "Two renamed, note \"note two\", 0 attempts"}},
        {"the journal replaced from outside by other bytes of its length between two changes",
         two,
         false,
         0,
         Journal::None,
         false,
         {"rename 0 One renamed", "save-soon", kReplaceJournal, "rename 1 Two renamed", "save-soon"},
         false,
         {"One renamed, note \"note one\", 0 attempts", "Two renamed, note \"note two\", 0 attempts"}},
        {"the journal replaced from outside by longer bytes between two changes",
         two,
         false,
         0,
         Journal::None,
         false,
         {"rename 0 One renamed", "save-soon", kReplaceJournalLonger, "rename 1 Two renamed", "save-soon"},
         false,
         {"One renamed, note \"note one\", 0 attempts", "Two renamed, note \"note two\", 0 attempts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayOut(c);
        if (c.readOnlyFolder) {
            ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0500), 0);
        }
        QProcess driver;
        driver.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (c.fileLimit > 0)
            environment.insert(u"ZB_SAVE_FILE_LIMIT"_s, QString::number(c.fileLimit));
        driver.setProcessEnvironment(environment);
        output_.clear();
        driver.start(QStringLiteral(ZB_SAVE_DRIVER), {Folder(), u"steps"_s});
        ASSERT_TRUE(driver.waitForStarted()) << driver.errorString().toStdString();

        QByteArray line = NextLine(driver);
        const bool told = line.startsWith("told ");
        EXPECT_EQ(told ? line.toStdString() : std::string(),
                  c.toldOfJournal ? "told " + JournalPath().toStdString() : std::string())
            << "the journal left where it is, and the user told so";
        if (told)
            line = NextLine(driver);
        ASSERT_EQ(line.toStdString(), "ready") << driver.readAllStandardError().toStdString();
        for (const std::string& step : c.steps) {
            SCOPED_TRACE(step);
            if (step == kRemoveJournal) {
                ASSERT_TRUE(QFile::remove(JournalPath()));
                continue;
            }
            if (step == kEmptyJournal) {
                ASSERT_TRUE(QFile::resize(JournalPath(), 0));
                continue;
            }
            if (step == kReplaceJournal || step == kReplaceJournalLonger) {
                const qint64 length = QFileInfo(JournalPath()).size() + (step == kReplaceJournal ? 0 : 100);
                ASSERT_GT(length, 100);
                const QString other = JournalPath() + u".other"_s;
                QFile file(other);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(length, 'x')) == length);
                file.close();
                ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                                   QFile::encodeName(JournalPath()).constData()),
                          0);
                continue;
            }
            driver.write(QByteArray::fromStdString(step) + '\n');
            ASSERT_EQ(NextLine(driver).toStdString(), "done") << driver.readAllStandardError().toStdString();
        }
        ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
        ASSERT_TRUE(driver.waitForFinished());
        ASSERT_EQ(driver.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0700), 0);
        if (c.journal != Journal::None) {
            EXPECT_EQ(Read(JournalPath()), journal_) << "the journal the driver could not replay, untouched";
        }

        log_.clear();
        SavingProgram started(Folder());
        TaskStore->WaitForDatabaseWrites();
        EXPECT_EQ(Found(), c.found) << log_.join(u'\n').toStdString() << "\n"
                                    << driver.readAllStandardError().toStdString();
    }
}

} // namespace
