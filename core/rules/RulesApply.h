#pragma once

#include <QList>
#include <QString>

class TQVL_Rules;
class TrelloStore;
class TZB_Main;
class TZB_Task;

// What the program does with the rules' answer, by the occasion they run on. The engine only
// answers; these carry the answer out on the task and the main-list order.
enum class RulesOccasion {
    // Tasks as they are (the window's first show): a completing rule keeps the repetition.
    Existing,
    // Tasks the user has just edited, the rules just edited, or a Trello scan just changed: a
    // task a rule completes stops repeating.
    Edited,
};

// Runs the rules on one task already in the order and carries out what they ask: the task moves
// to the rule's group (when it is in another), one becoming important moves to the top of its
// group, and the task takes the change with saving. Answers whether the rules changed it.
bool ApplyRulesToExistingTask(const TQVL_Rules& rules, TZB_Main& store, TZB_Task& task,
                              RulesOccasion occasion);

// The same for every task that is neither completed nor marked not to be synchronised, holding
// the order's notice back so the list and the board follow once at the end, not once per task.
// Answers the tasks the rules changed.
QList<TZB_Task*> ApplyRulesToOpenTasks(const TQVL_Rules& rules, TZB_Main& store, RulesOccasion occasion);

// The window's first show: broken rules are marked, then the rules act on every open task as it
// is. Until a Trello client lends the engine its mirror, the Trello triggers read the mirror the
// settings file restored (`restored`, may be null). Answers the tasks the rules changed.
QList<TZB_Task*> ApplyRulesAtFirstShow(TQVL_Rules& rules, TZB_Main& store, const TrelloStore* restored);

// Runs the new-task rules on a task just created: it takes the change with saving (a rule never
// completes a task being typed in when `mayComplete` is false). Answers the group a rule names,
// empty for none; the caller places the task there once it stands in the order
// (PlaceTaskByRules).
QString ApplyRulesToNewTask(const TQVL_Rules& rules, TZB_Task& task, bool mayComplete);

// Moves a new task to the group the rules named (when not empty) and, when it is important, to
// the top of its group.
void PlaceTaskByRules(TZB_Main& store, TZB_Task& task, const QString& groupUID);
