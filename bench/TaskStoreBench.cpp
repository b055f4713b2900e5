// The task store on a large data folder: loading, the periodic save after one change, today's
// total, lookups by identifier, and the memory a loaded database holds.

#include "bench/BenchSetUp.h"
#include "core/backup/ZipArchive.h"
#include "core/database/DatabaseWriter.h"
#include "core/database/TaskJournal.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsLimits.h"
#include "core/store/TaskStore.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"
#include "lang/IniDocument.h"

#include "tests/support/StoreTimersOnFakeClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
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

// A copy of the database with a journal of changes beside it, as a start after early saves finds
// them. Made once per journal size; each run puts the journal back, as the replay folds it in.
class JournalledDatabase {
public:
    explicit JournalledDatabase(int changedTasks) {
        path_ = folder_.filePath(u"zb_Tasks.xml"_s);
        QFile::copy(g_databasePath, path_);
        if (changedTasks == 0)
            return;
        // The whole writes of this store write nothing: the file stays the one the journal extends.
        TZB_Main store([](const DatabaseWriter::Snapshot&) { return FileWriteResult::Success(); });
        TaskStore = &store;
        store.DisableAllTimers();
        store.SetDatabase(path_, false);
        store.LoadDatabase();
        for (int n = 0; n < changedTasks; ++n) {
            TZB_Task& task = *store.fItems[store.fItems.size() * static_cast<size_t>(n) /
                                           static_cast<size_t>(changedTasks)];
            task.fTitle += u" changed"_s;
            task.fNeedToSave = true;
            if (changedTasks > 1) {
                // Notes are stored compressed already: bytes that do not repeat.
                QByteArray note(16000, '\0');
                for (qsizetype i = 0; i < note.size(); ++i)
                    note[i] = static_cast<char>((i * 2654435761u + static_cast<unsigned>(n)) >> 13);
                task.SetRichView(note, u"note"_s);
            }
        }
        store.fNeedSaveTasks = true;
        store.SaveChangesSoon();
        store.WaitForDatabaseWrites();
        QFile journal(TaskJournalPath(path_));
        if (journal.open(QIODevice::ReadOnly))
            journal_ = journal.readAll();
        TaskStore = nullptr;
    }

    QString Path() const { return path_; }
    qint64 JournalBytes() const { return journal_.size(); }
    // False when the journal could not be put back.
    bool PutJournalBack() const {
        QFile::remove(TaskJournalPath(path_));
        if (journal_.isEmpty())
            return true;
        QFile journal(TaskJournalPath(path_));
        return journal.open(QIODevice::WriteOnly) && journal.write(journal_) == journal_.size();
    }

private:
    QTemporaryDir folder_;
    QString path_;
    QByteArray journal_;
};

// The start's load with a journal waiting: /0 none, /1 one task's title changed, /2 200 tasks'
// titles and 16 KB notes (about 3.3 MB of journal). The replayed changes' whole write goes to a
// writer that writes nothing, so the file stays as it was for the next run.
void BM_LoadDatabaseWithJournal(benchmark::State& state) {
    const int changedTasks = state.range(0) == 0 ? 0 : state.range(0) == 1 ? 1 : 200;
    const JournalledDatabase database(changedTasks);
    if (changedTasks > 0 && database.JournalBytes() == 0) {
        state.SkipWithError("no journal was written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!database.PutJournalBack()) {
            state.SkipWithError("the journal could not be put back");
            return;
        }
        state.ResumeTiming();
        auto store = std::make_unique<TZB_Main>(
            [](const DatabaseWriter::Snapshot&) { return FileWriteResult::Success(); });
        TaskStore = store.get();
        store->DisableAllTimers();
        store->SetDatabase(database.Path(), false);
        store->LoadDatabase();
        state.PauseTiming();
        if (store->fItems.size() < 1000)
            state.SkipWithError("the database did not load");
        store.reset();
        TaskStore = nullptr;
        state.ResumeTiming();
    }
    state.counters["journal_MB"] = static_cast<double>(database.JournalBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadDatabaseWithJournal)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
// What the process handed to write() so far (/proc/self/io "wchar"), whatever the file system.
double BytesWritten() {
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toDouble();
    return 0;
}

// Two minutes of typing in one task's title: a change every 150 ms, the early save a second after
// the first of them, and the two-minute timer's whole save at the end; bytes per minute. Arg 0:
// every early save writes the whole file, as before the journal; 1: it appends to the journal.
void BM_BytesWrittenPerMinuteOfTyping(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    store.SaveAllTasks();
    store.WaitForDatabaseWrites();
    TZB_Task& task = *store.fItems[store.fItems.size() / 2];
    const QString title = task.fTitle;
    const bool journal = state.range(0) == 1;
    constexpr int seconds = 120;
    constexpr int changesPerSecond = 7;
    double perMinute = 0;
    for (auto _ : state) {
        const double before = BytesWritten();
        for (int second = 0; second < seconds; ++second) {
            for (int n = 0; n < changesPerSecond; ++n) {
                task.fTitle = title + QString::number(second * changesPerSecond + n);
                task.fNeedToSave = true;
                store.fNeedSaveTasks = true;
            }
            if (journal)
                store.SaveChangesSoon();
            else
                store.SaveAllTasks();
            store.WaitForDatabaseWrites();
        }
        store.SaveAllTasks();
        store.WaitForDatabaseWrites();
        perMinute = (BytesWritten() - before) / (seconds / 60.0);
    }
    task.fTitle = title;
    state.counters["MB_per_minute"] = perMinute / (1024.0 * 1024.0);
    CheckWritten(state, store);
}
BENCHMARK(BM_BytesWrittenPerMinuteOfTyping)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Four minutes of the open task with the most attempts running, with the store's own timers on a
// fake clock (the running clock, the early save and the two-minute save, as the event loop fires
// them); bytes per minute, and how many writes appended to the journal or wrote the whole file.
void BM_BytesWrittenPerMinuteOfARunningTask(benchmark::State& state) {
    TZB_Main& store = SharedStore();
    store.SaveAllTasks();
    store.WaitForDatabaseWrites();
    TZB_Task* busiest = nullptr;
    for (const auto& task : store.fItems)
        if (!task->fCompleted && (!busiest || task->fAttempts.size() > busiest->fAttempts.size()))
            busiest = task.get();
    if (!busiest) {
        state.SkipWithError("no open task");
        return;
    }
    FakeClock clock(CurrentClock().Now());
    const ScopedClock useClock(clock);
    constexpr int seconds = 240;
    int appends = 0;
    int wholeWrites = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&store, &TZB_Main::DatabaseSaveDone, [&](bool ok, const QString&, bool whole) {
            if (ok)
                ++(whole ? wholeWrites : appends);
        });
    double perMinute = 0;
    double besideWholeWrites = 0;
    // The loaded store's timers are stopped; the early save waits on the two-minute timer.
    store.fTimer_SaveAllTasks.start();
    for (auto _ : state) {
        store.StartTask(busiest);
        const TZB_Attempt* added = store.fActiveAtt;
        const double before = BytesWritten();
        StoreTimersOnFakeClock(store, clock).RunSeconds(seconds);
        store.WaitForDatabaseWrites();
        const double written = BytesWritten() - before;
        perMinute = written / (seconds / 60.0);
        // The whole writes write the file each; the rest is the early saves' journal.
        besideWholeWrites =
            (written - wholeWrites * static_cast<double>(QFileInfo(store.fDB_Filename).size())) /
            (seconds / 60.0);
        if (!added || store.fActiveAtt != added) {
            state.SkipWithError("the run ended before its time");
            break;
        }
        store.StopActiveTask(false);
        // The store stays as loaded for the benchmarks after this one.
        auto& attempts = busiest->fAttempts;
        attempts.erase(std::remove_if(attempts.begin(), attempts.end(),
                                      [added](const auto& attempt) { return attempt.get() == added; }),
                       attempts.end());
    }
    store.DisableAllTimers();
    QObject::disconnect(counting);
    busiest->UpdateDataFromAtt();
    busiest->fNeedToSave = true;
    store.fNeedSaveTasks = true;
    store.SaveAllTasks();
    state.counters["MB_per_minute"] = perMinute / (1024.0 * 1024.0);
    state.counters["KB_per_minute_beside_whole_writes"] = besideWholeWrites / 1024.0;
    state.counters["appends"] = appends;
    state.counters["whole_writes"] = wholeWrites;
    state.counters["attempts"] = static_cast<double>(busiest->fAttempts.size());
    CheckWritten(state, store);
}
BENCHMARK(BM_BytesWrittenPerMinuteOfARunningTask)->Iterations(1)->Unit(benchmark::kSecond);

// A settings file at the caps: the most rules, each with the most triggers (2.4 MB).
QString WriteSettingsAtTheCaps(const QString& folder) {
    QByteArray text = "\xEF\xBB\xBF[Rules]\r\n";
    const auto uid = [](qsizetype n) { return "TRL2024010100000" + QByteArray::number(10000 + n); };
    for (qsizetype n = 0; n < kMaxRules; ++n)
        text += uid(n) + "=trCompleted\r\n";
    text += "\r\n";
    for (qsizetype n = 0; n < kMaxRules; ++n) {
        text += "[Rule_Settings_" + uid(n) + "]\r\nTitle=A rule with many triggers " + QByteArray::number(n) +
                "\r\nEnabled=1\r\n\r\n[Rule_Values_" + uid(n) + "]\r\n";
        for (int t = 1; t <= 50; ++t)
            text += "T" + QByteArray::number(t) + "=raTitle\r\nV" + QByteArray::number(t) +
                    "=some words a trigger looks for " + QByteArray::number(t) + "\r\n";
        text += "\r\n";
    }
    const QString path = folder + u"/Zorbatik.ini"_s;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return {};
    return path;
}

// The UI thread's part of the save that follows every working-note store, with the settings file
// at the caps. Arg 0: the file read, parsed and written on the UI thread, as before the writer
// thread (the file is touched first, so the save cannot start from what it holds); 1: the save
// handed to the writer thread, whose write is waited for outside the timing.
void BM_SettingsSaveAtTheCapsOnTheUIThread(benchmark::State& state) {
    SharedStore();
    const QString path = WriteSettingsAtTheCaps(QFileInfo(g_databasePath).absolutePath());
    if (path.isEmpty()) {
        state.SkipWithError("the settings file could not be written");
        return;
    }
    TQVL_Settings settings;
    settings.SetIniFile(path);
    settings.LoadMain();
    const bool background = state.range(0) == 1;
    int n = 0;
    for (auto _ : state) {
        TaskStore->fWorkingNote = "a working note, stored " + QByteArray::number(++n);
        settings.AddTask(ssWorkingNote);
        if (background) {
            if (!settings.SaveInBackground())
                state.SkipWithError("the save was refused");
            state.PauseTiming();
            settings.WaitForSettingsWrites();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            ::utimes(QFile::encodeName(path).constData(), nullptr);
            state.ResumeTiming();
            if (!settings.SaveIt())
                state.SkipWithError("the save failed");
        }
    }
    TaskStore->fWorkingNote.clear();
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QFile::remove(path);
}
// A fixed count: the waits outside the timing would otherwise run for minutes.
BENCHMARK(BM_SettingsSaveAtTheCapsOnTheUIThread)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The first save after a file of five times the rules was cut to the cap at its load: the rules
// the file held beyond the cap are erased in one pass.
void BM_FirstRulesSaveAfterACutToTheCap(benchmark::State& state) {
    SharedStore();
    const QString folder = QFileInfo(g_databasePath).absolutePath();
    for (auto _ : state) {
        state.PauseTiming();
        IniDocument ini;
        QByteArray text = "[Rules]\r\n";
        for (qsizetype n = 0; n < 5 * kMaxRules; ++n)
            text += "TRL" + QByteArray::number(100000 + n) + "=trCompleted\r\n";
        for (qsizetype n = 0; n < 5 * kMaxRules; ++n)
            text += "[Rule_Settings_TRL" + QByteArray::number(100000 + n) +
                    "]\r\nEnabled=1\r\n[Rule_Values_TRL" + QByteArray::number(100000 + n) +
                    "]\r\nT1=raTitle\r\nV1=x\r\n";
        ini.LoadFromBytes(text, kSettingsMaxSections * 4, kSettingsMaxKeys);
        QStringList gone;
        for (const QString& uid : ini.Keys(u"Rules"_s)) {
            gone.append(u"Rule_Values_"_s + uid);
            gone.append(u"Rule_Settings_"_s + uid);
        }
        state.ResumeTiming();
        if (state.range(0) == 0) {
            for (const QString& name : gone)
                ini.EraseSection(name);
        } else {
            ini.EraseSections(gone);
        }
        benchmark::DoNotOptimize(ini.SectionCount());
    }
    Q_UNUSED(folder);
}
BENCHMARK(BM_FirstRulesSaveAfterACutToTheCap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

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
