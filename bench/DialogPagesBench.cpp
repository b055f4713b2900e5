// The forms that hold the dialog pages: what making each costs at start-up (time and heap in
// use), and what a page's first opening costs once its form is made.

#include "bench/BenchSetUp.h"
#include "core/store/ProcessObjects.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/forms/FrmWizard.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

double HeapInUseKb() {
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

struct FormMaker {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

const FormMaker kForms[] = {
    {"frmForms", [] { return std::make_unique<TfrmForms>(); }},
    {"frmCatCli", [] { return std::make_unique<TfrmCatCli>(); }},
    {"frmWizard", [] { return std::make_unique<TfrmWizard>(); }},
    {"frmRichView", [] { return std::make_unique<TfrmRichView>(); }},
    {"frmCharts", [] { return std::make_unique<TfrmCharts>(); }},
};

// Making one form as the start-up does; the heap it holds once made.
void BM_MakeDialogPageForm(benchmark::State& state) {
    const FormMaker& maker = kForms[state.range(0)];
    double heapKb = 0;
    for (auto _ : state) {
        const double before = HeapInUseKb();
        std::unique_ptr<QWidget> form = maker.make();
        heapKb = HeapInUseKb() - before;
        state.PauseTiming();
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(maker.name);
    state.counters["heap_kb"] = heapKb;
}
BENCHMARK(BM_MakeDialogPageForm)->DenseRange(0, 4)->Iterations(20)->Unit(benchmark::kMillisecond);

struct PageOpener {
    const char* name;
    std::function<void(TfrmForms&)> open;
};

const PageOpener kOpenings[] = {
    {"lyTextDialog", [](TfrmForms& forms) { forms.dlg_Ok(u"Saved"_s, u"The copy is saved."_s); }},
    {"lyLimits", [](TfrmForms& forms) { forms.dlg_SetLimit({}, 90, false); }},
    {"lyColorLabelsName", [](TfrmForms& forms) { forms.dlg_SetColorLabelsName(); }},
    {"lyGroupEdit", [](TfrmForms& forms) { forms.dlg_GroupEdit(nullptr, false); }},
};

// The first opening of one page of the dialog pages' form, the form made beforehand.
void BM_FirstOpenOfDialogPage(benchmark::State& state) {
    const PageOpener& opener = kOpenings[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        auto forms = std::make_unique<TfrmForms>();
        state.ResumeTiming();
        opener.open(*forms);
        state.PauseTiming();
        forms->dlg_Close();
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(opener.name);
}
BENCHMARK(BM_FirstOpenOfDialogPage)->DenseRange(0, 3)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    UseOffscreenScreenUnlessSet();
    QApplication app(argc, argv);
    const BenchSurroundings surroundings(DateTime{});
    CreateProcessObjects();

    if (!RunBenchmarks(argc, argv))
        return 1;
    DestroyProcessObjects();
    return 0;
}
