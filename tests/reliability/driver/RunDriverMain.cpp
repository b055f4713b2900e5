// Runs a task with the program's own store in the data folder named on the command line for as
// many seconds as it says, then says "ran <seconds> <task identifier>" once its writes are on the
// disk, and waits for the test that kills it. The seconds are a fake clock's, passed as fast as
// the store's timers take them: the running clock, the early save and the two-minute save fire as
// the event loop would fire them (StoreTimersOnFakeClock), and the writes go to the disk on the
// writer's thread as in the program. A fresh folder gets its task first. With two more numbers the
// wall clock is set by the second (back when negative) that many seconds into the run.
// As the program, it first locks the data folder: while another program holds it, the driver
// says so in the program's words and ends with code 4, having read and written nothing there.
//
//     zb_run_driver <data folder> <seconds> [<seconds before the step> <step in seconds>]

#include "core/folders/DataFolderLock.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include "tests/support/StoreTimersOnFakeClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "zb_run_driver: %s\n", what);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    const int seconds = argc == 3 || argc == 5 ? std::atoi(argv[2]) : 0;
    const int beforeStep = argc == 5 ? std::atoi(argv[3]) : seconds;
    const int step = argc == 5 ? std::atoi(argv[4]) : 0;
    if (seconds <= 0 || beforeStep < 0 || beforeStep > seconds)
        return Fail(
            "usage: zb_run_driver <data folder> <seconds> [<seconds before the step> <step in seconds>]");
    SetLogSink([](const QString& line) { std::fprintf(stderr, "log: %s\n", qPrintable(line)); });
    const QString folder = QFile::decodeName(argv[1]);
    DataFolderLock folderLock;
    if (folderLock.Acquire(folder) == DataFolderLock::Result::InUse) {
        SetAppTextsEn();
        std::fprintf(stderr, "%s\n", qPrintable(DataFolderInUseText(folder)));
        return 4;
    }
    FakeClock clock(*DateTime::FromParts(2024, 3, 14, 10, 0, 0));
    const ScopedClock useClock(clock);
    const ScopedProcessObjects objects;

    TaskStore->SetDatabase(QDir(folder).filePath(QStringLiteral("zb_Tasks.xml")), false);
    TaskStore->LoadDatabase();
    if (TaskStore->DatabaseUnreadable() || DBOpenFailed || DBCreateFailed)
        return Fail("the database cannot be read");
    TZB_TaskSettings request;
    request.Title = QStringLiteral("Running");
    TZB_Task* task = TaskStore->CreateNewTask(request);
    if (!task || !TaskStore->WaitForDatabaseWrites())
        return Fail("cannot create the task");

    StoreTimersOnFakeClock timers(*TaskStore, clock);
    timers.RunSeconds(1); // the new task's early save
    TaskStore->StartTask(task);
    timers.RunSeconds(beforeStep);
    clock.StepWallClock(std::int64_t{step} * 1000);
    timers.RunSeconds(seconds - beforeStep);
    if (!TaskStore->WaitForDatabaseWrites())
        return Fail("a write failed");
    std::printf("ran %d %s\n", seconds, qPrintable(task->fUID));
    std::fflush(stdout);
    // Killed here. Should the test end first, its input closes: the driver goes without a save.
    while (std::getchar() != EOF) {
    }
    std::_Exit(3);
}
