#include "ui/logic/panels/SidePanelRouting.h"

#include "core/tasks/Task.h"

#include <utility>

namespace {

// The settings panel and the panels opened from it keep their place whatever the selection does.
bool SettingsFamily(TShowPanel panel) {
    return panel == spSettings || panel == spTrelloBoards || panel == spTrelloTasks || panel == spRulesEditor;
}

bool ChildOfSettings(TShowPanel panel) {
    return panel == spTrelloBoards || panel == spTrelloTasks || panel == spRulesEditor;
}

} // namespace

SeveralTasksCounts CountSeveralTasks(const QList<TZB_Task*>& tasks) {
    SeveralTasksCounts counts;
    for (const TZB_Task* task : tasks) {
        if (!task)
            continue;
        ++counts.count;
        counts.seconds += task->fAllSec;
        if (task->fCompleted)
            ++counts.completed;
    }
    return counts;
}

SidePanelRouting::Step::Step(SidePanelRouting& routing) : routing_(routing) {
    ++routing_.steps_;
}

SidePanelRouting::Step::~Step() {
    if (--routing_.steps_ == 0 && std::exchange(routing_.viewChangedLate_, false))
        routing_.ViewChanged();
}

TZB_Task* SidePanelRouting::ShownTask() const {
    if (!ShowsTask() || shownUid_.isEmpty())
        return nullptr;
    return host_.TaskByUID(shownUid_);
}

void SidePanelRouting::TaskPressed(TZB_Task* pressed) {
    if (!pressed) {
        current_ = nullptr;
        return;
    }
    const QList<TZB_Task*> selected = host_.SelectedTasks();
    if (selected.contains(pressed))
        current_ = pressed;
    else if (!selected.contains(current_))
        current_ = selected.isEmpty() ? nullptr : selected.first();
}

void SidePanelRouting::ForgetTask(const TZB_Task* task) {
    if (!task)
        return;
    const Step step(*this);
    if (current_ == task)
        current_ = nullptr;
    if (!ShowsTask() || task->fUID != shownUid_)
        return;
    // Forgotten first, so no rule is applied to a task on its way out; the editor is not
    // reopened behind its attempts panel, as the selection may still name the task.
    shownUid_.clear();
    Close(PanelCloser::Other, false);
}

void SidePanelRouting::ViewChanged() {
    if (applyingRules_) {
        viewChangedLate_ = true;
        return;
    }
    const Step step(*this);
    QList<TZB_Task*> selected = host_.SelectedTasks();
    if (ShowsTask()) {
        TZB_Task* shown = ShownTask();
        if (shown && !selected.contains(shown)) {
            settling_ = true;
            const bool kept = host_.KeepSelected(shown);
            settling_ = false;
            if (kept)
                selected = host_.SelectedTasks();
        }
        if (!shown || !selected.contains(shown)) {
            // A panel about a task nothing selects would act on it unseen.
            Close(PanelCloser::Other, false);
            return;
        }
        current_ = shown;
    }
    // A rebuild changes the selection quietly: the several-tasks panel follows what it left, so
    // it neither stays over nothing nor counts tasks no longer selected.
    if (panel_ == spMultiTasks)
        SelectionChanged();
    if (current_ && !selected.contains(current_))
        current_ = nullptr;
}

void SidePanelRouting::ShowPanel(TShowPanel panel) {
    const Step step(*this);
    switch (panel) {
    case spNone:
        HidePanel(PanelCloser::Other);
        return;
    case spEditTask:
        ShowEditor();
        return;
    case spAttTask: {
        // The attempts of the task the editor shows, whatever the selection says.
        TZB_Task* shown = ShownTask();
        HidePanel(PanelCloser::TaskList);
        if (shown)
            Open(spAttTask, shown);
        else
            OpenForSelection(spAttTask);
        return;
    }
    case spSettings:
    case spTrelloBoards:
    case spTrelloTasks:
    case spRulesEditor:
        HidePanel(PanelCloser::TaskList);
        columnVisible_ = true;
        panel_ = panel;
        host_.OpenPanel(panel, nullptr);
        return;
    case spMultiTasks:
        if (panel_ == spMultiTasks)
            return;
        HidePanel(PanelCloser::TaskList);
        columnVisible_ = true;
        panel_ = spMultiTasks;
        host_.OpenPanel(spMultiTasks, nullptr);
        return;
    }
}

void SidePanelRouting::ShowEditor() {
    if (SettingsFamily(panel_))
        return;
    const bool wasShown = panel_ == spEditTask;
    const bool noneBefore = panel_ == spNone;
    if (!wasShown)
        HidePanel(PanelCloser::TaskList);
    if (OpenForSelection(spEditTask) && noneBefore && host_.BoardInUse())
        host_.ScrollBoardToGroupOf(current_);
}

bool SidePanelRouting::OpenForSelection(TShowPanel panel) {
    const QList<TZB_Task*> selected = host_.SelectedTasks();
    if (selected.isEmpty()) {
        HidePanel(PanelCloser::Other);
        return false;
    }
    Open(panel, selected.first());
    return true;
}

void SidePanelRouting::Open(TShowPanel panel, TZB_Task* task) {
    current_ = task;
    shownUid_ = task->fUID;
    columnVisible_ = true;
    panel_ = panel;
    host_.OpenPanel(panel, task);
}

void SidePanelRouting::HidePanel(PanelCloser closer) {
    const Step step(*this);
    // A panel that follows at once takes the column; reopening the parent first would only
    // apply the editor's rules on the way.
    Close(closer, closer == PanelCloser::Other);
}

void SidePanelRouting::Close(PanelCloser closer, bool reopenParent) {
    if (host_.AppClosing())
        return;
    const TShowPanel closed = panel_;
    ApplyClosedPanelRules(closed);
    panel_ = spNone;
    current_ = nullptr;
    shownUid_.clear();
    columnVisible_ = closer == PanelCloser::TaskList;
    host_.ClosePanels(columnVisible_);
    if (!reopenParent)
        return;
    if (ChildOfSettings(closed))
        ShowPanel(spSettings);
    else if (closed == spAttTask)
        ShowEditor();
}

void SidePanelRouting::ApplyClosedPanelRules(TShowPanel closed) {
    // A rule may move the task: the rows that go or move change the selection, which would close
    // the panel, closing already, once more and run its rules again.
    const bool outer = std::exchange(applyingRules_, true);
    if (closed == spEditTask) {
        if (TZB_Task* shown = ShownTask())
            host_.ApplyRulesToTask(shown);
    }
    if (closed == spRulesEditor)
        host_.ApplyRulesToAllTasks();
    applyingRules_ = outer;
}

void SidePanelRouting::SelectionChanged() {
    if (settling_)
        return;
    if (applyingRules_) {
        viewChangedLate_ = true;
        return;
    }
    const Step step(*this);
    if (panel_ == spSettings || panel_ == spTrelloBoards || panel_ == spTrelloTasks)
        return;
    const QList<TZB_Task*> selected = host_.HasCurrentListBox() ? host_.SelectedTasks() : QList<TZB_Task*>();
    if (selected.isEmpty()) {
        HidePanel(PanelCloser::Other);
        return;
    }
    if (selected.size() == 1) {
        current_ = selected.first();
        // The editor refuses to open over the rules editor; the task waits for F2.
        ShowEditor();
        return;
    }
    // Several tasks wait while the rules editor is open, as they do over the settings panel.
    if (panel_ == spRulesEditor)
        return;
    if (panel_ != spMultiTasks)
        ShowPanel(spMultiTasks);
    host_.ShowSeveralTasksCounts(CountSeveralTasks(selected));
}

void SidePanelRouting::CloseTwice() {
    HidePanel(PanelCloser::Other);
    if (panel_ != spNone)
        HidePanel(PanelCloser::Other);
}

void SidePanelRouting::EditTaskKey() {
    const Step step(*this);
    if (panel_ == spEditTask || host_.DialogOpen() || !current_ || host_.SelectedTasks().size() > 1)
        return;
    CloseTwice();
    if (panel_ == spNone)
        ShowEditor();
}

void SidePanelRouting::OpenNoteKey() {
    if (!host_.HasCurrentListBox() || host_.DialogOpen() || host_.SelectedTasks().size() > 1)
        return;
    // While a panel shows a task, the note is that task's.
    TZB_Task* task = ShowsTask() ? ShownTask() : current_;
    if (task)
        host_.OpenNote(task);
}

void SidePanelRouting::SettingsLinkClicked() {
    const Step step(*this);
    if (panel_ == spSettings) {
        HidePanel(PanelCloser::Other);
        return;
    }
    if (panel_ != spNone)
        CloseTwice();
    ShowPanel(spSettings);
}
