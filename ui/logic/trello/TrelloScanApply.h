#pragma once

#include "online/TrelloMirror.h"

#include <QList>
#include <QString>
#include <QStringList>

class RulesSeam;
class TaskRulesHost;
class TQVL_Trello;
class TZB_Main;
class TZB_Task;

// The Trello client's mirror as a scan left it: what applying it to the tasks reads.
struct TrelloMirrorView {
    QList<TTrelloBoard> boards;
    QString memberId;                  // the signed-in member
    QStringList excludedCards;         // card links no task is to be made from
    QList<TTrelloWrite> pendingWrites; // edits not yet sent: their fields keep the task's values
};
TrelloMirrorView MirrorViewOf(const TQVL_Trello& client);

// What applying the mirror asks of the window.
class TrelloScanHost {
public:
    virtual ~TrelloScanHost() = default;
    // A linked task took values of its card (its texts are recomputed): its row, and the
    // editor when it shows the task, show it again.
    virtual void LinkedTaskChanged(TZB_Task& task) = 0;
    // Tasks were made from cards and stand in the order: the view shows those it lets through.
    virtual void TasksCreated(const QList<TZB_Task*>& tasks) = 0;
    // The main-list order gained tasks and is to be saved.
    virtual void MainListChanged() = 0;
};

struct TrelloScanApplied {
    QList<TZB_Task*> changed; // linked tasks that took values of their cards
    QList<TZB_Task*> created; // tasks made from cards
    int counted = 0;          // the created tasks no rule completed
};

// Applies the mirror to the tasks after a scan.
// Each open task linked to a card of the mirror (and not kept from synchronising) takes the
// card's title, due date and colour labels where they differ, except the parts a pending edit
// of the task is still to send, and a part the card's reply lacked. The rules then act on it.
// With `createNewTasks`, each open card of a board chosen for synchronisation that has the member
// on it becomes a task, unless its link is excluded or a task already has it; the new-task rules
// act on it and it moves to the group they name. One notice tells how many were made, leaving
// out those a rule completed.
TrelloScanApplied ApplyTrelloMirror(TZB_Main& store, const TrelloMirrorView& mirror, bool createNewTasks,
                                    RulesSeam& rules, TaskRulesHost& rulesHost, TrelloScanHost& host);
