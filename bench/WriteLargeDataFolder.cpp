// Writes the generated ten-year data folder for a run of the real program:
//
//   zb_write_large_data <folder>
//
// The folder gets the database ("zb_Tasks.xml") and nothing else; launch-to-window.sh adds the
// settings file. The same build always writes the same file.

#include "bench/LargeDatabase.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zb_write_large_data <folder>\n");
        return 2;
    }
    const LargeDatabaseSummary written = WriteLargeDatabase(QString::fromLocal8Bit(argv[1]));
    if (written.path.isEmpty()) {
        std::fprintf(stderr, "could not write the database into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d tasks, %d attempts\n", qPrintable(written.path), written.tasks, written.attempts);
    return 0;
}
