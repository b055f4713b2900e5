/*
 * Checks SaveFailureReport, which tracks which files fail to save. Failed returns true only for
 * the first failure after every file has saved, Saved clears one file, and Failing stays true
 * while any file still fails.
 */
#include "ui/logic/main/SaveFailureReport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using File = SaveFailureReport::File;

// One popup per run of failures, whichever file fails and however often; once both files save
// again, the next failure is told again.
TEST(SaveFailureReportTest, AFailureIsToldOnceUntilEveryFileSavesAgain) {
    struct Step {
        const char* what;
        File file;
        bool ok;
        bool told;
        bool failingAfter;
    };
    const Step steps[] = {
        {"the database saves", File::Database, true, false, false},
        {"the database fails", File::Database, false, true, true},
        {"it fails again on the timer", File::Database, false, false, true},
        {"the settings fail too", File::SettingsFile, false, false, true},
        {"the database saves again", File::Database, true, false, true},
        {"the settings still fail", File::SettingsFile, false, false, true},
        {"the settings save again", File::SettingsFile, true, false, false},
        {"a new failure later", File::SettingsFile, false, true, true},
    };
    SaveFailureReport report;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The comma operator calls Saved and yields false, since a successful save is never told.
        const bool told =
            step.ok ? (report.Saved(step.file), false) : report.Failed(step.file, u"No space"_s);
        EXPECT_EQ(told, step.told);
        EXPECT_EQ(report.Failing(), step.failingAfter);
    }
    // Reason returns the text given with the failures.
    EXPECT_EQ(report.Reason(), u"No space"_s);
}

} // namespace
