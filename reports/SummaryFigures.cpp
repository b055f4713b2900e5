/*
 * Works out everything one summary tab shows from a snapshot. It picks the tab's period and turns
 * the tasks into lines: one per task for Day and Month, or one per client or category. Each task's
 * seconds pass the 60-second rule before anything is summed. The lines are then sorted longest
 * first and totalled. Each line becomes a row with its time text and its percentage of that total.
 */
#include "reports/SummaryFigures.h"

#include "core/text/DurationText.h"
#include "core/text/TextHelpers.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportSnapshot.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The Month tab lists only its ten longest tasks.
constexpr int kMonthLines = 10;

struct Line {
    QString title;
    std::int64_t seconds = 0;
    bool completed = false;
};

// The 60-second rule of the summary: under a minute nothing, else whole minutes.
std::int64_t Counted(std::int64_t seconds) {
    // For example, 59 s gives 0, 119 s gives 60 and 3599 s gives 3540.
    return ReportedMinutes(seconds) * 60;
}

void SortLongestFirst(std::vector<Line>& lines) {
    // A stable sort keeps lines of equal time in the store's order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.seconds > b.seconds; });
}

std::vector<Line> TaskLines(const ReportSnapshot& store, const ReportPeriod& period) {
    std::vector<Line> lines;
    for (const ReportTask& task : store.tasks)
        if (const std::int64_t seconds = Counted(SecondsInPeriod(task, period)); seconds > 0)
            lines.push_back({task.displayTitle, seconds, task.completed});
    SortLongestFirst(lines);
    return lines;
}

std::vector<Line> DistributionLines(const ReportSnapshot& store, const ReportPeriod& period, bool clients) {
    std::vector<Line> lines;
    QHash<QString, std::size_t> lineOf;
    for (const ReportTask& task : store.tasks) {
        const std::int64_t seconds = Counted(SecondsInPeriod(task, period));
        if (seconds == 0)
            continue;
        // Lines are keyed by UID. All tasks with the same unknown UID, including an empty one,
        // share one "-" line. Two different unknown UIDs give two separate "-" lines.
        const QString& uid = clients ? task.client : task.category;
        auto found = lineOf.constFind(uid);
        if (found == lineOf.constEnd()) {
            const ReportCategory* item = store.Category(uid);
            found = lineOf.insert(uid, lines.size());
            lines.push_back({item ? item->fullName : u"-"_s, 0, false});
        }
        // Each task is rounded down to whole minutes before it is added. So two tasks of 90 s each
        // give a line of 120 s, not 180.
        lines[*found].seconds += seconds;
    }
    SortLongestFirst(lines);
    return lines;
}

std::int64_t Total(const std::vector<Line>& lines) {
    std::int64_t total = 0;
    for (const Line& line : lines)
        total += line.seconds;
    return total;
}

int Completed(const std::vector<Line>& lines) {
    return int(std::count_if(lines.begin(), lines.end(), [](const Line& line) { return line.completed; }));
}

SummaryBlock Block(const QString& value, const QString& caption) {
    return {value, BrToLineBreak(caption)};
}

QString LinkText(SummaryTab tab, bool previous) {
    // Only the Day tab speaks of days. Every other tab, the client and category ones included,
    // names a month.
    if (tab == SummaryTab::Day)
        return FormatText(lng_frmSvod_LinkDate, {previous ? lib_lng_Date_DYesterday : lib_lng_Date_DToday});
    return FormatText(lng_frmSvod_LinkPeriod, {previous ? lib_lng_Date_LastMonth : lib_lng_Date_ThisMonth});
}

} // namespace

QString HoursAndMinutes(std::int64_t seconds) {
    // Negative totals show as 0:00. For example, 3725 s gives "1:02" and 90000 s gives "25:00".
    if (seconds < 0)
        seconds = 0;
    return QString::number(seconds / 3600) + u':' + ZeroPadded(seconds / 60 % 60, 2);
}

ReportPeriod SummaryPeriod(SummaryTab tab, bool previous, DateTime now) {
    if (tab == SummaryTab::Day) {
        // Yesterday is found from the start of today so the step back is a whole day. WholeDays
        // then widens it to 00:00:00 through 23:59:59.
        const DateTime day = previous ? now.StartOfDay().AddDays(-1) : now;
        return ReportPeriod::WholeDays(day, day);
    }
    // The client and category tabs also cover this month or last month.
    return QuickReportPeriod(previous ? QuickPeriod::LastMonth : QuickPeriod::ThisMonth, now);
}

SummaryFigures BuildSummary(const ReportSnapshot& store, SummaryTab tab, bool previous, DateTime now) {
    SummaryFigures figures;
    figures.period = SummaryPeriod(tab, previous, now);
    figures.linkText = LinkText(tab, previous);
    std::vector<Line> lines;
    switch (tab) {
    case SummaryTab::Day:
    case SummaryTab::Month:
        lines = TaskLines(store, figures.period);
        figures.lineCount = int(lines.size());
        figures.completedCount = Completed(lines);
        // The counts are taken before the cut and the total after it. So with 12 tasks the block
        // shows 12, while the total and the percentages cover only the top ten.
        if (tab == SummaryTab::Month && lines.size() > std::size_t(kMonthLines))
            lines.resize(kMonthLines);
        figures.totalSeconds = Total(lines);
        figures.subtitle = tab == SummaryTab::Day ? lng_frmSvod_TasksPerformed : lng_frmSvod_LongestTasks;
        figures.blocks = {Block(HoursAndMinutes(figures.totalSeconds), lng_frmSvod_SpentTime),
                          Block(QString::number(figures.lineCount), lng_frmSvod_TasksInWork),
                          Block(QString::number(figures.completedCount), lng_frmSvod_TasksCompleted)};
        break;
    case SummaryTab::Clients:
    case SummaryTab::Categories: {
        const bool clients = tab == SummaryTab::Clients;
        lines = DistributionLines(store, figures.period, clients);
        figures.lineCount = int(lines.size());
        figures.totalSeconds = Total(lines);
        figures.taskBlocksShown = false;
        figures.subtitle = clients ? lng_frmSvod_ClientsTime : lng_frmSvod_CategoryTime;
        // These tabs set only the third block. The first two stay empty, and taskBlocksShown hides
        // them.
        figures.blocks[2] = Block(QString::number(figures.lineCount),
                                  clients ? lng_frmSvod_ClientsInWork : lng_frmSvod_CategoryInWork);
        break;
    }
    }
    figures.rows.reserve(lines.size());
    // Percentages are shares of figures.totalSeconds, so a month's rows add up over the ten lines
    // kept.
    for (const Line& line : lines)
        figures.rows.push_back({line.title, line.seconds,
                                FormatText(lng_frmMain_TimeSpent, {SecondsToString(line.seconds, false)}),
                                RoundedPercent(line.seconds, figures.totalSeconds)});
    return figures;
}
