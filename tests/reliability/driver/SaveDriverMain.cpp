// Saves the task database, the settings file and a backup in a loop, in the data folder named
// on the command line, with the program's own routines, for the test that kills it. Each
// finished save is announced on standard output ("db 7", "ini 7", "zip 7") before the next
// begins; "ready 7" says the start is over and round 7 begins. With a second argument it stops
// after that many rounds.
//
//     zb_save_driver <data folder> [rounds]
//
// It starts as the program does: leftovers of interrupted saves are removed, then the settings
// and the database are read, and it goes on from the round the database holds. A fresh folder
// gets its tasks first.
//
//     zb_save_driver <data folder> changes
//
// Saves once, says "ready 7", then changes the titles, notes and working note to the next round
// every few hundred milliseconds as the user would, saving nothing itself: the program's timers
// do. Each change is announced with the monotonic time it was made at ("change 8 123456", in
// milliseconds), so the test can tell which changes were old enough to be on the disk. With
// ZB_SAVE_DATABASE_MB set, the database is first made that large with tasks that never change.
//
//     zb_save_driver <data folder> steps
//
// Starts on the folder as it is, adding no task, and says "ready", after "told <path>" when the
// start told the user of a journal it could not replay. Then it takes one step per line of its
// standard input, as the user and the program's timers would, and answers "done" once the step's
// writes are over: "rename <n> <title>" (the n-th task renamed), "run <n>" (the n-th task
// started, its attempt marked for saving as the running clock marks it), "save-soon" (the early
// save a second after a change) and "save-whole" (the two-minute save). It holds no superuser
// powers, so a folder's permissions bind it as they bind the user; with ZB_SAVE_FILE_LIMIT set, no
// file of it grows past that many bytes, as on a disk that is full.

#include "core/log/Log.h"

#include "tests/reliability/SavingProgram.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace save_loop;

namespace {

// Flushed at once, so a line is in the pipe the moment its save is over.
void Announce(const char* what, int round) {
    std::printf("%s %d\n", what, round);
    std::fflush(stdout);
}

int Fail(const char* what) {
    std::fprintf(stderr, "zb_save_driver: %s\n", what);
    return 2;
}

// Drops every capability of the process, so that even the superuser is bound by permissions.
// Called before any thread starts: each thread keeps the capabilities it was started with.
bool DropCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

// The steps mode: see the top of the file.
int TakeSteps(const QString& folder) {
    std::optional<ScopedFileSizeLimit> limit;
    if (const qint64 bytes = qEnvironmentVariableIntValue("ZB_SAVE_FILE_LIMIT"); bytes > 0)
        limit.emplace(static_cast<rlim_t>(bytes));
    if (limit && !limit->Active())
        return Fail("the file size limit was refused");
    SavingProgram program(folder);
    if (!program.Loaded())
        return Fail("the database cannot be read");
    TaskStore->WaitForDatabaseWrites();
    if (const QString told = TaskStore->TakeJournalSetAside(); !told.isEmpty())
        std::printf("told %s\n", qPrintable(told));
    std::printf("ready\n");
    std::fflush(stdout);
    const auto task = [](const std::string& number) -> TZB_Task* {
        const std::size_t index = std::stoul(number);
        return index < TaskStore->fItems.size() ? TaskStore->fItems[index].get() : nullptr;
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t space = line.find(' ');
        const std::string step = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (step == "rename") {
            const std::size_t split = rest.find(' ');
            TZB_Task* renamed = task(rest.substr(0, split));
            if (!renamed || split == std::string::npos)
                return Fail("rename: no such task");
            const std::unique_ptr<TZB_TaskSettings> values = renamed->GetSettings();
            values->Title = QString::fromStdString(rest.substr(split + 1));
            renamed->ApplySettings(*values, true);
        } else if (step == "run") {
            TZB_Task* running = task(rest);
            if (!running)
                return Fail("run: no such task");
            TaskStore->StartTask(running);
            TaskStore->UpdateActiveTaskTime();
            TaskStore->fNeedSaveTasks = true;
        } else if (step == "save-soon") {
            TaskStore->SaveChangesSoon();
        } else if (step == "save-whole") {
            TaskStore->SaveAllTasks();
        } else {
            return Fail("no such step");
        }
        TaskStore->WaitForDatabaseWrites();
        std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool steps = argc > 2 && qstrcmp(argv[2], "steps") == 0;
    if (steps && !DropCapabilities())
        return Fail("cannot drop the superuser's powers");
    const QCoreApplication app(argc, argv);
    if (argc < 2)
        return Fail("usage: zb_save_driver <data folder> [rounds]");
    const int rounds = argc > 2 ? std::atoi(argv[2]) : -1;
    SetLogSink([](const QString& line) { std::fprintf(stderr, "log: %s\n", qPrintable(line)); });

    if (steps)
        return TakeSteps(QFile::decodeName(argv[1]));

    SavingProgram program(QFile::decodeName(argv[1]));
    if (!program.Loaded())
        return Fail("the database cannot be read");
    int round = program.Round();
    if (!program.CompleteTasks(round))
        return Fail("cannot create a task");

    if (argc > 2 && qstrcmp(argv[2], "changes") == 0) {
        constexpr qsizetype kChangeNoteSize = 4 * 1024;
        constexpr int kChangeEveryMs = 150;
        if (const int megabytes = qEnvironmentVariableIntValue("ZB_SAVE_DATABASE_MB"); megabytes > 0)
            if (!program.AddFillers(megabytes))
                return Fail("cannot create a filler task");
        program.SetRound(round, kChangeNoteSize);
        if (!program.SaveDatabase() || !program.SaveSettings())
            return Fail("the start's files were not saved");
        Announce("ready", round);
        QTimer changes;
        changes.setInterval(kChangeEveryMs);
        QObject::connect(&changes, &QTimer::timeout, [&program, &round] {
            program.ChangeAsTheUserDoes(++round, kChangeNoteSize);
            QElapsedTimer now;
            now.start();
            std::printf("change %d %lld\n", round, static_cast<long long>(now.msecsSinceReference()));
            std::fflush(stdout);
        });
        changes.start();
        return QCoreApplication::exec();
    }

    ++round;
    Announce("ready", round);
    for (int done = 0; rounds < 0 || done < rounds; ++done, ++round) {
        program.SetRound(round);
        if (!program.SaveDatabase())
            return Fail("the database was not saved");
        Announce("db", round);
        if (!program.SaveSettings())
            return Fail("the settings were not saved");
        Announce("ini", round);
        if (!program.SaveBackup())
            return Fail("the backup was not made");
        Announce("zip", round);
    }
    return 0;
}
