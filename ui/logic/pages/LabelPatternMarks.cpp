/*
 * Derives the label page's starting ticks from the selected tasks and decides whether the page may
 * open at all.
 */
#include "ui/logic/pages/LabelPatternMarks.h"

#include "core/tasks/Task.h"

#include <iterator>

QString LabelPatternMarksOf(const QList<TZB_Task*>& tasks) {
    constexpr auto kCount = static_cast<qsizetype>(std::size(LabelPatternColors));
    QString pattern(kCount, u'0');
    for (const TZB_Task* task : tasks) {
        if (!task || task->fIsTrelloTask)
            continue;
        for (const TZB_ColorLabel* label : task->fLabColors) {
            if (!label || ShadeOf(label->Color) != LabelShade::Base)
                continue;
            for (qsizetype i = 0; i < kCount; ++i)
                if (LabelPatternColors[i] == label->Color)
                    pattern[i] = u'1';
        }
    }
    return pattern;
}

bool LabelPageOffered(const QList<TZB_Task*>& tasks) {
    if (tasks.isEmpty())
        return false;
    // Two or more tasks always offer the page, even when all of them are Trello tasks; a single
    // null or Trello task does not.
    return tasks.size() > 1 || (tasks.first() && !tasks.first()->fIsTrelloTask);
}
