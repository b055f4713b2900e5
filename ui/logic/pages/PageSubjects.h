#pragma once

#include "lang/DateTime.h"

#include <QList>
#include <QStringList>

#include <optional>

class TZB_Attempt;
class TZB_Main;
class TZB_Task;

// What an open page or question was opened for, kept by identifier: its answer acts on these
// even when the selection, the side panel or the view moved on meanwhile (a scan's rebuild, a
// rule's move, the day change), and never on a task or an attempt that is gone.
class PageSubjects {
public:
    // The tasks the page acts on; no attempt.
    void SetTasks(const QList<TZB_Task*>& tasks);
    // `attempt` of `task`, or a new attempt of `task` when null.
    void SetAttempt(const TZB_Task& task, const TZB_Attempt* attempt);
    // The task a question about its completion was asked for, with the state the entry that
    // asked named (true: completed, false: open), which its answer gives it.
    void SetCompletion(const TZB_Task& task, bool complete);

    // Those of the tasks that still exist, in their order.
    QList<TZB_Task*> Tasks(const TZB_Main& store) const;

    struct AttemptSubject {
        TZB_Task* task = nullptr;
        TZB_Attempt* attempt = nullptr; // null: the page adds a new attempt
    };
    // The attempt's task and the attempt as they stand now; nothing when the task is gone or
    // the attempt is no longer one of its attempts.
    std::optional<AttemptSubject> Attempt(const TZB_Main& store) const;

    // The state the completion question was asked for; nothing for any other page.
    std::optional<bool> Completion() const { return complete_; }

private:
    QStringList taskUids_;
    // The attempt has no identifier of its own: its address among its task's attempts, with the
    // start and length it had, so that another attempt in a reused slot is not taken for it.
    const TZB_Attempt* attempt_ = nullptr;
    DateTime begin_;
    int seconds_ = 0;
    std::optional<bool> complete_;
};
