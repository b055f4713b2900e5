/*
 * Checks the settings' log. SetLogEnabled turns logging on only for a folder it can create. Both
 * the settings' LogIt and the program-wide LogIt then write time-stamped lines to the file named
 * after the day logging was enabled.
 */
#include "SettingsFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

class SettingsLogTest : public SettingsFixture {
protected:
    void TearDown() override {
        SettingsFixture::TearDown();
        // The program-wide sink, which this test routes into the log file, is reset after the
        // fixture's own teardown.
        SetLogSink({});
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
    // The Log folder is created without read access for group or others and without execute for
    // others.
    EXPECT_EQ(QFileInfo(dir.filePath(u"Log"_s)).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              0);

    settings->LogIt(u"DB Save XML"_s);
    clock.AdvanceSeconds(45);
    ::LogIt(u"Save settings ini"_s); // the program-wide log lands in the same file
    // Each line is "hh:mm:ss - text" ended by CR LF. The second line, at 00:00:15 of the next day,
    // still lands in the 2024-03-05 file.
    EXPECT_EQ(ReadLog(u"2024-03-05.log"_s), "23:59:30 - DB Save XML\r\n00:00:15 - Save settings ini\r\n");
    EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files), QStringList{u"2024-03-05.log"_s});
}

TEST_F(SettingsLogTest, StaysOffWithoutAUsableFolder) {
    settings->SetLogEnabled(u"  "_s);
    EXPECT_FALSE(settings->fLogEnabled);

    QFile blocker(dir.filePath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path under a plain file cannot be created, so logging stays off. LogIt then drops its line
    // without creating the folder.
    settings->SetLogEnabled(dir.filePath(u"blocker/Log/"_s));
    EXPECT_FALSE(settings->fLogEnabled);
    settings->LogIt(u"lost"_s); // silently
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"blocker/Log"_s)));
}

} // namespace
