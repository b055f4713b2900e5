/*
 * A task passes only if it meets every filter switch that is on, and a null task never passes.
 */
#include "core/tasks/TaskFilter.h"

#include "core/tasks/Task.h"

bool TZB_Filter::ShowThisTask(const TZB_Task* nTask) const {
    if (!nTask)
        return false;
    if (OnlyActive && nTask->fCompleted)
        return false;
    if (OnlyCompleted && !nTask->fCompleted)
        return false;
    if (OnlyCompleted && (nTask->fDT_Completed < DT_CompletedBegin || nTask->fDT_Completed > DT_CompletedEnd))
        return false;
    if (OnlyImportant && !nTask->fImportant)
        return false;
    if (OnlyTrello && nTask->fLinkType != lnk_Trello)
        return false;
    // A zero planned completion fails. Anything up to PlanToEnd passes, so overdue tasks do too.
    if (OnlyPlanToPeriod && (nTask->fPlanToComplete.IsZero() || nTask->fPlanToComplete > PlanToEnd))
        return false;
    return true;
}
