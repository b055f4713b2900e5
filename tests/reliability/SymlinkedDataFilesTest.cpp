#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"

#include "tests/reliability/SaveLoopContent.h"
#include "tests/reliability/SavedRound.h"
#include "tests/reliability/SavingProgram.h"
#include "tests/support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace save_loop;

namespace {

QString LinkTarget(const QString& path) {
    char buffer[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(buffer, size));
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

class SymlinkedDataFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Data()));
        ASSERT_TRUE(QDir().mkpath(Elsewhere()));
        SetLogSink([this](const QString& line) { log_.append(line); });
    }
    void TearDown() override { SetLogSink({}); }

    QString Data() const { return dir_.filePath(u"data/"_s); }
    QString Elsewhere() const { return dir_.filePath(u"elsewhere/"_s); }
    // Both data files as links to files of the same names in the other folder.
    void LinkDataFiles() const {
        for (const QString& name : {DatabaseName(), SettingsName()})
            ASSERT_TRUE(QFile::link(Elsewhere() + name, Data() + name));
    }

    QTemporaryDir dir_;
    QStringList log_;
};

// Links to the user's own files are read, and saving replaces those files in place: the links
// stay links, and the backup holds what they lead to.
TEST_F(SymlinkedDataFilesTest, LinksToOwnFilesAreReadAndTheirFilesReplaced) {
    {
        SavingProgram first(Elsewhere());
        ASSERT_TRUE(first.CompleteTasks(1));
        first.SetRound(1);
        ASSERT_TRUE(first.SaveDatabase() && first.SaveSettings());
    }
    LinkDataFiles();
    {
        SavingProgram program(Data());
        EXPECT_EQ(program.Round(), 1);
        EXPECT_EQ(TaskStore->fWorkingNote, WorkingNoteFor(1));
        program.SetRound(2);
        EXPECT_TRUE(program.SaveDatabase());
        EXPECT_TRUE(program.SaveSettings());
        EXPECT_TRUE(program.SaveBackup());
    }
    EXPECT_EQ(log_, QStringList());
    for (const QString& name : {DatabaseName(), SettingsName()})
        EXPECT_EQ(LinkTarget(Data() + name), Elsewhere() + name);
    EXPECT_EQ(Entries(Data()), (QStringList{BackupFolderName(), SettingsName(), DatabaseName()}));
    EXPECT_EQ(Entries(Elsewhere()), (QStringList{BackupFolderName(), SettingsName(), DatabaseName()}));
    SetLogSink({});
    SavedRound saved;
    EXPECT_EQ(saved.Database(Elsewhere() + DatabaseName()), 2) << saved.LastProblem().toStdString();
    EXPECT_EQ(saved.Settings(Elsewhere() + SettingsName()), 2) << saved.LastProblem().toStdString();
    EXPECT_EQ(saved.Backup(Data() + BackupFolderName() + u'/' + BackupName()), 2)
        << saved.LastProblem().toStdString();
}

// Links that lead nowhere are never followed to make a file: the start cannot make the database
// and says so, the settings are not saved, and both say why.
TEST_F(SymlinkedDataFilesTest, DanglingLinksMakeNoFileAnywhere) {
    LinkDataFiles();
    {
        SavingProgram program(Data());
        EXPECT_TRUE(DBCreateFailed);
        program.SetRound(1);
        EXPECT_FALSE(program.SaveSettings());
    }
    EXPECT_EQ(log_, (QStringList{u"DB Try to write: symbolic link to a missing file"_s,
                                 u"Save settings ini: symbolic link to a missing file"_s}));
    EXPECT_EQ(Entries(Elsewhere()), QStringList());
    EXPECT_EQ(Entries(Data()), (QStringList{BackupFolderName(), SettingsName(), DatabaseName()}));
    for (const QString& name : {DatabaseName(), SettingsName()})
        EXPECT_EQ(LinkTarget(Data() + name), Elsewhere() + name);
}

} // namespace
