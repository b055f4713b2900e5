// The task store's client and category trees.
#include "core/store/TaskStore.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/text/TextHelpers.h"
#include "core/text/UniqueId.h"
#include "lang/LangTexts.h"

#include <algorithm>

namespace {

constexpr int CategoryTitleLimit = 100;

// Case-insensitive title order for SortCategories; with std::stable_sort, entries whose titles
// compare equal keep their previous order.
bool TitleLess(const std::unique_ptr<TZB_Category>& a, const std::unique_ptr<TZB_Category>& b) {
    return a->fTitle.compare(b->fTitle, Qt::CaseInsensitive) < 0;
}

// Picks the identifier kind for a new uid from two flags: folder or item, and client tree or
// category tree.
QStringView NewUidPrefix(bool isFolder, bool isClient) {
    if (isFolder)
        return isClient ? IdKindClientFolder : IdKindCategoryFolder;
    return isClient ? IdKindClient : IdKindCategory;
}

// Where an item sits: its folder and its place in the folder's items.
struct ItemPlace {
    TZB_Category* folder = nullptr;
    std::vector<std::unique_ptr<TZB_Category>>::iterator it;
};

// Matches by address, not by uid, so an entry with the same uid at another address is not found.
// It returns false for a null folder, which is what GetCategoryByUID gives for an unknown parent,
// and writes place only on success.
bool FindIn(TZB_Category* folder, const TZB_Category* item, ItemPlace& place) {
    if (!folder)
        return false;
    auto& items = folder->fSubItems;
    const auto it =
        std::find_if(items.begin(), items.end(), [item](const auto& e) { return e.get() == item; });
    if (it == items.end())
        return false;
    place = {folder, it};
    return true;
}

// Looks only at the folder's direct items. ReplaceAllCategories uses it to drop a loose item whose
// uid the chosen folder already holds.
bool HasItemUid(const TZB_Category& folder, const QString& uid) {
    return std::any_of(folder.fSubItems.begin(), folder.fSubItems.end(),
                       [&uid](const auto& item) { return item->fUID == uid; });
}

} // namespace

namespace {

// The folder of the store that owns the item: the one its ParentUID names, else any.
bool FindItemPlace(const TZB_Main& store, const TZB_Category* item, ItemPlace& place) {
    // Tries the folder that fParentUID names first. If that uid is stale, it scans every top-level
    // folder. It returns false for an item that no folder of the store holds.
    if (FindIn(store.GetCategoryByUID(item->fParentUID), item, place))
        return true;
    return std::any_of(store.fCatList.begin(), store.fCatList.end(),
                       [&](const auto& folder) { return FindIn(folder.get(), item, place); });
}

} // namespace

// Builds one system folder with one item for categories and one for clients, and keeps pointers to
// all four. These are what GetBlankCategory returns, and RemoveCategory refuses them.
void TZB_Main::CreateBlankCategories() {
    auto makeBlank = [this](QStringView folderUid, QStringView itemUid) {
        auto folder = TZB_Category::CreateFull(folderUid.toString(), lib_lng_Global_Default, QString());
        folder->fIsSystem = true;
        auto item = TZB_Category::CreateFull(itemUid.toString(), lib_lng_Global_Default, folder->fUID);
        TZB_Category* itemPtr = item.get();
        folder->fSubItems.push_back(std::move(item));
        fCatList.push_back(std::move(folder));
        // The folder has been moved into fCatList, so its pointer is read from back(); the local
        // unique_ptr is null by now.
        return std::pair{fCatList.back().get(), itemPtr};
    };
    std::tie(fBlankCategoryFolder, fBlankCategory) = makeBlank(FixedIdCategoryFolder, FixedIdCategory);
    std::tie(fBlankClientFolder, fBlankClient) = makeBlank(FixedIdClientFolder, FixedIdClient);
    // The new folders were appended without touching the indexes, so the next lookup rebuilds
    // them.
    catIndexStale_ = true;
}

// When uids repeat, only the first folder or item in fCatList order is indexed, so lookups always
// resolve a repeated uid to that first entry.
void TZB_Main::RebuildCategoryIndexIfStale() const {
    if (!catIndexStale_)
        return;
    catFolderIndex_.clear();
    catItemIndex_.clear();
    for (const auto& folder : fCatList) {
        if (!catFolderIndex_.contains(folder->fUID))
            catFolderIndex_.insert(folder->fUID, folder.get());
        for (const auto& item : folder->fSubItems)
            if (!catItemIndex_.contains(item->fUID))
                catItemIndex_.insert(item->fUID, item.get());
    }
    catIndexStale_ = false;
}

TZB_Category* TZB_Main::GetCategoryByUID(const QString& nValue) const {
    // A uid of three characters or fewer reads as no entry, without touching the index.
    if (nValue.size() <= 3)
        return nullptr;
    RebuildCategoryIndexIfStale();
    // Folders and items sit in separate maps, and IsFolderUID chooses the map from the uid text
    // alone.
    const bool folder = IsFolderUID(nValue);
    TZB_Category* found = (folder ? catFolderIndex_ : catItemIndex_).value(nValue, nullptr);
    // A hit whose stored uid no longer matches the key means an fUID was changed in place. One
    // rebuild re-keys everything, and the second lookup may then return null.
    if (found && found->fUID != nValue) {
        // An identifier changed without telling the index.
        catIndexStale_ = true;
        RebuildCategoryIndexIfStale();
        found = (folder ? catFolderIndex_ : catItemIndex_).value(nValue, nullptr);
    }
    return found;
}

TZB_Category* TZB_Main::GetBlankCategory(bool nFolder, bool nIsClient) const {
    if (nFolder)
        return nIsClient ? fBlankClientFolder : fBlankCategoryFolder;
    return nIsClient ? fBlankClient : fBlankCategory;
}

// nFolder must not be null. Setting fParentUID lets FindItemPlace reach this folder directly
// later. The index is updated in place only while it is fresh; a stale index picks the item up at
// its next rebuild.
TZB_Category* TZB_Main::AdoptIntoFolder(std::unique_ptr<TZB_Category> nItem, TZB_Category* nFolder) {
    nItem->fParentUID = nFolder->fUID;
    TZB_Category* item = nItem.get();
    nFolder->fSubItems.push_back(std::move(nItem));
    if (!catIndexStale_ && !catItemIndex_.contains(item->fUID))
        catItemIndex_.insert(item->fUID, item);
    return item;
}

TZB_Category* TZB_Main::CreateCategory(const QString& nUID, const QString& nTitle, const QString& nParentUID,
                                       bool nIsClient, DateTime /*nModified*/) {
    auto entry = std::make_unique<TZB_Category>();
    // An empty parent uid makes a top-level folder; any other parent uid makes an item.
    entry->fIsFolder = nParentUID.isEmpty();
    entry->fParentUID = nParentUID;
    entry->fTitle = nTitle;
    TruncateText(entry->fTitle, CategoryTitleLimit, false);

    entry->fUID = nUID;
    // Only an empty nUID gets a generated uid. Generated uids are retried until GetCategoryByUID
    // finds nothing under them. A non-empty nUID is kept as given.
    while (entry->fUID.isEmpty()) {
        entry->fUID = MakeUniqueID(NewUidPrefix(entry->fIsFolder, nIsClient));
        if (GetCategoryByUID(entry->fUID))
            entry->fUID.clear();
    }

    if (entry->fIsFolder) {
        TZB_Category* folder = entry.get();
        fCatList.push_back(std::move(entry));
        // Same rule as in AdoptIntoFolder: a fresh index gets the folder now, a stale one at its
        // rebuild.
        if (!catIndexStale_ && !catFolderIndex_.contains(folder->fUID))
            catFolderIndex_.insert(folder->fUID, folder);
        return folder;
    }

    // A parent that is no folder of the same tree would put the item out of reach of its tree.
    TZB_Category* folder = GetCategoryByUID(nParentUID);
    // For example, a client item whose parent uid names a category folder goes to the blank client
    // folder instead.
    if (!folder || !folder->fIsFolder || folder->IsClient() != nIsClient)
        folder = GetBlankCategory(true, nIsClient);
    return AdoptIntoFolder(std::move(entry), folder);
}

void TZB_Main::RemoveCategory(TZB_Category* nRemove) {
    if (!nRemove)
        return;
    // The blank entries stand for every unknown identifier: they stay.
    if (nRemove->fIsSystem || nRemove == fBlankClient || nRemove == fBlankCategory)
        return;

    // Records whether any task was rewritten, so that MarkForSaving runs only then.
    bool taskChanged = false;
    // A folder is freed only if fCatList owns it. Its items move, uids unchanged, to the blank
    // folder of the same tree, so tasks that name them still resolve.
    if (nRemove->fIsFolder) {
        const auto it = std::find_if(fCatList.begin(), fCatList.end(),
                                     [nRemove](const auto& folder) { return folder.get() == nRemove; });
        if (it == fCatList.end())
            return; // not ours to free
        // Ownership leaves fCatList before the erase, so the folder stays alive while its items
        // are moved out.
        std::unique_ptr<TZB_Category> folder = std::move(*it);
        fCatList.erase(it);
        TZB_Category* blankFolder = GetBlankCategory(true, folder->IsClient());
        for (auto& item : folder->fSubItems) {
            item->fParentUID = blankFolder->fUID;
            blankFolder->fSubItems.push_back(std::move(item));
        }
        // Only moved-from null pointers are left here.
        folder->fSubItems.clear();
    } else {
        // Every task that names the item is pointed at the blank item of the same tree and flagged
        // for saving.
        const bool isClient = nRemove->IsClient();
        // A reference into the blank item, which RemoveCategory never frees, so it stays valid
        // through the loop.
        const QString& blankUid = GetBlankCategory(false, isClient)->fUID;
        for (const auto& task : fItems) {
            QString& value = isClient ? task->fClient : task->fCategory;
            if (value == nRemove->fUID) {
                value = blankUid;
                task->fNeedToSave = true;
                taskChanged = true;
            }
        }
        // Only an item the store owns is freed; a draft stays with its owner.
        if (ItemPlace place; FindItemPlace(*this, nRemove, place))
            place.folder->fSubItems.erase(place.it);
    }
    // The indexes may hold the freed pointer, so both branches mark them stale.
    catIndexStale_ = true;
    if (taskChanged)
        MarkForSaving();
    // The settings save is queued whether or not any task changed.
    QueueSettingsSave(ssCategory);
}

// Rewrites only the tasks' references; the category entries are left as they are. It returns how
// many tasks changed and calls MarkForSaving even when none did.
int TZB_Main::ReplaceCategory(bool IsClient, const QString& nSource, const QString& nNew) {
    int changed = 0;
    for (const auto& task : fItems) {
        QString& value = IsClient ? task->fClient : task->fCategory;
        if (value == nSource) {
            value = nNew;
            task->fNeedToSave = true;
            ++changed;
        }
    }
    MarkForSaving();
    return changed;
}

// Takes ownership of the folders in nNewList and puts them in place of every non-system folder,
// then empties the list. A null list changes nothing.
void TZB_Main::ReplaceAllCategories(std::vector<std::unique_ptr<TZB_Category>>* nNewList) {
    if (!nNewList)
        return;
    // System folders stay, so the blank pointers remain valid.
    fCatList.erase(std::remove_if(fCatList.begin(), fCatList.end(),
                                  [](const auto& folder) { return !folder->fIsSystem; }),
                   fCatList.end());
    catIndexStale_ = true;
    // Rebuilt now so the index holds only the kept folders and their items; the loop below adds to
    // it directly.
    RebuildCategoryIndexIfStale();

    std::vector<std::unique_ptr<TZB_Category>> looseItems;
    for (auto& entry : *nNewList) {
        if (!entry)
            continue;
        // Top-level items wait until every folder is in place, then are placed by their parent
        // uid.
        if (!entry->fIsFolder) {
            looseItems.push_back(std::move(entry));
            continue;
        }
        // A second folder with a kept folder's identifier would split that folder in two.
        if (catFolderIndex_.contains(entry->fUID)) {
            for (auto& item : entry->fSubItems)
                looseItems.push_back(std::move(item));
            continue;
        }
        catFolderIndex_.insert(entry->fUID, entry.get());
        for (const auto& item : entry->fSubItems) {
            // Each item's parent uid is rewritten to name the folder that actually holds it.
            item->fParentUID = entry->fUID;
            if (!catItemIndex_.contains(item->fUID))
                catItemIndex_.insert(item->fUID, item.get());
        }
        fCatList.push_back(std::move(entry));
    }
    nNewList->clear();

    // An item goes to the folder its fParentUID names when that is a folder of its own tree, else
    // to its blank folder. If the target already holds its uid, the item is freed along with
    // looseItems.
    for (auto& item : looseItems) {
        TZB_Category* folder = GetCategoryByUID(item->fParentUID);
        if (!folder || !folder->fIsFolder || folder->IsClient() != item->IsClient())
            folder = GetBlankCategory(true, item->IsClient());
        if (!HasItemUid(*folder, item->fUID))
            AdoptIntoFolder(std::move(item), folder);
    }
}

// Refuses null arguments, a folder as nCat, a target that is no folder, a target from the other
// tree, and any item no folder of the store owns. It returns true even when the item is already in
// nNewFolder.
bool TZB_Main::UpdateCategoryParent(TZB_Category* nCat, TZB_Category* nNewFolder) {
    if (!nCat || !nNewFolder || nCat->fIsFolder || !nNewFolder->fIsFolder ||
        nCat->IsClient() != nNewFolder->IsClient())
        return false;
    // Only an item a folder of the store owns can move.
    ItemPlace place;
    if (!FindItemPlace(*this, nCat, place))
        return false;
    if (place.folder != nNewFolder) {
        std::unique_ptr<TZB_Category> item = std::move(*place.it);
        place.folder->fSubItems.erase(place.it);
        nNewFolder->fSubItems.push_back(std::move(item));
        catIndexStale_ = true;
    }
    // Set even when nothing moved, which corrects a stale parent uid that the fallback scan in
    // FindItemPlace got past.
    nCat->fParentUID = nNewFolder->fUID;
    return true;
}

// Folders stay where they are. For an item no folder owns, UpdateCategoryParent returns false and
// nothing changes.
void TZB_Main::MoveOrphanToBlankFolder(TZB_Category* nItem) {
    if (!nItem || nItem->fIsFolder)
        return;
    // An item the store does not own (a chooser's draft) is left to its owner.
    UpdateCategoryParent(nItem, GetBlankCategory(true, nItem->IsClient()));
}

// Sorts the items inside each folder, then the folders themselves, blank system folders included.
void TZB_Main::SortCategories() {
    for (const auto& folder : fCatList)
        std::stable_sort(folder->fSubItems.begin(), folder->fSubItems.end(), TitleLess);
    std::stable_sort(fCatList.begin(), fCatList.end(), TitleLess);
    catIndexStale_ = true;
}

// Gives the blank client when the task's uid is unknown, names a folder or names a category item.
TZB_Category* TZB_Main::ClientOf(const TZB_Task& task) const {
    TZB_Category* entry = GetCategoryByUID(task.fClient);
    return entry && !entry->fIsFolder && entry->IsClient() ? entry : fBlankClient;
}

// Gives the blank category when the uid is unknown, names a folder or names a client item.
TZB_Category* TZB_Main::CategoryOf(const TZB_Task& task) const {
    TZB_Category* entry = GetCategoryByUID(task.fCategory);
    return entry && !entry->fIsFolder && !entry->IsClient() ? entry : fBlankCategory;
}
