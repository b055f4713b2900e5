/*
 * Exercises the group sections of the main task list on GroupWindowFixture's window. It covers
 * collapsing and expanding headers, moving tasks between groups from the menus and from the core
 * move functions, making a group from a selection, ungrouping after confirmation, and editing a
 * group. Each test compares ListRows with the expected order of headers and tasks, and then checks
 * the store's main list, the current task, the selection or the queued saves. Some tests also
 * switch to the board and read its columns' cards, and the language tests switch to Russian and
 * back to check that the default group's header is repainted in the list and on the board.
 */
#include "tests/ui/main/GroupWindowFixture.h"

#include "core/store/BoardMoves.h"
#include "core/store/GroupMoves.h"
#include "lang/LangTexts.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardView.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using GroupWindowTest = GroupWindowFixture;

TEST_F(GroupWindowTest, CollapseForgetsTheCurrentTaskAndExpandShowsEachTaskOnce) {
    Select("T002");
    ASSERT_EQ(window_->CurrentTask(), Task("T002"));

    // A double-click on a header toggles it; T002's row disappears with the collapse, so the
    // window no longer has a current task.
    window_->lstBoxTasksDblClick(Row("GRP1"));
    EXPECT_TRUE(Group("GRP1")->fClosed);
    EXPECT_EQ(ListRows(), Split("[GRP1] [GRP2] T004 [GRP0] T005"));
    EXPECT_EQ(window_->CurrentTask(), nullptr) << "its row is gone";

    window_->lstBoxTasksDblClick(Row("GRP1"));
    EXPECT_EQ(ListRows(), Split("[GRP1] T001 T002 T003 [GRP2] T004 [GRP0] T005"));
    // queued_ is still empty after both toggles, so neither the collapse nor the expand requested
    // a save.
    EXPECT_FALSE(queued_.size()) << "collapsing is not saved";
}

TEST_F(GroupWindowTest, TaskMenuMovesTheSelectionToAGroup) {
    ShowWindow();
    Select("T001 T005");
    // The right-click lands on T001, one of the two selected rows, and the menu is expected to act
    // on both of them.
    PressRow(Row("T001"), Qt::RightButton);
    auto* menu = window_->findChild<QMenu*>(u"ppTaskMain"_s);
    ASSERT_NE(menu, nullptr);
    auto* moveTo = menu->findChild<QAction*>(u"lbTaskMoveToGroup"_s);
    ASSERT_NE(moveTo, nullptr);
    ASSERT_NE(moveTo->menu(), nullptr);
    QStringList offered;
    QAction* toGroup2 = nullptr;
    for (QAction* action : moveTo->menu()->actions()) {
        offered.append(action->text());
        if (action->text() == u"GRP2")
            toGroup2 = action;
    }
    // GRP1 is left out because T001, the first selected task, is already in it, while the default
    // group is offered even though T005 sits there.
    EXPECT_EQ(offered, QStringList({lng_Group_DefaultGroup, u"GRP2"_s})) << "all but the first task's group";
    ASSERT_NE(toGroup2, nullptr);
    toGroup2->trigger();
    menu->close();

    // The moved tasks go to the end of GRP2's section in list order, T001 then T005. This leaves
    // GRP0 with no tasks, so its header ends the main list.
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T002 T003 GRP2 T004 T001 T005 GRP0"));
    EXPECT_EQ(ListRows(), Split("[GRP1] T002 T003 [GRP2] T004 T001 T005 [GRP0]"));
    EXPECT_EQ(SelectedRows(), Split("T001 T005"));
    EXPECT_EQ(Task("T005")->fGroupID, u"GRP2"_s);
    EXPECT_TRUE(Queued(ssMainList));
}

TEST_F(GroupWindowTest, MovingIntoACollapsedGroupHidesTheRowsUntilItOpens) {
    // GRP2 is collapsed first, so the moved task lands under a closed header, gets no row, and the
    // current task is cleared.
    window_->f_GroupHeaderToggle(Group("GRP2"));
    Select("T001");
    window_->f_MoveSelectedToGroup(u"GRP2"_s);
    EXPECT_EQ(ListRows(), Split("[GRP1] T002 T003 [GRP2] [GRP0] T005"));
    EXPECT_EQ(window_->CurrentTask(), nullptr);

    window_->f_GroupHeaderToggle(Group("GRP2"));
    // Reopening shows T001 after T004, at the end of GRP2's section.
    EXPECT_EQ(ListRows(), Split("[GRP1] T002 T003 [GRP2] T004 T001 [GRP0] T005"));
}

TEST_F(GroupWindowTest, GroupFromTheSelectionComesFirstWithItsTasksSelected) {
    Select("T002 T005");
    // With no group given, a new group is created from the selection; its title comes from
    // nextTitle_ through the fixture's asker.
    window_->f_OpenGroupPage(nullptr, true);

    ASSERT_EQ(TaskStore->fGroups.size(), 4u);
    // The new group is taken to be the last one stored.
    TZB_Group* made = TaskStore->fGroups.back().get();
    EXPECT_EQ(made->fTitle, u"Errands"_s);
    // The new group's header comes first, T002 and T005 leave their sections for it, and GRP0
    // keeps only its header.
    EXPECT_EQ(ListRows(), QStringList({u"["_s + made->fUID + u"]"_s}) +
                              Split("T002 T005 [GRP1] T001 T003 [GRP2] T004 [GRP0]"));
    EXPECT_EQ(SelectedRows(), Split("T002 T005"));
    EXPECT_TRUE(Queued(ssGroups) && Queued(ssMainList));

    // An empty answer cancels.
    nextTitle_.clear();
    // With the title cleared, this call creates no group, so the count stays at four.
    window_->f_OpenGroupPage(nullptr, false);
    EXPECT_EQ(TaskStore->fGroups.size(), 4u);
}

TEST_F(GroupWindowTest, GroupMenuUngroupsAfterTheConfirmation) {
    ShowWindow();
    // A right-click on a header opens the group menu rather than the task menu.
    PressRow(Row("GRP1"), Qt::RightButton);
    auto* menu = window_->findChild<QMenu*>(u"ppGroupEdit"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    auto* ungroup = menu->findChild<QAction*>(u"lblGroupEditUngroup"_s);
    ASSERT_NE(ungroup, nullptr);
    EXPECT_TRUE(ungroup->isEnabled());
    ungroup->trigger();

    auto* text = window_->findChild<QLabel*>(u"lblGroupUngroupText"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), u"Ungroup group GRP1?"_s);
    EXPECT_EQ(window_->GroupToUngroup(), Group("GRP1"));
    // Applying the confirmation removes GRP1; its tasks join the default section after T005 in
    // their old order, and the pending group is cleared.
    window_->findChild<QPushButton*>(u"btnUngroupApply"_s)->click();

    EXPECT_EQ(ListRows(), Split("[GRP2] T004 [GRP0] T005 T001 T002 T003"));
    EXPECT_EQ(Group("GRP1"), nullptr);
    EXPECT_EQ(window_->GroupToUngroup(), nullptr);
    EXPECT_FALSE(text->isVisible());

    // Cancelling changes nothing; the default group's header offers neither edit nor ungroup.
    PressRow(Row("GRP2"), Qt::RightButton);
    menu->findChild<QAction*>(u"lblGroupEditUngroup"_s)->trigger();
    window_->findChild<QPushButton*>(u"btnUngroupCancel"_s)->click();
    EXPECT_NE(Group("GRP2"), nullptr);
    EXPECT_EQ(window_->GroupToUngroup(), nullptr);
    // Both actions on the default group's header are disabled.
    PressRow(Row("GRP0"), Qt::RightButton);
    EXPECT_FALSE(menu->findChild<QAction*>(u"lblGroupEditEdit"_s)->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>(u"lblGroupEditUngroup"_s)->isEnabled());
    menu->close();
}

TEST_F(GroupWindowTest, ARightClickOnOneOfSeveralSelectedHeadersOffersItsEditAndUngroup) {
    ShowWindow();
    Select("GRP1 GRP2 T004");
    // Three rows are selected, but the right-click on a header narrows the selection to that
    // header, and the header's edit and ungroup actions are enabled.
    PressRow(Row("GRP2"), Qt::RightButton);
    auto* menu = window_->findChild<QMenu*>(u"ppGroupEdit"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->findChild<QAction*>(u"lblGroupEditEdit"_s)->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction*>(u"lblGroupEditUngroup"_s)->isEnabled());
    EXPECT_EQ(SelectedRows(), QStringList{u"[GRP2]"_s}) << "the menu is about that header alone";
    menu->close();
}

TEST_F(GroupWindowTest, EditedGroupRepaintsItsRowsWithoutMarkingThem) {
    // Cleared first so the check below shows that renaming the group did not mark its task for
    // saving; only ssGroups is queued.
    Task("T004")->fNeedToSave = false;
    // Editing an existing group takes its new title from nextTitle_, and the header row's display
    // text follows it.
    window_->f_OpenGroupPage(Group("GRP2"), false);
    EXPECT_EQ(Group("GRP2")->fTitle, u"Errands"_s);
    EXPECT_EQ(Model()->index(Row("GRP2"), 0).data().toString(), u"Errands"_s);
    EXPECT_FALSE(Task("T004")->fNeedToSave);
    EXPECT_TRUE(Queued(ssGroups));
}

TEST_F(GroupWindowTest, ImportantTaskGoesToTheTopOfItsSectionKeepingItsSelection) {
    Select("T003");
    // T003 moves above T001 and T002 within GRP1 and stays the only selected row.
    window_->f_MoveImportantToTop(Task("T003"));
    EXPECT_EQ(ListRows(), Split("[GRP1] T003 T001 T002 [GRP2] T004 [GRP0] T005"));
    EXPECT_EQ(SelectedRows(), Split("T003"));
}

// A rule or a Trello card moves tasks through the core alone: the list's rows follow with the
// selection kept, and so do the board's cards.
TEST_F(GroupWindowTest, RowsAndCardsFollowAnOrderChangedOutsideTheWindow) {
    Select("T002");
    // The move changes only the store, yet the rows, the selection and the current index all
    // update.
    ASSERT_TRUE(MoveTasksToGroupEnd(*TaskStore, {Task("T001")}, u"GRP2"_s));
    EXPECT_EQ(ListRows(), Split("[GRP1] T002 T003 [GRP2] T004 T001 [GRP0] T005"));
    EXPECT_EQ(SelectedRows(), Split("T002"));
    EXPECT_EQ(Model()->EntryAt(List()->currentIndex().row())->task, Task("T002"));

    // Switching to the board builds columns from the same store; the cards lambda reads each
    // column's header and then its cards.
    window_->chkTaskStyleKanbanChange(true);
    ASSERT_TRUE(window_->f_BoardInUse());
    const auto* board = window_->findChild<BoardView*>();
    ASSERT_NE(board, nullptr);
    const auto cards = [board] {
        QStringList text;
        for (BoardColumnWidget* column : board->Columns()) {
            text.append(QLatin1Char('[') + column->Group()->fUID + QLatin1Char(']'));
            for (const TZB_Task* task : column->Model()->Cards())
                text.append(task->fUID);
        }
        return text;
    };
    // Afterwards GRP1's column comes after GRP2's, with the cards unchanged.
    ASSERT_TRUE(MoveBoardColumn(*TaskStore, Group("GRP1"), Group("GRP2")));
    EXPECT_EQ(cards(), Split("[GRP2] T004 T001 [GRP1] T002 T003 [GRP0] T005"));
    // T005 goes to the top of GRP1 and leaves GRP0 as an empty column.
    ASSERT_TRUE(MoveTaskToGroupTop(*TaskStore, Task("T005"), u"GRP1"_s, true));
    EXPECT_EQ(cards(), Split("[GRP2] T004 T001 [GRP1] T005 T002 T003 [GRP0]"));
}

// Pairs a trace name with a pointer to a global view filter; the pointer is dereferenced inside
// the loop when that view is chosen.
struct OtherViewCase {
    const char* name;
    TZB_Filter** view;
};

// A rule or a Trello card moving a task while another view shows: there are no headers to
// place it under, so its row stays where it is while the order and its group change.
TEST_F(GroupWindowTest, MovesOutsideTheSectionsViewLeaveTheRowsAlone) {
    const OtherViewCase cases[] = {
        {"important", &FilterImportant}, {"week", &FilterPlanWeek},       {"month", &FilterPlanMonth},
        {"Trello", &FilterTrello},       {"completed", &FilterCompleted},
    };
    for (const auto& owned : TaskStore->fItems)
        owned->fImportant = true;
    for (const OtherViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on each pass because the previous pass moved T005 into GRP2.
        TaskStore->fMainList = Split("GRP1 T001 T002 T003 GRP2 T004 GRP0 T005");
        Task("T005")->fGroupID.clear();
        CurrentFilter = *c.view;
        window_->f_BuildFilter();
        const QStringList before = ListRows();

        window_->f_MoveTaskToGroup(Task("T005"), u"GRP2"_s, true);

        EXPECT_EQ(ListRows(), before);
        // In the store, T005 lands at the top of GRP2 ahead of T004, leaving GRP0 empty at the
        // end, while the view's rows stay as they were.
        EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T001 T002 T003 GRP2 T005 T004 GRP0"));
        EXPECT_EQ(Task("T005")->fGroupID, u"GRP2"_s);
    }
}

TEST_F(GroupWindowTest, NewTaskMovedIntoACollapsedGroupGetsNoRowAndShowsOnceLater) {
    window_->f_GroupHeaderToggle(Group("GRP2"));
    auto* field = window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s);
    field->setText(u"Call the bank"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the title field creates a task, taken below to be the last stored item, and the
    // task must have a row.
    QCoreApplication::sendEvent(field, &enter);
    TZB_Task* task = TaskStore->fItems.back().get();
    ASSERT_GE(Model()->RowOfTask(task), 0);

    // What a rule naming the group does right after.
    window_->f_MoveTaskToGroup(task, u"GRP2"_s, false);
    EXPECT_EQ(Model()->RowOfTask(task), -1);
    // GRP2 sits at index 4 of the main list, so the two entries after it show the new task placed
    // just ahead of T004.
    EXPECT_EQ(TaskStore->fMainList.mid(4, 3), (QStringList{u"GRP2"_s, task->fUID, u"T004"_s}));

    window_->f_GroupHeaderToggle(Group("GRP2"));
    // A count of one shows that reopening adds the row once, even though the task had a row before
    // the move.
    EXPECT_EQ(ListRows().count(task->fUID), 1);
    EXPECT_EQ(Model()->RowOfTask(task), Row("GRP2") + 1);
}

TEST_F(GroupWindowTest, NextOccurrenceFollowsTheCompletedOne) {
    TZB_TaskSettings values;
    values.UID = u"T006"_s;
    values.Title = u"T006"_s;
    TZB_Task* next = TaskStore->CreateNewTask(values);
    next->fGroupID = u"GRP1"_s;
    // T006 is put into the main list right after T002 by hand; adding the pair is expected to give
    // it the row after its previous occurrence.
    TaskStore->fMainList.insert(TaskStore->fMainList.indexOf(u"T002"_s) + 1, u"T006"_s);
    TZB_RepeatTask pair;
    pair.NowTask = next;
    pair.PrevTask = Task("T002");
    window_->f_AddNewTaskToList(&pair);
    EXPECT_EQ(ListRows(), Split("[GRP1] T001 T002 T006 T003 [GRP2] T004 [GRP0] T005"));

    // Another view appends it when it belongs there.
    Task("T001")->fImportant = true;
    CurrentFilter = FilterImportant;
    window_->f_BuildFilter();
    next->fImportant = true;
    window_->f_AddNewTaskToList(&pair);
    EXPECT_EQ(ListRows().last(), u"T006"_s);
}

} // namespace

// The default group's header speaks the language just chosen, in the list and on the board.
TEST_F(GroupWindowTest, DefaultGroupHeaderFollowsALanguageChange) {
    window_->chkTaskStyleKanbanChange(true);
    ASSERT_TRUE(window_->f_BoardInUse());
    const auto* board = window_->findChild<BoardView*>();
    ASSERT_NE(board, nullptr);
    const auto defaultHeader = [board]() -> const BoardColumnHeader* {
        for (BoardColumnWidget* column : board->Columns())
            if (column->Header()->IsDefaultGroup())
                return column->Header();
        return nullptr;
    };
    ASSERT_NE(defaultHeader(), nullptr);

    // The language is set first and then applied to the whole window; the assertion below rules
    // out a pass in which the text never changed.
    window_->f_SetNormalLang(u"ru"_s, true);
    window_->f_ChangeAllLang();
    const QString russian = lng_Group_DefaultGroup;
    ASSERT_NE(russian, u"Without a group"_s);
    EXPECT_EQ(defaultHeader()->toolTip(), russian);

    // The board is turned off before switching back, so the last check reads the list model.
    window_->chkTaskStyleKanbanChange(false);
    window_->f_SetNormalLang(u"en"_s, true);
    window_->f_ChangeAllLang();
    EXPECT_EQ(Model()->data(Model()->index(Row("GRP0")), Qt::DisplayRole).toString(), u"Without a group"_s);
}

// The list paints what its model says only where the model reports a change: the header must
// be reported, or it shows the old language until the list is built again.
TEST_F(GroupWindowTest, LanguageChangeRepaintsTheDefaultGroupHeaderInTheList) {
    // The spy is attached before the switch so it records every dataChanged emitted during it.
    QSignalSpy changed(Model(), &QAbstractItemModel::dataChanged);
    window_->f_SetNormalLang(u"ru"_s, true);
    window_->f_ChangeAllLang();
    const int header = Row("GRP0");
    const bool reported =
        std::any_of(changed.begin(), changed.end(), [header](const QList<QVariant>& signal) {
            // Each signal carries a top-left and a bottom-right index; GRP0's header (row 6 here)
            // counts as reported when 6 falls within that span.
            return signal[0].toModelIndex().row() <= header && header <= signal[1].toModelIndex().row();
        });
    EXPECT_TRUE(reported);
    EXPECT_EQ(Model()->data(Model()->index(header), Qt::DisplayRole).toString(), lng_Group_DefaultGroup);
    // Returning to English leaves the language texts as the other tests expect them.
    window_->f_SetNormalLang(u"en"_s, true);
    window_->f_ChangeAllLang();
}
