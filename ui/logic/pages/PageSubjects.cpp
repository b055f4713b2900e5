/*
 * Remembers a page's tasks by UID and its attempt by address plus start and length. It resolves
 * them against the store when the answer arrives and drops whatever no longer exists.
 */
#include "ui/logic/pages/PageSubjects.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"

void PageSubjects::SetTasks(const QList<TZB_Task*>& tasks) {
    taskUids_.clear();
    for (const TZB_Task* task : tasks)
        if (task)
            taskUids_.append(task->fUID);
    // Resetting the attempt fields keeps an earlier attempt from outliving a switch to plain
    // tasks.
    attempt_ = nullptr;
    begin_ = DateTime();
    seconds_ = 0;
    complete_.reset();
}

void PageSubjects::SetAttempt(const TZB_Task& task, const TZB_Attempt* attempt) {
    taskUids_ = QStringList{task.fUID};
    attempt_ = attempt;
    begin_ = attempt ? attempt->dtBegin : DateTime();
    seconds_ = attempt ? attempt->iAllSec : 0;
    complete_.reset();
}

void PageSubjects::SetCompletion(const TZB_Task& task, bool complete) {
    // Clearing through SetTasks wipes any attempt before the single UID is set.
    SetTasks({});
    taskUids_ = QStringList{task.fUID};
    complete_ = complete;
}

QList<TZB_Task*> PageSubjects::Tasks(const TZB_Main& store) const {
    QList<TZB_Task*> tasks;
    for (const QString& uid : taskUids_)
        if (TZB_Task* task = store.GetTaskByUID(uid))
            tasks.append(task);
    return tasks;
}

std::optional<PageSubjects::AttemptSubject> PageSubjects::Attempt(const TZB_Main& store) const {
    if (taskUids_.size() != 1)
        return std::nullopt;
    TZB_Task* task = store.GetTaskByUID(taskUids_.first());
    if (!task)
        return std::nullopt;
    if (!attempt_)
        return AttemptSubject{task, nullptr};
    for (const auto& held : task->fAttempts) {
        // The address alone could match a new attempt placed in the same memory, so the start and
        // length must also still match.
        if (held.get() == attempt_ && held->dtBegin == begin_ && held->iAllSec == seconds_)
            return AttemptSubject{task, held.get()};
    }
    return std::nullopt;
}
