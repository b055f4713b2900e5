#pragma once

#include "lang/DateTime.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>

class TZB_Task;

// The colour-label page's pattern: one character for each base label in the order yellow, blue,
// red, orange, black, sky, pink, lime, green, purple. "1" adds the label at the end unless the
// task has it, "0" removes it, any other character leaves it.
inline constexpr int LabelPatternLength = 10;

// One box of the label page: whether the user's choice counts for it (always for one task; for
// several, once the user changed it) and whether it is ticked.
struct LabelBoxState {
    bool touched = false;
    bool checked = false;
};

// The pattern the page's boxes give: "1" or "0" for a box that counts, "X" for one left alone.
QString LabelPatternFromBoxes(const std::array<LabelBoxState, LabelPatternLength>& boxes);

// Applies the pattern to every task that is not a Trello task (Trello keeps its cards' labels).
// Each task whose labels changed is marked modified at `now`; those tasks are answered.
QList<TZB_Task*> ApplyLabelPatternTo(const QList<TZB_Task*>& tasks, QStringView pattern, DateTime now);
