#pragma once

#include "core/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TaskTable;

// A task as its row made it, with what the reading found wrong. The note, values and attempts
// are read and the values validated; the limits and the display texts are left to the store,
// which alone touches the scheduler and the language.
struct DecodedTask {
    std::unique_ptr<TZB_Task> task;
    bool valuesUnreadable = false; // the "SData" column held no readable object
    // The values' column did not read whole: the task holds what stood before the fault.
    bool valuesColumnDamaged = false;
    bool damagedValue = false; // a stamp or a length read as zero
    // The attempts' stream did not inflate whole: the task holds what it gave before the fault.
    bool attemptsColumnDamaged = false;
    // The colour-label flags, looked up by the store: the label pack may not exist yet.
    std::optional<QString> labelFlags;
};

struct DecodedTasks {
    std::vector<DecodedTask> tasks; // one per row, in row order
    // The columns together inflate beyond the budget: the tasks are incomplete and unusable.
    bool budgetSpent = false;
    std::int64_t inflatedBytes = 0; // what the columns decoded inflated to
};

// How many threads decode a table of `rowCount` rows: one for a small table, where starting
// threads costs more than it saves.
int DecodeThreadsFor(std::int64_t rowCount);

// Decodes every row of `table` on `threads` threads (the caller's among them); rows with a blank
// identifier must be gone. Each row is independent, so a ten-year database decodes in a fraction
// of the time one thread takes. The tasks are new objects no one else sees until the call returns,
// and the decoding reads no global state (the store, the label pack), so it may run before they
// exist.
DecodedTasks DecodeTaskRows(const TaskTable& table, std::int64_t inflatedBudget, int threads);
// The same for the rows at `positions` only: one task per position, in that order.
DecodedTasks DecodeTaskRowsAt(const TaskTable& table, const std::vector<qsizetype>& positions,
                              std::int64_t inflatedBudget, int threads);
