/*
 * Maps report rows to captions and builders, and drives Prepare through a host interface. Prepare
 * mends the dates, asks for the target file, runs the builder on a snapshot and shows the outcome.
 * MatchingQuickPeriod checks the date fields against each quick period computed for the current
 * moment.
 */
#include "ui/logic/pages/ReportChooser.h"

#include "lang/LangTexts.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"

#include <array>

namespace {

constexpr std::array kQuickPeriods = {
    QuickPeriod::ThisMonth,    QuickPeriod::LastMonth, QuickPeriod::ThreeMonths, QuickPeriod::SixMonths,
    QuickPeriod::TwelveMonths, QuickPeriod::ThisYear,  QuickPeriod::LastYear};

} // namespace

QString ReportRowTitle(int row) {
    switch (row) {
    case 1:
        return lng_frmReport_TitleTaskReport;
    case 2:
        return lng_frmReport_TitleTaskReportByDays;
    case 3:
        return lng_frmReport_TitleSpentTime;
    case 4:
        return lng_frmReport_TitleTimeReporting;
    case 5:
        return lng_frmReport_TitleTimeToComplete;
    case 6:
        return lng_frmReport_TitleClient;
    case 7:
        return lng_frmReport_TitleCategory;
    case 8:
        return lng_frmReport_TitleDistributionClients;
    case 9:
        return lng_frmReport_TitleDistributionCategories;
    case 10:
        return lng_frmReport_TitleDataExport;
    default:
        return {};
    }
}

bool RunReport(const ReportSnapshot& store, const ReportChoice& choice, const QString& fileName,
               QString* error) {
    // Both bounds are cut to the start of their day, so any time of day in the fields is dropped
    // before the builder sees it.
    const DateTime first = choice.first.StartOfDay();
    const DateTime last = choice.last.StartOfDay();
    switch (choice.row) {
    case 1:
        return rpt_Tasks(store, fileName, first, last, error);
    case 2:
        return rpt_TasksByDays(store, fileName, first, last, error);
    case 3:
        return rpt_SpentTimeByDays(store, fileName, first, last, error);
    case 4:
        return rpt_AttemptsByDays(store, fileName, first, last, error);
    case 5:
        return rpt_TimeCompleted(store, fileName, first, last, error);
    // Rows 6 and 7 share one builder and differ only in whether the chosen client or the chosen
    // category identifier is passed.
    case ReportRows::Client:
        return rpt_CatCli(store, choice.client, fileName, first, last, error);
    case ReportRows::Category:
        return rpt_CatCli(store, choice.category, fileName, first, last, error);
    case 8:
        return rpt_TimeDistr(store, fileName, true, first, last, error);
    case 9:
        return rpt_TimeDistr(store, fileName, false, first, last, error);
    case 10:
        return rpt_DataExport(store, fileName, first, last, error);
    default:
        if (error)
            *error = QStringLiteral("no such report");
        return false;
    }
}

PrepareOutcome PrepareReport(ReportPrepareHost& host, ReportChoice& choice, bool autoOpen) {
    // The dates are mended before the row check, so even a NothingSelected result leaves the
    // corrected dates in the choice the page shows.
    if (choice.last < choice.first)
        choice.last = choice.first;
    if (choice.row < 1 || choice.row > ReportRows::Count)
        return PrepareOutcome::NothingSelected;
    // The file is asked for only after a valid row is confirmed, so an unselected row never opens
    // the save dialog.
    const QString file = host.AskTargetFile();
    if (file.isEmpty())
        return PrepareOutcome::Cancelled;
    QString error;
    // The snapshot is taken only after a file was picked, so a cancelled dialog builds nothing.
    if (!RunReport(host.Snapshot(), choice, file, &error)) {
        host.ShowFailed(error);
        return PrepareOutcome::Failed;
    }
    host.ShowPrepared(file);
    if (autoOpen)
        host.OpenReport(file);
    return PrepareOutcome::Prepared;
}

// Periods are compared by exact moments in list order, so fields holding other times of day match
// no period, and the first match wins.
std::optional<QuickPeriod> MatchingQuickPeriod(DateTime first, DateTime last, DateTime now) {
    for (const QuickPeriod kind : kQuickPeriods) {
        const ReportPeriod period = QuickReportPeriod(kind, now);
        if (period.first == first && period.last == last)
            return kind;
    }
    return std::nullopt;
}
