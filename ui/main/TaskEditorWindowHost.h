#pragma once

#include "core/tasks/ColorLabel.h"
#include "ui/panels/TaskEditorHost.h"

#include <QPointer>

class ColorLabelCallout;
class TfrmMain;

// The task editor's host on the main window and the task store.
class TaskEditorWindowHost final : public TaskEditorHost {
public:
    explicit TaskEditorWindowHost(TfrmMain& window) : w_(window) {}

    TZB_Main* Store() const override;
    std::optional<EditorTrelloCard> TrelloCard(const TZB_Task& task) const override;
    void TaskChanged(TZB_Task& task) override;
    void MoveImportantToTop(TZB_Task& task) override;
    void CheckRepeatingTasks() override;
    void QueueTrelloTitle(const TZB_Task& task, const QString& title) override;
    void QueueTrelloDue(const TZB_Task& task, DateTime due) override;
    void OpenChooser(TZB_Task& task, bool client) override;
    void OpenNote(TZB_Task& task) override;
    void ShowAttempts(TZB_Task& task) override;
    void OpenLimitPage(TZB_Task& task) override;
    void OpenLabelCallout(TZB_Task& task, QPoint globalPos) override;
    void RemoveCardLabel(TZB_Task& task, int pill) override;
    bool OpenLink(const QString& link) override;
    void ToggleCompleted(TZB_Task& task) override;
    void HideEditor() override;
    void AskDeleteTask(TZB_Task& task) override;

    // A box of a Trello task's label callout: the colour goes on the task and on its card.
    void PutCardLabel(const QString& taskUid, TLabelColors color);
    // A box of another task's label callout: the colour label goes on the task.
    void PutOwnLabel(const QString& taskUid, TLabelColors color);

private:
    // The task's labels changed: it is marked for saving and its row shows them.
    void StoreLabels(TZB_Task& task);

    TfrmMain& w_;
    QPointer<ColorLabelCallout> callout_; // made at its first opening, owned by the window
};
