// The reports on a large data folder: the general task report and the data export over the
// last year of ten, each from the snapshot of the store to the written file; and the summary's
// month tab.

#include "app/HeapTuning.h"
#include "bench/LargeDatabase.h"
#include "core/Log.h"
#include "core/TaskStore.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"
#include "reports/SummaryFigures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString g_databasePath;
QString g_reportFolder;
DateTime g_end;
std::unique_ptr<TZB_Main> g_store;

TZB_Main& Store() {
    if (!g_store) {
        g_store = std::make_unique<TZB_Main>();
        TaskStore = g_store.get();
        g_store->DisableAllTimers();
        g_store->SetDatabase(g_databasePath, false);
        g_store->LoadDatabase();
    }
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
    // As the program does at start.
    PrepareHeapForLargeData();
    const LargeDatabaseOptions options;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    if (!WriteLargeDatabaseInChild(folder.path(), options))
        return 1;
    g_databasePath = folder.filePath(u"zb_Tasks.xml"_s);
    g_reportFolder = folder.path();
    g_end = options.end;

    QCoreApplication app(argc, argv);
    SetAppTextsEn();
    FakeClock clock(options.end);
    ScopedClock useClock(clock);
    SetLogSink([](const QString&) {});

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_store.reset();
    TaskStore = nullptr;
    return 0;
}
