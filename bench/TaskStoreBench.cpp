// The task store on a large data folder: loading, the periodic save after one change, today's
// total, lookups by identifier, and the memory a loaded database holds.

#include "bench/BenchSetUp.h"
#include "core/backup/ZipArchive.h"
#include "core/store/TaskStore.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString g_databasePath;

std::unique_ptr<TZB_Main> LoadedStore() {
    return LoadStore(g_databasePath);
}

std::unique_ptr<TZB_Main> g_sharedStore;

// The store most benchmarks share, loaded once.
TZB_Main& SharedStore() {
    if (!g_sharedStore)
        g_sharedStore = LoadedStore();
    TaskStore = g_sharedStore.get();
    return *g_sharedStore;
}

// Counted without decoding what the load kept in the columns, so the store stays as loaded.
std::int64_t AttemptCount(const TZB_Main& store) {
    std::int64_t count = 0;
    for (const auto& task : store.fItems)
        task->fAttempts.ForEachFacts([&count](const AttemptFacts&) { ++count; });
    return count;
}

// A "Vm..." line of /proc/self/status in megabytes.
double StatusMegabytes(const char* key) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

long MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Starts the peak (VmHWM) afresh, so it shows the load alone; false where the kernel cannot.
bool ResetPeakMemory() {
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// Runs first, while nothing else has been loaded.
void BM_MemoryAfterLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const double before = StatusMegabytes("VmRSS");
        const bool peakReset = ResetPeakMemory();
        const long faultsBefore = MinorPageFaults();
        state.ResumeTiming();
        const std::unique_ptr<TZB_Main> store = LoadedStore();
        state.PauseTiming();
        state.counters["page_faults"] = static_cast<double>(MinorPageFaults() - faultsBefore);
        state.counters["rss_before_MB"] = before;
        state.counters["rss_after_load_MB"] = StatusMegabytes("VmRSS");
        state.counters["growth_MB"] = StatusMegabytes("VmRSS") - before;
        state.counters["peak_MB"] = peakReset ? StatusMegabytes("VmHWM") : -1;
        state.counters["tasks"] = static_cast<double>(store->fItems.size());
        state.counters["attempts"] = static_cast<double>(AttemptCount(*store));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoryAfterLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadDatabase(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<TZB_Main> store = LoadedStore();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(g_databasePath).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The periodic save: one task changed, every other row kept as it was read. Three views of it:
// the UI thread's part with the writer idle (as every 120 s), the same while the previous write
// is still on the disk (the table's rows are then copied away from the snapshot being written),
// and the whole cost, waiting for the disk as the close does.
void ChangeOneTask(TZB_Main& store, size_t& next) {
    TZB_Task& task = *store.fItems[next++ % store.fItems.size()];
    task.fTitle = task.fTitle + u'.';
    task.fNeedToSave = true;
    store.fNeedSaveTasks = true;
}

void CheckWritten(benchmark::State& state, TZB_Main& store) {
    if (!store.WaitForDatabaseWrites() || store.fNeedToSaveXML)
        state.SkipWithError("the database file was not written");
}

void BM_SaveAllTasksAfterOneChange(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    size_t next = 0;
    for (auto _ : state) {
        ChangeOneTask(store, next);
        store.SaveAllTasks();
        state.PauseTiming();
        store.WaitForDatabaseWrites();
        state.ResumeTiming();
    }
    CheckWritten(state, store);
}
// A fixed count: the waits outside the timing would otherwise run for minutes.
BENCHMARK(BM_SaveAllTasksAfterOneChange)->Unit(benchmark::kMillisecond)->Iterations(150);

void BM_SaveAllTasksWhileTheLastIsWriting(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    size_t next = 0;
    for (auto _ : state) {
        ChangeOneTask(store, next);
        store.SaveAllTasks();
    }
    CheckWritten(state, store);
}
BENCHMARK(BM_SaveAllTasksWhileTheLastIsWriting)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveAllTasksAfterOneChangeToDisk(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    size_t next = 0;
    for (auto _ : state) {
        ChangeOneTask(store, next);
        store.SaveAllTasks();
        store.WaitForDatabaseWrites();
    }
    CheckWritten(state, store);
}
BENCHMARK(BM_SaveAllTasksAfterOneChangeToDisk)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Today's total by a walk over every attempt of every task, to check the store's figure.
std::int64_t WalkedTimeToday(const TZB_Main& store) {
    const DateTime now = CurrentClock().Now();
    std::int64_t total = 0;
    for (const auto& task : store.fItems)
        total += task->GetTimeBetweenDT(StartOfDayTime(now), EndOfDayTime(now));
    return total;
}

void BM_UpdateTimeToday(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    for (auto _ : state) {
        store.UpdateTimeToday();
        benchmark::DoNotOptimize(store.fTimeToday);
    }
    state.counters["today_s"] = store.fTimeToday;
    if (store.fTimeToday != WalkedTimeToday(store))
        state.SkipWithError("today's total differs from the walk over every attempt");
}
BENCHMARK(BM_UpdateTimeToday)->Unit(benchmark::kMicrosecond);

// The total after an edit: one task's attempts changed (as every edit ends), then the total.
void BM_UpdateTimeTodayAfterOneChange(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    size_t next = 0;
    for (auto _ : state) {
        store.fItems[next++ % store.fItems.size()]->UpdateDataFromAtt();
        store.UpdateTimeToday();
        benchmark::DoNotOptimize(store.fTimeToday);
    }
    if (store.fTimeToday != WalkedTimeToday(store))
        state.SkipWithError("today's total differs from the walk over every attempt");
}
BENCHMARK(BM_UpdateTimeTodayAfterOneChange)->Unit(benchmark::kMicrosecond);

void BM_GetTaskByUID(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    std::vector<QString> uids;
    for (const auto& task : store.fItems)
        uids.push_back(task->fUID);
    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetTaskByUID(uids[next++ % uids.size()]));
}
BENCHMARK(BM_GetTaskByUID);

// The automatic backup's archive of the database, built and written as a backup builds it.
void BM_BackupArchive(benchmark::State& state) {
    const QString target = QFileInfo(g_databasePath).absolutePath() + u"/bench-backup.zip"_s;
    const QList<ZipEntrySource> entries{{QFileInfo(g_databasePath).fileName(), g_databasePath, {}}};
    for (auto _ : state) {
        QString reason;
        if (!WriteZipArchive(target, entries, &reason))
            state.SkipWithError(reason.toStdString().c_str());
    }
    state.counters["archive_MB"] = static_cast<double>(QFileInfo(target).size()) / (1024.0 * 1024.0);
    QFile::remove(target);
}
BENCHMARK(BM_BackupArchive)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const LargeDataFolder folder;
    if (!folder.IsReady())
        return 1;
    g_databasePath = folder.DatabasePath();

    QCoreApplication app(argc, argv);
    const BenchSurroundings surroundings(folder.End());

    if (!RunBenchmarks(argc, argv))
        return 1;
    g_sharedStore.reset();
    TaskStore = nullptr;
    return 0;
}
