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

#include "core/Log.h"

#include "tests/reliability/SavingProgram.h"

#include <QCoreApplication>
#include <QFile>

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
