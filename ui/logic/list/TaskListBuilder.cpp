/*
 * Builds the task list's rows for each view from the store. View 1 walks the main-list order,
 * adding group headers and the open tasks an OrderTaskPicker lets through, and then drops the
 * collected completed entries from the order. The other views filter every stored task and sort or
 * partition the result. For the completed view they also cut out one page, with month headers.
 * GroupSectionRows redoes one expanded section's block the same way.
 */
#include "ui/logic/list/TaskListBuilder.h"

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "lang/DateWords.h"
#include "ui/logic/list/OrderTaskPicker.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool IsGroupEntry(const QString& entry) {
    return entry.startsWith(u'G');
}

TaskListEntry TaskRowEntry(TZB_Task* task, TZB_Group* group) {
    return {TaskListEntryKind::Task, task, group, {}};
}

void AppendCompletedPage(const std::vector<TZB_Task*>& tasks, int page, TaskListBuild& build) {
    // Pages count from 1: page 2 covers tasks 100 to 199. A page past the end, or page 0 or below,
    // leaves first no lower than last, so nothing is added.
    const qsizetype first = qsizetype(page - 1) * CompletedPageSize;
    const qsizetype last = std::min<qsizetype>(first + CompletedPageSize, qsizetype(tasks.size()));
    // Zero matches no real month, so the page's first task gets a header even when the previous
    // page ended in the same month.
    int headerYear = 0;
    int headerMonth = 0;
    for (qsizetype i = std::max<qsizetype>(first, 0); i < last; ++i) {
        TZB_Task* task = tasks[size_t(i)];
        const DateTime done = task->fDT_Completed;
        // Tasks arrive newest first, so a header is added each time the month changes between
        // neighbours.
        if (done.Year() != headerYear || done.Month() != headerMonth) {
            headerYear = done.Year();
            headerMonth = done.Month();
            build.entries.push_back(
                {TaskListEntryKind::MonthHeader, nullptr, nullptr, MonthHeaderText(done)});
        }
        build.entries.push_back(TaskRowEntry(task, nullptr));
    }
}

} // namespace

QString MonthHeaderText(DateTime when) {
    return u"%1, %2"_s.arg(when.Year()).arg(MonthName(when.Month()));
}

// Matches the filter by identity against the shared view objects. Null or any other object gives
// All.
TaskView ViewOf(const TZB_Filter* filter) {
    if (filter && filter == FilterImportant)
        return TaskView::Important;
    if (filter && filter == FilterPlanWeek)
        return TaskView::PlanWeek;
    if (filter && filter == FilterPlanMonth)
        return TaskView::PlanMonth;
    if (filter && filter == FilterTrello)
        return TaskView::Trello;
    if (filter && filter == FilterCompleted)
        return TaskView::Completed;
    return TaskView::All;
}

TaskListBuild BuildMainList(TZB_Main& store, const TZB_Filter& view, const TaskSearch& search) {
    TaskListBuild build;
    // The order's size is an upper bound, since each entry yields at most one row.
    build.entries.reserve(size_t(store.fMainList.size()));
    OrderTaskPicker picker(view, search);
    TZB_Group* current = store.GetDefaultGroup();
    bool collapsed = false;
    for (const QString& entry : std::as_const(store.fMainList)) {
        if (entry.size() <= 3)
            continue;
        if (IsGroupEntry(entry)) {
            // An unknown group changes nothing: its tasks stay in the section above.
            if (TZB_Group* group = store.GetGroupByUID(entry)) {
                current = group;
                collapsed = group->fClosed;
                build.entries.push_back({TaskListEntryKind::GroupHeader, nullptr, group, {}});
            }
            continue;
        }
        // Entries of a collapsed block never reach the picker, so completed tasks there stay in
        // the order until a build sees them expanded.
        if (collapsed)
            continue;
        if (TZB_Task* task = picker.Pick(store, entry))
            build.entries.push_back(TaskRowEntry(task, current));
    }
    // The dropped identifiers are copied into the build before they leave the order, so the caller
    // learns which ones went.
    build.removedFromOrder = picker.Completed();
    DropFromOrder(store, build.removedFromOrder);
    return build;
}

TaskListBuild BuildFlatView(const TZB_Main& store, const TZB_Filter& view, TaskView kind,
                            const TaskSearch& search, int page) {
    TaskListBuild build;
    const QString prepared = search.PreparedText();
    std::vector<TZB_Task*> tasks;
    // Unlike view 1, this includes completed tasks whenever the view's check passes them.
    for (const auto& owned : store.fItems) {
        if (CheckTaskForShowNow(view, *owned, search, prepared))
            tasks.push_back(owned.get());
    }
    // Stable throughout, so equal dates keep store order and a rebuild never reshuffles rows.
    if (kind == TaskView::PlanWeek || kind == TaskView::PlanMonth) {
        // The date order replaces the important-first arrangement.
        std::stable_sort(tasks.begin(), tasks.end(), [](const TZB_Task* a, const TZB_Task* b) {
            return a->fPlanToComplete < b->fPlanToComplete;
        });
    } else if (kind == TaskView::Completed) {
        std::stable_sort(tasks.begin(), tasks.end(), [](const TZB_Task* a, const TZB_Task* b) {
            return a->fDT_Completed > b->fDT_Completed;
        });
    } else {
        // Important tasks come first, each part keeping store order: A, b, C with A and C
        // important gives A, C, b.
        std::stable_partition(tasks.begin(), tasks.end(), [](const TZB_Task* t) { return t->fImportant; });
    }
    // Counted before paging, so for view 6 this can exceed the number of rows on the page.
    build.allTasks = int(tasks.size());
    if (kind == TaskView::Completed) {
        AppendCompletedPage(tasks, page, build);
        return build;
    }
    build.entries.reserve(tasks.size());
    for (TZB_Task* task : tasks)
        build.entries.push_back(TaskRowEntry(task, nullptr));
    return build;
}

TaskListBuild BuildView(TZB_Main& store, const TZB_Filter& view, const TaskSearch& search, int page) {
    const TaskView kind = ViewOf(&view);
    if (kind == TaskView::All)
        return BuildMainList(store, view, search);
    return BuildFlatView(store, view, kind, search, page);
}

std::vector<TaskListEntry> GroupSectionRows(const TZB_Main& store, TZB_Group& group, const TZB_Filter& view,
                                            const TaskSearch& search) {
    std::vector<TaskListEntry> rows;
    const QString prepared = search.PreparedText();
    const QStringList& order = store.fMainList;
    QSet<const TZB_Task*> shown;
    // Starts right after the group's entry. If the group is not in the order, indexOf gives -1, i
    // starts at 0, and the i > 0 test ends the loop at once.
    for (qsizetype i = order.indexOf(group.fUID) + 1; i > 0 && i < order.size(); ++i) {
        // Any entry starting with 'G' ends the block, whether or not the store knows that group.
        if (IsGroupEntry(order.at(i)))
            break;
        TZB_Task* task = store.GetTaskByUID(order.at(i));
        // Completed tasks are skipped here but left in the order.
        if (task && !task->fCompleted && !shown.contains(task) &&
            CheckTaskForShowNow(view, *task, search, prepared)) {
            shown.insert(task);
            rows.push_back(TaskRowEntry(task, &group));
        }
    }
    return rows;
}
