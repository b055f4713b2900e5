#pragma once

#include "lang/DateTime.h"

class TZB_Task;

// One of the ready-made views: which tasks the list shows. All switches start off.
class TZB_Filter {
public:
    bool OnlyCompleted = false;
    bool OnlyActive = false;
    bool OnlyImportant = false;
    bool OnlyPlanToPeriod = false;
    DateTime PlanToEnd; // latest planned completion shown; overdue tasks always pass
    bool OnlyTrello = false;
    DateTime DT_CompletedBegin; // completion period, both ends included
    DateTime DT_CompletedEnd;

    bool ShowThisTask(const TZB_Task* nTask) const;
};
