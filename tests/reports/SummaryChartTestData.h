/*
 * Builds snapshot contents in memory: Task derives the uid and totals from its attempts, and
 * AddCategory composes the full name from an optional folder.
 */
#pragma once

#include "reports/ReportSnapshot.h"

#include <QString>

#include <vector>

// Tasks and categories for the summary and chart tests, made in code.
namespace SummaryChartData {

inline ReportAttempt Att(DateTime begin, int seconds, bool deleted = false) {
    return {begin, seconds, deleted};
}

// The uid is "T-" plus the title, so titles must differ for uids to differ; allSec and attCount
// take only attempts not deleted, e.g. 600 and a deleted 60 give allSec 600 and attCount 1.
inline ReportTask Task(const QString& title, std::vector<ReportAttempt> attempts, const QString& client = {},
                       const QString& category = {}, bool completed = false) {
    ReportTask task;
    task.uid = QStringLiteral("T-") + title;
    task.title = title;
    task.displayTitle = title;
    task.client = client;
    task.category = category;
    task.completed = completed;
    task.attempts = std::move(attempts);
    for (const ReportAttempt& attempt : task.attempts)
        if (!attempt.deleted) {
            task.allSec += attempt.seconds;
            ++task.attCount;
        }
    return task;
}

// The full name is "folder > title", or the bare title when no folder is given, e.g. "Clients >
// Acme".
inline void AddCategory(ReportSnapshot& store, const QString& uid, const QString& title, bool client,
                        const QString& folder = {}) {
    store.categories.insert(
        uid, {uid, title, folder.isEmpty() ? title : folder + QStringLiteral(" > ") + title, client});
}

} // namespace SummaryChartData
