#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class TZB_Task;

// The side panel on show in the window's right-hand column.
enum TShowPanel {
    spNone,
    spEditTask,
    spAttTask,
    spSettings,
    spTrelloBoards,
    spTrelloTasks,
    spRulesEditor,
    spMultiTasks,
};

// Who closes a panel: the task list closes it because another panel follows at once, so the
// column stays; anyone else closes the column too.
enum class PanelCloser { TaskList, Other };

// The three counters of the several-tasks panel.
struct SeveralTasksCounts {
    int count = 0;
    std::int64_t seconds = 0; // the tasks' total time
    int completed = 0;
    bool operator==(const SeveralTasksCounts&) const = default;
};

SeveralTasksCounts CountSeveralTasks(const QList<TZB_Task*>& tasks);

// What the routing asks of the window and what it has the window do.
class SidePanelHost {
public:
    virtual ~SidePanelHost() = default;

    // --- questions ---
    // The selected tasks of the list box that holds the selection, in its order.
    virtual QList<TZB_Task*> SelectedTasks() const = 0;
    // False while no list box holds the selection (the board before a column was pressed).
    virtual bool HasCurrentListBox() const = 0;
    virtual bool DialogOpen() const = 0;
    virtual bool BoardInUse() const = 0;
    virtual bool AppClosing() const = 0;
    // The task of the store with this identifier; null when there is none (any more).
    virtual TZB_Task* TaskByUID(const QString& uid) const = 0;

    // --- outcomes ---
    // Shows `panel` with its chrome in the opened column, filled for `task` (the task editor and
    // the attempts panel; null for the others). Showing the editor again refills it.
    virtual void OpenPanel(TShowPanel panel, TZB_Task* task) = 0;
    // Hides every panel; the column stays when `keepColumn`.
    virtual void ClosePanels(bool keepColumn) = 0;
    // The rules, applied to the task the editor showed as it closes.
    virtual void ApplyRulesToTask(TZB_Task* task) = 0;
    // The rules editor closes: broken rules are marked and the rules applied to every open task.
    virtual void ApplyRulesToAllTasks() = 0;
    virtual void ShowSeveralTasksCounts(const SeveralTasksCounts& counts) = 0;
    // The board scrolls to the column of the task's group.
    virtual void ScrollBoardToGroupOf(TZB_Task* task) = 0;
    virtual void OpenNote(TZB_Task* task) = 0;
    // Selects the task's row (or card) alone in the view as it now stands; false when the view
    // has none for it.
    virtual bool KeepSelected(TZB_Task* task) = 0;
};

// Which side panel the column shows and for which task: the panel commands, the selection, F2,
// F4 and the settings link lead here; the window shows what this decides. Every change of panel
// passes through HidePanel. The settings panel is the parent of the Trello panels and of the
// rules editor, the task editor the parent of the attempts panel: closing a child reopens its
// parent.
class SidePanelRouting {
public:
    explicit SidePanelRouting(SidePanelHost& host) : host_(host) {}

    TShowPanel Panel() const { return panel_; }
    // A selected task or null: the task of the editor or of the attempts panel, also set by a
    // press on a task (null on a header or empty space), so that F2 can open its editor later.
    TZB_Task* CurrentTask() const { return current_; }
    // The task the editor or the attempts panel shows, the one every action of "the task shown"
    // acts on; null while neither is shown or once the task is gone. Kept by identifier, so a
    // task freed behind the panel's back is never reached.
    TZB_Task* ShownTask() const;
    const QString& ShownTaskUID() const { return shownUid_; }
    bool ColumnVisible() const { return columnVisible_; }

    void SetCurrentTask(TZB_Task* task) { current_ = task; }
    // A press on a task (null: a header or the empty area), after the press applied its
    // selection. A Ctrl press that took the task off leaves a task still selected current.
    void TaskPressed(TZB_Task* pressed);
    // The task is going away: it is forgotten, and the editor or attempts panel that shows it
    // closes, without its rules and without reopening a parent.
    void ForgetTask(const TZB_Task* task);
    // The view was rebuilt or lost rows: the shown task is selected again, or its panel closes;
    // the several-tasks panel follows the selection left; a current task no longer selected is
    // forgotten.
    void ViewChanged();

    void ShowPanel(TShowPanel panel);
    void HidePanel(PanelCloser closer);
    // The selection changed (or the several-tasks counters need a refresh).
    void SelectionChanged();
    // F2: the editor of the current task.
    void EditTaskKey();
    // F4: the note of the task shown, else of the current task.
    void OpenNoteKey();
    // The settings link of the left column.
    void SettingsLinkClicked();

private:
    void ShowEditor();
    // Opens `panel` (the editor or the attempts panel) for the first selected task; with none
    // selected, the column closes and the answer is false.
    bool OpenForSelection(TShowPanel panel);
    void Close(PanelCloser closer, bool reopenParent);
    // Closes the panel shown, and once more when closing it reopened a parent.
    void CloseTwice();

    bool ShowsTask() const { return panel_ == spEditTask || panel_ == spAttTask; }
    void Open(TShowPanel panel, TZB_Task* task);
    // While it runs, rows a rule moves report back only once the routing's step is done.
    void ApplyClosedPanelRules(TShowPanel closed);

    // One call of the routing from outside; the outermost one looks at the view again at its end
    // when rows changed while a closed panel's rules ran.
    class Step {
    public:
        explicit Step(SidePanelRouting& routing);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        SidePanelRouting& routing_;
    };

    SidePanelHost& host_;
    TShowPanel panel_ = spNone;
    TZB_Task* current_ = nullptr;
    QString shownUid_;
    bool columnVisible_ = false;
    bool settling_ = false; // the selection changes because the routing asked for it
    int steps_ = 0;         // calls from outside under way
    bool applyingRules_ = false;
    bool viewChangedLate_ = false; // the rows changed while the rules ran
};
