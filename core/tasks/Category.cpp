/*
 * Builds category entries and their display names. An entry is a folder when the third character
 * of its identifier is "F". GetFullName looks up an item's folder in the global TaskStore and puts
 * the folder's title in front unless that folder is a blank one. An item whose folder is missing
 * is handed back to the store.
 */
#include "core/tasks/Category.h"

#include "core/store/TaskStore.h"

namespace {
// Blank items and blank folders ("CLG0", "CTF0" ...) are this short.
constexpr qsizetype BlankUidLimit = 5;
constexpr qsizetype BlankFolderUidLength = 4;
} // namespace

bool IsFolderUID(const QString& uid) {
    return uid.size() >= 3 && uid.at(2) == u'F';
}

std::unique_ptr<TZB_Category> TZB_Category::CreateFull(const QString& nUID, const QString& nTitle,
                                                       const QString& nParentUID) {
    auto entry = std::make_unique<TZB_Category>();
    entry->fUID = nUID;
    entry->fTitle = nTitle;
    entry->fParentUID = nParentUID;
    entry->fIsFolder = IsFolderUID(nUID);
    return entry;
}

bool TZB_Category::IsClient() const {
    return fUID.size() > 3 && fUID.at(1) == u'L';
}

void TZB_Category::UpdateIt(const QString& nTitle) {
    fTitle = nTitle;
}

QString TZB_Category::GetFullName() {
    if (fIsFolder)
        return fTitle;
    if (fUID.size() < BlankUidLimit && fParentUID.size() < BlankUidLimit)
        return fTitle;
    if (!TaskStore)
        return fTitle;

    TZB_Category* folder = TaskStore->GetCategoryByUID(fParentUID);
    if (!folder || !folder->fIsFolder) {
        TaskStore->MoveOrphanToBlankFolder(this);
        return fTitle;
    }
    // Blank folders have four-character identifiers, so their items show the title alone.
    if (folder->fUID.size() > BlankFolderUidLength)
        return folder->fTitle + QStringLiteral(" > ") + fTitle;
    return fTitle;
}
