#pragma once

#include "reports/ReportPeriod.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct ReportSnapshot;

// The charts page's three charts.
enum class ChartKind { SpentTime = 0, Clients = 1, Categories = 2 };

// The client and category the chart is narrowed to; empty: no filter.
struct ChartFilter {
    QString client;
    QString category;
};

// One bar or slice, in the order the chart draws them.
struct ChartPoint {
    QString uid;              // the client or category of a slice; empty for a bar
    DateTime day;             // the day of a bar
    std::int64_t seconds = 0; // the value
    std::uint32_t argb = 0;   // its colour
    QString label;            // under the bar, or the slice's legend line
    QString clickText;        // what a click on it shows
    int percent = 0;          // a slice's share of the pie
};

// The ten colours of the bars and slices, used in turn.
inline constexpr std::array<std::uint32_t, 10> ChartColors = {
    0xFF3386FF, 0xFFF39C35, 0xFF3EF7F4, 0xFFFF4393, 0xFF1D7B63,
    0xFF33D6FE, 0xFFFF5AFF, 0xFFA8EE9A, 0xFFF14C14, 0xFF33F066,
};

// A pie narrows only by the other dimension: the filter of its own is dropped.
ChartFilter EffectiveFilter(ChartKind kind, ChartFilter filter);

// The chart of `kind` over the calendar days of `period`: a bar per day with time (no minimum,
// no rounding; a day without time has no bar), or a slice per client or category, longest first.
// An attempt counts wholly for the day it began on; a deleted one or one of negative length
// counts nothing.
std::vector<ChartPoint> BuildChart(const ReportSnapshot& store, ChartKind kind, const ReportPeriod& period,
                                   const ChartFilter& filter);
