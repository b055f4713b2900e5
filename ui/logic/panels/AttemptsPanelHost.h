#pragma once

class TZB_Attempt;
class TZB_Task;

// What the attempts panel asks of the window: the pages it opens and the parts of the window
// that follow a changed attempt.
class AttemptsPanelHost {
public:
    virtual ~AttemptsPanelHost() = default;

    // The attempt editor for `attempt` of `task`, or for a new attempt of `task` when null.
    virtual void OpenAttemptEditor(TZB_Task& task, TZB_Attempt* attempt) = 0;
    // The page that asks which task `attempt` of `task` moves to.
    virtual void ChooseMoveTarget(TZB_Task& task, TZB_Attempt& attempt) = 0;
    // An attempt of `task` was ignored or taken into account again (already stored): the task's
    // row and today's total follow.
    virtual void AttemptCountChanged(TZB_Task& task) = 0;
};
