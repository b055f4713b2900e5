/*
 * Turns the label page's boxes into a pattern string and applies that pattern to a task list,
 * answering only the tasks whose label list actually changed.
 */
#include "ui/logic/pages/LabelPattern.h"

#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "ui/logic/pages/LabelPatternMarks.h"

#include <iterator>

// Each pattern position indexes LabelPatternColors, so the table must hold exactly one colour per
// character.
static_assert(std::size(LabelPatternColors) == LabelPatternLength);

QString LabelPatternFromBoxes(const std::array<LabelBoxState, LabelPatternLength>& boxes) {
    QString pattern(LabelPatternLength, u'X');
    for (int i = 0; i < LabelPatternLength; ++i) {
        const LabelBoxState& box = boxes[static_cast<std::size_t>(i)];
        if (box.touched)
            pattern[i] = box.checked ? u'1' : u'0';
    }
    return pattern;
}

QList<TZB_Task*> ApplyLabelPatternTo(const QList<TZB_Task*>& tasks, QStringView pattern, DateTime now) {
    QList<TZB_Task*> changed;
    for (TZB_Task* task : tasks) {
        if (!task || task->fIsTrelloTask)
            continue;
        bool touched = false;
        // A pattern shorter than ten characters leaves the remaining labels alone, and a colour
        // with no label object is skipped.
        for (int i = 0; i < LabelPatternLength && i < pattern.size(); ++i) {
            TZB_ColorLabel* label = ColorLabelOf(LabelPatternColors[i]);
            if (!label)
                continue;
            // removeAll counts removals, so a "0" on a task that lacks the label does not count as
            // a change. For example, "1X0XXXXXXX" on a task holding only yellow changes nothing,
            // and that task is not answered.
            if (pattern[i] == u'0')
                touched |= task->fLabColors.removeAll(label) > 0;
            else if (pattern[i] == u'1' && !task->fLabColors.contains(label)) {
                task->fLabColors.append(label);
                touched = true;
            }
        }
        if (!touched)
            continue;
        // Without a store, the task is only flagged for saving.
        if (TaskStore)
            TaskStore->ModifiedTask(task, now);
        else
            task->fNeedToSave = true;
        changed.append(task);
    }
    return changed;
}
