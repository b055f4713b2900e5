// The task editor on a large data folder: opening it for the task with the most attempts, and
// one tick of the running clock while it shows that task running.

#include "bench/BenchSetUp.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "ui/panels/TaskEditorHost.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/panels/TaskEditorStatusBar.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A host that does what the window's does cheaply: nothing beyond the store.
class QuietHost final : public TaskEditorHost {
public:
    TZB_Main* Store() const override { return TaskStore; }
    std::optional<EditorTrelloCard> TrelloCard(const TZB_Task&) const override { return std::nullopt; }
    void TaskChanged(TZB_Task&) override {}
    void MoveImportantToTop(TZB_Task&) override {}
    void CheckRepeatingTasks() override {}
    void QueueTrelloTitle(const TZB_Task&, const QString&) override {}
    void QueueTrelloDue(const TZB_Task&, DateTime) override {}
    void OpenChooser(TZB_Task&, bool) override {}
    void OpenNote(TZB_Task&) override {}
    void ShowAttempts(TZB_Task&) override {}
    void OpenLimitPage(TZB_Task&) override {}
    void OpenLabelCallout(TZB_Task&, QPoint) override {}
    void RemoveCardLabel(TZB_Task&, int) override {}
    bool OpenLink(const QString&) override { return false; }
    void ToggleCompleted(TZB_Task&) override {}
    void HideEditor() override {}
    void AskDeleteTask(TZB_Task&) override {}
};

// The tasks with the most and the second most attempts.
std::pair<TZB_Task*, TZB_Task*> BusiestTasks() {
    std::vector<TZB_Task*> tasks;
    for (const auto& task : TaskStore->fItems)
        tasks.push_back(task.get());
    std::partial_sort(
        tasks.begin(), tasks.begin() + 2, tasks.end(),
        [](const TZB_Task* a, const TZB_Task* b) { return a->fAttempts.size() > b->fAttempts.size(); });
    return {tasks[0], tasks[1]};
}

struct Editor {
    QuietHost host;
    QWidget column;
    TaskEditorPanel* panel = new TaskEditorPanel(host, &column);
    TaskEditorStatusBar* bar = new TaskEditorStatusBar(&column);

    Editor() {
        column.resize(326, 1000);
        panel->resize(326, 900);
        panel->Build();
        panel->ApplyLanguage();
        panel->AttachStatusBar(bar);
        QObject::connect(TaskStore, &TZB_Main::NT_OnTaskModified, panel, &TaskEditorPanel::TaskModified);
    }
};

// Openings of the editor for `task`, coming from `other` each time, each followed by `ticks`
// ticks of the clock while it shows.
void MeasureOpenings(benchmark::State& state, TZB_Task* task, TZB_Task* other, int ticks) {
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.panel->ShowFor(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        editor.panel->ShowFor(task);
        for (int tick = 0; tick < ticks; ++tick)
            editor.panel->RefreshTimes();
    }
    state.counters["attempts"] = static_cast<double>(task->fAttempts.size());
}

// Opening the editor for the busiest task.
void BM_OpenTaskEditor(benchmark::State& state) {
    const auto [busiest, other] = BusiestTasks();
    MeasureOpenings(state, busiest, other, 0);
}
BENCHMARK(BM_OpenTaskEditor)->Unit(benchmark::kMillisecond);

// One tick of the running clock while the editor shows the running task: 0 the one-second tick
// (total time and attempt count), 1 the store's twenty-second tick, which applies the task's own
// values and so reports the task modified.
void BM_EditorClockTick(benchmark::State& state) {
    TZB_Task* busiest = BusiestTasks().first;
    Editor editor;
    editor.panel->ShowFor(busiest);
    TZB_Attempt running;
    TaskStore->fActiveTask = busiest;
    TaskStore->fActiveAtt = &running;
    const bool storeTick = state.range(0) == 1;
    for (auto _ : state) {
        ++running.iAllSec;
        if (storeTick)
            busiest->ApplySettings(*busiest->GetSettings(), true);
        editor.panel->RefreshTimes();
    }
    TaskStore->fActiveTask = nullptr;
    TaskStore->fActiveAtt = nullptr;
}
BENCHMARK(BM_EditorClockTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A task of its own with 20,000 attempts of five minutes, ten minutes apart from 2020 on: far
// more than the generated data's busiest task holds. Made once, when first asked for: from then
// on it is the busiest task.
TZB_Task* MakeTaskOfTwentyThousandAttempts() {
    TZB_TaskSettings values;
    values.Title = u"Busy"_s;
    TZB_Task* task = TaskStore->CreateNewTask(values);
    if (!task)
        return nullptr;
    const DateTime first = *DateTime::FromParts(2020, 1, 1, 0, 0, 0, 0);
    for (int i = 0; i < 20000; ++i) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = first.AddMinutes(i * 10);
        attempt->iAllSec = 300;
        task->fAttempts.push_back(std::move(attempt));
    }
    task->UpdateDataFromAtt();
    task->SetText();
    return task;
}

// Opening the editor for a task of 20,000 attempts, and a hundred ticks of the clock while it
// shows.
void BM_OpenTaskEditorOfTwentyThousandAttempts(benchmark::State& state) {
    static TZB_Task* const other = BusiestTasks().first;
    static TZB_Task* const busy = MakeTaskOfTwentyThousandAttempts();
    if (!busy) {
        state.SkipWithError("cannot create the task");
        return;
    }
    MeasureOpenings(state, busy, other, 100);
}
BENCHMARK(BM_OpenTaskEditorOfTwentyThousandAttempts)->Unit(benchmark::kMillisecond);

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
