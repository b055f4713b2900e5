#include "core/database/TaskJournalReplay.h"

#include "core/database/TaskTable.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

void ReplayTaskJournal(TaskTable& table, DecodedTasks& decoded, const QList<TaskJournalRecord>& records,
                       std::int64_t inflatedBudget) {
    QSet<QString> written;
    for (const TaskJournalRecord& record : records)
        if (record.kind == TaskJournalRecord::Kind::Row)
            written.insert(record.taskUid);
    QStringList before;
    before.reserve(table.RowCount());
    for (const TaskRow& row : table.Rows())
        before.append(row.TaskUID());

    ApplyTaskJournal(table, records);
    for (qsizetype position = 0; position < table.RowCount();) {
        if (table.RowAt(position).TaskUID().trimmed().isEmpty())
            table.DeleteRowAt(position);
        else
            ++position;
    }

    // A row of an identifier no record wrote is one of the rows before, unchanged: deletions take
    // every row of an identifier and new rows go to the end, so these rows keep their order, and
    // each pairs with the next row before of the same identifier.
    std::vector<DecodedTask> tasks(static_cast<size_t>(table.RowCount()));
    std::vector<qsizetype> toDecode;
    qsizetype old = 0;
    for (qsizetype position = 0; position < table.RowCount(); ++position) {
        const QString& uid = table.RowAt(position).TaskUID();
        if (!written.contains(uid)) {
            while (old < before.size() && before[old] != uid)
                ++old;
            if (old < before.size()) {
                DecodedTask& kept = decoded.tasks[static_cast<size_t>(old++)];
                if (kept.task) {
                    tasks[static_cast<size_t>(position)] = std::move(kept);
                    continue;
                }
            }
        }
        toDecode.push_back(position);
    }

    const std::int64_t left = std::max<std::int64_t>(0, inflatedBudget - decoded.inflatedBytes);
    DecodedTasks fresh =
        DecodeTaskRowsAt(table, toDecode, left, DecodeThreadsFor(static_cast<std::int64_t>(toDecode.size())));
    for (size_t n = 0; n < toDecode.size(); ++n)
        tasks[static_cast<size_t>(toDecode[n])] = std::move(fresh.tasks[n]);
    decoded.tasks = std::move(tasks);
    decoded.budgetSpent = decoded.budgetSpent || fresh.budgetSpent;
    decoded.inflatedBytes += fresh.inflatedBytes;
}
