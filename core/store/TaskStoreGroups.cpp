// The task store's groups and the display order of the list view.
#include "core/store/TaskStore.h"

#include "core/text/UniqueId.h"

#include <algorithm>

// Rebuilds when marked stale, or when fGroups has grown or shrunk since the last build without the
// index being told. With repeated uids, the first group wins.
void TZB_Main::RebuildGroupIndexIfStale() const {
    if (!groupIndexStale_ && groupIndexCount_ == fGroups.size())
        return;
    groupIndex_.clear();
    for (const auto& group : fGroups)
        if (!groupIndex_.contains(group->fUID))
            groupIndex_.insert(group->fUID, group.get());
    groupIndexCount_ = fGroups.size();
    groupIndexStale_ = false;
}

// An empty uid means the default group. A hit whose uid no longer matches the key triggers one
// rebuild and a second lookup.
TZB_Group* TZB_Main::GetGroupByUID(const QString& nUID) const {
    if (nUID.isEmpty())
        return GetDefaultGroup();
    RebuildGroupIndexIfStale();
    TZB_Group* found = groupIndex_.value(nUID, nullptr);
    if (found && found->fUID != nUID) {
        // An identifier changed without telling the index.
        groupIndexStale_ = true;
        RebuildGroupIndexIfStale();
        found = groupIndex_.value(nUID, nullptr);
    }
    return found;
}

// Null when no group carries FixedIdGroup's uid.
TZB_Group* TZB_Main::GetDefaultGroup() const {
    return GetGroupByUID(FixedIdGroup.toString());
}

TZB_Group* TZB_Main::AddGroup(std::unique_ptr<TZB_Group> nGroup) {
    if (!nGroup)
        return nullptr;
    TZB_Group* group = nGroup.get();
    fGroups.push_back(std::move(nGroup));
    // The index is updated in place only if it was fresh just before the push, that is, only if
    // its count is exactly one behind.
    if (!groupIndexStale_ && groupIndexCount_ + 1 == fGroups.size()) {
        if (!groupIndex_.contains(group->fUID))
            groupIndex_.insert(group->fUID, group);
        groupIndexCount_ = fGroups.size();
    }
    return group;
}

bool TZB_Main::RemoveGroup(TZB_Group* nGroup) {
    // The default group can never be removed.
    if (!nGroup || nGroup->fUID == FixedIdGroup)
        return false;
    const auto it = std::find_if(fGroups.begin(), fGroups.end(),
                                 [nGroup](const auto& group) { return group.get() == nGroup; });
    if (it == fGroups.end())
        return false;
    groupIndexStale_ = true;
    fGroups.erase(it);
    return true;
}

// An unknown group uid falls back to the default group.
TZB_Group* TZB_Main::GroupOf(const TZB_Task& task) const {
    TZB_Group* group = GetGroupByUID(task.fGroupID);
    return group ? group : GetDefaultGroup();
}

// Inserts the task just before the first entry starting with 'G' after its group's entry. For
// example, [Ga, t1, Gb] with a new task in Ga becomes [Ga, t1, new, Gb]. Tasks already listed or
// without a uid are skipped, and a group not in the list appends the task at the end.
void TZB_Main::MoveTaskInMainList(const TZB_Task* nTask) {
    if (!nTask || nTask->fUID.isEmpty() || fMainList.contains(nTask->fUID))
        return;
    const QString groupId = nTask->fGroupID.isEmpty() ? FixedIdGroup.toString() : nTask->fGroupID;
    const qsizetype groupAt = fMainList.indexOf(groupId);
    if (groupAt < 0) {
        fMainList.append(nTask->fUID);
        return;
    }
    for (qsizetype i = groupAt + 1; i < fMainList.size(); ++i) {
        if (fMainList.at(i).startsWith(u'G')) {
            fMainList.insert(i, nTask->fUID);
            return;
        }
    }
    fMainList.append(nTask->fUID);
}

// While holds are taken, any number of notices collapse into one waiting flag.
void TZB_Main::NoticeOrderChanged() {
    if (orderNoticeHolds_ > 0) {
        orderNoticeWaiting_ = true;
        return;
    }
    emit OrderChanged();
}

// Only the release that brings the holds to zero emits, and only if a notice arrived meanwhile. A
// release with no holds does nothing.
void TZB_Main::ReleaseOrderNotices() {
    if (orderNoticeHolds_ > 0 && --orderNoticeHolds_ == 0 && orderNoticeWaiting_) {
        orderNoticeWaiting_ = false;
        emit OrderChanged();
    }
}
