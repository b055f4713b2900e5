/*
 * Holds one process-wide renewal routine; renewing with none installed does nothing.
 */
#include "core/tasks/TaskRenewal.h"

#include <utility>

namespace {

TaskRenewalHandler& Handler() {
    static TaskRenewalHandler handler;
    return handler;
}

} // namespace

void SetTaskRenewalHandler(TaskRenewalHandler handler) {
    Handler() = std::move(handler);
}

void RenewRepeatingTask(TZB_Task& completedTask) {
    if (Handler())
        Handler()(completedTask);
}
