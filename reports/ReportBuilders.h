#pragma once

#include "lang/DateTime.h"

#include <QString>
#include <cstdint>
#include <vector>

struct ReportSnapshot;
struct ReportTask;

// The time reports and the data export. Each fills the program's report document from a
// snapshot of the task store and writes it to `fileName`; true when the file was written, else
// false with the reason in `error` (which the caller shows). `first` and `last` are calendar
// days: the period runs from 00:00:00 of the first to 23:59:59 of the last, and each attempt
// counts wholly for the day it began on.

// The sheet name of every report.
QString ReportSheetName();

bool rpt_TasksSelected(const std::vector<ReportTask>& tasks, const QString& fileName,
                       QString* error = nullptr);
bool rpt_Tasks(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
               QString* error = nullptr);
bool rpt_TasksByDays(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                     QString* error = nullptr);
bool rpt_SpentTimeByDays(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                         QString* error = nullptr);
bool rpt_AttemptsByDays(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                        QString* error = nullptr);
bool rpt_TimeCompleted(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                       QString* error = nullptr);
// The tasks of one client or category; false and no file when `uid` names neither.
bool rpt_CatCli(const ReportSnapshot& store, const QString& uid, const QString& fileName, DateTime first,
                DateTime last, QString* error = nullptr);
bool rpt_TimeDistr(const ReportSnapshot& store, const QString& fileName, bool IsClient, DateTime first,
                   DateTime last, QString* error = nullptr);
bool rpt_DataExport(const ReportSnapshot& store, const QString& fileName, DateTime first, DateTime last,
                    QString* error = nullptr);

// The whole percentage of `part` in `total`, a half going to the even neighbour; 0 for no total.
int RoundedPercent(std::int64_t part, std::int64_t total);
