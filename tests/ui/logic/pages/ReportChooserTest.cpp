/*
 * Tests the report chooser. PrepareReport asks the host for a target file, builds the report from
 * the host's snapshot and tells the host the outcome. RunReport writes the file for each report
 * row, and MatchingQuickPeriod names the quick period the date fields hold exactly.
 * RecordingPrepareHost stands in for the page: it logs every call in order in `calls` and answers
 * the save dialog with `answer`. Each test gets a fresh temporary directory for its files.
 */
#include "ui/logic/pages/ReportChooser.h"

#include "lang/BuiltinLanguage.h"
#include "reports/ReportSnapshot.h"
#include "tests/support/DateAt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Records what Prepare asked of the page, and answers the save dialog as told.
class RecordingPrepareHost final : public ReportPrepareHost {
public:
    QString answer;
    QStringList calls;

    // An empty answer acts as a cancelled save dialog, as the Cancelled case shows.
    QString AskTargetFile() override {
        calls.append(u"Ask"_s);
        return answer;
    }
    // Builds a fresh store on every call. It holds one task whose 10,000-character title and
    // display title are '=', with a single 3600-second attempt on 5 March 2024 at 9:00. The totals
    // match that one attempt.
    ReportSnapshot Snapshot() override {
        ReportSnapshot store;
        ReportTask task;
        task.uid = u"T1"_s;
        task.title = task.displayTitle = QString(10'000, u'=');
        task.attempts.push_back({At(2024, 3, 5, 9), 3600, false});
        task.allSec = 3600;
        task.attCount = 1;
        store.tasks.push_back(task);
        return store;
    }
    void ShowPrepared(const QString& file) override { calls.append(u"Prepared "_s + file); }
    void ShowFailed(const QString& reason) override {
        calls.append(u"Failed"_s);
        lastReason = reason;
    }
    void OpenReport(const QString& file) override { calls.append(u"Open "_s + file); }

    QString lastReason;
};

class ReportChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppTextsEn();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
    RecordingPrepareHost host;
};

// The last date, 1 March, is before the first, 5 March. The choice is passed by reference, and
// PrepareReport is expected to move the last date up to the first day. With auto-open off, no Open
// call follows Prepared.
TEST_F(ReportChooserTest, ALastDateBeforeTheFirstBecomesTheFirstDay) {
    host.answer = dir.filePath(u"r.xlsx"_s);
    ReportChoice choice{1, {}, {}, At(2024, 3, 5), At(2024, 3, 1)};

    EXPECT_EQ(PrepareReport(host, choice, false), PrepareOutcome::Prepared);

    EXPECT_EQ(choice.first, At(2024, 3, 5));
    EXPECT_EQ(choice.last, At(2024, 3, 5));
    EXPECT_EQ(host.calls, (QStringList{u"Ask"_s, u"Prepared "_s + host.answer}));
}

TEST_F(ReportChooserTest, OutcomesOfPrepare) {
    struct Case {
        const char* name;
        int row;
        QString answer;
        bool autoOpen;
        PrepareOutcome outcome;
        QStringList calls;
    };
    const QString file = dir.filePath(u"every.xlsx"_s);
    // A folder below a plain file cannot be made, whoever runs the test.
    QFile blocker(dir.filePath(u"plain"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir.filePath(u"plain/r.xlsx"_s);
    // Row 0 ends before any host call. An empty answer stops after Ask. Auto-open adds Open after
    // Prepared, and a failure shows Failed without opening. Row 6 asks for the "CLG-gone" client,
    // which no snapshot task has.
    const Case cases[] = {
        {"NoRowSelected", 0, file, true, PrepareOutcome::NothingSelected, {}},
        {"Cancelled", 3, QString(), true, PrepareOutcome::Cancelled, {u"Ask"_s}},
        {"AutoOpen",
         1,
         file,
         true,
         PrepareOutcome::Prepared,
         {u"Ask"_s, u"Prepared "_s + file, u"Open "_s + file}},
        {"NoAutoOpen", 10, file, false, PrepareOutcome::Prepared, {u"Ask"_s, u"Prepared "_s + file}},
        {"UnwritableTarget", 1, unwritable, true, PrepareOutcome::Failed, {u"Ask"_s, u"Failed"_s}},
        // The client report for a client nothing has: no file.
        {"GoneClient", 6, dir.filePath(u"c.xlsx"_s), true, PrepareOutcome::Failed, {u"Ask"_s, u"Failed"_s}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        host.answer = c.answer;
        ReportChoice choice{c.row, u"CLG-gone"_s, {}, At(2024, 3, 1), At(2024, 3, 31)};
        EXPECT_EQ(PrepareReport(host, choice, c.autoOpen), c.outcome) << c.name;
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
    // A failed prepare leaves no file behind at either target.
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"c.xlsx"_s)));
}

// Client and Category rows are skipped because they need a chosen id. The others each write a file
// over 1990–2039 and have a title. Row 11 is expected to have none.
TEST_F(ReportChooserTest, EveryRowWritesItsReportOverFiftyYears) {
    for (int row = 1; row <= ReportRows::Count; ++row) {
        if (row == ReportRows::Client || row == ReportRows::Category)
            continue;
        const QString file = dir.filePath(u"row%1.xlsx"_s.arg(row));
        ReportChoice choice{row, {}, {}, At(1990, 1, 1), At(2039, 12, 31)};
        QString error;
        EXPECT_TRUE(RunReport(host.Snapshot(), choice, file, &error)) << row << " " << error.toStdString();
        EXPECT_TRUE(QFile::exists(file)) << row;
        EXPECT_FALSE(ReportRowTitle(row).isEmpty());
    }
    EXPECT_TRUE(ReportRowTitle(11).isEmpty());
}

// Now is 29 February 2024, a leap day. This month runs 1–29 February to 23:59:59, and three months
// starts on 1 December. Last month and last year are the whole of January and 2023. A start moved
// by one day matches no period.
TEST_F(ReportChooserTest, TheQuickPeriodTheFieldsHoldExactly) {
    const DateTime now = At(2024, 2, 29, 12);
    EXPECT_EQ(MatchingQuickPeriod(At(2024, 2, 1), At(2024, 2, 29, 23, 59, 59), now), QuickPeriod::ThisMonth);
    EXPECT_EQ(MatchingQuickPeriod(At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59), now), QuickPeriod::LastMonth);
    EXPECT_EQ(MatchingQuickPeriod(At(2023, 12, 1), At(2024, 2, 29, 23, 59, 59), now),
              QuickPeriod::ThreeMonths);
    EXPECT_EQ(MatchingQuickPeriod(At(2023, 1, 1), At(2023, 12, 31, 23, 59, 59), now), QuickPeriod::LastYear);
    // A date changed by hand: no mark.
    EXPECT_EQ(MatchingQuickPeriod(At(2024, 2, 2), At(2024, 2, 29, 23, 59, 59), now), std::nullopt);
}

} // namespace
