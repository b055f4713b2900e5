/*
 * Builds each time report and the data export by filling the one shared report document,
 * ReportSheet, and then writing it as a workbook. Every period builder follows the same order: it
 * picks the candidate tasks with a live attempt begun in the period and sums their attempt seconds
 * per task or per day. It then applies the 60-second rule and sorts the lines. StartDocument
 * clears the sheet and sets its columns, the head, rows and foot are appended, and Write saves the
 * result. Because all builders share ReportSheet, one report must be written before the next one
 * starts.
 */
#include "reports/ReportBuilders.h"

#include "core/text/DateStamp.h"
#include "core/text/DurationText.h"
#include "lang/LangTexts.h"
#include "lang/RelativeDateText.h"
#include "lang/TextFormat.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportSnapshot.h"

#include <QHash>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// One line of a report while it is built.
struct ReportLine {
    const ReportTask* task = nullptr;
    std::int64_t allTime = 0; // seconds, usually truncated to whole minutes
};

// Drops the partial minute, so 185 seconds become 180.
std::int64_t WholeMinutes(std::int64_t seconds) {
    return seconds / 60 * 60;
}

QString Duration(std::int64_t seconds) {
    return SecondsToString(seconds, false);
}

QString LongDate(DateTime day) {
    QString text;
    DateToLongText(true, text, day);
    return text;
}

QString PeriodSubtitle(const ReportPeriod& period) {
    return LongDate(period.first) + u" - "_s + LongDate(period.last);
}

// A task qualifies only when its attempt count and total time are nonzero and at least one
// undeleted attempt began inside the period. Its time within the period can still be zero, which
// is why later callers check for zero seconds.
bool IsCandidate(const ReportTask& task, const ReportPeriod& period) {
    if (task.attCount == 0 || task.allSec == 0)
        return false;
    return std::any_of(task.attempts.begin(), task.attempts.end(), [&](const ReportAttempt& attempt) {
        return !attempt.deleted && period.Contains(attempt.begin);
    });
}

// Sums only the undeleted attempts that began in the period, so an attempt that runs past the
// period's end counts wholly.
std::int64_t PeriodSeconds(const ReportTask& task, const ReportPeriod& period) {
    std::int64_t seconds = 0;
    for (const ReportAttempt& attempt : task.attempts)
        if (!attempt.deleted && period.Contains(attempt.begin))
            seconds += attempt.seconds;
    return seconds;
}

// Holds pointers into store.tasks, in store order. They stay valid only while the snapshot lives
// and its task list is unchanged.
std::vector<const ReportTask*> Candidates(const ReportSnapshot& store, const ReportPeriod& period) {
    std::vector<const ReportTask*> tasks;
    for (const ReportTask& task : store.tasks)
        if (IsCandidate(task, period))
            tasks.push_back(&task);
    return tasks;
}

// Seconds per task per day, for the days that have any; the days come out in calendar order,
// each once, whatever the clocks did that day.
using DaySeconds = std::map<std::int64_t, std::map<std::size_t, std::int64_t>>;

// The inner key is the task's index in `tasks`, so each day's tasks come out in candidate order.
// The later stable sort keeps that order for ties.
DaySeconds SecondsByDay(const std::vector<const ReportTask*>& tasks, const ReportPeriod& period) {
    DaySeconds days;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        for (const ReportAttempt& attempt : tasks[i]->attempts)
            if (!attempt.deleted && period.Contains(attempt.begin))
                days[attempt.begin.DayNumber()][i] += attempt.seconds;
    return days;
}

// Shortest first; lines of equal time keep the store's order.
void SortByTime(std::vector<ReportLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ReportLine& a, const ReportLine& b) { return a.allTime < b.allTime; });
}

// The 60-second rule: under a minute is left out, the rest counts in whole minutes.
void AddCounted(std::vector<ReportLine>& lines, const ReportTask* task, std::int64_t seconds) {
    // With this rule, 59 seconds add no line and 125 seconds add a line of 120.
    if (seconds >= 60)
        lines.push_back({task, WholeMinutes(seconds)});
}

// Resets the shared sheet by clearing its items, column widths and column types, then appends each
// width as text; the writer reads each width as a number. The begin column is set first, and
// ClearAll leaves it alone.
void StartDocument(int beginCol, std::initializer_list<const char*> widths) {
    ReportSheet->SetBeginCol(beginCol);
    ReportSheet->ClearAll();
    for (const char* width : widths)
        ReportSheet->TableAddCol(QString::fromLatin1(width));
}

// Every report's sheet gets the same name, from ReportSheetName.
bool Write(const QString& fileName, QString* error) {
    return ReportSheet->BuildExcel(fileName, ReportSheetName(), error);
}

// --- the task table ---

void TaskTableHead(const QString& title, const ReportPeriod* period) {
    // Gives seven widths for six table columns. With begin column 2, the first width belongs to
    // the margin column left of the table, and the other six line up with the header cells.
    StartDocument(2, {"17", "120", "40", "30", "60", "40", "40"});
    ReportSheet->AddEmpty();
    ReportSheet->AddTitle(title);
    // The selected-tasks report passes no period, so it gets no subtitle.
    if (period)
        ReportSheet->AddSubTitle(PeriodSubtitle(*period));
    ReportSheet->AddEmpty();
    ReportSheet->AddEmpty();
    ReportSheet->AddRow(rtTableHeader,
                        {lng_frmReport_repTaskName, lng_frmReport_repSpentTime, lng_frmReport_repCompleted,
                         lng_frmReport_repLink, lng_frmReport_repTimeLimit, lng_frmReport_repPlanToComplete});
    ReportSheet->AddMiniEmpty();
}

QStringList TaskCells(const ReportLine& line) {
    const ReportTask& task = *line.task;
    QString plan;
    // A zero plan date leaves the cell empty instead of showing a relative text.
    if (!task.planToComplete.IsZero())
        DateTimeToRelativeText(true, false, plan, task.planToComplete);
    // The cells follow the header's order. The limit is stored in minutes and is widened to 64
    // bits before it is turned into seconds; a limit of 0 or less shows nothing.
    return {task.displayTitle,
            Duration(line.allTime),
            task.completed ? lib_lng_btn_Yes : lib_lng_btn_No,
            task.link,
            task.timeLimitMinutes > 0 ? Duration(std::int64_t{task.timeLimitMinutes} * 60) : QString(),
            plan};
}

void TaskRows(const std::vector<ReportLine>& lines) {
    for (const ReportLine& line : lines)
        ReportSheet->AddRow(rtTableValues, TaskCells(line));
}

// Totals the shown, already truncated times, so the total equals the sum of the rows. The task
// count is the number of lines, not the number of candidates.
void TaskTableFoot(const std::vector<ReportLine>& lines) {
    std::int64_t total = 0;
    int completed = 0;
    for (const ReportLine& line : lines) {
        total += line.allTime;
        completed += line.task->completed ? 1 : 0;
    }
    ReportSheet->AddMiniEmpty();
    // A span of 5 paints offsets 0 through 5, which are the six table columns.
    ReportSheet->AddSeporator(5);
    ReportSheet->AddEmpty();
    ReportSheet->AddSubTitle(FormatText(lng_frmReport_repTotalTime, {Duration(total)}));
    ReportSheet->AddSubTitle(FormatText(lng_frmReport_repTaskAllAndCompleted,
                                        {static_cast<std::int64_t>(lines.size()), completed}));
}

// A day's block opens with its date and a bar, and closes with a bar and its total.
void DayBlockHead(std::int64_t day, int separatorSpan) {
    ReportSheet->AddSubTitle(LongDate(DateTime::FromDayNumber(day)));
    ReportSheet->AddMiniEmpty();
    ReportSheet->AddSeporator(separatorSpan);
    ReportSheet->AddMiniEmpty();
}

void DayBlockFoot(std::int64_t total, int separatorSpan) {
    ReportSheet->AddMiniEmpty();
    ReportSheet->AddSeporator(separatorSpan);
    ReportSheet->AddMiniEmpty();
    ReportSheet->AddSimpleTextNoWrap(FormatText(lng_frmReport_repTotalTime, {Duration(total)}));
    ReportSheet->AddEmpty();
    ReportSheet->AddMiniEmpty();
}

// The head of the reports with their own columns: title, period, two empty rows, header.
void OwnTableHead(const QString& title, const ReportPeriod& period, const QStringList& header) {
    // Unlike the task table's head, this head has no empty row before the title.
    ReportSheet->AddTitle(title);
    ReportSheet->AddSubTitle(PeriodSubtitle(period));
    ReportSheet->AddEmpty();
    ReportSheet->AddEmpty();
    ReportSheet->AddRow(rtTableHeader, header);
    ReportSheet->AddMiniEmpty();
}

QString HoursMinutes(std::int64_t secondOfDay) {
    // Wraps the value into one day before formatting. An attempt starting at 23:30 that lasts an
    // hour ends at 84600 + 3600 = 88200, which becomes 1800 and shows as 00:30.
    const std::int64_t s = ((secondOfDay % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    return QStringLiteral("%1:%2")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
}

// The name a date column's header shows: the date label of the editors without its colon.
QString DayHeader() {
    // After trimming, only one trailing colon is removed.
    QString text = lib_lng_Edit_Date.trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

bool TaskListReport(const ReportSnapshot& store, const QString& title, const QString& fileName,
                    const ReportPeriod& period, const QString& client, const QString& category,
                    QString* error) {
    std::vector<ReportLine> lines;
    for (const ReportTask* task : Candidates(store, period)) {
        // A null text turns that filter off. Any other text, even an empty one, keeps only tasks
        // whose field equals it.
        if ((!client.isNull() && task->client != client) ||
            (!category.isNull() && task->category != category))
            continue;
        // Only the time inside the period counts, under the 60-second rule.
        AddCounted(lines, task, PeriodSeconds(*task, period));
    }
    SortByTime(lines);
    TaskTableHead(title, &period);
    TaskRows(lines);
    TaskTableFoot(lines);
    return Write(fileName, error);
}

} // namespace

QString ReportSheetName() {
    return u"Quintavel Zorbatik"_s;
}

// Rounds half to even. For 1 of 8: 100 / 8 is 12 rest 4, twice the rest equals 8 and 12 is even,
// so the result is 12. For 3 of 8: 300 / 8 is 37 rest 4, and 37 is odd, so the result is 38. A
// negative total also gives 0.
int RoundedPercent(std::int64_t part, std::int64_t total) {
    if (total <= 0)
        return 0;
    const std::int64_t scaled = part * 100;
    std::int64_t quotient = scaled / total;
    const std::int64_t twiceRest = scaled % total * 2;
    if (twiceRest > total || (twiceRest == total && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

// Uses each task's whole time, not a period's, and checks none of its attempts; the tasks are
// listed as given.
bool rpt_TasksSelected(const std::vector<ReportTask>& tasks, const QString& fileName, QString* error) {
    std::vector<ReportLine> lines;
    for (const ReportTask& task : tasks)
        AddCounted(lines, &task, task.allSec);
    SortByTime(lines);
    TaskTableHead(lng_frmReport_repTaskReport, nullptr);
    TaskRows(lines);
    TaskTableFoot(lines);
    return Write(fileName, error);
}

bool rpt_Tasks(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
               QString* error) {
    // With a null client and a null category, every candidate task is listed.
    return TaskListReport(store, lng_frmReport_repTaskReport, fileName, ReportPeriod::WholeDays(first, last),
                          {}, {}, error);
}

bool rpt_TasksByDays(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                     QString* error) {
    const ReportPeriod period = ReportPeriod::WholeDays(first, last);
    const std::vector<const ReportTask*> tasks = Candidates(store, period);
    TaskTableHead(lng_frmReport_repTaskReportByDays, &period);
    // Days come in calendar order. A day whose tasks all stay under a minute gets no block at all.
    for (const auto& [day, perTask] : SecondsByDay(tasks, period)) {
        std::vector<ReportLine> lines;
        for (const auto& [index, seconds] : perTask)
            AddCounted(lines, tasks[index], seconds);
        if (lines.empty())
            continue;
        SortByTime(lines);
        // The day's total sums the truncated line times, which are the values the rows show.
        std::int64_t total = 0;
        for (const ReportLine& line : lines)
            total += line.allTime;
        DayBlockHead(day, 5);
        TaskRows(lines);
        DayBlockFoot(total, 5);
    }
    return Write(fileName, error);
}

bool rpt_SpentTimeByDays(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                         QString* error) {
    const ReportPeriod period = ReportPeriod::WholeDays(first, last);
    // Gives two table columns after the margin width.
    StartDocument(2, {"17", "100", "50"});
    OwnTableHead(lng_frmReport_repTitleTimeSpent, period, {DayHeader(), lng_frmReport_repSpentTime});
    std::int64_t total = 0;
    // Sums all of a day's tasks first, so several short tasks can add up to a shown day even when
    // none of them reaches a minute alone.
    for (const auto& [day, perTask] : SecondsByDay(Candidates(store, period), period)) {
        std::int64_t seconds = 0;
        for (const auto& entry : perTask)
            seconds += entry.second;
        // A day needs more than 60 seconds in all, so a day of exactly 60 is left out. The
        // remaining days are truncated to whole minutes.
        if (seconds <= 60)
            continue;
        seconds = WholeMinutes(seconds);
        total += seconds;
        ReportSheet->AddRow(rtTableValues, {LongDate(DateTime::FromDayNumber(day)), Duration(seconds)});
    }
    ReportSheet->AddMiniEmpty();
    // A span of 1 paints offsets 0 and 1, which are both table columns.
    ReportSheet->AddSeporator(1);
    ReportSheet->AddMiniEmpty();
    ReportSheet->AddSimpleTextNoWrap(FormatText(lng_frmReport_repTotalTime, {Duration(total)}));
    ReportSheet->AddEmpty();
    ReportSheet->AddMiniEmpty();
    return Write(fileName, error);
}

bool rpt_AttemptsByDays(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                        QString* error) {
    // Each attempt gets its own line: its start and end as text, its task and its raw seconds.
    struct AttemptLine {
        QString time;
        const ReportTask* task;
        std::int64_t seconds;
    };
    const ReportPeriod period = ReportPeriod::WholeDays(first, last);
    // Attempts are grouped by the day they began, so an attempt that crosses midnight stays on its
    // first day and its end time wraps.
    std::map<std::int64_t, std::vector<AttemptLine>> days;
    for (const ReportTask* task : Candidates(store, period))
        for (const ReportAttempt& attempt : task->attempts) {
            if (attempt.deleted || !period.Contains(attempt.begin))
                continue;
            // The start, counted in seconds since midnight.
            const std::int64_t start = attempt.begin.TimeOfDayMs() / DateTime::MsPerSecond;
            days[attempt.begin.DayNumber()].push_back(
                {HoursMinutes(start) + u" - "_s + HoursMinutes(start + attempt.seconds), task,
                 attempt.seconds});
        }

    StartDocument(2, {"17", "35", "120"});
    OwnTableHead(lng_frmReport_repTitleTimeReporting, period,
                 {lng_frmReport_repTime, lng_frmReport_repTaskName});
    for (auto& [day, lines] : days) {
        // The texts are zero-padded "HH:MM - HH:MM", so a string comparison orders by start and
        // then by end. Ties keep the candidate order.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const AttemptLine& a, const AttemptLine& b) { return a.time < b.time; });
        // The 60-second rule does not apply here: every attempt is listed, and the day total sums
        // raw seconds, not whole minutes.
        std::int64_t total = 0;
        DayBlockHead(day, 1);
        for (const AttemptLine& line : lines) {
            ReportSheet->AddRow(rtTableValues, {line.time, line.task->displayTitle});
            total += line.seconds;
        }
        DayBlockFoot(total, 1);
    }
    return Write(fileName, error);
}

bool rpt_TimeCompleted(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                       QString* error) {
    const ReportPeriod period = ReportPeriod::WholeDays(first, last);
    std::vector<ReportLine> lines;
    // Tasks are selected by the period, but each task's whole time counts, inside and outside the
    // period. The under-a-minute check applies to that whole time.
    for (const ReportTask* task : Candidates(store, period))
        if (task->completed && task->allSec >= 60)
            lines.push_back({task, WholeMinutes(task->allSec)});
    SortByTime(lines);

    StartDocument(2, {"17", "120", "40", "40"});
    OwnTableHead(lng_frmReport_repTitleTimeReporting, period,
                 {lng_frmReport_repTaskName, lng_frmReport_repSpentTime, lng_frmReport_repAttempts});
    std::int64_t time = 0;
    std::int64_t attempts = 0;
    for (const ReportLine& line : lines) {
        // The row shows the untruncated time, while the averages below use the truncated one.
        ReportSheet->AddRow(rtTableValues, {line.task->displayTitle, Duration(line.task->allSec),
                                            QString::number(line.task->attCount)});
        time += line.allTime;
        attempts += line.task->attCount;
    }
    const auto count = static_cast<std::int64_t>(lines.size());
    ReportSheet->AddMiniEmpty();
    ReportSheet->AddSeporator(2);
    ReportSheet->AddEmpty();
    // The averages use integer division: lines of 180, 240 and 300 seconds give 720 / 3 = 240.
    // With no lines, the time shows "0" and the attempts show 0.
    ReportSheet->AddSubTitle(
        FormatText(lng_frmReport_repAverageTime, {count ? Duration(time / count) : u"0"_s}));
    ReportSheet->AddSubTitle(FormatText(lng_frmReport_repAverageAtt, {count ? attempts / count : 0}));
    return Write(fileName, error);
}

bool rpt_CatCli(const ReportSnapshot& store, const QString& uid, const QString& fileName, DateTime first,
                DateTime last, QString* error) {
    const ReportCategory* item = store.Category(uid);
    if (!item) {
        if (error)
            *error = u"the client or category no longer exists"_s;
        return false;
    }
    const QString title = FormatText(
        item->isClient ? lng_frmReport_repTitleClient : lng_frmReport_repTitleCategory, {item->title});
    // A null text matches nothing out; the chosen side matches the identifier.
    const QString client = item->isClient ? uid : QString();
    const QString category = item->isClient ? QString() : uid;
    return TaskListReport(store, title, fileName, ReportPeriod::WholeDays(first, last), client, category,
                          error);
}

bool rpt_TimeDistr(const ReportSnapshot& store, const QString& fileName, bool IsClient, DateTime first,
                   DateTime last, QString* error) {
    struct Share {
        QString uid;
        std::int64_t seconds = 0;
    };
    const ReportPeriod period = ReportPeriod::WholeDays(first, last);
    std::vector<Share> shares;
    QHash<QString, std::size_t> indexOf;
    // Each task's period time goes to its client or category identifier. The groups keep
    // first-seen order, and indexOf maps each identifier to its place in shares.
    for (const ReportTask* task : Candidates(store, period)) {
        const std::int64_t seconds = PeriodSeconds(*task, period);
        if (seconds == 0)
            continue;
        const QString& uid = IsClient ? task->client : task->category;
        const auto found = indexOf.constFind(uid);
        if (found == indexOf.constEnd()) {
            indexOf.insert(uid, shares.size());
            shares.push_back({uid, seconds});
        } else {
            shares[found.value()].seconds += seconds;
        }
    }
    // Groups under a minute are removed before the total is taken, so the percentages are shares
    // of the kept groups only.
    std::erase_if(shares, [](const Share& share) { return share.seconds <= 59; });
    std::int64_t total = 0;
    for (Share& share : shares) {
        // Each group is truncated after summing, so tasks of 50 and 40 seconds in one group count
        // as 60.
        share.seconds = WholeMinutes(share.seconds);
        total += share.seconds;
    }
    // Largest first; equal times keep first-seen order.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const Share& a, const Share& b) { return a.seconds > b.seconds; });

    StartDocument(2, {"17", "120", "40", "30"});
    OwnTableHead(IsClient ? lng_frmReport_repTitleClientDist : lng_frmReport_repTitleCategoryDist, period,
                 {IsClient ? lng_frmReport_repClient : lng_frmReport_repCategory, lng_frmReport_repSpentTime,
                  lng_frmReport_repProcent});
    for (const Share& share : shares) {
        const ReportCategory* item = store.Category(share.uid);
        if (!item)
            continue; // its time stays in the total
        // Shares of 3000 and 600 seconds in a 3600 total give 83 and 17: for 17, 60000 / 3600 is
        // 16 rest 2400, and twice the rest, 4800, is over 3600. A share that rounds to 0 shows
        // "<1%".
        const int percent = RoundedPercent(share.seconds, total);
        ReportSheet->AddRow(rtTableValues, {item->fullName, Duration(share.seconds),
                                            percent == 0 ? u"<1%"_s : QString::number(percent) + u'%'});
    }
    ReportSheet->AddMiniEmpty();
    ReportSheet->AddSeporator(2);
    ReportSheet->AddEmpty();
    ReportSheet->AddSubTitle(FormatText(lng_frmReport_repTotalTime, {Duration(total)}));
    return Write(fileName, error);
}

bool rpt_DataExport(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                    QString* error) {
    const ReportPeriod period = ReportPeriod::WholeDays(first, last);
    // Begin column 1 starts the table in the first column with no margin, so each width lines up
    // with its own cell.
    StartDocument(1, {"120", "40", "40", "40", "60", "60", "100"});
    for (const char* type : {"S", "I", "I", "DT", "S", "S", "S"})
        ReportSheet->AddSimpleTableType(QString::fromLatin1(type));
    ReportSheet->AddRow(rtTableHeader,
                        {lng_frmReport_repTaskName, lng_frmReport_repSpentSec, lng_frmReport_repCompleted,
                         lng_frmReport_repDTComplete, lng_frmReport_repClient, lng_frmReport_repCategory,
                         lng_frmReport_repLink});
    // A missing client or category shows "-".
    const auto titleOr = [&store](const QString& uid) {
        const ReportCategory* item = store.Category(uid);
        return item ? item->title : u"-"_s;
    };
    for (const ReportTask* task : Candidates(store, period)) {
        // Uses the raw seconds in the period with no 60-second rule; tasks with no time in the
        // period are skipped.
        const std::int64_t seconds = PeriodSeconds(*task, period);
        if (seconds == 0)
            continue;
        // Exports the plain title, not the display title. The completion time goes out as a stamp
        // that the writer turns back into a date number, and a link that is only the scheme prefix
        // exports as empty.
        ReportSheet->AddRow(rtSimpleTableValues,
                            {task->title, QString::number(seconds), task->completed ? u"1"_s : u"0"_s,
                             task->completed ? DateTimeToStamp(task->completedAt) : QString(),
                             titleOr(task->client), titleOr(task->category),
                             task->link == u"https://" ? QString() : task->link});
    }
    return Write(fileName, error);
}
