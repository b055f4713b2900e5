/*
 * Works out which entries of the editor's limit and plan menus are marked for the task's current
 * values, and the moment each plan button sets. PlanMenuMarksFor compares the plan with every
 * button's moment from PlanButtonMoment, so both must be given the same `now`.
 */
#include "ui/logic/panels/TaskEditorMenus.h"

#include <algorithm>

LimitMenuMarks LimitMenuMarksFor(int limitMinutes) {
    LimitMenuMarks marks;
    if (limitMinutes == 0)
        return marks;
    const int hours = limitMinutes / 60;
    const bool onButton =
        std::find(kLimitHourButtons.begin(), kLimitHourButtons.end(), hours) != kLimitHourButtons.end();
    // 120 minutes gives hours 2, a button, with no remainder, so Standard with 2 marked. 90
    // minutes gives hours 1, but 90 % 60 = 30, so Custom with 1 marked. 180 minutes gives hours 3,
    // not a button, so Custom with none marked.
    marks.check = onButton && limitMinutes % 60 == 0 ? LimitCheck::Standard : LimitCheck::Custom;
    marks.markedHours = onButton ? hours : 0;
    return marks;
}

DateTime PlanButtonMoment(PlanButton button, DateTime now) {
    const int days = button.day == PlanDay::Tomorrow ? 1 : 0;
    // Tomorrow at 15 is the start of today, plus one day, plus 15 × MsPerHour.
    return now.StartOfDay().AddDays(days).AddMs(button.hour * DateTime::MsPerHour);
}

PlanMenuMarks PlanMenuMarksFor(DateTime plan, DateTime now) {
    PlanMenuMarks marks;
    if (plan.IsZero())
        return marks;
    // Today is tried before Tomorrow, and the first exact match wins.
    for (const PlanDay day : {PlanDay::Today, PlanDay::Tomorrow}) {
        for (const int hour : kPlanButtonHours) {
            const PlanButton button{day, hour};
            if (plan == PlanButtonMoment(button, now)) {
                marks.check = day == PlanDay::Today ? PlanCheck::Today : PlanCheck::Tomorrow;
                marks.marked = button;
                return marks;
            }
        }
    }
    marks.check = PlanCheck::Custom;
    return marks;
}
