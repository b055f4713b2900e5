#pragma once

#include <QList>
#include <Qt>

// A task's time-only refresh names the display role alone; the painters tell it from a full
// refresh by that, and update the time text without describing the whole task again.
inline QList<int> TaskRefreshRoles(bool onlyTime) {
    return onlyTime ? QList<int>{Qt::DisplayRole} : QList<int>{};
}

inline bool IsTimeOnlyRefresh(const QList<int>& roles) {
    return roles.size() == 1 && roles.front() == Qt::DisplayRole;
}
