#pragma once

#include "core/store/ListDrop.h"

#include <QList>
#include <QStringList>

class TZB_Main;
class TZB_Task;

// Tasks kept by identifier when a menu opens or a drag starts, found again when it acts: a scan,
// a rule or the day change may rebuild the view or empty the selection meanwhile, and a task
// deleted meanwhile is left out.
class KeptTasks {
public:
    KeptTasks() = default;
    explicit KeptTasks(const QList<TZB_Task*>& tasks);

    // The kept tasks that still exist, in the order they were kept.
    QList<TZB_Task*> In(const TZB_Main& store) const;
    bool Holds(const TZB_Task* task) const;
    bool IsEmpty() const { return uids_.isEmpty(); }

private:
    QStringList uids_;
};

// The selected rows of the list when a drag of rows started: its task rows and group headers.
class KeptRows {
public:
    KeptRows() = default;
    explicit KeptRows(const QList<ListItem>& selected);

    // The kept rows whose task or group still exists, each selected, as a drop takes them.
    QList<ListItem> In(const TZB_Main& store) const;
    // Whether the row was selected when the drag started.
    bool Holds(const ListItem& row) const;
    bool IsEmpty() const { return tasks_.IsEmpty() && groups_.isEmpty(); }

private:
    KeptTasks tasks_;
    QStringList groups_;
};

enum class RunStopPick { Nothing, Start, Stop };

// What the run entry of a task menu does when it is picked. It read "Stop it" when its task ran
// as the menu opened: it stops the task while that still runs and never starts it. It read "Run
// task" otherwise: it starts an open task that does not run yet.
RunStopPick RunStopAtPick(bool ranAtOpening, bool runsNow, bool completedNow);
