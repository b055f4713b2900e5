#pragma once

#include "bench/LargeDatabase.h"

#include "lang/Clock.h"
#include "lang/DateTime.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TZB_Main;

// The data folder a benchmark program works on. The heap is set up first, as the program does at
// start, so the figures are the program's; then the large database is written into a fresh folder
// by a child process.
class LargeDataFolder {
public:
    explicit LargeDataFolder(const LargeDatabaseOptions& options = {});
    LargeDataFolder(const LargeDataFolder&) = delete;
    LargeDataFolder& operator=(const LargeDataFolder&) = delete;

    // False when the folder could not be made or written.
    bool IsReady() const { return ready_; }
    QString Path() const { return folder_.path(); }
    QString DatabasePath() const;
    // The last moment with work in the generated years.
    DateTime End() const { return options_.end; }

private:
    bool heapPrepared_;
    LargeDatabaseOptions options_;
    QTemporaryDir folder_;
    bool ready_ = false;
};

// What each benchmark runs under, made after the application: the English texts, the clock
// standing at `end` (so today holds work) and no log output.
class BenchSurroundings {
public:
    explicit BenchSurroundings(DateTime end);
    BenchSurroundings(const BenchSurroundings&) = delete;
    BenchSurroundings& operator=(const BenchSurroundings&) = delete;

private:
    FakeClock clock_;
    ScopedClock useClock_;
};

// The widget benchmarks draw offscreen unless told otherwise; before the application is made.
void UseOffscreenScreenUnlessSet();

// A store of its own with the database loaded and its timers stopped; it becomes `TaskStore`.
std::unique_ptr<TZB_Main> LoadStore(const QString& databasePath);

// Fresh process objects with the database loaded into their store, its timers stopped.
void LoadProcessStore(const QString& databasePath);

// The same with the generated groups made first, every task reopened and the order repaired, as
// a start-up does, so view 1 holds every task.
void LoadProcessStoreWithEveryTaskOpen(const QString& databasePath);

// Runs the benchmarks the command line names; false when it holds an argument they do not know.
bool RunBenchmarks(int& argc, char** argv);
