/*
 * Tests the client and category chooser logic. The fixture builds two trees of folders and items,
 * plus blank entries, in a temporary store. The tests check the rows built for a tree under
 * exclusion and filter, and where a new or dragged item goes. They check which entries may be
 * renamed, removed or dragged, and what removing a folder or item does to its items and to tasks.
 * They also check that a damaged settings file loads, lists, deletes and saves without losing
 * entries, and how a chosen value is applied to tasks. One test swaps the global TaskStore for a
 * fresh store and puts it back.
 */
#include "ui/logic/pages/CatCliRows.h"

#include "ui/logic/pages/CatCliChoice.h"
#include "ui/logic/pages/DialogState.h"

#include "core/settings/SettingsSections.h"
#include "core/tasks/Category.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/IniDocument.h"

#include "tests/support/TempStoreFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixed UIDs keep test data and expectations stable. The "CL" ones go into the client tree and the
// "CT" ones into the category tree, as the last CreateCategory argument below shows.
const QString AcmeFolder = u"CLF202403120900001111"_s;
const QString HomeFolder = u"CLF202403120900002222"_s;
const QString EmptyFolder = u"CLF202403120900003333"_s;
const QString Alice = u"CLG202403120900004444"_s;
const QString Abby = u"CLG202403120900005555"_s;
const QString Bob = u"CLG202403120900006666"_s;
const QString WorkFolder = u"CTF202403120900007777"_s;
const QString Coding = u"CTG202403120900008888"_s;

class CatCliRowsTest : public TempStoreFixture {
protected:
    // The Empty folder has no items, so the tests can see that folders stay listed unless a filter
    // drops them.
    void SetUp() override {
        TempStoreFixture::SetUp();
        store_.CreateCategory(AcmeFolder, u"Acme"_s, QString(), true);
        store_.CreateCategory(HomeFolder, u"Home"_s, QString(), true);
        store_.CreateCategory(EmptyFolder, u"Empty"_s, QString(), true);
        store_.CreateCategory(Alice, u"Alice"_s, AcmeFolder, true);
        store_.CreateCategory(Abby, u"abby"_s, HomeFolder, true);
        store_.CreateCategory(Bob, u"Bob"_s, HomeFolder, true);
        store_.CreateCategory(WorkFolder, u"Work"_s, QString(), false);
        store_.CreateCategory(Coding, u"Coding"_s, WorkFolder, false);
        // The blank entries' title depends on the language the store was made under.
        for (bool folder : {true, false})
            for (bool client : {true, false})
                store_.GetBlankCategory(folder, client)->fTitle = u"Default"_s;
        // Sorting here sets the row order checked below: titles in order regardless of case, so
        // "abby" comes before "Bob".
        store_.SortCategories();
    }

    // The rows as "F:title" and "I:title"; the blank entries as "blank".
    QStringList Rows(const CatCliRowRequest& request) const {
        QStringList out;
        for (const CatCliRow& row : BuildCatCliRows(store_.fCatList, request))
            out << (row.isFolder ? u"F:"_s : u"I:"_s) +
                       (row.entry->fUID.size() <= 4 ? u"blank"_s : row.entry->fTitle);
        return out;
    }

    TZB_Category* Entry(const QString& uid) const { return store_.GetCategoryByUID(uid); }
};

TEST_F(CatCliRowsTest, RowsFollowTreeExclusionAndFilter) {
    struct Case {
        const char* name;
        CatCliRowRequest request;
        QStringList rows;
    };
    // A request holds the tree flag, the excluded UIDs and the filter. Excluding HomeFolder drops
    // its items too. With filter "ab", Home stays only because abby matches, while Acme and Empty
    // are dropped. The filter "B" matches "Bob" once abby is excluded.
    const Case cases[] = {
        {"client tree, empty folders kept",
         {true, {}, {}},
         {u"F:Acme"_s, u"I:Alice"_s, u"F:blank"_s, u"I:blank"_s, u"F:Empty"_s, u"F:Home"_s, u"I:abby"_s,
          u"I:Bob"_s}},
        {"category tree", {false, {}, {}}, {u"F:blank"_s, u"I:blank"_s, u"F:Work"_s, u"I:Coding"_s}},
        {"excluded item and folder",
         {true, {Alice, HomeFolder}, {}},
         {u"F:Acme"_s, u"F:blank"_s, u"I:blank"_s, u"F:Empty"_s}},
        {"filter in any case drops folders without a match", {true, {}, u"ab"_s}, {u"F:Home"_s, u"I:abby"_s}},
        {"filter and exclusion together", {true, {Abby}, u"B"_s}, {u"F:Home"_s, u"I:Bob"_s}},
        {"filter matching nothing", {true, {}, u"zz"_s}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.request), c.rows) << c.name;
}

TEST_F(CatCliRowsTest, NewItemGoesIntoTheFolderOfTheRowAbove) {
    // An item whose parent is another item, not a folder.
    TZB_Category wrongKind;
    wrongKind.fUID = u"CLG202403120900009999"_s; // an item whose parent names no folder
    wrongKind.fParentUID = Alice;
    // Every case without a usable folder above falls back to the blank folder of the client tree,
    // "CLF0"; the category tree's fallback is "CTF0".
    const struct {
        const char* name;
        const TZB_Category* above;
        QString parent;
    } cases[] = {
        {"folder row above", Entry(HomeFolder), HomeFolder},
        {"item row above", Entry(Bob), HomeFolder},
        {"no row above", nullptr, u"CLF0"_s},
        {"top header (no data)", nullptr, u"CLF0"_s},
        {"parent that is no folder", &wrongKind, u"CLF0"_s},
        {"blank item above", store_.GetBlankCategory(false, true), u"CLF0"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewItemParentUid(c.above, store_, true), c.parent) << c.name;
    EXPECT_EQ(NewItemParentUid(nullptr, store_, false), u"CTF0"_s);
}

// A folder is its own drop target and an item drops into its parent. An item with no parent goes
// to the blank client folder, and null stays null.
TEST_F(CatCliRowsTest, DropTargetAndWhatMayBeEdited) {
    EXPECT_EQ(DropTargetFolder(Entry(HomeFolder), store_, true), Entry(HomeFolder));
    EXPECT_EQ(DropTargetFolder(Entry(Alice), store_, true), Entry(AcmeFolder));
    TZB_Category loose;
    loose.fUID = u"CLG202403120900009999"_s;
    EXPECT_EQ(DropTargetFolder(&loose, store_, true), store_.GetBlankCategory(true, true));
    EXPECT_EQ(DropTargetFolder(nullptr, store_, true), nullptr);

    // Blank entries may not be edited or dragged, folders may be edited but not dragged, and items
    // allow both.
    const struct {
        const TZB_Category* entry;
        bool edit;
        bool drag;
    } cases[] = {
        {store_.GetBlankCategory(true, true), false, false},
        {store_.GetBlankCategory(false, true), false, false},
        {Entry(AcmeFolder), true, false},
        {Entry(Alice), true, true},
        {nullptr, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanRenameOrRemove(c.entry), c.edit) << (c.entry ? c.entry->fUID : u"none"_s).toStdString();
        EXPECT_EQ(CanDrag(c.entry), c.drag) << (c.entry ? c.entry->fUID : u"none"_s).toStdString();
    }
}

TEST_F(CatCliRowsTest, DeletedFolderHandsItsItemsToTheBlankFolderAndTasksKeepAValue) {
    auto& task = store_.fItems.emplace_back(std::make_unique<TZB_Task>());
    task->fClient = Bob;
    // Removing HomeFolder moves its items into "CLF0" and leaves the task's client UID unchanged.
    store_.RemoveCategory(Entry(HomeFolder));
    EXPECT_EQ(Entry(Bob)->fParentUID, u"CLF0"_s);
    EXPECT_EQ(task->fClient, Bob) << "the item lives on in the blank folder";
    EXPECT_EQ(Rows({true, {}, {}}), (QStringList{u"F:Acme"_s, u"I:Alice"_s, u"F:blank"_s, u"I:blank"_s,
                                                 u"I:abby"_s, u"I:Bob"_s, u"F:Empty"_s}));

    // Removing the item itself resets the task to "CLG0", which ClientOf resolves to the blank
    // client item.
    store_.RemoveCategory(Entry(Bob));
    EXPECT_EQ(Entry(Bob), nullptr);
    EXPECT_EQ(task->fClient, u"CLG0"_s);
    EXPECT_EQ(store_.ClientOf(*task), store_.GetBlankCategory(false, true));
    // Each of the two removals queued a category-section save.
    EXPECT_TRUE(std::count(queued_.begin(), queued_.end(), ssCategory) >= 2);
}

TEST_F(CatCliRowsTest, MoveChangesTheFolderOnlyAcrossFolders) {
    TZB_Category* bob = Entry(Bob);
    // Abby is an item in Home, so the target is Home again and Bob's parent does not change.
    ASSERT_TRUE(store_.UpdateCategoryParent(bob, DropTargetFolder(Entry(Abby), store_, true)));
    EXPECT_EQ(bob->fParentUID, HomeFolder);
    ASSERT_TRUE(store_.UpdateCategoryParent(bob, DropTargetFolder(Entry(AcmeFolder), store_, true)));
    EXPECT_EQ(bob->fParentUID, AcmeFolder);
    EXPECT_EQ(Entry(AcmeFolder)->fSubItems.size(), 2u);
    EXPECT_EQ(Entry(HomeFolder)->fSubItems.size(), 1u);
    // Never into the other tree.
    EXPECT_FALSE(store_.UpdateCategoryParent(bob, Entry(WorkFolder)));
    EXPECT_EQ(bob->fParentUID, AcmeFolder);
}

// A settings file whose trees repeat identifiers, name folders as items, name unknown or
// foreign folders: it loads, the chooser lists it, deleting works, and saving keeps every entry.
TEST_F(CatCliRowsTest, DamagedTreesLoadListDeleteAndSaveWithoutLoss) {
    TZB_Main fresh;
    // Loading writes into the global TaskStore, so it is pointed at a fresh store and restored at
    // the end. Only EXPECT checks follow, so the restore always runs.
    TaskStore = &fresh;
    IniDocument ini;
    // Repeated keys, a folder listing itself, a category item in a client folder, a client item
    // under a category folder and a blank folder section. Loading must keep every item.
    ini.LoadFromBytes(QByteArrayLiteral("[ClientFolder]\n"
                                        "CLF202403120900001111=Acme\n"
                                        "CLF202403120900001111=Acme again\n"
                                        "CTF202403120900007777=Foreign\n"
                                        "CLF0=Blank\n"
                                        "[CategoryFolder]\n"
                                        "CLF202403120900001111=Acme as category\n"
                                        "[CLF202403120900001111]\n"
                                        "CLF202403120900001111=Itself\n"
                                        "CLG202403120900004444=Alice\n"
                                        "CLG202403120900004444=Alice twice\n"
                                        "CTG202403120900008888=Category in client folder\n"
                                        "[CTF202403120900007777]\n"
                                        "CLG202403120900005555=Abby\n"
                                        "[CLF0]\n"
                                        "CLG202403120900006666=Bob\n"));
    SettingsLoadIssues issues;
    LoadCategoriesSection(ini, issues);

    const auto clientRows = BuildCatCliRows(fresh.fCatList, {true, {}, {}});
    const auto categoryRows = BuildCatCliRows(fresh.fCatList, {false, {}, {}});
    EXPECT_FALSE(clientRows.empty());
    QStringList ids;
    for (const auto& folder : fresh.fCatList)
        for (const auto& item : folder->fSubItems)
            ids << item->fUID;
    for (const QString& uid : {Alice, Abby, Bob, Coding})
        EXPECT_TRUE(ids.contains(uid)) << uid.toStdString();

    // Delete every folder the chooser shows: the items stay, in the blank folders.
    for (const CatCliRow& row : clientRows)
        if (row.isFolder && CanRenameOrRemove(row.entry))
            fresh.RemoveCategory(row.entry);
    for (const CatCliRow& row : BuildCatCliRows(fresh.fCatList, {true, {}, {}}))
        EXPECT_TRUE(!row.isFolder || !CanRenameOrRemove(row.entry)) << row.entry->fUID.toStdString();
    IniDocument saved;
    SaveCategoriesSection(saved);
    // Items whose folders were removed are saved under the blank "CLF0" section.
    for (const QString& uid : {Alice, Abby, Bob})
        EXPECT_TRUE(saved.Keys(u"CLF0"_s).contains(uid)) << uid.toStdString();
    TaskStore = &store_;
}

TEST_F(CatCliRowsTest, ChooserKindsPickTheirTree) {
    for (int kind :
         {DialogKinds::ClientChooser, DialogKinds::SearchClient, DialogKinds::ClientEditor,
          DialogKinds::SelectedTasksClient, DialogKinds::MassReplaceClient, DialogKinds::ReportClient})
        EXPECT_TRUE(ChooserKindIsClient(kind)) << kind;
    for (int kind :
         {DialogKinds::CategoryChooser, DialogKinds::SearchCategory, DialogKinds::CategoryEditor,
          DialogKinds::SelectedTasksCategory, DialogKinds::MassReplaceCategory, DialogKinds::ReportCategory})
        EXPECT_FALSE(ChooserKindIsClient(kind)) << kind;
}

TEST_F(CatCliRowsTest, ChosenValueReachesOnlyTasksThatLackIt) {
    // The database is loaded first so that CreateNewTask can create tasks in the store.
    store_.LoadDatabase();
    TZB_TaskSettings request;
    request.Client = Bob;
    TZB_Task* first = store_.CreateNewTask(request);
    request.Client = Alice;
    TZB_Task* second = store_.CreateNewTask(request);
    ASSERT_TRUE(first && second);
    // first already has Bob and the null entry is skipped, so only second is changed and returned.
    const QList<TZB_Task*> changed = ApplyClientOrCategory({first, second, nullptr}, true, Bob);
    EXPECT_EQ(changed, QList<TZB_Task*>{second});
    EXPECT_EQ(second->fClient, Bob);
    EXPECT_TRUE(ApplyClientOrCategory({first}, true, QString()).isEmpty()) << "nothing chosen";
    // The category tree is changed while the client is left alone.
    EXPECT_EQ(ApplyClientOrCategory({first}, false, Coding), QList<TZB_Task*>{first});
    EXPECT_EQ(first->fCategory, Coding);
    EXPECT_EQ(first->fClient, Bob);
}

} // namespace
