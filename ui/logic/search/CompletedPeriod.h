#pragma once

#include "lang/DateTime.h"

#include <QString>

class TZB_Main;

// The periods the completed view can cover, in the order of the period popup.
enum class CompletedPeriodChoice { Day, Week, Month, SixMonths, Year, Full };

struct CompletedPeriod {
    DateTime begin;
    DateTime end;
};

// The period `choice` covers at `now`; `full` is what "all the time" stands for (the whole span
// the store's attempts cover). Each period ends at 23:59:59 of its last day.
CompletedPeriod CompletedPeriodAt(CompletedPeriodChoice choice, DateTime now, CompletedPeriod full);

// The same at the current clock; "all the time" asks `store` for its span.
CompletedPeriod CurrentCompletedPeriod(CompletedPeriodChoice choice, const TZB_Main& store);

// "dd.mm.yyyy dd.mm.yyyy", the text beside the search bar's period toggle.
QString CompletedPeriodText(const CompletedPeriod& period);
