#pragma once

// Joins the tasks' due-time seam to the scheduler `Crone`: one self-removing once-element per
// task, keyed by the task's identifier. When it fires, the task's limits are recomputed and the
// store's NT_OnTaskLimit tells the window; a task that is gone by then is simply not found.
void InstallTaskDueCrones();
// Switches the seam off again (the elements already waiting stay with the scheduler).
void UninstallTaskDueCrones();
