#pragma once

#include "core/rules/RulesData.h"
#include "lang/DateTime.h"

#include <QString>

class TZB_Group;
class TZB_Task;

// What a closed dialog page asks of the program, once the dispatcher has read the shared dialog
// state. The main window carries each effect out; tests record the calls.
class DialogEffects {
public:
    virtual ~DialogEffects() = default;

    // Limits and plan of the task the page was opened for (the editor's), or of the selected tasks
    // it was opened for from the several-tasks panel.
    virtual void SetLimitsAndPlan(bool selectedTasks, DateTime plan, int limitMinutes) = 0;
    // Signs out of Trello; the Trello-linked tasks and the menus then show the empty mirror.
    virtual void SignOutOfTrello() = 0;
    // Every scan from now on creates tasks from the member's cards.
    virtual void CreateTasksFromCards() = 0;
    // Deletes the task database, the settings file and the portable marker, then closes.
    virtual void ResetAllData() = 0;
    // The unreadable database: "Yes" starts again with an empty one, anything else ends the
    // program at once without saving.
    virtual void ReplaceUnreadableDatabase() = 0;
    virtual void EndProgramWithoutSaving() = 0;
    // Changes the attempt the editor was opened for, or adds one to its task when opened to add
    // one; when that attempt or task is gone, changes nothing and tells the user.
    virtual void SaveAttempt(DateTime date, DateTime time, int seconds) = 0;
    virtual void RestoreFromArchive(const QString& archivePath) = 0;
    // The tasks the delete question named, those of them that still exist.
    virtual void DeleteAskedTasks() = 0;
    // The task the question was asked about stops repeating and takes the state the question was
    // asked for; a task already in it is left as it is.
    virtual void CompleteRepeatingTask() = 0;
    // Moves the attempt the page was opened for to `target`; when it is gone, tells the user.
    virtual void MoveAttemptTo(TZB_Task* target) = 0;
    // The database service, then its notification.
    virtual void RunDatabaseService() = 0;
    // Ten flags ("1" adds, "0" removes, anything else keeps) on the non-Trello tasks the page was opened for.
    virtual void ApplyLabelPattern(const QString& pattern) = 0;
    // A new group of the tasks the page was opened for (the selected ones).
    virtual void CreateGroupFromSelection(const QString& title, const QString& color, bool closedOnStart) = 0;
    virtual void CreateGroup(const QString& title, const QString& color, bool closedOnStart) = 0;
    virtual void ChangeGroup(TZB_Group* group, const QString& title, const QString& color,
                             bool closedOnStart) = 0;
    // The tasks the page was opened for (the selected ones) go to the end of `group`.
    virtual void MoveSelectedToGroup(TZB_Group* group) = 0;
    // A nested chooser has closed: the report page comes back in the open layer.
    virtual void ShowReportAgain() = 0;
    // The report page's client (or category) becomes the item chosen for it.
    virtual void SetReportValue(bool client, const QString& uid) = 0;
    // The chooser opened by the charts page's filter has closed: the charts page comes back in the
    // open layer with the chosen item as its filter (empty: nothing chosen).
    virtual void ShowChartsAgain(bool client, const QString& uid) = 0;
    // The chooser's client (isClient) or category for the task it was opened for (the editor's),
    // or for every selected task it was opened for; each through a change request applied with
    // saving.
    virtual void SetClientOrCategory(bool selectedTasks, bool isClient, const QString& uid) = 0;
    // The task list's client or category filter from the chooser; an empty uid when nothing was
    // chosen (the filter stays, its toggle shows it again).
    virtual void SetSearchClientOrCategory(bool isClient, const QString& uid) = 0;
    // A chooser opened from the mass-replace page (return modes 2 to 5) brings the page back with
    // what was chosen; an empty uid keeps the earlier choice.
    virtual void ReturnToMassReplace(int returnMode, const QString& uid) = 0;
    // The rules page: a new rule of `type` for the chosen client, category or group.
    virtual void AddRule(TRulesType type, const QString& value) = 0;
    // The rules page: a new trigger of the rule whose menu was open, or, when `editExisting`, the
    // selected trigger's new value.
    virtual void SetRuleTrigger(TRulesTriggerType action, const QString& value, bool editExisting) = 0;
    // The rules page: the rule whose menu was open goes.
    virtual void RemoveRule() = 0;
};
