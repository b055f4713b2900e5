/*
 * Tests the board inside the full main window on the real stores. The fixture opens the window
 * with a yes/no seam that records each question and answers yes. It adds two listed tasks to the
 * default group and builds the filter. Tests then turn the board on with chkTaskStyleKanbanChange
 * and act on cards through mouse events sent to the default column's viewport, and through
 * shortcuts, menus and the side panel. Parameterized suites repeat one check for each way a
 * command or a selection change can come.
 */
#include "lang/LangTexts.h"
#include "ui/main/FrmMain.h"

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/controls/Controls.h"
#include "ui/main/UiProcessObjects.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTest>

#include <functional>
#include <string>

#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// A main window on the real stores with two open tasks in the default group.
class BoardWindowTest : public WindowTestBase {
protected:
    // The window is built with its UI objects, so menus, shortcuts and panels can be found by
    // name.
    BoardWindowTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        // Each question's text is kept in questions_ and the answer is always yes, so a delete
        // goes ahead with no dialog and its wording can still be checked.
        seams.askYesNo = [this](QWidget*, const QString&, const QString& text) {
            questions_.append(text);
            return true;
        };
        // The seams are handed over before any task exists; the two tasks are added to the open
        // window's store.
        OpenWindow(std::move(seams));
        first_ = AddTask(u"First"_s);
        second_ = AddTask(u"Second"_s);
        window_->resize(1200, 700);
        window_->show();
        // Building the filter lists both tasks before any test turns on the board, so the board
        // starts from a filled list.
        window_->f_BuildFilter();
    }

    void TearDown() override {
        // The window is destroyed before NowUseKanban is cleared and before the base class tears
        // down the stores it used.
        window_.reset();
        NowUseKanban = false;
        WindowTestBase::TearDown();
    }

    static TZB_Task* AddTask(const QString& title) { return TestWindow::AddListedTask(title); }

    QListView* List() const { return window_->findChild<QListView*>(u"lstBoxTasks"_s); }

    // Answers null while no kanban exists, so a test can assert on the column before using it.
    BoardColumnWidget* DefaultColumn() const {
        return KanbanView ? KanbanView->View()->ColumnOf(TaskStore->GetDefaultGroup()) : nullptr;
    }

    void MouseOnCard(QEvent::Type type, TZB_Task* task, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        BoardColumnWidget* column = DefaultColumn();
        // The point is offset left and down from the card's centre to stay clear of the star,
        // which would take the click for itself.
        const QPoint at = column->Cards()
                              ->visualRect(column->Model()->index(column->Model()->RowOfTask(task), 0))
                              .center() +
                          QPoint(-60, 20); // clear of the star
        QMouseEvent event(type, at, column->Cards()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        // The event goes straight to the viewport, with no window system in between.
        QCoreApplication::sendEvent(column->Cards()->viewport(), &event);
    }

    // clock_ is declared before scopedClock_, so it is built before the scope installs it and
    // destroyed after the scope ends.
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    QStringList questions_;
    TZB_Task* first_ = nullptr;
    TZB_Task* second_ = nullptr;
};

TEST_F(BoardWindowTest, TheSwitchShowsTheBoardOnlyInTheOpenTasksView) {
    ASSERT_NE(KanbanView, nullptr);
    // In view 3 the setting is stored but the list stays; only view 1 shows the board.
    window_->f_LeftPanelClick(ViewLink3);
    window_->chkTaskStyleKanbanChange(true);
    EXPECT_TRUE(st_Kanban);
    EXPECT_FALSE(window_->f_BoardInUse()) << "view 3 keeps the list";
    EXPECT_FALSE(List()->isHidden());

    window_->f_LeftPanelClick(ViewLink1);
    EXPECT_TRUE(window_->f_BoardInUse());
    EXPECT_TRUE(List()->isHidden());
    ASSERT_NE(DefaultColumn(), nullptr);
    // The default column shows the tasks in the order they were added.
    EXPECT_EQ(DefaultColumn()->Model()->Cards(), (std::vector<TZB_Task*>{first_, second_}));

    window_->chkTaskStyleKanbanChange(false);
    EXPECT_FALSE(window_->f_BoardInUse());
    EXPECT_FALSE(List()->isHidden());
    // Turning the switch off empties the board as well as showing the list again.
    EXPECT_TRUE(KanbanView->View()->Columns().empty());
}

TEST_F(BoardWindowTest, CardsShareTheSelectionAndDoubleClickRunsAndStops) {
    window_->chkTaskStyleKanbanChange(true);
    pointer::Settle();
    ASSERT_TRUE(window_->f_BoardInUse());

    MouseOnCard(QEvent::MouseButtonPress, second_);
    MouseOnCard(QEvent::MouseButtonRelease, second_);
    EXPECT_EQ(window_->CurrentTask(), second_);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{second_}) << "the menu's commands see the card";

    // A double click on a card that is not running starts its task.
    MouseOnCard(QEvent::MouseButtonDblClick, first_);
    EXPECT_EQ(TaskStore->ActiveTask(), first_);
    // The clock refreshes the running card's time and nothing else.
    struct Change {
        int first;
        int last;
        QList<int> roles;
    };
    std::vector<Change> changes;
    // Every dataChanged from the default column's model is recorded, with its rows and roles.
    QObject::connect(DefaultColumn()->Model(), &QAbstractItemModel::dataChanged,
                     [&changes](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                         changes.push_back({from.row(), to.row(), roles});
                     });
    // The tick touches only row 0, which holds first_, the running task, and only its display
    // text.
    emit TaskStore->NT_OnUpdateCurrentTaskTime();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front().first, 0);
    EXPECT_EQ(changes.front().last, 0);
    EXPECT_EQ(changes.front().roles, QList<int>{Qt::DisplayRole});

    // A double click on the running card stops it, leaving no active task.
    MouseOnCard(QEvent::MouseButtonDblClick, first_);
    EXPECT_EQ(TaskStore->ActiveTask(), nullptr);
}

TEST_F(BoardWindowTest, APressedCardChoosesTheSidePanelAsARowDoes) {
    window_->chkTaskStyleKanbanChange(true);
    pointer::Settle();
    ASSERT_TRUE(window_->f_BoardInUse());

    MouseOnCard(QEvent::MouseButtonPress, second_);
    MouseOnCard(QEvent::MouseButtonRelease, second_);
    EXPECT_EQ(window_->f_CurrentPanel(), spEditTask);
    EXPECT_EQ(window_->CurrentTask(), second_);

    // Ctrl adds first_ to the selection; with two tasks selected, the side panel becomes the one
    // for several tasks.
    MouseOnCard(QEvent::MouseButtonPress, first_, Qt::ControlModifier);
    MouseOnCard(QEvent::MouseButtonRelease, first_, Qt::ControlModifier);
    EXPECT_EQ(window_->f_CurrentPanel(), spMultiTasks);
}

// A right press below a column's cards offers to make a group, as the list's empty area does.
TEST_F(BoardWindowTest, RightPressBelowTheCardsOffersANewGroup) {
    window_->chkTaskStyleKanbanChange(true);
    pointer::Settle();
    ASSERT_TRUE(window_->f_BoardInUse());
    QWidget* viewport = DefaultColumn()->Cards()->viewport();
    // Five pixels above the viewport's bottom lies below both cards at this window height.
    const QPoint below(20, viewport->height() - 5);
    ASSERT_LT(DefaultColumn()->RowAt(below), 0) << "the point must be clear of every card";
    QMouseEvent press(QEvent::MouseButtonPress, below, viewport->mapToGlobal(below), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);

    auto* menu = window_->findChild<QMenu*>(u"ppEmptyTaskList"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The empty-area menu is the same one the list uses, with group creation as its first entry.
    EXPECT_EQ(menu->actions().first()->text(), lng_Group_CreateNew);
    menu->close();
}

// A task entered while the board shows gets its card selected, as the list selects its row.
TEST_F(BoardWindowTest, ANewTaskIsSelectedOnTheBoard) {
    window_->chkTaskStyleKanbanChange(true);
    ASSERT_TRUE(window_->f_BoardInUse());
    auto* field = window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s);
    ASSERT_NE(field, nullptr);
    field->setText(u"Third"_s);
    // Clicking the new task glyph creates the task from the field's text, as pressing Return
    // would.
    window_->f_NewTaskGlyphClick();

    ASSERT_NE(window_->CurrentTask(), nullptr);
    EXPECT_EQ(window_->CurrentTask()->fTitle, u"Third"_s);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{window_->CurrentTask()});
}

// A new group's column comes first, and the board scrolls back to show it.
TEST_F(BoardWindowTest, ANewGroupsColumnIsScrolledIntoView) {
    // The eight prepended groups stand ahead of the default group in fMainList, giving enough
    // columns that the board must scroll sideways.
    for (int i = 0; i < 8; ++i) {
        TZB_Group* group =
            TZB_Group::CreateFast(QString(), u"Group %1"_s.arg(i), QString(), false, TaskStore);
        TaskStore->fMainList.prepend(group->fUID);
    }
    window_->chkTaskStyleKanbanChange(true);
    pointer::Settle();
    ASSERT_TRUE(window_->f_BoardInUse());
    BoardView* board = KanbanView->View();
    QScrollBar* across = board->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the columns must not all fit";
    // Scrolling to the far right takes the first columns, where the new group will appear, out of
    // view.
    across->setValue(across->maximum());

    // The asker answers a title at once, so no dialog opens.
    window_->SetGroupTitleAsker([](QWidget*, const QString&) { return u"Errands"_s; });
    window_->f_OpenGroupPage(nullptr, false);
    // The new group is the last entry in fGroups, while its column comes first on the board.
    TZB_Group* made = TaskStore->fGroups.back().get();
    ASSERT_EQ(made->fTitle, u"Errands"_s);
    BoardColumnWidget* column = board->ColumnOf(made);
    ASSERT_NE(column, nullptr);
    const QRect shown = QRect(column->mapTo(board->viewport(), QPoint(0, 0)), column->size());
    // Only the column's top-left corner must be in view; the column may be taller than the
    // viewport.
    EXPECT_TRUE(board->viewport()->rect().contains(shown.topLeft())) << shown.x();
}

struct GroupTasksCase {
    const char* name;
    // Chooses between the Ctrl+G shortcut and the task menu's entry.
    bool byShortcut; // Ctrl+G, else the task menu's entry
};

void PrintTo(const GroupTasksCase& c, std::ostream* out) {
    *out << c.name;
}

class BoardGroupTasks : public BoardWindowTest, public ::testing::WithParamInterface<GroupTasksCase> {};

// "Group tasks" makes a group of the selected cards on the board as in the list: its column
// comes first with the cards, which stay selected.
TEST_P(BoardGroupTasks, MakesAColumnOfTheSelectedCards) {
    window_->SetGroupTitleAsker([](QWidget*, const QString&) { return u"Errands"_s; });
    window_->chkTaskStyleKanbanChange(true);
    pointer::Settle();
    ASSERT_TRUE(window_->f_BoardInUse());
    MouseOnCard(QEvent::MouseButtonPress, first_);
    MouseOnCard(QEvent::MouseButtonRelease, first_);
    // Ctrl adds second_ to first_, so the command acts on two cards.
    MouseOnCard(QEvent::MouseButtonPress, second_, Qt::ControlModifier);
    MouseOnCard(QEvent::MouseButtonRelease, second_, Qt::ControlModifier);
    ASSERT_EQ(window_->f_GetSelectedTasks(), (QList<TZB_Task*>{first_, second_}));

    if (GetParam().byShortcut) {
        QShortcut* groupTasks = nullptr;
        // Every shortcut of the window is searched, and the one bound to Ctrl+G is kept.
        for (QShortcut* shortcut : window_->findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_G))
                groupTasks = shortcut;
        ASSERT_NE(groupTasks, nullptr);
        // Emitting activated runs the shortcut's handler without any key event.
        emit groupTasks->activated();
    } else {
        // The menu is built when it is shown, so its entry can be found by name only after this
        // call.
        window_->f_ShowTaskMenu(QPoint(0, 0));
        auto* menu = window_->findChild<QMenu*>(u"ppTaskMain"_s);
        ASSERT_NE(menu, nullptr);
        QAction* entry = menu->findChild<QAction*>(u"lbGroupTasks"_s);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        menu->close();
    }

    // The store holds the default group and the one just made.
    ASSERT_EQ(TaskStore->fGroups.size(), 2u);
    TZB_Group* made = TaskStore->fGroups.back().get();
    EXPECT_EQ(made->fTitle, u"Errands"_s);
    ASSERT_FALSE(KanbanView->View()->Columns().empty());
    BoardColumnWidget* column = KanbanView->View()->Columns().front();
    EXPECT_EQ(column->Group(), made);
    EXPECT_EQ(column->Model()->Cards(), (std::vector<TZB_Task*>{first_, second_}));
    EXPECT_EQ(window_->f_GetSelectedTasks(), (QList<TZB_Task*>{first_, second_}));
    // In the store's order the new group comes first, followed by the two tasks in their old
    // order.
    EXPECT_EQ(TaskStore->fMainList.mid(0, 3), (QStringList{made->fUID, first_->fUID, second_->fUID}));
}

INSTANTIATE_TEST_SUITE_P(Ways, BoardGroupTasks,
                         ::testing::Values(GroupTasksCase{"Menu", false}, GroupTasksCase{"CtrlG", true}),
                         [](const auto& param) { return std::string(param.param.name); });

struct SelectionWayCase {
    const char* name;
    // Changes the selection while the editor shows Second; answers the task now selected.
    std::function<TZB_Task*(BoardWindowTest&)> change;
};

void PrintTo(const SelectionWayCase& c, std::ostream* out) {
    *out << c.name;
}

class BoardEditorFollowsTheSelection : public BoardWindowTest,
                                       public ::testing::WithParamInterface<SelectionWayCase> {
public:
    TZB_Task* First() const { return first_; }
    TfrmMain& Window() const { return *window_; }
    BoardColumnWidget* Column() const { return DefaultColumn(); }
};

// However a column's selection changes, the editor shows the selected task, and its trash asks
// about that task and deletes exactly that one.
TEST_P(BoardEditorFollowsTheSelection, AndItsTrashDeletesTheTaskItNames) {
    // Starting first_ gives the header an active task name, which the HeaderTaskTitle case clicks.
    TaskStore->StartTask(first_); // the header's title leads to it
    window_->chkTaskStyleKanbanChange(true);
    pointer::Settle();
    ASSERT_TRUE(window_->f_BoardInUse());
    MouseOnCard(QEvent::MouseButtonPress, second_);
    MouseOnCard(QEvent::MouseButtonRelease, second_);
    auto* editor = window_->findChild<TaskEditorPanel*>(u"pnlTaskEdit"_s);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(window_->f_CurrentPanel(), spEditTask);
    ASSERT_EQ(editor->FilledTaskUID(), second_->fUID);

    TZB_Task* selected = GetParam().change(*this);
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{selected});
    EXPECT_EQ(window_->f_CurrentPanel(), spEditTask);
    EXPECT_EQ(editor->FilledTaskUID(), selected->fUID);
    EXPECT_EQ(window_->CurrentTask(), selected);

    // The UID, title and the other tasks' UIDs are read before the delete, which removes the task
    // from the store.
    const QString uid = selected->fUID;
    const QString title = selected->fTitle;
    QStringList others;
    for (const auto& task : TaskStore->fItems)
        if (task->fUID != uid)
            others.append(task->fUID);
    pointer::Click(window_->findChild<QWidget*>(u"editTrash"_s));
    // Exactly one question is asked, and it names the task the editor showed.
    EXPECT_EQ(questions_, QStringList{u"Delete task \"%1\"?"_s.arg(title)});
    EXPECT_EQ(TaskStore->GetTaskByUID(uid), nullptr);
    for (const QString& other : others) {
        EXPECT_NE(TaskStore->GetTaskByUID(other), nullptr) << "only the named task goes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BoardEditorFollowsTheSelection,
    ::testing::Values(SelectionWayCase{"ArrowKey",
                                       [](BoardWindowTest& test) -> TZB_Task* {
                                           // The cast holds because the suite's objects are always
                                           // BoardEditorFollowsTheSelection.
                                           auto& c = static_cast<BoardEditorFollowsTheSelection&>(test);
                                           // Up from Second, which is on row 1, selects First on
                                           // row 0.
                                           QTest::keyClick(c.Column()->Cards(), Qt::Key_Up);
                                           return c.First();
                                       }},
                      SelectionWayCase{"NewTaskTyped",
                                       [](BoardWindowTest& test) -> TZB_Task* {
                                           auto& c = static_cast<BoardEditorFollowsTheSelection&>(test);
                                           auto* field =
                                               c.Window().findChild<QLineEdit*>(u"edNewTaskTitle"_s);
                                           // Typing a title and pressing Return creates Third,
                                           // which is then found by its title; a null answer fails
                                           // the caller's assert.
                                           QTest::keyClicks(field, u"Third"_s);
                                           QTest::keyClick(field, Qt::Key_Return);
                                           for (const auto& task : TaskStore->fItems)
                                               if (task->fTitle == u"Third"_s)
                                                   return task.get();
                                           return nullptr;
                                       }},
                      SelectionWayCase{"HeaderTaskTitle",
                                       [](BoardWindowTest& test) -> TZB_Task* {
                                           auto& c = static_cast<BoardEditorFollowsTheSelection&>(test);
                                           // Clicking the running task's name in the header
                                           // selects that task.
                                           pointer::Click(
                                               c.Window().findChild<QWidget*>(u"lblActiveTaskName"_s));
                                           return c.First();
                                       }}),
    [](const auto& param) { return std::string(param.param.name); });

// The parameter is a view number from 2 to 5.
class BoardInAnEmptyView : public BoardWindowTest, public ::testing::WithParamInterface<int> {};

// A view other than the open tasks' shows the list even when it has no rows: the board is in
// use exactly while it shows.
TEST_P(BoardInAnEmptyView, GivesWayToTheList) {
    window_->chkTaskStyleKanbanChange(true);
    ASSERT_TRUE(window_->f_BoardInUse());
    TQVL_ImgLink* const links[] = {ViewLink2, ViewLink3, ViewLink4, ViewLink5};
    // links[GetParam() - 2] maps the view number to its link; for example 4 picks ViewLink4.
    window_->f_LeftPanelClick(links[GetParam() - 2]);
    // The two tasks are open, so each of the other views lists no rows.
    EXPECT_EQ(window_->TaskList()->rowCount(), 0);
    EXPECT_FALSE(NowUseKanban);
    EXPECT_FALSE(window_->f_BoardInUse());
    EXPECT_TRUE(KanbanView->View()->isHidden());
    EXPECT_FALSE(List()->isHidden());

    // Going back to view 1 brings the board back without switching it on again.
    window_->f_LeftPanelClick(ViewLink1);
    EXPECT_TRUE(NowUseKanban);
    EXPECT_FALSE(KanbanView->View()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Views, BoardInAnEmptyView, ::testing::Values(2, 3, 4, 5),
                         [](const auto& param) { return "View" + std::to_string(param.param); });

} // namespace
