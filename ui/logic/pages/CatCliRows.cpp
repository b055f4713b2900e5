/*
 * Builds the rows of the client and category chooser from the store's folders, and decides where
 * new and dropped items go and which entries may be changed. Tree membership is read from the
 * second character of an identifier, and the blank entries are told apart by identifier length
 * alone.
 */
#include "ui/logic/pages/CatCliRows.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"

namespace {

bool InTree(const QString& uid, bool isClient) {
    // Needs at least three characters; the second is 'L' for the client tree and 'T' for the
    // category tree.
    return uid.size() > 2 && uid[1] == (isClient ? u'L' : u'T');
}

} // namespace

std::vector<CatCliRow> BuildCatCliRows(const std::vector<std::unique_ptr<TZB_Category>>& folders,
                                       const CatCliRowRequest& request) {
    // Upper-cased once, so each title is compared without regard to case.
    const QString filter = request.filter.toUpper();
    std::vector<CatCliRow> rows;
    for (const auto& folder : folders) {
        if (!folder || !InTree(folder->fUID, request.isClient) || request.excluded.contains(folder->fUID))
            continue;
        // Remembered so a folder whose items were all filtered out can be taken back off.
        const std::size_t folderRow = rows.size();
        rows.push_back({folder.get(), true});
        for (const auto& item : folder->fSubItems) {
            if (!item || request.excluded.contains(item->fUID))
                continue;
            // An item of the other tree would be chosen as a value its tree does not know.
            if (!InTree(item->fUID, request.isClient))
                continue;
            if (!filter.isEmpty() && !item->fTitle.toUpper().contains(filter))
                continue;
            rows.push_back({item.get(), false});
        }
        // With a filter, a folder whose own row is still the last one kept no item and is dropped;
        // without a filter, empty folders stay. Example: filter "ac" over items "Acme" and "Bolt"
        // keeps the folder and "Acme".
        if (!filter.isEmpty() && rows.size() == folderRow + 1)
            rows.pop_back();
    }
    return rows;
}

QString NewItemParentUid(const TZB_Category* rowAbove, const TZB_Main& store, bool isClient) {
    const QString uid = !rowAbove ? QString() : rowAbove->fIsFolder ? rowAbove->fUID : rowAbove->fParentUID;
    // Only an identifier of four or more characters whose third is 'F' names a folder.
    if (uid.size() < 4 || uid[2] != u'F')
        return store.GetBlankCategory(true, isClient)->fUID;
    return uid;
}

TZB_Category* DropTargetFolder(const TZB_Category* target, const TZB_Main& store, bool isClient) {
    if (!target)
        return nullptr;
    TZB_Category* blank = store.GetBlankCategory(true, isClient);
    if (target->fIsFolder) {
        // By address: a second folder with the same identifier is still the one dropped on.
        for (const auto& folder : store.fCatList)
            if (folder.get() == target)
                return folder.get();
        return blank;
    }
    // An item whose parent is missing, or is not a folder, goes to the blank folder.
    TZB_Category* folder = store.GetCategoryByUID(target->fParentUID);
    return folder && folder->fIsFolder ? folder : blank;
}

bool CanRenameOrRemove(const TZB_Category* entry) {
    return entry && entry->fUID.size() >= 6 && !entry->fIsSystem;
}

bool CanDrag(const TZB_Category* entry) {
    return entry && !entry->fIsFolder && entry->fUID.size() > 6;
}
