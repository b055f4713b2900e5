// Groups, clients and categories in the settings file.
#include "core/settings/SettingsIniValues.h"
#include "core/settings/SettingsSections.h"
#include "core/store/TaskStore.h"
#include "core/text/DateStamp.h"
#include "lang/IniDocument.h"

namespace {

// Fixed section names: Groups maps group identifiers to titles, and ClientFolder and
// CategoryFolder map folder identifiers to titles; each folder then gets a section named by its
// own identifier that lists its items.
const QString kGroups = QStringLiteral("Groups");
const QString kClientFolder = QStringLiteral("ClientFolder");
const QString kCategoryFolder = QStringLiteral("CategoryFolder");
const QString kClient = QStringLiteral("Client");
const QString kCategory = QStringLiteral("Category");
const QString kSettingsSuffix = QStringLiteral("_st");

// Sections of entries that are gone: an identifier (21 characters) followed by "_st".
template <typename IsKnown>
void EraseOrphanSettingsSections(IniDocument& ini, QChar firstLetter, IsKnown&& isKnown) {
    // Matching names are collected first and erased in one call. A name matches when it has 24
    // characters, starts with the given letter and contains "_st", as a 21-character identifier
    // plus "_st" does; it goes only when its first 21 characters name no live entry.
    const QStringList sections = ini.Sections();
    QStringList gone;
    for (const QString& name : sections) {
        if (name.size() == 24 && name.startsWith(firstLetter) && name.contains(kSettingsSuffix) &&
            !isKnown(name.left(21)))
            gone.append(name);
    }
    ini.EraseSections(gone);
}

} // namespace

bool SaveGroupsSection(IniDocument& ini) {
    // The Groups index is rebuilt on every save, so groups deleted in memory drop out of it; with
    // no store it stays erased and the save still reports success.
    ini.EraseSection(kGroups);
    if (!TaskStore)
        return true;
    // Per-group "_st" sections are not erased wholesale, only those whose group is gone; the loop
    // below rewrites the rest.
    EraseOrphanSettingsSections(ini, u'G',
                                [](const QString& uid) { return TaskStore->GetGroupByUID(uid) != nullptr; });
    for (const auto& group : TaskStore->fGroups) {
        // The default group "GRP0" is built in, never stored.
        if (group->fUID.size() < 5)
            continue;
        // A refused identifier is logged and gets neither an index entry nor a fresh settings
        // section.
        if (!IsStorableIniKey(group->fUID)) {
            LogRefusedIniKey(group->fUID);
            continue;
        }
        ini.WriteString(kGroups, group->fUID, group->fTitle);
        // Each stored group gets its own "<uid>_st" section holding its colour and its
        // closed-on-start flag.
        const QString section = group->fUID + kSettingsSuffix;
        ini.WriteString(section, QStringLiteral("color"), group->fColorString);
        WriteIniBool(ini, section, QStringLiteral("closedonstart"), group->fClosedOnStart);
    }
    return true;
}

void LoadGroupsSection(const IniDocument& ini, SettingsLoadIssues& issues) {
    if (!TaskStore)
        return;
    bool bad = false;
    const QStringList keys = ini.Keys(kGroups);
    for (const QString& uid : keys) {
        // Identifiers under five characters are skipped, which matches the save, since it never
        // writes them.
        if (uid.size() < 5)
            continue;
        const QString section = uid + kSettingsSuffix;
        // A closedonstart value that is not a number sets bad and reads as false; all such damage
        // is reported once, after the loop.
        const bool closedOnStart = ReadIniBool(ini, section, QStringLiteral("closedonstart"), false, &bad);
        // A missing title reads as "-" and a missing colour as "none".
        TZB_Group* group =
            TZB_Group::CreateFast(uid, ini.ReadString(kGroups, uid, QStringLiteral("-")),
                                  ini.ReadString(section, QStringLiteral("color"), QStringLiteral("none")),
                                  closedOnStart, TaskStore);
        // A group the store does not create marks the Groups part as incomplete, and loading goes
        // on with the next key.
        if (!group) {
            issues.Incomplete(ssGroups);
            continue;
        }
        if (closedOnStart)
            group->fClosed = true;
    }
    if (bad)
        issues.Bad();
}

// All four index sections are rebuilt on every save, while each folder's own section is cleared
// and rewritten inside the loop.
bool SaveCategoriesSection(IniDocument& ini) {
    ini.EraseSection(kCategory);
    ini.EraseSection(kClient);
    ini.EraseSection(kClientFolder);
    ini.EraseSection(kCategoryFolder);
    if (!TaskStore)
        return true;
    EraseOrphanSettingsSections(
        ini, u'C', [](const QString& uid) { return TaskStore->GetCategoryByUID(uid) != nullptr; });
    for (const auto& folder : TaskStore->fCatList) {
        if (!folder->fIsFolder)
            continue;
        // A folder whose identifier matches a reserved section name would write its items into
        // that section, so it is refused like an unstorable key.
        if (!IsStorableIniKey(folder->fUID) || IsReservedSectionName(folder->fUID)) {
            LogRefusedIniKey(folder->fUID);
            continue;
        }
        // The second character picks the index: "CLG…" goes to ClientFolder, while "CTG…" or
        // anything else goes to CategoryFolder.
        const bool isClient = folder->fUID.size() > 3 && folder->fUID[1] == u'L';
        ini.WriteString(isClient ? kClientFolder : kCategoryFolder, folder->fUID, folder->fTitle);
        // Clearing the folder's section first keeps items removed in memory from lingering there.
        ini.EraseSection(folder->fUID);
        for (const auto& item : folder->fSubItems) {
            // The blank items "CLG0" and "CTG0" are built in, never stored.
            if (item->fUID.size() <= 5)
                continue;
            if (!IsStorableIniKey(item->fUID)) {
                LogRefusedIniKey(item->fUID);
                continue;
            }
            ini.WriteString(folder->fUID, item->fUID, item->fTitle);
        }
    }
    return true;
}

namespace {

// Reads one tree, clients when isClient is set and categories otherwise: folder identifiers come
// from the folder index, and each folder's items come from the section named by that identifier
// and are created under the folder's identifier.
void LoadTree(const IniDocument& ini, bool isClient, SettingsLoadIssues& issues, bool& bad) {
    const QString& folderSection = isClient ? kClientFolder : kCategoryFolder;
    const QString& itemSection = isClient ? kClient : kCategory;
    const QStringList folderKeys = ini.Keys(folderSection);
    for (const QString& folderUid : folderKeys) {
        // A reserved name cannot be a folder section, so it is skipped and counted as damage.
        if (IsReservedSectionName(folderUid)) {
            bad = true;
            continue;
        }
        TZB_Category* folder = nullptr;
        // Identifiers under six characters take the store's built-in blank folder instead of a new
        // one, so items listed under it still load.
        if (folderUid.size() < 6) {
            folder = TaskStore->GetBlankCategory(true, isClient);
        } else {
            const DateTime modified =
                ReadIniStamp(ini, folderUid + kSettingsSuffix, QStringLiteral("ModifiedTime"), &bad);
            folder = TaskStore->CreateCategory(folderUid,
                                               ini.ReadString(folderSection, folderUid, QStringLiteral("-")),
                                               QString(), isClient, modified);
        }
        if (!folder) {
            issues.Incomplete(ssCategory);
            continue;
        }
        const QStringList itemKeys = ini.Keys(folderUid);
        for (const QString& itemUid : itemKeys) {
            // Items under six characters are skipped; the save never writes items of five
            // characters or fewer.
            if (itemUid.size() < 6)
                continue;
            const DateTime modified = ReadIniStamp(ini, itemSection, itemUid + QStringLiteral("_mt"), &bad);
            if (!TaskStore->CreateCategory(itemUid, ini.ReadString(folderUid, itemUid, QStringLiteral("-")),
                                           folder->fUID, isClient, modified))
                issues.Incomplete(ssCategory);
        }
    }
}

} // namespace

void LoadCategoriesSection(const IniDocument& ini, SettingsLoadIssues& issues) {
    if (!TaskStore)
        return;
    bool bad = false;
    // Clients load before categories, and both share one damage flag, so damage in either tree is
    // reported once.
    LoadTree(ini, true, issues, bad);
    LoadTree(ini, false, issues, bad);
    if (bad)
        issues.Bad();
}
