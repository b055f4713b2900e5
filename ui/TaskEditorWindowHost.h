#pragma once

#include "ui/panels/TaskEditorHost.h"

#include <functional>

class TfrmMain;

// The task editor's host on the main window and the task store. What the side-panel frame owns
// (showing the attempts panel, closing the editor) and the chooser arrive as functions the window
// sets when it builds its panels; until then they do nothing.
class TaskEditorWindowHost final : public TaskEditorHost {
public:
    explicit TaskEditorWindowHost(TfrmMain& window) : w_(window) {}

    std::function<void(TZB_Task& task, bool client)> openChooser;
    std::function<void(TZB_Task& task)> showAttempts;
    std::function<void()> hideEditor;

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

private:
    TfrmMain& w_;
};
