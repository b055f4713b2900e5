#pragma once

#include <QStringList>

class TZB_Group;
class TZB_Main;
class TZB_Task;

// The main-list order is a flat list: each group's entry is followed by its tasks' entries up to
// the next group entry (its block). These helpers read and edit it.

// Group identifiers start with "G", task identifiers never do.
inline bool IsGroupOrderEntry(const QString& entry) {
    return entry.startsWith(u'G');
}

// The index after the block whose group entry stands at `at`: the next group entry, or the end.
qsizetype OrderBlockEnd(const QStringList& order, qsizetype at);

// The identifier a group has in the order and the one its tasks carry: the default group's
// tasks carry an empty one.
QString TaskGroupKey(const TZB_Main& store, const TZB_Group* group);
