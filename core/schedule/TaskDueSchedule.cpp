/*
 * Keeps the installed handler in a function-local static and forwards schedule and cancel requests
 * to it. A request whose function is empty does nothing.
 */
#include "core/schedule/TaskDueSchedule.h"

#include <utility>

namespace {

TaskDueHandler& Handler() {
    static TaskDueHandler handler;
    return handler;
}

} // namespace

void SetTaskDueHandler(TaskDueHandler handler) {
    Handler() = std::move(handler);
}

void ScheduleTaskDue(const QString& taskUid, DateTime due) {
    if (Handler().schedule)
        Handler().schedule(taskUid, due);
}

void CancelTaskDue(const QString& taskUid) {
    if (Handler().cancel)
        Handler().cancel(taskUid);
}
