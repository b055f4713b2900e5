/*
 * Provides what the benchmark programs share: a large generated data folder, made only after the
 * heap is tuned, then the English texts, a fixed clock and a silent log, and three ways of loading
 * the generated database into a store. A program makes the folder first, then the application and
 * the surroundings, then loads a store and runs the benchmarks.
 */
#include "bench/BenchSetUp.h"

#include "core/log/Log.h"
#include "core/store/MainListRepair.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "lang/BuiltinLanguage.h"
#include "lang/HeapTuning.h"

#include <QtGlobal>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// These match the groups the generator names: ids GRP20150101000000 followed by 0001 to 0006, so
// every generated task's group exists.
constexpr int kGeneratedGroups = 6;

// Returns true so the heap tuning can run in the constructor's initializer list; heapPrepared_ is
// declared first, so the tuning comes before the temporary folder is made.
bool PrepareHeap() {
    PrepareHeapForLargeData();
    return true;
}

} // namespace

LargeDataFolder::LargeDataFolder(const LargeDatabaseOptions& options)
    : heapPrepared_(PrepareHeap()), options_(options) {
    // The database is written only when the heap is tuned and the temporary folder exists; any
    // failure leaves the folder not ready.
    ready_ = heapPrepared_ && folder_.isValid() && WriteLargeDatabaseInChild(folder_.path(), options_);
}

QString LargeDataFolder::DatabasePath() const {
    return folder_.filePath(u"zb_Tasks.xml"_s);
}

BenchSurroundings::BenchSurroundings(DateTime end) : clock_(end), useClock_(clock_) {
    SetAppTextsEn();
    SetLogSink([](const QString&) {});
}

void UseOffscreenScreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::unique_ptr<TZB_Main> LoadStore(const QString& databasePath) {
    auto store = std::make_unique<TZB_Main>();
    TaskStore = store.get();
    store->DisableAllTimers();
    store->SetDatabase(databasePath, false);
    store->LoadDatabase();
    return store;
}

void LoadProcessStore(const QString& databasePath) {
    CreateProcessObjects();
    TaskStore->DisableAllTimers();
    TaskStore->SetDatabase(databasePath, false);
    TaskStore->LoadDatabase();
}

void LoadProcessStoreWithEveryTaskOpen(const QString& databasePath) {
    CreateProcessObjects();
    TaskStore->DisableAllTimers();
    for (int i = 1; i <= kGeneratedGroups; ++i)
        TZB_Group::CreateFast(u"GRP20150101000000%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"Group %1"_s.arg(i),
                              u"random"_s, false, TaskStore);
    TaskStore->SetDatabase(databasePath, false);
    TaskStore->LoadDatabase();
    for (const auto& task : TaskStore->fItems)
        task->fCompleted = false;
    RepairMainList(*TaskStore, FilterActive);
    ApplyMainListGroups(*TaskStore);
}

bool RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // ReportUnrecognizedArguments returns true when an argument is left over; then no benchmark
    // runs and the program fails.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}
