// The attempts panel on a large data folder: building it for the task with the most attempts.

#include "bench/BenchSetUp.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/Clock.h"
#include "ui/controls/BlueIcons.h"
#include "ui/logic/panels/AttemptsPanelHost.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptsPanel.h"

#include <QApplication>
#include <QListView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The panel's requests go nowhere: only the build is measured.
class NoHost final : public AttemptsPanelHost {
public:
    void OpenAttemptEditor(TZB_Task&, TZB_Attempt*) override {}
    void ChooseMoveTarget(TZB_Task&, TZB_Attempt&) override {}
    void AttemptCountChanged(TZB_Task&) override {}
};

TZB_Task* TaskWithMostAttempts() {
    const auto most = std::max_element(
        TaskStore->fItems.begin(), TaskStore->fItems.end(),
        [](const auto& a, const auto& b) { return a->fAttempts.size() < b->fAttempts.size(); });
    return most == TaskStore->fItems.end() ? nullptr : most->get();
}

// Builds of the panel for `task` as the window shows it: the rows, the model's reset, the list's
// layout of every row with `select` selected and scrolled to, and the painting of the rows on
// screen.
void MeasureBuilds(benchmark::State& state, TZB_Task& task, const TZB_Attempt* select) {
    NoHost host;
    AttemptsPanel panel(nullptr, host, PaintedBlueIcons());
    panel.Build();
    panel.ApplyLanguage();
    panel.resize(326, 800);
    panel.show();
    // The panel's layout gives the list its size before the first build.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        panel.ShowFor(&task);
        panel.f_BuildAttemptsList(select);
        panel.List()->doItemsLayout();
        panel.List()->viewport()->repaint();
    }
    state.counters["attempts"] = static_cast<double>(task.fAttempts.size());
    state.counters["rows"] = panel.Model()->rowCount();
    state.counters["listHeight"] = panel.List()->viewport()->height();
}

// One build for the task with the most attempts, its last attempt selected.
void BM_BuildAttemptsPanel(benchmark::State& state) {
    TZB_Task* task = TaskWithMostAttempts();
    if (!task) {
        state.SkipWithError("no tasks");
        return;
    }
    MeasureBuilds(state, *task, task->fAttempts.back().get());
}
BENCHMARK(BM_BuildAttemptsPanel)->Unit(benchmark::kMillisecond);

// A task of its own with 30,000 attempts of a minute, ten minutes apart back from now, and three
// whose begins no calendar holds or that lie after now: far more than the generated data's busiest
// task holds. Made once, when first asked for: from then on it is the busiest task.
struct BusyTask {
    TZB_Task* task = nullptr;
    const TZB_Attempt* oldest = nullptr; // of the ordinary attempts
};
BusyTask MakeTaskOfThirtyThousandAttempts() {
    TZB_TaskSettings values;
    values.Title = u"Busy"_s;
    TZB_Task* task = TaskStore->CreateNewTask(values);
    if (!task)
        return {};
    const DateTime now = CurrentClock().Now();
    const auto add = [task](DateTime begin, int seconds) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = begin;
        attempt->iAllSec = seconds;
        task->fAttempts.push_back(std::move(attempt));
    };
    for (int i = 0; i < 30000; ++i)
        add(now.AddSeconds(-i * 600), 60);
    const TZB_Attempt* oldest = task->fAttempts.back().get();
    add(DateTime(), 60);
    add(DateTime::FromMs(std::numeric_limits<std::int64_t>::min()), -1);
    add(DateTime::FromMs(std::numeric_limits<std::int64_t>::max()), 60);
    task->UpdateDataFromAtt();
    return {task, oldest};
}

// The same build for that task, the oldest of its ordinary attempts selected.
void BM_BuildAttemptsPanelOfThirtyThousandAttempts(benchmark::State& state) {
    static const BusyTask busy = MakeTaskOfThirtyThousandAttempts();
    if (!busy.task) {
        state.SkipWithError("cannot create the task");
        return;
    }
    MeasureBuilds(state, *busy.task, busy.oldest);
}
BENCHMARK(BM_BuildAttemptsPanelOfThirtyThousandAttempts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const LargeDataFolder folder;
    if (!folder.IsReady())
        return 1;

    UseOffscreenScreenUnlessSet();
    QApplication app(argc, argv);
    const BenchSurroundings surroundings(folder.End());
    LoadProcessStore(folder.DatabasePath());

    if (!RunBenchmarks(argc, argv))
        return 1;
    DestroyProcessObjects();
    return 0;
}
