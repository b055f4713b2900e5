// The reports on a large data folder: the general task report and the data export over the
// last year of ten, each from the snapshot of the store to the written file; and the summary's
// month tab.

#include "bench/BenchSetUp.h"
#include "core/store/TaskStore.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"
#include "reports/SummaryFigures.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString g_databasePath;
QString g_reportFolder;
DateTime g_end;
std::unique_ptr<TZB_Main> g_store;

TZB_Main& Store() {
    if (!g_store)
        g_store = LoadStore(g_databasePath);
    return *g_store;
}

using Builder = bool (*)(const ReportSnapshot&, const QString&, DateTime, DateTime, QString*);

// One report as the chooser makes it: a snapshot of the store, the build and the written file.
void RunYearReport(benchmark::State& state, Builder build, const QString& name) {
    TZB_Main& store = Store();
    const DateTime last = g_end.StartOfDay();
    const DateTime first = last.AddMonths(-12).AddDays(1);
    const QString path = g_reportFolder + u'/' + name;
    for (auto _ : state) {
        const ReportSnapshot snapshot = ReportSnapshot::Take(store);
        QString error;
        if (!build(snapshot, path, first, last, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["file_kB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}

void BM_ReportTasksYear(benchmark::State& state) {
    RunYearReport(state, &rpt_Tasks, u"tasks.xlsx"_s);
}
BENCHMARK(BM_ReportTasksYear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReportDataExportYear(benchmark::State& state) {
    RunYearReport(state, &rpt_DataExport, u"export.xlsx"_s);
}
BENCHMARK(BM_ReportDataExportYear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The summary's month tab as the page builds it: the month's tasks copied from the store, then
// the figures and rows.
void BM_SummaryMonth(benchmark::State& state) {
    TZB_Main& store = Store();
    const DateTime now = g_end;
    std::size_t rows = 0;
    for (auto _ : state) {
        const ReportPeriod period = SummaryPeriod(SummaryTab::Month, false, now);
        const ReportSnapshot snapshot = ReportSnapshot::Take(store, period);
        const SummaryFigures figures = BuildSummary(snapshot, SummaryTab::Month, false, now);
        rows = figures.rows.size();
        benchmark::DoNotOptimize(figures.totalSeconds);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SummaryMonth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    const LargeDataFolder folder;
    if (!folder.IsReady())
        return 1;
    g_databasePath = folder.DatabasePath();
    g_reportFolder = folder.Path();
    g_end = folder.End();

    QCoreApplication app(argc, argv);
    const BenchSurroundings surroundings(folder.End());

    if (!RunBenchmarks(argc, argv))
        return 1;
    g_store.reset();
    TaskStore = nullptr;
    return 0;
}
