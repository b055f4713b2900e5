/*
 * Checks the store's two category trees, clients and categories, which sit together in fCatList as
 * folders holding items, each tree with a system blank folder and a blank item. The fixture makes
 * a fresh TZB_Main the global TaskStore, switches the texts to English and records every requested
 * settings save, so tests can assert which save kinds an operation asks for. Tests build sample
 * trees with CreateCategory and tasks with AddTask. They then exercise lookup, creation, full
 * names, removal, bulk replacement, reparenting, sorting and the task resolvers, checking the tree
 * shape, the task fields and the save flags afterwards.
 */
#include "core/tasks/Category.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "lang/BuiltinLanguage.h"

#include "tests/support/TestApplication.h"
#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixed identifiers let expectations name entries. Each has 21 characters and the prefix
// CreateCategory gives its kind, as the creation test checks: CLF client folder, CLG client, CTF
// category folder, CTG category.
const char* const ClientFolderA = "CLF202403120900001111";
const char* const ClientA = "CLG202403120900002222";
const char* const ClientB = "CLG202403120900003333";
const char* const CategoryFolderA = "CTF202403120900004444";
const char* const CategoryA = "CTG202403120900005555";
// A well-formed client-folder identifier that no test creates, used wherever a parent or a task
// field must name no entry.
const char* const Missing = "CLF209912310000009999";

// Identifiers of a folder's items, in order.
QStringList ItemUids(const TZB_Category& folder) {
    QStringList uids;
    for (const auto& item : folder.fSubItems)
        uids.append(item->fUID);
    return uids;
}

// Identifiers of the store's top-level folders of both trees, in list order, for checking the
// shape of fCatList the way ItemUids checks a folder.
QStringList FolderUids(const TZB_Main& store) {
    QStringList uids;
    for (const auto& folder : store.fCatList)
        uids.append(folder->fUID);
    return uids;
}

class CategoryTest : public ::testing::Test {
protected:
    // Runs once before any fixture of the suite is built, so the application object exists before
    // the first store is constructed.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        SetAppTextsEn();
        store.UpdateLanguage(); // the store was made before the texts were set
        // Publishes this fixture's store as the global TaskStore for one test; TearDown resets it
        // to nullptr so nothing points at the destroyed member afterwards.
        TaskStore = &store;
        // Records each requested save kind instead of saving, so a test can compare savesQueued
        // with the exact sequence, e.g. a single ssCategory after a removal.
        SetSettingsSaveHandler([this](TSaveSettings kind) { savesQueued.push_back(kind); });
    }

    void TearDown() override {
        TaskStore = nullptr;
        SetSettingsSaveHandler({});
    }

    // Appends the task straight into fItems, so no save flag or save request comes from adding it.
    // The uid index is invalidated after the push so later lookups see the new task. The returned
    // pointer stays valid when fItems grows because the vector holds unique_ptrs.
    TZB_Task* AddTask(const char* uid, const char* client, const char* category) {
        auto task = std::make_unique<TZB_Task>();
        task->fUID = S(uid);
        task->fClient = S(client);
        task->fCategory = S(category);
        store.fItems.push_back(std::move(task));
        store.InvalidateUidIndex();
        return store.fItems.back().get();
    }

    // A client folder with two clients and a category folder with one category.
    void AddSampleTrees() {
        // Order matters: a folder must exist before its items name it as parent, or the item goes
        // to the blank folder of its tree instead, as the missing-folder cases below show.
        store.CreateCategory(S(ClientFolderA), S("Acme"), QString(), true);
        store.CreateCategory(S(ClientA), S("Alice"), S(ClientFolderA), true);
        store.CreateCategory(S(ClientB), S("Bob"), S(ClientFolderA), true);
        store.CreateCategory(S(CategoryFolderA), S("Work"), QString(), false);
        store.CreateCategory(S(CategoryA), S("Design"), S(CategoryFolderA), false);
    }

    // Save kinds requested during the current test, in request order.
    std::vector<TSaveSettings> savesQueued;
    // Built anew for each test, holding only the two blank folders and their blank items.
    TZB_Main store;
};

// A new store holds the category blank folder and then the client blank folder, each with its one
// blank item. The folders are system entries but the blank client is not. Switching to Russian and
// back retitles all four entries, so titles follow whatever texts are set when UpdateLanguage
// runs.
TEST_F(CategoryTest, StartsWithTheBlankEntriesInOrderAndNamesThemOnLanguageChange) {
    ASSERT_EQ(FolderUids(store), (QStringList{S("CTF0"), S("CLF0")}));
    EXPECT_EQ(ItemUids(*store.fCatList[0]), QStringList{S("CTG0")});
    EXPECT_EQ(ItemUids(*store.fCatList[1]), QStringList{S("CLG0")});
    EXPECT_TRUE(store.fBlankCategoryFolder->fIsSystem);
    EXPECT_TRUE(store.fBlankClientFolder->fIsSystem);
    EXPECT_FALSE(store.fBlankClient->fIsSystem);

    SetAppTextsRu();
    store.UpdateLanguage();
    EXPECT_EQ(store.fBlankClient->fTitle, S("По умолчанию"));
    SetAppTextsEn();
    store.UpdateLanguage();
    for (const TZB_Category* blank :
         {store.fBlankCategoryFolder, store.fBlankCategory, store.fBlankClientFolder, store.fBlankClient})
        EXPECT_EQ(blank->fTitle, S("Default"));
}

// Blank entries have short fixed identifiers. A bare prefix such as "CL" or "CLF", the empty
// string and an unused full identifier all give nullptr.
TEST_F(CategoryTest, FindsEntriesByIdentifier) {
    AddSampleTrees();
    struct Case {
        const char* uid;
        const char* expectedTitle; // nullptr: not found
    };
    const Case cases[] = {
        {"CLF0", "Default"}, {"CLG0", "Default"},       {"CTF0", "Default"},
        {"CL", nullptr},     {"CLF", nullptr},          {"", nullptr},
        {ClientA, "Alice"},  {CategoryFolderA, "Work"}, {Missing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        const TZB_Category* found = store.GetCategoryByUID(S(c.uid));
        if (!c.expectedTitle) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->fUID, S(c.uid));
        EXPECT_EQ(found->fTitle, S(c.expectedTitle));
    }
    // This compares pointers, not just field values: the store's blank members are the very
    // entries held in the trees.
    EXPECT_EQ(store.GetCategoryByUID(S("CLF0")), store.fBlankClientFolder);
    EXPECT_EQ(store.GetCategoryByUID(S("CLG0")), store.fBlankClient);
}

// New folders go to the end of fCatList with an empty parent, and new items go to the end of their
// parent's fSubItems. A parent that doesn't exist, or that belongs to the other tree, as with a
// client under a category folder, puts the item in its own tree's blank folder instead.
TEST_F(CategoryTest, CreateCategoryPlacesFoldersAndItems) {
    AddSampleTrees();
    struct Case {
        const char* name;
        const char* parent;
        bool isClient;
        bool expectFolder;
        const char* expectedParent; // the folder that must hold the item
        const char* expectedPrefix;
    };
    const Case cases[] = {
        {"client folder", "", true, true, "", "CLF"},
        {"category folder", "", false, true, "", "CTF"},
        {"client in its folder", ClientFolderA, true, false, ClientFolderA, "CLG"},
        {"category in its folder", CategoryFolderA, false, false, CategoryFolderA, "CTG"},
        {"client with a missing folder", Missing, true, false, "CLF0", "CLG"},
        {"category with a missing folder", "CTF209912310000009999", false, false, "CTF0", "CTG"},
        {"client under a category folder", CategoryFolderA, true, false, "CLF0", "CLG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With an empty identifier, CreateCategory generates a 21-character one carrying the
        // prefix of the requested kind.
        TZB_Category* entry = store.CreateCategory(QString(), S(c.name), S(c.parent), c.isClient);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->fIsFolder, c.expectFolder);
        EXPECT_FALSE(entry->fIsSystem);
        EXPECT_TRUE(entry->fUID.startsWith(S(c.expectedPrefix)));
        EXPECT_EQ(entry->fUID.size(), 21);
        EXPECT_EQ(entry->IsClient(), c.isClient);
        EXPECT_EQ(store.GetCategoryByUID(entry->fUID), entry);
        EXPECT_EQ(entry->fParentUID, S(c.expectedParent));
        if (c.expectFolder) {
            EXPECT_EQ(store.fCatList.back().get(), entry);
        } else {
            const TZB_Category* folder = store.GetCategoryByUID(S(c.expectedParent));
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(folder->fSubItems.back().get(), entry);
        }
    }
}

// Titles are cut to their first 100 characters with no ellipsis: 120 x's keep 100.
TEST_F(CategoryTest, CreateCategoryCutsTheTitleTo100) {
    const QString longTitle(120, u'x');
    EXPECT_EQ(store.CreateCategory(QString(), longTitle, QString(), true)->fTitle, QString(100, u'x'));
}

// GetFullName gives "folder > item" for an item in a named folder and just the title for a folder.
// An item in a blank folder also gets its title alone, so both the blank client and an item
// created under CLF0 leave out the blank folder's "Default".
TEST_F(CategoryTest, FullNameJoinsFolderAndItemTitles) {
    AddSampleTrees();
    TZB_Category* loose = store.CreateCategory(S("CLG202403120900006666"), S("Loose"), S("CLF0"), true);
    struct Case {
        TZB_Category* entry;
        const char* expected;
    };
    const Case cases[] = {
        {store.GetCategoryByUID(S(ClientFolderA)), "Acme"},
        {store.GetCategoryByUID(S(ClientA)), "Acme > Alice"},
        {store.GetCategoryByUID(S(CategoryA)), "Work > Design"},
        {store.fBlankClient, "Default"},
        {loose, "Loose"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.entry, nullptr);
        EXPECT_EQ(c.entry->GetFullName(), S(c.expected));
    }
}

// GetFullName repairs an item whose fParentUID names no folder. The item leaves its old folder's
// list, is appended to the blank client folder and gets CLF0 as parent. Lookup by identifier still
// returns the same object.
TEST_F(CategoryTest, FullNameMovesAnItemWhoseFolderIsGoneIntoTheBlankFolder) {
    AddSampleTrees();
    TZB_Category* alice = store.GetCategoryByUID(S(ClientA));
    // Only the field changes; alice is still in Acme's fSubItems, so the list and the field
    // disagree until GetFullName runs.
    alice->fParentUID = S(Missing);

    EXPECT_EQ(alice->GetFullName(), S("Alice"));
    EXPECT_EQ(alice->fParentUID, S("CLF0"));
    EXPECT_EQ(ItemUids(*store.fBlankClientFolder), (QStringList{S("CLG0"), S(ClientA)}));
    EXPECT_EQ(ItemUids(*store.GetCategoryByUID(S(ClientFolderA))), QStringList{S(ClientB)});
    EXPECT_EQ(store.GetCategoryByUID(S(ClientA)), alice);
}

// An entry made by CreateFull and held only by the test is in no tree, so GetFullName returns its
// title and leaves its parent field and the blank folder alone.
TEST_F(CategoryTest, FullNameOfAnItemTheStoreDoesNotOwnLeavesItAlone) {
    auto draft = TZB_Category::CreateFull(S(ClientA), S("Draft"), S(Missing));
    EXPECT_EQ(draft->GetFullName(), S("Draft"));
    EXPECT_EQ(draft->fParentUID, S(Missing));
    EXPECT_EQ(ItemUids(*store.fBlankClientFolder), QStringList{S("CLG0")});
}

// Removing a folder appends its items, in order, to the blank folder of the same tree. Tasks
// naming those items keep valid identifiers, so no task or store save flag is set, and exactly one
// ssCategory save is requested.
TEST_F(CategoryTest, RemovingAFolderKeepsItsItemsInTheBlankFolder) {
    AddSampleTrees();
    TZB_Task* task = AddTask("TSK1", ClientA, CategoryA);

    store.RemoveCategory(store.GetCategoryByUID(S(ClientFolderA)));

    EXPECT_EQ(store.GetCategoryByUID(S(ClientFolderA)), nullptr);
    EXPECT_EQ(FolderUids(store), (QStringList{S("CTF0"), S("CLF0"), S(CategoryFolderA)}));
    EXPECT_EQ(ItemUids(*store.fBlankClientFolder), (QStringList{S("CLG0"), S(ClientA), S(ClientB)}));
    const TZB_Category* alice = store.GetCategoryByUID(S(ClientA));
    ASSERT_NE(alice, nullptr);
    EXPECT_EQ(alice->fParentUID, S("CLF0"));
    EXPECT_EQ(task->fClient, S(ClientA));
    EXPECT_EQ(store.ClientOf(*task), alice);
    EXPECT_FALSE(task->fNeedToSave);
    EXPECT_FALSE(store.fNeedSaveTasks);
    EXPECT_EQ(savesQueued, std::vector<TSaveSettings>{ssCategory});
}

// Removing an item sets the matching field of every task that named it to its tree's blank item:
// CLG0 for clients, CTG0 for categories. Those tasks and the store are flagged for saving, and one
// ssCategory save is queued. Flags and recorded saves are reset for each case so the second case
// can't pass on the first one's leftovers.
TEST_F(CategoryTest, RemovingAnItemGivesItsTasksTheBlankItemOfItsTree) {
    AddSampleTrees();
    TZB_Task* aliceTask = AddTask("TSK1", ClientA, CategoryA);
    TZB_Task* bobTask = AddTask("TSK2", ClientB, CategoryA);
    struct Case {
        const char* uid;
        TZB_Task* changed;
        // Pointer to the task field the removal must rewrite, so one loop checks both trees.
        QString TZB_Task::*field;
        const char* blank;
    };
    const Case cases[] = {
        {ClientA, aliceTask, &TZB_Task::fClient, "CLG0"},
        {CategoryA, bobTask, &TZB_Task::fCategory, "CTG0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        for (const auto& task : store.fItems)
            task->fNeedToSave = false;
        store.fNeedSaveTasks = false;
        savesQueued.clear();

        store.RemoveCategory(store.GetCategoryByUID(S(c.uid)));

        EXPECT_EQ(store.GetCategoryByUID(S(c.uid)), nullptr);
        EXPECT_EQ(c.changed->*c.field, S(c.blank));
        EXPECT_TRUE(c.changed->fNeedToSave);
        EXPECT_TRUE(store.fNeedSaveTasks);
        EXPECT_EQ(savesQueued, std::vector<TSaveSettings>{ssCategory});
    }
    // Bob's task lost only its category; its client field, from the other tree, is untouched.
    EXPECT_EQ(bobTask->fClient, S(ClientB));
    EXPECT_EQ(ItemUids(*store.GetCategoryByUID(S(ClientFolderA))), QStringList{S(ClientB)});
    EXPECT_TRUE(store.GetCategoryByUID(S(CategoryFolderA))->fSubItems.empty());
}

// RemoveCategory ignores nullptr and each of the four blank entries, and asks for no save.
TEST_F(CategoryTest, NullAndBlankEntriesAreNeverRemoved) {
    for (TZB_Category* entry : {static_cast<TZB_Category*>(nullptr), store.fBlankClientFolder,
                                store.fBlankClient, store.fBlankCategoryFolder, store.fBlankCategory})
        store.RemoveCategory(entry);
    EXPECT_EQ(FolderUids(store), (QStringList{S("CTF0"), S("CLF0")}));
    EXPECT_EQ(store.GetCategoryByUID(S("CLG0")), store.fBlankClient);
    EXPECT_TRUE(savesQueued.empty());
}

// ReplaceCategory sets the source identifier to the target in the chosen field (client or
// category) of each task and returns how many tasks it changed. The cases run in order on the same
// tasks. After ClientA to ClientB (2 tasks), all three tasks hold ClientB, so ClientB to CLG0
// counts 3. No entries are created, so only the identifiers stored on tasks matter.
TEST_F(CategoryTest, ReplaceCategoryCountsTheTasksItChanges) {
    AddTask("TSK1", ClientA, CategoryA);
    AddTask("TSK2", ClientA, "CTG0");
    AddTask("TSK3", ClientB, CategoryA);
    struct Case {
        bool isClient;
        const char* source;
        const char* target;
        int expected;
    };
    const Case cases[] = {
        {true, ClientA, ClientB, 2},
        {true, ClientB, "CLG0", 3}, // includes the two just moved
        {false, CategoryA, "CTG0", 2},
        {false, ClientA, "CTG0", 0}, // a client identifier is no category
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(store.ReplaceCategory(c.isClient, S(c.source), S(c.target)), c.expected);
        // The store flag isn't reset between cases, so for the zero-count case this only shows
        // that it stays set.
        EXPECT_TRUE(store.fNeedSaveTasks);
    }
    for (const auto& task : store.fItems) {
        EXPECT_EQ(task->fClient, S("CLG0"));
        EXPECT_EQ(task->fCategory, S("CTG0"));
        EXPECT_TRUE(task->fNeedToSave);
    }
}

// ReplaceAllCategories takes every entry out of the given list and drops all old folders except
// the two blanks. A folder keeps its own sub-items, whose parent becomes that folder. A loose item
// joins the folder its parent field names, or the blank folder of its tree when that folder isn't
// among the new ones, as with Ivy and Orphan. An item whose identifier already sits in a blank
// folder keeps the existing entry, so "Kept again" doesn't replace "Kept".
TEST_F(CategoryTest, ReplaceAllCategoriesRebuildsTheTrees) {
    AddSampleTrees();
    const char* const keptInBlank = "CLG202403120900007777";
    store.CreateCategory(S(keptInBlank), S("Kept"), S("CLF0"), true);

    std::vector<std::unique_ptr<TZB_Category>> list;
    auto newFolder = TZB_Category::CreateFull(S("CLF202405010900001111"), S("Globex"), QString());
    newFolder->fSubItems.push_back(
        TZB_Category::CreateFull(S("CLG202405010900002222"), S("Gina"), QString()));
    list.push_back(std::move(newFolder));
    list.push_back(
        TZB_Category::CreateFull(S("CLG202405010900003333"), S("Hank"), S("CLF202405010900001111")));
    list.push_back(TZB_Category::CreateFull(S("CLG202405010900004444"), S("Ivy"), S(Missing)));
    list.push_back(TZB_Category::CreateFull(S("CTG202405010900005555"), S("Orphan"), S(CategoryFolderA)));
    list.push_back(TZB_Category::CreateFull(S(keptInBlank), S("Kept again"), S("CLF0")));

    store.ReplaceAllCategories(&list);

    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FolderUids(store), (QStringList{S("CTF0"), S("CLF0"), S("CLF202405010900001111")}));
    EXPECT_EQ(store.GetCategoryByUID(S(ClientA)), nullptr); // its folder went with the old tree
    const TZB_Category* globex = store.GetCategoryByUID(S("CLF202405010900001111"));
    ASSERT_NE(globex, nullptr);
    // Hank is appended after Globex's own sub-item Gina.
    EXPECT_EQ(ItemUids(*globex), (QStringList{S("CLG202405010900002222"), S("CLG202405010900003333")}));
    EXPECT_EQ(store.GetCategoryByUID(S("CLG202405010900002222"))->fParentUID, globex->fUID);
    EXPECT_EQ(ItemUids(*store.fBlankClientFolder),
              (QStringList{S("CLG0"), S(keptInBlank), S("CLG202405010900004444")}));
    EXPECT_EQ(store.GetCategoryByUID(S(keptInBlank))->fTitle, S("Kept"));
    EXPECT_EQ(store.GetCategoryByUID(S("CLG202405010900004444"))->fParentUID, S("CLF0"));
    TZB_Category* orphan = store.GetCategoryByUID(S("CTG202405010900005555"));
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->fParentUID, S("CTF0"));
    EXPECT_EQ(orphan->GetFullName(), S("Orphan"));

    // A null list leaves the three folders unchanged.
    store.ReplaceAllCategories(nullptr);
    EXPECT_EQ(store.fCatList.size(), 3u);
}

// UpdateCategoryParent moves an item from its folder's list to the end of the new folder's list,
// sets fParentUID and returns true. It returns false and changes nothing when given a folder as
// the item, an item as the target, or a folder of the other tree.
TEST_F(CategoryTest, UpdateCategoryParentMovesAnItemBetweenFolders) {
    AddSampleTrees();
    TZB_Category* alice = store.GetCategoryByUID(S(ClientA));
    TZB_Category* acme = store.GetCategoryByUID(S(ClientFolderA));

    EXPECT_TRUE(store.UpdateCategoryParent(alice, store.fBlankClientFolder));
    EXPECT_EQ(alice->fParentUID, S("CLF0"));
    EXPECT_EQ(ItemUids(*acme), QStringList{S(ClientB)});
    EXPECT_EQ(ItemUids(*store.fBlankClientFolder), (QStringList{S("CLG0"), S(ClientA)}));
    EXPECT_EQ(alice->GetFullName(), S("Alice"));

    // Refused: a folder as the item, an item as the folder, the other tree's folder.
    EXPECT_FALSE(store.UpdateCategoryParent(acme, store.fBlankClientFolder));
    // ClientB is an item, not a folder.
    EXPECT_FALSE(store.UpdateCategoryParent(alice, store.GetCategoryByUID(S(ClientB))));
    EXPECT_FALSE(store.UpdateCategoryParent(alice, store.fBlankCategoryFolder));
    EXPECT_EQ(alice->fParentUID, S("CLF0"));
    EXPECT_EQ(store.GetCategoryByUID(S(ClientA)), alice);
}

// SortCategories sorts the top-level folders of both trees together, and the items within each
// folder, by title without regard to case. So "Alpha" comes before "Default" and "zeta", and
// "Able" before "beta". Lookups by identifier still return the same objects afterwards.
TEST_F(CategoryTest, SortCategoriesOrdersItemsAndFoldersIgnoringCase) {
    TZB_Category* zeta = store.CreateCategory(QString(), S("zeta"), QString(), true);
    store.CreateCategory(QString(), S("Alpha"), QString(), false);
    store.CreateCategory(QString(), S("beta"), zeta->fUID, true);
    store.CreateCategory(QString(), S("Able"), zeta->fUID, true);

    store.SortCategories();

    QStringList titles;
    for (const auto& folder : store.fCatList)
        titles.append(folder->fTitle);
    // Both blank folders are titled "Default", so this check doesn't fix their order relative to
    // each other.
    EXPECT_EQ(titles, (QStringList{S("Alpha"), S("Default"), S("Default"), S("zeta")}));
    ASSERT_EQ(zeta->fSubItems.size(), 2u);
    EXPECT_EQ(zeta->fSubItems[0]->fTitle, S("Able"));
    EXPECT_EQ(zeta->fSubItems[1]->fTitle, S("beta"));
    EXPECT_EQ(store.GetCategoryByUID(zeta->fUID), zeta);
}

// ClientOf and CategoryOf return the entry a task names only when it is an item of the matching
// tree. An empty, short or unused identifier, an item of the other tree, or a folder gives that
// tree's blank item instead. The task's fields and its save flag stay as they were.
TEST_F(CategoryTest, ResolversFallBackToTheBlankItemWithoutRewritingTheTask) {
    AddSampleTrees();
    struct Case {
        const char* client;
        const char* category;
        const char* expectedClient;
        const char* expectedCategory;
    };
    const Case cases[] = {
        {ClientA, CategoryA, ClientA, CategoryA},
        {"", "", "CLG0", "CTG0"},
        {Missing, "CTG209912310000009999", "CLG0", "CTG0"},
        {CategoryA, ClientA, "CLG0", "CTG0"},             // the other tree's item
        {ClientFolderA, CategoryFolderA, "CLG0", "CTG0"}, // folders are no values
        {"CL", "C", "CLG0", "CTG0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        TZB_Task task;
        task.fClient = S(c.client);
        task.fCategory = S(c.category);
        ASSERT_NE(store.ClientOf(task), nullptr);
        ASSERT_NE(store.CategoryOf(task), nullptr);
        EXPECT_EQ(store.ClientOf(task)->fUID, S(c.expectedClient));
        EXPECT_EQ(store.CategoryOf(task)->fUID, S(c.expectedCategory));
        EXPECT_EQ(task.fClient, S(c.client));
        EXPECT_EQ(task.fCategory, S(c.category));
        EXPECT_FALSE(task.fNeedToSave);
    }
}

} // namespace
