/*
 * Decides whether a task shows: the view's own filter rules first, and only an open search bar
 * then narrows further by the prepared text and each set toggle.
 */
#include "ui/logic/search/TaskSearch.h"

#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"

QString TaskSearch::PreparedText() const {
    if (!shown || text.trimmed().isEmpty())
        return {};
    return text.toUpper();
}

// Everything returns to its default except whether the bar is open.
void TaskSearch::Reset() {
    const bool open = shown;
    *this = TaskSearch();
    shown = open;
}

bool CheckTaskForShowNow(const TZB_Filter& view, const TZB_Task& task, const TaskSearch& search,
                         const QString& prepared) {
    if (!view.ShowThisTask(&task))
        return false;
    if (!search.shown)
        return true;
    // The stored title, not the display title with its repeat period.
    if (!prepared.isEmpty() && !task.fTitle.toUpper().contains(prepared))
        return false;
    if (search.onlyImportant && !task.fImportant)
        return false;
    if (search.byClient && task.fClient != search.client)
        return false;
    if (search.byCategory && task.fCategory != search.category)
        return false;
    // A task whose fAllSec is zero counts as having no time.
    if (search.onlyWithTime && task.fAllSec == 0)
        return false;
    return true;
}
