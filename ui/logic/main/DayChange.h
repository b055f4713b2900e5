#pragma once

#include "lang/DateTime.h"

#include <cstdint>

// The values the day change renews.

// 23:59:59 of the Sunday of the Monday-first week holding `now`: the end of the week view.
DateTime PlanWeekEnd(DateTime now);
// 23:59:59 of the last day of the month holding `now`: the end of the month view.
DateTime PlanMonthEnd(DateTime now);
// An attempt's seconds cut so that it ends by 23:59:59 of the day it began. The day change can
// fire late (after a suspend over midnight, say); the attempt it stops must not run into the
// next day.
std::int32_t SecondsWithinItsDay(DateTime begin, std::int32_t seconds);
