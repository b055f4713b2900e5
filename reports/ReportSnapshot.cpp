/*
 * Copies what the reports need from the task store into plain values. Both Take overloads walk the
 * store's tasks in order and copy each through TaskOf; then they walk each category tree through
 * AddItems, which collects the items but not the folders, keyed by UID. The period overload keeps
 * only tasks that have an attempt counting in the period. CountsInPeriod and SecondsInPeriod then
 * work on these copies alone.
 */
#include "reports/ReportSnapshot.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "reports/ReportPeriod.h"

#include <algorithm>

namespace {

// The name the category lists show, without moving anything (the store is only read here).
QString FullName(const TZB_Main& store, const TZB_Category& item) {
    const TZB_Category* folder = store.GetCategoryByUID(item.fParentUID);
    // Only a real, non-system folder adds a prefix. The last check skips an item that names itself
    // as its parent. For example, item "Design" in folder "Work" gives "Work > Design".
    if (folder && folder->fIsFolder && !folder->fIsSystem && folder != &item)
        return folder->fTitle + QStringLiteral(" > ") + item.fTitle;
    return item.fTitle;
}

void AddItems(const TZB_Main& store, const TZB_Category& entry, QHash<QString, ReportCategory>& into) {
    if (!entry.fIsFolder) {
        // Items without a UID are skipped. If a UID appears more than once, the first one met in
        // fCatList order wins.
        if (!entry.fUID.isEmpty() && !into.contains(entry.fUID))
            into.insert(entry.fUID, {entry.fUID, entry.fTitle, FullName(store, entry), entry.IsClient()});
        return;
    }
    // A folder adds nothing itself; it only passes its sub-items down, to any depth.
    for (const auto& sub : entry.fSubItems)
        AddItems(store, *sub, into);
}

} // namespace

ReportTask ReportSnapshot::TaskOf(const TZB_Task& task) {
    ReportTask copy;
    copy.uid = task.fUID;
    copy.title = task.fTitle;
    // A task without a display title shows its plain title.
    copy.displayTitle = task.fTXT_Title.isEmpty() ? task.fTitle : task.fTXT_Title;
    copy.link = task.fLink;
    copy.client = task.fClient;
    copy.category = task.fCategory;
    copy.allSec = task.fAllSec;
    copy.attCount = task.fAttCount;
    copy.completed = task.fCompleted;
    copy.completedAt = task.fDT_Completed;
    copy.planToComplete = task.fPlanToComplete;
    copy.timeLimitMinutes = task.fTimeLimit;
    copy.attempts.reserve(static_cast<size_t>(task.fAttCount));
    task.fAttempts.ForEachFacts([&copy](const AttemptFacts& attempt) {
        // A fact with no seconds and a zero begin is treated as an empty slot and dropped. Deleted
        // attempts are kept; CountsInPeriod filters them later.
        if (attempt.seconds != 0 || !attempt.begin.IsZero())
            copy.attempts.push_back({attempt.begin, attempt.seconds, attempt.deleted});
    });
    return copy;
}

ReportSnapshot ReportSnapshot::Take(const TZB_Main& store) {
    ReportSnapshot snapshot;
    snapshot.tasks.reserve(store.fItems.size());
    for (const auto& task : store.fItems)
        snapshot.tasks.push_back(TaskOf(*task));
    for (const auto& entry : store.fCatList)
        AddItems(store, *entry, snapshot.categories);
    return snapshot;
}

ReportSnapshot ReportSnapshot::Take(const TZB_Main& store, const ReportPeriod& period) {
    ReportSnapshot snapshot;
    for (const auto& task : store.fItems) {
        bool inPeriod = false;
        task->fAttempts.ForEachFacts([&](const AttemptFacts& attempt) {
            // The check stops once one attempt counts, though ForEachFacts still visits the rest.
            inPeriod = inPeriod || CountsInPeriod({attempt.begin, attempt.seconds, attempt.deleted}, period);
        });
        if (inPeriod)
            snapshot.tasks.push_back(TaskOf(*task));
    }
    for (const auto& entry : store.fCatList)
        AddItems(store, *entry, snapshot.categories);
    return snapshot;
}

bool CountsInPeriod(const ReportAttempt& attempt, const ReportPeriod& period) {
    // Zero and negative lengths count nothing. The begin must lie between first and last, both
    // ends included.
    return !attempt.deleted && attempt.seconds > 0 && period.Contains(attempt.begin);
}

std::int64_t SecondsInPeriod(const ReportTask& task, const ReportPeriod& period) {
    std::int64_t seconds = 0;
    for (const ReportAttempt& attempt : task.attempts)
        if (CountsInPeriod(attempt, period))
            seconds += attempt.seconds;
    return seconds;
}

const ReportCategory* ReportSnapshot::Category(const QString& uid) const {
    const auto found = categories.constFind(uid);
    // The pointer stays valid only while `categories` is left unchanged.
    return found == categories.constEnd() ? nullptr : &found.value();
}
