#pragma once

#include "lang/DateTime.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class TZB_Main;
class TZB_Task;
struct ReportPeriod;

// What the reports read of the task store, copied once, so a report is built from values that
// nothing changes underneath it.

struct ReportAttempt {
    DateTime begin;
    std::int32_t seconds = 0;
    bool deleted = false;
};

struct ReportTask {
    QString uid;
    QString title;        // the plain title
    QString displayTitle; // with its repetition period
    QString link;
    QString client; // identifiers, possibly of nothing
    QString category;
    std::int64_t allSec = 0;
    std::int32_t attCount = 0;
    bool completed = false;
    DateTime completedAt;
    DateTime planToComplete;           // zero: none
    std::int32_t timeLimitMinutes = 0; // 0: none
    std::vector<ReportAttempt> attempts;
};

struct ReportCategory {
    QString uid;
    QString title;
    QString fullName; // "Folder > Item", or the title alone
    bool isClient = false;
};

// For the summary and the charts: an attempt counts wholly for the day it began on; a deleted
// one or one of no or negative length counts nothing.
bool CountsInPeriod(const ReportAttempt& attempt, const ReportPeriod& period);
// The seconds of a task's attempts that count in `period`.
std::int64_t SecondsInPeriod(const ReportTask& task, const ReportPeriod& period);

struct ReportSnapshot {
    std::vector<ReportTask> tasks;             // in the store's order
    QHash<QString, ReportCategory> categories; // the items of both trees, not the folders

    static ReportSnapshot Take(const TZB_Main& store);
    // Only the tasks with an attempt that began in `period` (the summary and the charts need
    // no others), with the categories.
    static ReportSnapshot Take(const TZB_Main& store, const ReportPeriod& period);
    static ReportTask TaskOf(const TZB_Task& task);
    const ReportCategory* Category(const QString& uid) const;
};
