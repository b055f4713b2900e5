// The attempts panel on a large data folder: building it for the task with the most attempts.

#include "bench/BenchSetUp.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "ui/controls/BlueIcons.h"
#include "ui/logic/panels/AttemptsPanelHost.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptsPanel.h"

#include <QApplication>
#include <QListView>

#include <benchmark/benchmark.h>

#include <algorithm>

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

// One build as the window shows the panel: the rows, the model's reset, the list's layout of
// every row with the last attempt selected and scrolled to, and the painting of the rows on
// screen.
void BM_BuildAttemptsPanel(benchmark::State& state) {
    TZB_Task* task = TaskWithMostAttempts();
    if (!task) {
        state.SkipWithError("no tasks");
        return;
    }
    NoHost host;
    AttemptsPanel panel(nullptr, host, PaintedBlueIcons());
    panel.Build();
    panel.ApplyLanguage();
    panel.resize(326, 800);
    panel.show();
    // The panel's layout gives the list its size before the first build.
    QCoreApplication::processEvents();
    const TZB_Attempt* last = task->fAttempts.back().get();
    for (auto _ : state) {
        panel.ShowFor(task);
        panel.f_BuildAttemptsList(last);
        panel.List()->doItemsLayout();
        panel.List()->viewport()->repaint();
    }
    state.counters["attempts"] = static_cast<double>(task->fAttempts.size());
    state.counters["rows"] = panel.Model()->rowCount();
    state.counters["listHeight"] = panel.List()->viewport()->height();
}
BENCHMARK(BM_BuildAttemptsPanel)->Unit(benchmark::kMillisecond);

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
