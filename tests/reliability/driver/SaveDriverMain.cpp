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

#include "core/log/Log.h"

#include "tests/reliability/SavingProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    if (argc < 2)
        return Fail("usage: zb_save_driver <data folder> [rounds]");
    const int rounds = argc > 2 ? std::atoi(argv[2]) : -1;
    SetLogSink([](const QString& line) { std::fprintf(stderr, "log: %s\n", qPrintable(line)); });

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
