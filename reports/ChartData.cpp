/*
 * Turns a report snapshot into the points of the charts page. BuildChart first drops the filter on
 * the pie's own dimension through EffectiveFilter. It then builds either one bar per calendar day
 * from the attempts, or one slice per client or category from each task's time in the period.
 * Colours are given by position, cycling through ChartColors.
 */
#include "reports/ChartData.h"

#include "core/text/DurationText.h"
#include "lang/RelativeDateText.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"

#include <QHash>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

bool Passes(const ReportTask& task, const ChartFilter& filter) {
    return (filter.client.isEmpty() || task.client == filter.client) &&
           (filter.category.isEmpty() || task.category == filter.category);
}

// Wraps around, so index 12 takes ChartColors[2].
std::uint32_t ColorOf(std::size_t index) {
    return ChartColors[index % ChartColors.size()];
}

std::vector<ChartPoint> SpentTimeBars(const ReportSnapshot& store, const ReportPeriod& period,
                                      const ChartFilter& filter) {
    // Calendar days by their number, so each day comes once and in order.
    std::map<std::int64_t, std::int64_t> days;
    // Each attempt adds all its seconds to the day its begin falls on, and the std::map keeps the
    // days sorted; attempts of 600 and 300 seconds on one day make a single bar of 900.
    for (const ReportTask& task : store.tasks)
        if (Passes(task, filter))
            for (const ReportAttempt& attempt : task.attempts)
                if (CountsInPeriod(attempt, period))
                    days[attempt.begin.DayNumber()] += attempt.seconds;
    std::vector<ChartPoint> bars;
    for (const auto& [day, seconds] : days) {
        ChartPoint bar;
        bar.day = DateTime::FromDayNumber(day);
        bar.seconds = seconds;
        // The colour follows the bar's position, so the first day with time always takes
        // ChartColors[0].
        bar.argb = ColorOf(bars.size());
        bar.label = SecondsToString(seconds, false);
        QString date;
        DateToLongText(false, date, bar.day);
        bar.clickText = date + u'\n' + bar.label;
        bars.push_back(std::move(bar));
    }
    return bars;
}

std::vector<ChartPoint> Slices(const ReportSnapshot& store, const ReportPeriod& period,
                               const ChartFilter& filter, bool clients) {
    std::vector<ChartPoint> slices;
    QHash<QString, std::size_t> sliceOf;
    for (const ReportTask& task : store.tasks) {
        if (!Passes(task, filter))
            continue;
        // A task with no time in the period makes no slice, so a client whose tasks all have none
        // is left out of the pie.
        const std::int64_t seconds = SecondsInPeriod(task, period);
        if (seconds == 0)
            continue;
        // Tasks with an empty client or category share one slice under the empty uid.
        const QString& uid = clients ? task.client : task.category;
        auto found = sliceOf.constFind(uid);
        if (found == sliceOf.constEnd()) {
            // The hash maps a uid to its index in slices, so the first task of each uid fixes its
            // place before sorting.
            found = sliceOf.insert(uid, slices.size());
            ChartPoint slice;
            slice.uid = uid;
            slices.push_back(std::move(slice));
        }
        slices[*found].seconds += seconds;
    }
    // The stable sort keeps slices of equal length in the order their first task came in.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.seconds > b.seconds; });
    std::int64_t total = 0;
    for (const ChartPoint& slice : slices)
        total += slice.seconds;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        ChartPoint& slice = slices[i];
        // A uid that store.Category does not find is labelled "X".
        const ReportCategory* item = store.Category(slice.uid);
        slice.argb = ColorOf(i);
        slice.label = (item ? item->title : u"X"_s) + u" - "_s + SecondsToString(slice.seconds, false);
        slice.clickText = slice.label;
        // Each share is taken of the sum of the filtered slices, not of the whole snapshot.
        slice.percent = RoundedPercent(slice.seconds, total);
    }
    return slices;
}

} // namespace

ChartFilter EffectiveFilter(ChartKind kind, ChartFilter filter) {
    // On the clients pie the client filter is cleared so that every client still shows, while the
    // category filter stays.
    if (kind == ChartKind::Clients)
        filter.client.clear();
    if (kind == ChartKind::Categories)
        filter.category.clear();
    return filter;
}

std::vector<ChartPoint> BuildChart(const ReportSnapshot& store, ChartKind kind, const ReportPeriod& period,
                                   const ChartFilter& filter) {
    const ChartFilter effective = EffectiveFilter(kind, filter);
    if (kind == ChartKind::SpentTime)
        return SpentTimeBars(store, period, effective);
    return Slices(store, period, effective, kind == ChartKind::Clients);
}
