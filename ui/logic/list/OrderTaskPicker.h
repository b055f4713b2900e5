#pragma once

#include "ui/logic/search/TaskSearch.h"

#include <QSet>
#include <QStringList>

class TZB_Filter;
class TZB_Main;
class TZB_Task;

// Picks the tasks to show while walking the main order's task entries: each task at most once, only
// when the view and the search let it through. Completed tasks no longer belong in the order; their
// entries are collected so that DropFromOrder can take them out afterwards. Tasks in `kept` are
// shown already: they stay, completed or not, until the next build.
class OrderTaskPicker {
public:
    OrderTaskPicker(const TZB_Filter& view, const TaskSearch& search, const QSet<const TZB_Task*>& kept = {});

    // The task `entry` names when it is to be shown now; nullptr otherwise.
    TZB_Task* Pick(TZB_Main& store, const QString& entry);
    const QStringList& Completed() const { return completed_; }

private:
    const TZB_Filter& view_;
    const TaskSearch& search_;
    const QString prepared_;
    const QSet<const TZB_Task*> kept_;
    QSet<const TZB_Task*> shown_;
    QStringList completed_;
};

// Takes the entries out of the store's main order.
void DropFromOrder(TZB_Main& store, const QStringList& entries);
