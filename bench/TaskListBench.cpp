// The task list on a large data folder with every task open: building view 1, switching to the
// other views, a search keystroke and one tick of the running clock.

#include "bench/BenchSetUp.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Loads the database once, reopens every task so view 1 holds all of them, and repairs the
// order as a start-up would.
void PrepareStore(const QString& databasePath, DateTime now) {
    LoadProcessStoreWithEveryTaskOpen(databasePath);
    // The week and month views reach to the end of next month, so they hold something.
    FilterPlanWeek->PlanToEnd = now.AddDays(7);
    FilterPlanMonth->PlanToEnd = now.AddDays(31);
    FilterCompleted->DT_CompletedBegin = DateTime();
    FilterCompleted->DT_CompletedEnd = now;
}

// A build as the window does it: the entries, then the model's reset.
void BuildInto(TaskListModel& model, const TZB_Filter& view, const TaskSearch& search) {
    model.SetEntries(BuildView(*TaskStore, view, search, 1).entries);
}

void BM_BuildView1(benchmark::State& state) {
    TaskListModel model;
    for (auto _ : state)
        BuildInto(model, *FilterActive, {});
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_BuildView1)->Unit(benchmark::kMillisecond);

// One switch: view 1 to view N (2 to 6).
void BM_SwitchView(benchmark::State& state) {
    TZB_Filter* const views[] = {FilterActive,    FilterImportant, FilterPlanWeek,
                                 FilterPlanMonth, FilterTrello,    FilterCompleted};
    const TZB_Filter& view = *views[state.range(0) - 1];
    // View 6 lists completed tasks: for its turn every task is completed, so it pages 10,000.
    const bool completedView = &view == FilterCompleted;
    for (const auto& task : TaskStore->fItems)
        task->fCompleted = completedView;
    TaskListModel model;
    for (auto _ : state)
        BuildInto(model, view, {});
    for (const auto& task : TaskStore->fItems)
        task->fCompleted = false;
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_SwitchView)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);

// The rebuild after typing the third letter of a search in view 1.
void BM_SearchKeystroke(benchmark::State& state) {
    TaskSearch search;
    search.shown = true;
    search.text = u"pro"_s;
    TaskListModel model;
    for (auto _ : state)
        BuildInto(model, *FilterActive, search);
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// One tick of the running clock: the running task's row refreshes.
void BM_ClockTick(benchmark::State& state) {
    TaskListModel model;
    model.SetStore(TaskStore);
    BuildInto(model, *FilterActive, {});
    TaskStore->fActiveTask = TaskStore->fItems.back().get();
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model, [&changed] { ++changed; });
    for (auto _ : state)
        emit TaskStore->NT_OnUpdateCurrentTaskTime();
    TaskStore->fActiveTask = nullptr;
    state.counters["refreshes"] = changed;
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    const LargeDataFolder folder;
    if (!folder.IsReady())
        return 1;

    QCoreApplication app(argc, argv);
    const BenchSurroundings surroundings(folder.End());
    PrepareStore(folder.DatabasePath(), folder.End());

    if (!RunBenchmarks(argc, argv))
        return 1;
    DestroyProcessObjects();
    return 0;
}
