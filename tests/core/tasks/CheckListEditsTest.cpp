/*
 * Runs each check-list edit helper on a task filled from the same starting text. It compares the
 * helper's return value, the resulting lists as Describe renders them, and the task's ticked and
 * total counters. Fill reads a compact text in which "|" separates lists, "Name:" starts a list
 * and a trailing "*" marks a ticked item. A second test checks how over-long list and item titles
 * are cut when stored, and that storing the same long title again counts as no change.
 */
#include "core/tasks/CheckListEdits.h"

#include "core/tasks/CheckList.h"
#include "core/tasks/Task.h"

#include "tests/support/CheckListText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using checklist_text::Describe;
using checklist_text::Fill;
using checklist_text::Item;
using checklist_text::List;

namespace {

// Three lists and five items, with bread and mail ticked, so every case starts at 2 of 5. The
// empty third list covers adding to, and moving into, a list with no items.
const QString kStart = u"Home: milk bread* eggs | Work: mail* call | Empty:"_s;

// changed is what the edit must return, after is the expected Describe text, and ticked and all
// are the expected fChkLst_Completed and fChkLst_All.
struct EditCase {
    const char* name;
    std::function<bool(TZB_Task&)> edit;
    bool changed;
    QString after;
    int ticked;
    int all;
};

class CheckListEditsTest : public ::testing::TestWithParam<EditCase> {};

// Each case gets a new task. MoveCheckItemOnto places an item moved down its own list after the
// target, and one moved up or from another list before it: milk onto eggs gives "bread eggs milk",
// and bread onto call gives "mail bread call". MoveCheckListOnto follows the same rule for lists,
// and MoveCheckItemToTop puts the item first in the list.
TEST_P(CheckListEditsTest, ChangesTheListsAndKeepsTheCountsRight) {
    const EditCase& c = GetParam();
    TZB_Task task;
    Fill(task, kStart);
    // The counters must already match the filled lists, or the per-case counter checks would test
    // Fill rather than the edit.
    ASSERT_EQ(task.ChkLst_GetString(), u"2/5"_s);
    EXPECT_EQ(c.edit(task), c.changed);
    EXPECT_EQ(Describe(task), c.after);
    EXPECT_EQ(task.fChkLst_Completed, c.ticked);
    EXPECT_EQ(task.fChkLst_All, c.all);
}

// Expected text for every edit that must report no change. Titles are trimmed first, so "  Trip "
// is stored as "Trip", and whitespace-only titles or " Work" for Work leave the lists unchanged.
const QString kUnchanged = kStart;

// clang-format off
const EditCase kEdits[] = {
    // adding
    {"AddList", [](TZB_Task& t) { return AddCheckList(t, u"  Trip "_s) != nullptr; }, true,
     u"Home: milk bread* eggs | Work: mail* call | Empty: | Trip:"_s, 2, 5},
    {"AddListEmptyTitle", [](TZB_Task& t) { return AddCheckList(t, u"   "_s) != nullptr; }, false, kUnchanged, 2, 5},
    {"AddItemAtTheEnd", [](TZB_Task& t) { return AddCheckItem(t, List(t, u"Home"_s), u" tea"_s) != nullptr; }, true,
     u"Home: milk bread* eggs tea | Work: mail* call | Empty:"_s, 2, 6},
    {"AddItemToEmptyList", [](TZB_Task& t) { return AddCheckItem(t, List(t, u"Empty"_s), u"x"_s) != nullptr; }, true,
     u"Home: milk bread* eggs | Work: mail* call | Empty: x"_s, 2, 6},
    {"AddItemEmptyTitle", [](TZB_Task& t) { return AddCheckItem(t, List(t, u"Home"_s), u"\t"_s) != nullptr; }, false,
     kUnchanged, 2, 5},
    {"AddItemToAForeignList", [](TZB_Task& t) { TZB_CheckList other; return AddCheckItem(t, &other, u"x"_s) != nullptr; },
     false, kUnchanged, 2, 5},
    // renaming
    {"RenameList", [](TZB_Task& t) { return RenameCheckList(t, List(t, u"Work"_s), u" Job "_s); }, true,
     u"Home: milk bread* eggs | Job: mail* call | Empty:"_s, 2, 5},
    {"RenameListEmpty", [](TZB_Task& t) { return RenameCheckList(t, List(t, u"Work"_s), u"  "_s); }, false, kUnchanged, 2, 5},
    {"RenameListOnlyBlanksDiffer", [](TZB_Task& t) { return RenameCheckList(t, List(t, u"Work"_s), u" Work"_s); }, false,
     kUnchanged, 2, 5},
    {"RenameItem", [](TZB_Task& t) { return RenameCheckItem(t, Item(t, u"call"_s), u"phone"_s); }, true,
     u"Home: milk bread* eggs | Work: mail* phone | Empty:"_s, 2, 5},
    {"RenameItemEmpty", [](TZB_Task& t) { return RenameCheckItem(t, Item(t, u"call"_s), QString()); }, false, kUnchanged, 2, 5},
    // ticking
    {"Tick", [](TZB_Task& t) { return SetCheckItemTicked(t, Item(t, u"eggs"_s), true); }, true,
     u"Home: milk bread* eggs* | Work: mail* call | Empty:"_s, 3, 5},
    {"Untick", [](TZB_Task& t) { return SetCheckItemTicked(t, Item(t, u"mail"_s), false); }, true,
     u"Home: milk bread* eggs | Work: mail call | Empty:"_s, 1, 5},
    {"TickTicked", [](TZB_Task& t) { return SetCheckItemTicked(t, Item(t, u"bread"_s), true); }, false, kUnchanged, 2, 5},
    // removing
    {"RemoveTickedItem", [](TZB_Task& t) { return RemoveCheckItem(t, Item(t, u"bread"_s)); }, true,
     u"Home: milk eggs | Work: mail* call | Empty:"_s, 1, 4},
    {"RemoveUntickedItem", [](TZB_Task& t) { return RemoveCheckItem(t, Item(t, u"call"_s)); }, true,
     u"Home: milk bread* eggs | Work: mail* | Empty:"_s, 2, 4},
    {"RemoveList", [](TZB_Task& t) { return RemoveCheckList(t, List(t, u"Home"_s)); }, true,
     u"Work: mail* call | Empty:"_s, 1, 2},
    {"RemoveForeignItem", [](TZB_Task& t) { TZB_CheckItem other; return RemoveCheckItem(t, &other); }, false, kUnchanged, 2, 5},
    {"RemoveNothing", [](TZB_Task& t) { return RemoveCheckList(t, nullptr); }, false, kUnchanged, 2, 5},
    // moving items within a list: down, up, to both ends, onto itself
    {"ItemDownOntoTheLast", [](TZB_Task& t) { return MoveCheckItemOnto(t, Item(t, u"milk"_s), Item(t, u"eggs"_s)); }, true,
     u"Home: bread* eggs milk | Work: mail* call | Empty:"_s, 2, 5},
    {"ItemDownOneStep", [](TZB_Task& t) { return MoveCheckItemOnto(t, Item(t, u"milk"_s), Item(t, u"bread"_s)); }, true,
     u"Home: bread* milk eggs | Work: mail* call | Empty:"_s, 2, 5},
    {"ItemUpOntoTheFirst", [](TZB_Task& t) { return MoveCheckItemOnto(t, Item(t, u"eggs"_s), Item(t, u"milk"_s)); }, true,
     u"Home: eggs milk bread* | Work: mail* call | Empty:"_s, 2, 5},
    {"ItemOntoItself", [](TZB_Task& t) { return MoveCheckItemOnto(t, Item(t, u"eggs"_s), Item(t, u"eggs"_s)); }, false,
     kUnchanged, 2, 5},
    // moving items between lists
    {"ItemOntoAnotherListsItem", [](TZB_Task& t) { return MoveCheckItemOnto(t, Item(t, u"bread"_s), Item(t, u"call"_s)); },
     true, u"Home: milk eggs | Work: mail* bread* call | Empty:"_s, 2, 5},
    {"ItemOntoAnotherListsFirst", [](TZB_Task& t) { return MoveCheckItemOnto(t, Item(t, u"call"_s), Item(t, u"milk"_s)); },
     true, u"Home: call milk bread* eggs | Work: mail* | Empty:"_s, 2, 5},
    {"ItemOntoAHeader", [](TZB_Task& t) { return MoveCheckItemToTop(t, Item(t, u"eggs"_s), List(t, u"Work"_s)); }, true,
     u"Home: milk bread* | Work: eggs mail* call | Empty:"_s, 2, 5},
    {"LastItemOntoAnEmptyList", [](TZB_Task& t) {
         // Both moves must succeed: mail goes to Empty first, then call is put above it, leaving
         // Work empty but still present.
         return MoveCheckItemToTop(t, Item(t, u"mail"_s), List(t, u"Empty"_s)) &&
                MoveCheckItemToTop(t, Item(t, u"call"_s), List(t, u"Empty"_s)); }, true,
     u"Home: milk bread* eggs | Work: | Empty: call mail*"_s, 2, 5},
    {"ItemOntoItsOwnHeader", [](TZB_Task& t) { return MoveCheckItemToTop(t, Item(t, u"eggs"_s), List(t, u"Home"_s)); },
     true, u"Home: eggs milk bread* | Work: mail* call | Empty:"_s, 2, 5},
    {"FirstItemOntoItsOwnHeader", [](TZB_Task& t) { return MoveCheckItemToTop(t, Item(t, u"milk"_s), List(t, u"Home"_s)); },
     false, kUnchanged, 2, 5},
    // moving lists
    {"ListDownToTheEnd", [](TZB_Task& t) { return MoveCheckListOnto(t, List(t, u"Home"_s), List(t, u"Empty"_s)); }, true,
     u"Work: mail* call | Empty: | Home: milk bread* eggs"_s, 2, 5},
    {"ListUpToTheTop", [](TZB_Task& t) { return MoveCheckListOnto(t, List(t, u"Empty"_s), List(t, u"Home"_s)); }, true,
     u"Empty: | Home: milk bread* eggs | Work: mail* call"_s, 2, 5},
    {"ListOntoItself", [](TZB_Task& t) { return MoveCheckListOnto(t, List(t, u"Work"_s), List(t, u"Work"_s)); }, false,
     kUnchanged, 2, 5},
    // replacing
    {"ReplaceByNone", [](TZB_Task& t) { ReplaceCheckLists(t, {}); return true; }, true, QString(), 0, 0},
    {"ReplaceByACardsLists", [](TZB_Task& t) {
         // The lists come from a separate task; moving its fCheckLists into t resets the counters
         // to those lists alone, 1 of 2.
         TZB_Task card;
         Fill(card, u"Card: one* two"_s);
         ReplaceCheckLists(t, std::move(card.fCheckLists));
         return true; }, true, u"Card: one* two"_s, 1, 2},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Edits, CheckListEditsTest, ::testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& param) {
                             // Case names become the generated test names, so gtest needs each to
                             // be unique and made only of letters, digits and underscores.
                             return std::string(param.param.name);
                         });

// Titles up to 255 characters are stored whole. Longer ones become their first 252 characters plus
// "...", 255 in all: 300 x's store 252 x's and the dots. List and item titles follow the same
// rule.
TEST(CheckListTitles, LongTitlesAreCutTo252AndAnEllipsisWhenStored) {
    const struct {
        int length;
        int stored;
        bool cut;
    } cases[] = {{255, 255, false}, {256, 255, true}, {300, 255, true}, {10000, 255, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        TZB_Task task;
        const QString title(c.length, u'x');
        TZB_CheckList* list = AddCheckList(task, title);
        ASSERT_NE(list, nullptr);
        TZB_CheckItem* item = AddCheckItem(task, list, title);
        ASSERT_NE(item, nullptr);
        for (const QString& stored : {list->Title(), item->Title()}) {
            EXPECT_EQ(stored.size(), c.stored);
            EXPECT_EQ(stored.endsWith(u"..."_s), c.cut);
            // The kept part is a prefix of the input, so the cut keeps the start of the title.
            EXPECT_TRUE(title.startsWith(c.cut ? stored.chopped(3) : stored));
        }
        // The same long title again is no change.
        EXPECT_FALSE(RenameCheckList(task, list, title));
        EXPECT_FALSE(RenameCheckItem(task, item, title));
    }
}

} // namespace
