#pragma once

#include <QStringList>

// Appends the executable file name (without path) of every running process, in /proc order.
// Adds nothing when /proc cannot be read.
void GetProcessList(QStringList& list);
