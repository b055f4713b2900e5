#pragma once

#include "lang/DateTime.h"

#include <QList>
#include <QStringView>

class TZB_Task;

// The colour-label page's pattern: one character for each base label in the order yellow, blue,
// red, orange, black, sky, pink, lime, green, purple. "1" adds the label at the end unless the
// task has it, "0" removes it, any other character leaves it.
inline constexpr int LabelPatternLength = 10;

// Applies the pattern to every task that is not a Trello task (Trello keeps its cards' labels).
// Each task whose labels changed is marked modified at `now`; those tasks are answered.
QList<TZB_Task*> ApplyLabelPatternTo(const QList<TZB_Task*>& tasks, QStringView pattern, DateTime now);
