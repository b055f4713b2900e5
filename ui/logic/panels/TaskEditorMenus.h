#pragma once

#include "lang/DateTime.h"

#include <array>
#include <optional>

// What the editor's limit and plan menus mark when they open, and the values their entries set.

// The hour buttons of the limit menu, in their order (two lines of five).
inline constexpr std::array<int, 10> kLimitHourButtons = {1, 2, 4, 8, 12, 16, 20, 30, 40, 60};

enum class LimitCheck { NoLimit, Standard, Custom };

struct LimitMenuMarks {
    LimitCheck check = LimitCheck::NoLimit;
    int markedHours = 0; // the button marked; 0: none
    bool operator==(const LimitMenuMarks&) const = default;
};

// The limit in minutes decides: 0 "No limit set"; a whole number of hours of a button "Standard
// limit"; anything else "Your limit value". The button of the limit's whole hours is marked.
LimitMenuMarks LimitMenuMarksFor(int limitMinutes);

// The plan menu's six buttons: today or tomorrow at 12:00, 15:00 or 18:00.
inline constexpr std::array<int, 3> kPlanButtonHours = {12, 15, 18};
enum class PlanDay { Today, Tomorrow };

struct PlanButton {
    PlanDay day = PlanDay::Today;
    int hour = 12;
    bool operator==(const PlanButton&) const = default;
};

enum class PlanCheck { NoDeadline, Today, Tomorrow, Custom };

struct PlanMenuMarks {
    PlanCheck check = PlanCheck::NoDeadline;
    std::optional<PlanButton> marked;
    bool operator==(const PlanMenuMarks&) const = default;
};

// The moment a button stands for, seconds 0, from the wall clock's `now`.
DateTime PlanButtonMoment(PlanButton button, DateTime now);
// No plan ticks "No deadline set"; a plan exactly at a button's moment marks that button and ticks
// its day; any other plan ticks "Your planned date".
PlanMenuMarks PlanMenuMarksFor(DateTime plan, DateTime now);
