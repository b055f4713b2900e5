#pragma once

#include "lang/DateTime.h"
#include "ui/logic/panels/TaskEditorFill.h"

#include <QPoint>
#include <QString>

#include <optional>

class TZB_Main;
class TZB_Task;

// What the task editor asks of the window. The editor changes the task itself through change
// requests; everything that reaches beyond the panel goes through here.
class TaskEditorHost {
public:
    virtual ~TaskEditorHost() = default;

    // The store the editor's tasks live in; null while there is none.
    virtual TZB_Main* Store() const = 0;
    // A Trello task's card as the Trello client has it loaded; nothing when it is not.
    virtual std::optional<EditorTrelloCard> TrelloCard(const TZB_Task& task) const = 0;

    // The task changed: its row (or card) and the header's task name show it again.
    virtual void TaskChanged(TZB_Task& task) = 0;
    // The task became important: it moves to the top of its group.
    virtual void MoveImportantToTop(TZB_Task& task) = 0;
    // The repeating tasks are examined at once (a completed repeating task gets its next copy).
    virtual void CheckRepeatingTasks() = 0;
    // Write-backs to a Trello task's card.
    virtual void QueueTrelloTitle(const TZB_Task& task, const QString& title) = 0;
    virtual void QueueTrelloDue(const TZB_Task& task, DateTime due) = 0;

    // The client (or category) chooser for the task.
    virtual void OpenChooser(TZB_Task& task, bool client) = 0;
    // The note editor for the task.
    virtual void OpenNote(TZB_Task& task) = 0;
    // The attempts panel for the task.
    virtual void ShowAttempts(TZB_Task& task) = 0;
    // The limit and plan page for the task ("Your limit value", "Your planned date").
    virtual void OpenLimitPage(TZB_Task& task) = 0;
    // The colour-label callout for the task ("Add"), and a label of its Trello card removed.
    virtual void OpenLabelCallout(TZB_Task& task, QPoint globalPos) = 0;
    virtual void RemoveCardLabel(TZB_Task& task, int pill) = 0;
    // Opens a link through the safe opener; false when it was refused.
    virtual bool OpenLink(const QString& link) = 0;
    // The status popup's entry: completes the task or cancels its completion.
    virtual void ToggleCompleted(TZB_Task& task) = 0;
    // The bar's close glyph: the panel closes.
    virtual void HideEditor() = 0;
    // The bar's delete glyph: asks whether to delete the task.
    virtual void AskDeleteTask(TZB_Task& task) = 0;
};
