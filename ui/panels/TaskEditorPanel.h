#pragma once

#include "core/tasks/TaskEnums.h"
#include "ui/logic/panels/TaskEditorFill.h"
#include "ui/logic/panels/TaskEditorMenus.h"
#include "ui/panels/SidePanel.h"
#include "ui/panels/TaskEditorPopups.h"

#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class TaskEditorHost;
class TaskEditorStatusBar;

// The task editor `pnlTaskEdit`: title, total time, attempt count, client, category, label pills,
// plan, limit, repeat, link, extras and the note preview of one task, with the popups of its rows.
// It is filled for a task and remembers that task by identifier: an edit always goes to the task
// it was filled for, and is dropped when that task is gone. Refreshes never overwrite an edit the
// user is working in, and the running clock changes only the total time and the attempt count.
class TaskEditorPanel : public SidePanel {
    Q_OBJECT
public:
    static constexpr int kTitleMaxLength = 150;
    static constexpr int kLinkMaxLength = 999;
    static constexpr int kNoteBlockHeight = 125;

    // The link tags of the editor's rows and of its status bar.
    enum LinkTag {
        kTagExtras = 1,
        kTagRepeat = 2,
        kTagLimit = 3,
        kTagPlan = 4,
        kTagClient = 5,
        kTagCategory = 6,
        kTagAttempts = 7,
        kTagStatus = 8,
        kTagNote = 16,
    };

    TaskEditorPanel(TaskEditorHost& host, QWidget* parent);
    ~TaskEditorPanel() override;

    void ApplyLanguage() override;
    // The bar the window holds under the column; the editor fills it and answers its glyphs.
    void AttachStatusBar(TaskEditorStatusBar* bar);

    // Fills the editor again from its task (the window's f_UpdateTaskPanel). Edits the user is
    // working in keep their text.
    void UpdateFromTask();
    // The store says `task` changed: the editor follows when it shows that task.
    void TaskModified(const TZB_Task* task);
    // A tick of the running clock: only the total time and the attempt count.
    void RefreshTimes();
    // Commits the edit or switch `sender` to the task the editor was filled for (the window's
    // f_ApplyTaskPanelEdits). Focus-out and Enter of the two edits and the switches come here.
    void ApplyEdits(QObject* sender);
    // Handles a link tag of the editor or its status bar; false for any other tag.
    bool HandleLink(int tag);

    // The rows' popups (link tags 1 to 4) and their entries.
    void ToggleExtrasMenu();
    void ToggleRepeatMenu();
    void OpenLimitMenu();
    void OpenPlanMenu();
    // An hour button of the limit menu (`hours`), or "No limit set" (0) (the window's f_LimitMenuClick).
    void LimitMenuClick(int hours);
    // A plan button, or "No deadline set" (nothing) (the window's f_PlanMenuClick).
    void PlanMenuClick(std::optional<PlanButton> button);
    // "Your limit value" and "Your planned date".
    void MyLimitOrPlanClick();
    void RepeatMenuClick(TTaskRepeat repeat);
    void RemoveTrelloLabelClick();

    // The identifier of the task the editor was filled for; empty when none.
    const QString& FilledTaskUID() const { return filledUid_; }
    const TaskEditorFill& Shown() const { return shown_; }
    const TaskEditorPopups& Popups() const { return popups_; }
    QLineEdit* TitleEdit() const { return titleEdit_; }
    QLineEdit* LinkEdit() const { return linkEdit_; }
    QWidget* LabelsBlock() const { return labelsBlock_; }
    QWidget* NoteBlock() const { return noteBlock_; }

protected:
    void BuildBlocks() override;
    void ShowTask(TZB_Task* task) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TZB_Task* FilledTask() const;
    TaskEditorContext Context(const TZB_Task& task) const;
    // Writes `fill` into the controls; `forceEdits` also overwrites the two edits.
    void ApplyFill(const TaskEditorFill& fill, bool forceEdits);
    void SetEditText(QLineEdit* edit, QString& filled, const QString& text, bool force);
    void BuildPills(const TaskEditorFill& fill);
    void CommitTitle(TZB_Task& task);
    void CommitLink(TZB_Task& task);
    void CommitFlags(TZB_Task& task, QObject* sender);
    void AfterChange(TZB_Task& task);

    TaskEditorHost& host_;
    TaskEditorStatusBar* statusBar_ = nullptr;
    TaskEditorPopups popups_;
    QString filledUid_;
    TaskEditorFill shown_;
    bool anyShown_ = false;
    QString filledTitle_; // what the editor put into the edits, as they hold it
    QString filledLink_;

    QLineEdit* titleEdit_ = nullptr;
    QLineEdit* linkEdit_ = nullptr;
    QAction* openLink_ = nullptr;
    SidePanelRow time_;
    SidePanelRow attempts_;
    SidePanelRow client_;
    SidePanelRow category_;
    SidePanelRow plan_;
    SidePanelRow limit_;
    SidePanelRow repeat_;
    SidePanelRow extras_;
    SidePanelRow note_;
    QLabel* noteText_ = nullptr;
    QWidget* labelsBlock_ = nullptr;
    QWidget* labelsPlate_ = nullptr;
    QLabel* labelsCaption_ = nullptr;
    QList<QWidget*> pills_;
    QWidget* noteBlock_ = nullptr;
    QLabel* textWidth_ = nullptr; // measures the pills' texts
};
