#pragma once

#include <QString>

class TZB_Task;

// What the check-list tab needs of the window and the core.
class CheckListTabHost {
public:
    virtual ~CheckListTabHost() = default;
    // The task's check lists changed: it is marked modified now, which queues its saving and
    // refreshes its row in the task list.
    virtual void CheckListsChanged(TZB_Task& task) = 0;
    // The Trello client is signed in.
    virtual bool TrelloSignedIn() const = 0;
    // Asks the Trello client for the check lists of the task's card; they come back through the
    // tab's replacement routine.
    virtual void FetchTrelloCheckLists(const TZB_Task& task) = 0;
    // The task with this identifier; nullptr when there is none.
    virtual TZB_Task* TaskByUID(const QString& uid) const = 0;
    // The program is closing: the tab is no longer built.
    virtual bool AppClosing() const = 0;
};
