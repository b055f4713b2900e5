#pragma once

#include <functional>

class TZB_Task;

// Creates the next occurrence of a repeating task that was just completed. The repetition
// feature installs the routine at start-up; until then completing a repeating task creates nothing.
using TaskRenewalHandler = std::function<void(TZB_Task& completedTask)>;

// Installs the routine; an empty one switches renewal off.
void SetTaskRenewalHandler(TaskRenewalHandler handler);

void RenewRepeatingTask(TZB_Task& completedTask);
