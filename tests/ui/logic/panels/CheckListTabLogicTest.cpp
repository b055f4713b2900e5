/*
 * Tests CheckListTabLogic, which turns a task's check lists into tab rows: a leading spacer, then
 * a header, its items and an add row for each list, then a final new-list row. Ticks, edits,
 * removals, drops and Trello updates change the task and return a CheckListStep saying whether
 * anything changed and what to select or scroll to. Each test starts from a task with a Home list
 * and a Work list, written in a short text form and shown through a RecordingCheckListHost. That
 * host logs "changed <uid>" and "fetch <uid>" calls and answers whether the user is signed in and
 * whether the program is closing.
 */
#include "ui/logic/panels/CheckListTabLogic.h"

#include "core/tasks/CheckList.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/logic/panels/CheckListTabHost.h"

#include "tests/support/CheckListText.h"
#include "tests/support/RecordingCheckListHost.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using checklist_text::Describe;
using checklist_text::Fill;
using checklist_text::Item;
using checklist_text::List;

namespace {

class CheckListTabLogicTest : public ::testing::Test {
public:
    RecordingCheckListHost host_;
    // The logic takes the host at construction, so host_ must be declared before logic_: members
    // are built in declaration order.
    CheckListTabLogic logic_{host_};
    TZB_Task task_;

    // Table tests call SetUp again to restore these starting lists. Each call refills task_ and
    // shows it afresh, but leaves host_.calls untouched.
    void SetUp() override {
        task_.fUID = u"T1"_s;
        host_.known = &task_;
        // Lists are separated by '|' and a trailing '*' marks a ticked item, so bread and mail
        // start ticked: 2 of 5.
        Fill(task_, u"Home: milk bread* eggs | Work: mail* call"_s);
        logic_.ShowFor(&task_);
    }

    // The rows as text: "[Home]" a header, "milk" an item ("bread*" ticked), "+" an "Add
    // element" row, "[+]" the "New checklist" row; the spacer is left out.
    QString Rows() const {
        QStringList words;
        for (const CheckListRow& row : logic_.Rows()) {
            switch (row.kind) {
            case CheckListRowKind::Spacer:
                break;
            case CheckListRowKind::ListHeader:
                words << u"["_s + row.title + u"]"_s;
                break;
            case CheckListRowKind::Item:
                words << row.title + (row.ticked ? u"*"_s : QString());
                break;
            case CheckListRowKind::AddItem:
                words << u"+"_s;
                break;
            case CheckListRowKind::NewList:
                words << u"[+]"_s;
                break;
            }
        }
        return words.join(u' ');
    }
    // The RowOf helpers return an index into logic_.Rows(), or -1 when no row matches; index 0 is
    // always the spacer.
    int RowOfItem(const char* title) const {
        const QString wanted = QString::fromUtf8(title);
        return FindRow(
            [&](const CheckListRow& r) { return r.kind == CheckListRowKind::Item && r.title == wanted; });
    }
    int RowOfHeader(const char* title) const {
        const QString wanted = QString::fromUtf8(title);
        return FindRow([&](const CheckListRow& r) {
            return r.kind == CheckListRowKind::ListHeader && r.title == wanted;
        });
    }
    int RowOfAdd(const char* listTitle) const {
        const QString wanted = QString::fromUtf8(listTitle);
        return FindRow([&](const CheckListRow& r) {
            return r.kind == CheckListRowKind::AddItem && r.list->Title() == wanted;
        });
    }
    // The new-list row is the last row whenever a task is shown.
    int RowOfNewList() const { return static_cast<int>(logic_.Rows().size()) - 1; }
    template <typename F> int FindRow(F match) const {
        for (std::size_t i = 0; i < logic_.Rows().size(); ++i)
            if (match(logic_.Rows()[i]))
                return static_cast<int>(i);
        return -1;
    }
    // Describes where the step's selection landed: "+ of Home" for an add row, "[Home]" for a
    // header, or the item's title.
    QString Selected(const CheckListStep& step) const {
        if (!step.select)
            return QString();
        const int row = logic_.RowOf(*step.select);
        const CheckListRow& r = logic_.Rows()[static_cast<std::size_t>(row)];
        if (r.kind == CheckListRowKind::AddItem)
            return u"+ of "_s + r.list->Title();
        if (r.kind == CheckListRowKind::ListHeader)
            return u"["_s + r.title + u"]"_s;
        return r.title;
    }
};

TEST_F(CheckListTabLogicTest, RowsFollowTheListsAndHideTickedItemsOnRequest) {
    EXPECT_EQ(logic_.Rows().front().kind, CheckListRowKind::Spacer);
    EXPECT_EQ(Rows(), u"[Home] milk bread* eggs + [Work] mail* call + [+]"_s);
    // Hiding ticked items removes bread and mail from the rows but not from the task.
    logic_.ToggleOnlyUnticked();
    EXPECT_EQ(Rows(), u"[Home] milk eggs + [Work] call + [+]"_s);

    // Ticking with ticked items hidden takes the row away; unticking needs "Show all elements".
    const CheckListStep step = logic_.SetTicked(RowOfItem("eggs"), true);
    EXPECT_TRUE(step.done);
    EXPECT_TRUE(step.clearSelection);
    EXPECT_EQ(Rows(), u"[Home] milk + [Work] call + [+]"_s);
    EXPECT_EQ(RowOfItem("eggs"), -1);
    EXPECT_EQ(task_.ChkLst_GetString(), u"3/5"_s);
    logic_.ToggleOnlyUnticked();
    // FlipTick on the shown eggs row unticks it, taking the count from 3/5 back to 2/5.
    EXPECT_TRUE(logic_.FlipTick(RowOfItem("eggs")).done);
    EXPECT_EQ(task_.ChkLst_GetString(), u"2/5"_s);
    EXPECT_EQ(host_.calls, QStringList({u"changed T1"_s, u"changed T1"_s}));

    // Without a task only the spacer remains; a task without lists gets just the new-list row.
    logic_.ShowFor(nullptr);
    ASSERT_EQ(logic_.Rows().size(), 1U) << "only the spacer without a task";
    TZB_Task bare;
    logic_.ShowFor(&bare);
    EXPECT_EQ(Rows(), u"[+]"_s);
}

TEST_F(CheckListTabLogicTest, TicksAndUnticksCountAndTickingTheSameStateChangesNothing) {
    const struct {
        const char* item;
        bool tick;
        bool done;
        const char* counts;
    } cases[] = {
        {"milk", true, true, "3/5"}, {"milk", true, false, "3/5"},  {"mail", false, true, "2/5"},
        {"call", true, true, "3/5"}, {"bread", false, true, "2/5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(logic_.SetTicked(RowOfItem(c.item), c.tick).done, c.done);
        EXPECT_EQ(Item(task_, QString::fromUtf8(c.item))->IsChecked, c.tick);
        EXPECT_EQ(task_.ChkLst_GetString(), QString::fromUtf8(c.counts));
    }
    EXPECT_EQ(host_.calls.size(), 4);
    // The logic refuses ticking a header row and reports nothing done.
    EXPECT_FALSE(logic_.SetTicked(RowOfHeader("Home"), true).done) << "a header has no tick";
}

TEST_F(CheckListTabLogicTest, EnterConfirmsPerRowKindAndSelectsWhereTheNextEnterContinues) {
    const struct {
        const char* name;
        std::function<int(CheckListTabLogicTest&)> row;
        const char* startText;
        QString typed;
        const char* rows;
        const char* selected;
    } cases[] = {
        {"new item", [](auto& t) { return t.RowOfAdd("Home"); }, "", u" tea "_s,
         "[Home] milk bread* eggs tea + [Work] mail* call + [+]", "+ of Home"},
        {"new list", [](auto& t) { return t.RowOfNewList(); }, "", u"Trip"_s,
         "[Home] milk bread* eggs + [Work] mail* call + [Trip] + [+]", "+ of Trip"},
        {"rename list", [](auto& t) { return t.RowOfHeader("Work"); }, "Work", u"Job"_s,
         "[Home] milk bread* eggs + [Job] mail* call + [+]", "[Job]"},
        {"rename item", [](auto& t) { return t.RowOfItem("call"); }, "call", u"phone"_s,
         "[Home] milk bread* eggs + [Work] mail* phone + [+]", "phone"},
        {"unchanged item", [](auto& t) { return t.RowOfItem("call"); }, "call", u"call "_s,
         "[Home] milk bread* eggs + [Work] mail* call + [+]", "call"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the starting lists before each case, and clears calls that earlier cases left
        // behind.
        SetUp();
        host_.calls.clear();
        ASSERT_TRUE(logic_.StartEdit(c.row(*this)));
        EXPECT_EQ(logic_.EditStartText(), QString::fromUtf8(c.startText));
        const CheckListStep step = logic_.ConfirmEdit(c.typed);
        EXPECT_TRUE(step.done);
        EXPECT_FALSE(logic_.Editing());
        EXPECT_EQ(Rows(), QString::fromUtf8(c.rows));
        EXPECT_EQ(Selected(step), QString::fromUtf8(c.selected));
        EXPECT_EQ(host_.calls.size(), QString::fromUtf8(c.name) == u"unchanged item"_s ? 0 : 1);
    }
}

TEST_F(CheckListTabLogicTest, ThreeItemsWithEnterAfterEachKeepTheAddRowSelectedUnderTheLast) {
    for (const QString& title : {u"a"_s, u"b"_s, u"c"_s}) {
        const int add = RowOfAdd("Work");
        ASSERT_TRUE(logic_.StartEdit(add));
        const CheckListStep step = logic_.ConfirmEdit(title);
        ASSERT_EQ(Selected(step), u"+ of Work"_s);
        // The add row stays right below the item just added: a, then b, then c. The three new
        // unticked items make the count 2/8.
        EXPECT_EQ(logic_.RowOf(*step.select), RowOfItem(title.toUtf8().constData()) + 1);
    }
    EXPECT_EQ(Describe(task_), u"Home: milk bread* eggs | Work: mail* call a b c"_s);
    EXPECT_EQ(task_.ChkLst_GetString(), u"2/8"_s);
}

TEST_F(CheckListTabLogicTest, AnEmptyTitleNeverConfirms) {
    const struct {
        const char* name;
        std::function<int(CheckListTabLogicTest&)> row;
    } cases[] = {
        {"new list", [](auto& t) { return t.RowOfNewList(); }},
        {"new item", [](auto& t) { return t.RowOfAdd("Home"); }},
        {"list title", [](auto& t) { return t.RowOfHeader("Home"); }},
        {"item title", [](auto& t) { return t.RowOfItem("milk"); }},
    };
    const QString before = Describe(task_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(logic_.StartEdit(c.row(*this)));
        // Null, blank and whitespace-only text all count as empty.
        for (const QString& empty : {QString(), u"   "_s, u"\t \n"_s}) {
            EXPECT_FALSE(logic_.ConfirmEdit(empty).done);
            EXPECT_TRUE(logic_.Editing()) << "Enter in an empty edit keeps editing";
        }
        // The focus leaves after that Enter: the edit ends without storing anything.
        logic_.CancelEdit();
        EXPECT_FALSE(logic_.Editing());
        // After CancelEdit there is no edit left, so a later Enter confirms nothing and the task
        // stays as it was.
        EXPECT_FALSE(logic_.ConfirmEdit(u"late"_s).done) << "nothing to confirm any more";
    }
    EXPECT_EQ(Describe(task_), before);
    EXPECT_TRUE(host_.calls.isEmpty());
}

TEST_F(CheckListTabLogicTest, AnEditSurvivesRefreshesAndEndsWhenItsRowOrTaskGoes) {
    ASSERT_TRUE(logic_.StartEdit(RowOfItem("call")));
    const int editedRow = logic_.EditedRow();
    // Showing the same task again keeps the edit on the same row.
    for (int tick = 0; tick < 3; ++tick)
        logic_.ShowFor(&task_);
    EXPECT_EQ(logic_.EditedRow(), editedRow);

    // A row above it goes: the edit follows its row.
    logic_.RemoveItem(RowOfItem("milk"));
    ASSERT_TRUE(logic_.Editing());
    // Removing milk shifts the rows up by one, and the edit moves with call's row.
    EXPECT_EQ(logic_.EditedRow(), RowOfItem("call"));
    EXPECT_EQ(logic_.EditStartText(), u"call"_s);

    // Its own item goes.
    logic_.RemoveItem(RowOfItem("call"));
    EXPECT_FALSE(logic_.Editing());

    ASSERT_TRUE(logic_.StartEdit(RowOfNewList()));
    TZB_Task other;
    logic_.ShowFor(&other);
    EXPECT_FALSE(logic_.Editing()) << "an edit belongs to the task it was started for";
}

TEST_F(CheckListTabLogicTest, ListRemovalIsNamedFirstAndRemovesExactlyThatListsRows) {
    logic_.ToggleOnlyUnticked();
    EXPECT_EQ(logic_.ListToRemove(RowOfItem("milk")), nullptr);
    // ListToRemove only names the list, and only for a header row; the task is unchanged until
    // RemoveList is called.
    TZB_CheckList* home = logic_.ListToRemove(RowOfHeader("Home"));
    ASSERT_EQ(home, List(task_, u"Home"_s));
    EXPECT_EQ(Describe(task_), u"Home: milk bread* eggs | Work: mail* call"_s) << "only asked so far";
    EXPECT_TRUE(logic_.RemoveList(home).done);
    // The header, items and add row of Home go together. Only Work remains, with mail ticked out
    // of mail and call: 1/2.
    EXPECT_EQ(Rows(), u"[Work] call + [+]"_s);
    EXPECT_EQ(task_.ChkLst_GetString(), u"1/2"_s);
    EXPECT_FALSE(logic_.RemoveList(home).done) << "a list that is gone is only compared, never used";

    EXPECT_TRUE(logic_.RemoveItem(RowOfItem("call")).done);
    EXPECT_EQ(Rows(), u"[Work] + [+]"_s);
    EXPECT_EQ(task_.ChkLst_GetString(), u"1/1"_s);
    // One call for the list removal and one for the item removal; the refused second RemoveList
    // adds none.
    EXPECT_EQ(host_.calls.size(), 2);
}

TEST_F(CheckListTabLogicTest, DropsMoveAndTheRowsAreAlwaysBuiltFromTheData) {
    // "milk" an item, "[Home]" a header, "+Home" an add row, "[+]" the new-list row.
    const auto rowOf = [this](const char* word) {
        const QString w = QString::fromUtf8(word);
        if (w == u"[+]"_s)
            return RowOfNewList();
        if (w.startsWith(u'['))
            return RowOfHeader(w.mid(1).chopped(1).toUtf8().constData());
        if (w.startsWith(u'+'))
            return RowOfAdd(w.mid(1).toUtf8().constData());
        return RowOfItem(word);
    };
    const struct {
        const char* source;
        const char* target;
        bool moved;
        const char* rows;
    } cases[] = {
        {"milk", "eggs", true, "[Home] bread* eggs milk + [Work] mail* call + [+]"},
        {"eggs", "milk", true, "[Home] eggs milk bread* + [Work] mail* call + [+]"},
        {"bread", "call", true, "[Home] milk eggs + [Work] mail* bread* call + [+]"},
        {"call", "[Home]", true, "[Home] call milk bread* eggs + [Work] mail* + [+]"},
        {"[Home]", "[Work]", true, "[Work] mail* call + [Home] milk bread* eggs + [+]"},
        {"[Work]", "milk", true, "[Work] mail* call + [Home] milk bread* eggs + [+]"},
        {"milk", "milk", false, "[Home] milk bread* eggs + [Work] mail* call + [+]"},
        {"milk", "+Work", false, "[Home] milk bread* eggs + [Work] mail* call + [+]"},
        {"[Home]", "[+]", false, "[Home] milk bread* eggs + [Work] mail* call + [+]"},
        {"+Home", "milk", false, "[Home] milk bread* eggs + [Work] mail* call + [+]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " onto " + c.target);
        SetUp();
        host_.calls.clear();
        const CheckListStep step = logic_.Drop(rowOf(c.source), rowOf(c.target));
        EXPECT_EQ(step.done, c.moved);
        EXPECT_EQ(Rows(), QString::fromUtf8(c.rows));
        // After every drop the rows must equal a fresh build from the task's data, shown with
        // ticked items visible.
        EXPECT_EQ(logic_.Rows(), BuildCheckListRows(&task_, false));
        EXPECT_EQ(host_.calls.size(), c.moved ? 1 : 0);
        // Moving never changes the ticks, so the count stays 2/5.
        EXPECT_EQ(task_.ChkLst_GetString(), u"2/5"_s);
        if (c.moved && QString::fromUtf8(c.source).startsWith(u'[')) {
            // When a whole list moves, the step asks the view to scroll to that list.
            ASSERT_TRUE(step.scrollTo.has_value());
            EXPECT_EQ(step.scrollTo->list, List(task_, QString::fromUtf8(c.source).mid(1).chopped(1)));
        }
    }
}

TEST_F(CheckListTabLogicTest, TheLastItemDroppedOnAnotherListLeavesItsListWithTheAddRow) {
    Fill(task_, u"A: x | B: y"_s);
    logic_.ShowFor(&task_);
    EXPECT_TRUE(logic_.Drop(RowOfItem("x"), RowOfHeader("B")).done);
    // List A keeps its header and add row even when empty, and x becomes B's first item.
    EXPECT_EQ(Rows(), u"[A] + [B] x y + [+]"_s);
}

TEST_F(CheckListTabLogicTest, MenuEntriesFollowTheRowTheModesAndTheTrelloLink) {
    const struct {
        const char* name;
        std::function<int(CheckListTabLogicTest&)> row;
        bool edit;
        bool remove;
    } rows[] = {
        {"item", [](auto& t) { return t.RowOfItem("milk"); }, true, true},
        {"header", [](auto& t) { return t.RowOfHeader("Work"); }, true, true},
        {"add element", [](auto& t) { return t.RowOfAdd("Work"); }, true, false},
        {"new checklist", [](auto& t) { return t.RowOfNewList(); }, true, false},
        {"outside", [](auto&) { return -1; }, false, false},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.name);
        const CheckListMenuState menu = logic_.MenuFor(c.row(*this));
        EXPECT_EQ(menu.editEnabled, c.edit);
        EXPECT_EQ(menu.deleteEnabled, c.remove);
    }

    // The move-mode and show-all captions follow the current modes, not the clicked row.
    EXPECT_EQ(logic_.MenuFor(-1).moveModeText, lng_frmCatCli_MoveModeOn);
    EXPECT_EQ(logic_.MenuFor(-1).showText, lng_frmMain_ChecklistHideCompleted);
    logic_.ToggleMoveMode();
    logic_.ToggleOnlyUnticked();
    EXPECT_EQ(logic_.MenuFor(-1).moveModeText, lng_frmCatCli_MoveModeOff);
    EXPECT_EQ(logic_.MenuFor(-1).showText, lng_frmMain_ChecklistShowAll);

    const struct {
        TLinkType link;
        bool signedIn;
        bool enabled;
    } trello[] = {{lnk_Trello, true, true},
                  {lnk_Trello, false, false},
                  {lnk_Valid, true, false},
                  {lnk_Invalid, true, false}};
    for (const auto& c : trello) {
        SCOPED_TRACE(c.link * 10 + c.signedIn);
        task_.fLinkType = c.link;
        host_.signedIn = c.signedIn;
        host_.calls.clear();
        EXPECT_EQ(logic_.MenuFor(RowOfItem("milk")).trelloEnabled, c.enabled);
        logic_.FetchFromTrello();
        EXPECT_EQ(host_.calls, c.enabled ? QStringList{u"fetch T1"_s} : QStringList{});
    }
}

TEST_F(CheckListTabLogicTest, TrelloListsReplaceTheTasksCompletelyOnlyWhenAskedTo) {
    // Builds card lists through a throwaway task and moves its check lists out.
    const auto cardLists = [](const QString& text) {
        TZB_Task card;
        Fill(card, text);
        return std::optional(std::move(card.fCheckLists));
    };
    // Nothing is replaced unless replacing was asked for, lists were received, and the UID matches
    // the shown task.
    EXPECT_FALSE(logic_.UpdateFromTrello(u"T1"_s, cardLists(u"C: z"_s), false));
    EXPECT_FALSE(logic_.UpdateFromTrello(u"T1"_s, std::nullopt, true));
    EXPECT_FALSE(logic_.UpdateFromTrello(u"T9"_s, cardLists(u"C: z"_s), true));
    EXPECT_EQ(Describe(task_), u"Home: milk bread* eggs | Work: mail* call"_s);
    EXPECT_TRUE(host_.calls.isEmpty());

    ASSERT_TRUE(logic_.StartEdit(RowOfItem("milk")));
    // The task's lists are replaced outright. The edit of milk ends because its item is gone, and
    // the host is notified once.
    EXPECT_TRUE(logic_.UpdateFromTrello(u"T1"_s, cardLists(u"Card: one* two"_s), true));
    EXPECT_EQ(Rows(), u"[Card] one* two + [+]"_s);
    EXPECT_EQ(task_.ChkLst_GetString(), u"1/2"_s);
    EXPECT_FALSE(logic_.Editing()) << "the edited item is gone";
    EXPECT_EQ(host_.calls, QStringList{u"changed T1"_s});

    // An empty card leaves the task with no lists at all, and its count text is empty.
    EXPECT_TRUE(logic_.UpdateFromTrello(u"T1"_s, cardLists(QString()), true));
    EXPECT_EQ(Rows(), u"[+]"_s) << "a card without check lists leaves the task with none";
    EXPECT_EQ(task_.ChkLst_GetString(), QString());
}

TEST_F(CheckListTabLogicTest, WhileTheProgramClosesTheTabShowsNothingOfTheTasks) {
    ASSERT_TRUE(logic_.StartEdit(RowOfItem("milk")));
    host_.closing = true;
    // While the host reports closing, showing a task gives only the spacer and ends the running
    // edit.
    logic_.ShowFor(&task_);
    EXPECT_EQ(logic_.Rows().size(), 1U);
    EXPECT_FALSE(logic_.Editing());
}

} // namespace
