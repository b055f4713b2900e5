#pragma once

#include "lang/DateTime.h"
#include "reports/ReportPeriod.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct ReportSnapshot;

// The summary page's tabs.
enum class SummaryTab { Day = 1, Month = 2, Clients = 3, Categories = 4 };

// One line of a tab: a task, a client or a category.
struct SummaryRow {
    QString title;            // what the row shows and a double-click copies
    std::int64_t seconds = 0; // whole minutes' worth of seconds
    QString timeText;         // "Total time: ..."
    int percent = 0;          // share of the tab's total, a half to the even neighbour
};

// A large number with its two-line caption.
struct SummaryBlock {
    QString value;
    QString caption; // its line break already in place
};

// Everything one tab shows, decided without widgets.
struct SummaryFigures {
    ReportPeriod period;
    std::int64_t totalSeconds = 0; // the sum the percentages are shares of
    int lineCount = 0;             // lines before the month's cut to ten
    int completedCount = 0;
    bool taskBlocksShown = true; // blocks 1 and 2; the client and category tabs hide them
    std::array<SummaryBlock, 3> blocks;
    QString subtitle;
    QString linkText;
    std::vector<SummaryRow> rows; // longest first
};

// The period a tab covers: today or yesterday, this month or last month.
ReportPeriod SummaryPeriod(SummaryTab tab, bool previous, DateTime now);

// One tab over `store` (a snapshot of at least the tasks with time in the tab's period). A task
// counts with the seconds of its attempts that began in the period; under a minute it is left
// out and the rest counts in whole minutes.
SummaryFigures BuildSummary(const ReportSnapshot& store, SummaryTab tab, bool previous, DateTime now);

// "h:mm" of any number of seconds, hours not capped at a day.
QString HoursAndMinutes(std::int64_t seconds);
