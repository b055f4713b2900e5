#include "core/database/TaskRowDecoding.h"

#include "core/database/ColumnDecoder.h"
#include "core/database/SharedTexts.h"
#include "core/database/SideBySide.h"
#include "core/database/TaskSData.h"
#include "core/database/TaskTable.h"
#include "core/tasks/TaskAttData.h"

#include <algorithm>
#include <atomic>

namespace {

// Rows are handed out in runs: a few tasks hold most of the attempts, so fixed shares per thread
// would leave some threads idle while one reads the busiest tasks.
constexpr qsizetype RowsPerRun = 32;
// More threads shorten the load little, and each leaves its own heap with the temporaries of its
// last rows.
constexpr int MaxDecodeThreads = 4;
constexpr std::int64_t RowsPerThread = 1024;

// Reads a task's attempts from the column's text. They stay in the column, with their facts packed,
// until something asks for them, unless a value is damaged (the list then holds what could be read,
// and the column is kept as stored until the attempts change) or an attempt's facts do not pack.
bool ReadAttempts(QByteArrayView text, const QByteArray& column, TaskAttempts& attempts) {
    std::vector<PackedAttempt> packed;
    packed.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    bool packable = true;
    const bool damaged = ForEachAttemptLine(text, [&](TZB_Attempt&& attempt) {
        if (const auto facts = PackedAttempt::Of(attempt))
            packed.push_back(*facts);
        else
            packable = false;
    });
    if (damaged || !packable) {
        ReadTaskAttDataText(text, attempts.List());
        // The file holds the newest first; memory keeps the oldest first.
        std::reverse(attempts.begin(), attempts.end());
        if (damaged)
            attempts.KeepDamagedColumn(column);
    } else {
        // The file holds the newest first; memory keeps the oldest first.
        std::reverse(packed.begin(), packed.end());
        attempts.KeepUndecoded(column, std::move(packed));
    }
    return damaged;
}

DecodedTask DecodeRow(const TaskRow& row, ColumnDecoder& decoder, SharedTexts& sharedIds) {
    DecodedTask decoded;
    decoded.task = std::make_unique<TZB_Task>();
    TZB_Task& task = *decoded.task;
    task.fUID = row.TaskUID();
    task.fHaveMemo = row.Has(TaskColumn::Memo);
    // The note is the row's column itself, one buffer for both (not detached by reading).
    task.fMS_Memo = row.Memo();
    if (row.Has(TaskColumn::SData)) {
        const auto text = decoder.Inflated(row.SData(), MaxColumnTextBytes);
        if (decoder.BudgetSpent())
            return decoded;
        SDataReadResult result;
        if (text)
            result = ApplyTaskSDataText(task, *text, LabelLookup::Later, &sharedIds);
        if (!result.readable) {
            // A damaged stream or text: the values that stand whole before the fault are the
            // task's, and the stored bytes stay as they are until the values change.
            decoded.valuesColumnDamaged = true;
            std::optional<QByteArrayView> start = text;
            if (!start) {
                start = decoder.RecoveredFromLast();
                if (decoder.BudgetSpent())
                    return decoded;
            }
            // Nothing recovered reads as an empty text, which still resets the check lists.
            result = ApplyTaskSDataSoundStart(task, start.value_or(QByteArrayView()), LabelLookup::Later,
                                              &sharedIds);
        }
        decoded.valuesUnreadable = !result.readable;
        decoded.damagedValue = result.damagedDate;
        decoded.labelFlags = std::move(result.labelFlags);
    } else if (!row.KeptText(TaskColumn::SData).isEmpty()) {
        // Base64 text damaged before anything decoded: defaults, and the row keeps the text.
        decoded.valuesColumnDamaged = true;
    }
    if (row.Has(TaskColumn::AttData)) {
        const auto text = decoder.Inflated(row.AttData(), MaxColumnTextBytes);
        if (decoder.BudgetSpent())
            return decoded;
        if (text) {
            if (!text->isEmpty())
                decoded.damagedValue |= ReadAttempts(*text, row.AttData(), task.fAttempts);
        } else {
            // A damaged or oversized stream: the whole lines that inflated before the fault are
            // the task's attempts, and the stored bytes stay as they are.
            decoded.attemptsColumnDamaged = true;
            const auto recovered = decoder.RecoveredFromLast();
            if (decoder.BudgetSpent())
                return decoded;
            if (recovered) {
                AttemptList& attempts = task.fAttempts.List();
                decoded.damagedValue |= ReadTaskAttDataText(WholeLinesOf(*recovered), attempts);
                std::reverse(attempts.begin(), attempts.end());
            }
            task.fAttempts.KeepDamagedColumn(row.AttData());
        }
        task.UpdateDataFromAtt(nullptr); // a new task runs nothing
    } else if (!row.KeptText(TaskColumn::AttData).isEmpty()) {
        // Base64 text damaged before anything decoded: no attempts, and the row keeps the text.
        decoded.attemptsColumnDamaged = true;
    }
    task.ValidateData();
    return decoded;
}

} // namespace

int DecodeThreadsFor(std::int64_t rowCount) {
    return ThreadsFor(rowCount, RowsPerThread, MaxDecodeThreads);
}

namespace {

// Decodes `count` rows, the n-th of them at `positions[n]`, or at n without positions.
DecodedTasks DecodeRows(const TaskTable& table, const qsizetype* positions, qsizetype count,
                        std::int64_t inflatedBudget, int threads) {
    DecodedTasks result;
    result.tasks.resize(static_cast<size_t>(count));
    InflateBudget budget(inflatedBudget);
    std::atomic<qsizetype> nextRun{0};

    const auto work = [&] {
        ColumnDecoder decoder(budget);
        // One per thread, so no lock: a few dozen ids held a few times over, not once per task.
        SharedTexts sharedIds;
        for (;;) {
            const qsizetype first = nextRun.fetch_add(RowsPerRun, std::memory_order_relaxed);
            const qsizetype end = std::min(first + RowsPerRun, count);
            for (qsizetype n = first; n < end; ++n) {
                if (budget.Spent())
                    return;
                result.tasks[static_cast<size_t>(n)] =
                    DecodeRow(table.RowAt(positions ? positions[n] : n), decoder, sharedIds);
            }
            if (end >= count)
                return;
        }
    };

    RunSideBySide(threads, work);

    result.budgetSpent = budget.Spent();
    result.inflatedBytes = budget.Used();
    return result;
}

} // namespace

DecodedTasks DecodeTaskRows(const TaskTable& table, std::int64_t inflatedBudget, int threads) {
    return DecodeRows(table, nullptr, table.RowCount(), inflatedBudget, threads);
}

DecodedTasks DecodeTaskRowsAt(const TaskTable& table, const std::vector<qsizetype>& positions,
                              std::int64_t inflatedBudget, int threads) {
    return DecodeRows(table, positions.data(), static_cast<qsizetype>(positions.size()), inflatedBudget,
                      threads);
}
