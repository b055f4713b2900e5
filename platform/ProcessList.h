#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one place that reads the process table in /proc.

// One process as /proc shows it.
struct ProcessEntry {
    qint64 pid = 0;
    uint uid = 0;       // real user id
    QString executable; // resolved path of the running executable
};

// The executable a /proc/<pid> folder points at, with the kernel's " (deleted)" mark removed
// (a copy replaced by an update still counts as the same program). Empty when the link
// cannot be read (another user's process, or one that has ended).
QString ProcessExecutable(const QString& procFolder);

// The processes /proc shows; processes we may not inspect (other users') are left out.
QList<ProcessEntry> ReadProcessTable(const QString& procRoot = QStringLiteral("/proc"));

// Appends the executable file name (without path) of every running process, in /proc order.
// Adds nothing when /proc cannot be read.
void GetProcessList(QStringList& list);
