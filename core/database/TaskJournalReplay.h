#pragma once

#include "core/database/TaskJournal.h"
#include "core/database/TaskRowDecoding.h"

#include <cstdint>

class TaskTable;

// Applies a journal's records to a table whose rows `decoded` already holds as tasks, one per
// row, and decodes only the rows the records wrote: every other row keeps its bytes, so its task
// stands as decoded. The outcome is the one a decoding of the whole table after the records would
// give, for the cost of the records. Rows with a blank identifier are gone afterwards, as after a
// load. `inflatedBudget` bounds what all the columns inflate to, those decoded before included.
void ReplayTaskJournal(TaskTable& table, DecodedTasks& decoded, const QList<TaskJournalRecord>& records,
                       std::int64_t inflatedBudget);
