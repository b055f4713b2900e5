#pragma once

#include "lang/DateTime.h"
#include "reports/ReportPeriod.h"

#include <QString>

#include <optional>

struct ReportSnapshot;

// The report page's ten reports, numbered as its rows (1 to 10).
namespace ReportRows {
inline constexpr int Count = 10;
inline constexpr int Client = 6;   // the report of the chosen client
inline constexpr int Category = 7; // the report of the chosen category
} // namespace ReportRows

// The caption of a report row in the language in use; empty for a number out of range.
QString ReportRowTitle(int row);

// What the page holds when Prepare is pressed.
struct ReportChoice {
    int row = 0; // 0: none selected
    QString client;
    QString category;
    DateTime first; // the dates of the two fields
    DateTime last;
};

// Runs the builder of `choice.row` for its calendar days into `fileName`; false with the reason
// in `error` when nothing was written.
bool RunReport(const ReportSnapshot& store, const ReportChoice& choice, const QString& fileName,
               QString* error);

// What Prepare needs of the page and the program.
class ReportPrepareHost {
public:
    virtual ~ReportPrepareHost() = default;
    // The target chosen in the save dialog; empty when the user cancelled.
    virtual QString AskTargetFile() = 0;
    virtual ReportSnapshot Snapshot() = 0;
    // The success notice whose link opens `file`.
    virtual void ShowPrepared(const QString& file) = 0;
    virtual void ShowFailed(const QString& reason) = 0;
    virtual void OpenReport(const QString& file) = 0;
};

enum class PrepareOutcome { NothingSelected, Cancelled, Prepared, Failed };

// Prepare: a last date before the first becomes the first (the page shows the mended dates), the
// target is asked for, the report built, and the outcome told; the finished file opens at once
// when `autoOpen`.
PrepareOutcome PrepareReport(ReportPrepareHost& host, ReportChoice& choice, bool autoOpen);

// The quick period whose exact moments the date fields hold, if any (the menu marks it).
std::optional<QuickPeriod> MatchingQuickPeriod(DateTime first, DateTime last, DateTime now);
