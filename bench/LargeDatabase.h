#pragma once

#include "lang/DateTime.h"

#include <QString>

#include <cstdint>

// The shape of a large, realistic data folder: years of daily work on many tasks.
struct LargeDatabaseOptions {
    int taskCount = 10000;
    int attemptCount = 500000;
    int years = 10;
    int notePercent = 10;      // tasks with a note of a few kilobytes
    int checkListPercent = 20; // tasks with check lists
    // The last moment with work; the attempts reach back `years` from here, some of them today.
    DateTime end = *DateTime::FromParts(2024, 6, 14, 17, 0, 0);
    std::uint32_t seed = 20240614;
};

struct LargeDatabaseSummary {
    QString path; // the database file
    int tasks = 0;
    int attempts = 0;
};

// Writes "zb_Tasks.xml" into `folder` (created when missing) with the program's own column
// writers. The same options always give the same file.
LargeDatabaseSummary WriteLargeDatabase(const QString& folder, const LargeDatabaseOptions& options = {});

// The same in a child process, so none of the generator's memory counts in the caller's figures.
// False (and a line on stderr) when the folder could not be written.
bool WriteLargeDatabaseInChild(const QString& folder, const LargeDatabaseOptions& options = {});
