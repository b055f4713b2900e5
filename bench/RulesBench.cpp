// The rules at the window's first show over the large data folder with every task open: 50 rules
// of every kind, then the one build of view 1's rows the window does at the end.

#include "bench/BenchSetUp.h"
#include "core/rules/RulesApply.h"
#include "core/rules/RulesEngine.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "ui/logic/list/TaskListBuilder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString GeneratedId(const char16_t* kind, int number) {
    return QString::fromUtf16(kind) + u"20150101000000%1"_s.arg(number, 4, 10, QLatin1Char('0'));
}

// The generated clients and categories, so rules naming them are not broken.
void AddGeneratedItems() {
    for (int i = 1; i <= 40; ++i) {
        const QString uid = GeneratedId(u"CLG", i);
        if (!TaskStore->GetCategoryByUID(uid))
            TaskStore->CreateCategory(uid, u"Client %1"_s.arg(i), u"CLF0"_s, true);
    }
    for (int i = 1; i <= 15; ++i) {
        const QString uid = GeneratedId(u"CTG", i);
        if (!TaskStore->GetCategoryByUID(uid))
            TaskStore->CreateCategory(uid, u"Category %1"_s.arg(i), u"CTF0"_s, false);
    }
}

// Fifty rules of every type, each with two or three triggers of the kinds a user sets up.
void MakeFiftyRules() {
    RulesEngine->ClearRules();
    const char16_t* words[] = {u"report", u"отчёт", u"call", u"review", u"план", u"fix", u"meeting"};
    const char16_t* colors[] = {u"red", u"blue", u"green", u"sky", u"lime"};
    for (int i = 0; i < 50; ++i) {
        TRulesType type = trNone;
        QString value;
        switch (i % 6) {
        case 0:
            type = trClient;
            value = GeneratedId(u"CLG", i % 40 + 1);
            break;
        case 1:
            type = trCategory;
            value = GeneratedId(u"CTG", i % 15 + 1);
            break;
        case 2:
            type = trGroup;
            value = GeneratedId(u"GRP", i % 6 + 1);
            break;
        case 3:
            type = trLabelColor;
            value = QString::fromUtf16(colors[i % 5]);
            break;
        case 4:
            type = trImportantTask;
            break;
        default:
            // Never holds here: completing would renew repeating tasks into the store.
            type = trCompleted;
            break;
        }
        RulesEngine->RuleList.push_back(std::make_unique<TRules>(QString(), value, type, RulesEngine));
        TRules& rule = *RulesEngine->RuleList.back();
        if (type == trCompleted) {
            rule.AddTrigger(raTrelloArhivedCard, {});
            rule.AddTrigger(raTitle, u"no title has this"_s);
            continue;
        }
        rule.AddTrigger(raTitle, QString::fromUtf16(words[i % 7]));
        rule.AddTrigger(i % 2 ? raClient : raCategory,
                        i % 2 ? GeneratedId(u"CLG", i % 40 + 1) : GeneratedId(u"CTG", i % 15 + 1));
        if (i % 3 == 0)
            rule.AddTrigger(raTrelloInList, u"L%1"_s.arg(i));
    }
}

QString databasePath;

// Each run starts from the database as loaded: the rules leave their changes in the tasks.
void BM_ApplyRulesAtFirstShow(benchmark::State& state) {
    qsizetype changed = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadProcessStoreWithEveryTaskOpen(databasePath);
        AddGeneratedItems();
        MakeFiftyRules();
        state.ResumeTiming();

        changed = ApplyRulesAtFirstShow(*RulesEngine, *TaskStore, nullptr).size();
        // The window's one list update at the end.
        if (changed > 0)
            rows = BuildView(*TaskStore, *FilterActive, {}, 1).entries.size();
    }
    state.counters["changed"] = static_cast<double>(changed);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ApplyRulesAtFirstShow)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const LargeDataFolder folder;
    if (!folder.IsReady())
        return 1;

    QCoreApplication app(argc, argv);
    const BenchSurroundings surroundings(folder.End());
    databasePath = folder.DatabasePath();

    if (!RunBenchmarks(argc, argv))
        return 1;
    DestroyProcessObjects();
    return 0;
}
