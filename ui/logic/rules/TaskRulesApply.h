#pragma once

#include <QString>

class RulesSeam;
class TZB_Main;
class TZB_Task;

// The moves a rule's change can ask of the window's list.
class TaskRulesHost {
public:
    virtual ~TaskRulesHost() = default;
    // Moves the task to the group unless it is there already.
    virtual void MoveTaskToGroup(TZB_Task& task, const QString& groupUID) = 0;
    virtual void MoveImportantToTop(TZB_Task& task) = 0;
    // The task's row (or card) and, when it is shown, its editor show the task again.
    virtual void RefreshTask(TZB_Task& task) = 0;
};

// Applies the rules to one task: the change they ask for, if any, is applied and saved. A change
// that completes the task ends its repetition; a named group moves the task there; a task made
// important goes to the top of its group. True when a change was applied.
bool ApplyRulesToTask(TZB_Task& task, RulesSeam& rules, TaskRulesHost& host);

// Marks the broken rules, then applies the rules to every task of the store, in store order,
// that is open and not excluded from automatic processing.
void ApplyRulesToAllTasks(TZB_Main& store, RulesSeam& rules, TaskRulesHost& host);
