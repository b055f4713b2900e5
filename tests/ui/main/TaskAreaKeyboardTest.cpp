/*
 * Drives the main window from the keyboard: the task menu opened by the menu key or Shift+F10 in
 * the list and on the board, the Tab order among the search field, the list, the new-task field
 * and the editor, and the mark on the focused row. Each test starts from the fixture's window,
 * resized, shown and active, with three tasks listed in the default group. Selection is set
 * through lstBoxTasksMouseDown as a press would set it, and keys then go to the focused widget
 * through QTest. TearDown closes any menu still open before the window is destroyed and sets
 * NowUseKanban back to false.
 */
#include "ui/main/FrmMain.h"

#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "lang/Clock.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/controls/Controls.h"
#include "ui/list/TaskListModel.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/DateAt.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The real main window, shown and active, with three open tasks in the default group.
class TaskAreaKeyboardTest : public WindowTestBase {
protected:
    TaskAreaKeyboardTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE ends this SetUp as well when the base's SetUp fails fatally, so
        // the window is never opened on a half-built base.
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        OpenWindow();
        first_ = TestWindow::AddListedTask(u"First"_s);
        second_ = TestWindow::AddListedTask(u"Second"_s);
        third_ = TestWindow::AddListedTask(u"Third"_s);
        window_->resize(1200, 700);
        // Key clicks and QApplication::focusWidget only follow focus inside the active window, so
        // the test stops here if the window did not become active, rather than failing later on
        // focus checks.
        ASSERT_TRUE(ShowActive(*window_));
        // Built after the three tasks exist, so each of them has a row for RowOf.
        TestWindow::BuildList(*window_);
    }

    void TearDown() override {
        // A menu a test left open is closed before window_ is reset; TaskMenu gives null once
        // window_ is empty, so this is harmless after a failed SetUp.
        if (QMenu* menu = TaskMenu())
            menu->close();
        window_.reset();
        NowUseKanban = false;
        WindowTestBase::TearDown();
    }

    // Searches every descendant of the window for the object name and gives null when none has it;
    // the type defaults to QWidget.
    template <typename T = QWidget> T* Child(const QString& name) const {
        return window_->findChild<T*>(name);
    }
    QListView* List() const { return Child<QListView>(u"lstBoxTasks"_s); }
    QMenu* TaskMenu() const { return window_ ? Child<QMenu>(u"ppTaskMain"_s) : nullptr; }
    // Null both when the menu does not exist yet and when it has no action of that object name.
    QAction* MenuEntry(const QString& name) const {
        return TaskMenu() ? TaskMenu()->findChild<QAction*>(name) : nullptr;
    }
    int RowOf(const TZB_Task* task) const { return window_->TaskList()->RowOfTask(task); }

    // The rectangle of a row of `view` on the screen.
    static QRect OnScreen(const QListView* view, int row) {
        const QRect place = view->visualRect(view->model()->index(row, 0));
        // visualRect is in viewport coordinates; mapping its top-left corner through the viewport
        // gives the global rectangle that the popup menu's global pos() is tested against.
        return QRect(view->viewport()->mapToGlobal(place.topLeft()), place.size());
    }

    BoardColumnWidget* DefaultColumn() const {
        // Null while no board view exists; otherwise the board column that holds the default
        // group.
        return KanbanView ? KanbanView->View()->ColumnOf(TaskStore->GetDefaultGroup()) : nullptr;
    }

    // Declared before scopedClock_, so the members are destroyed in reverse order and the scope
    // that installs the clock ends while the clock still exists.
    FakeClock clock_{At(2024, 3, 12, 10)};
    ScopedClock scopedClock_{clock_};
    TZB_Task* first_ = nullptr;
    TZB_Task* second_ = nullptr;
    TZB_Task* third_ = nullptr;
};

TEST_F(TaskAreaKeyboardTest, MenuKeysOpenTheTaskMenuForTheSelectedRowsAtTheFocusedRow) {
    QListView* list = List();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"menu key", Qt::Key_Menu, Qt::NoModifier}, {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        // A plain press selects second_ alone and makes it current, which also undoes the
        // selection the previous key combination's pass left behind.
        window_->lstBoxTasksMouseDown(RowOf(second_), Qt::LeftButton, false);
        list->setFocus();
        QTest::keyClick(list, key.key, key.modifiers);
        ASSERT_NE(TaskMenu(), nullptr);
        EXPECT_TRUE(TaskMenu()->isVisible());
        EXPECT_EQ(window_->CurrentTask(), second_);
        EXPECT_TRUE(MenuEntry(u"lbTaskRun"_s)->isEnabled());
        const QRect row = OnScreen(list, RowOf(second_));
        EXPECT_TRUE(row.contains(TaskMenu()->pos())) << "the menu opens at the focused row";
        TaskMenu()->close();

        // Two rows selected, the keyboard on the second of them: the menu serves both.
        window_->lstBoxTasksMouseDown(RowOf(third_), Qt::LeftButton, true);
        // The extra parentheses stop the comma in the brace list from splitting the macro's
        // arguments.
        ASSERT_EQ(window_->f_GetSelectedTasks(), (QList<TZB_Task*>{second_, third_}));
        QTest::keyClick(list, key.key, key.modifiers);
        EXPECT_TRUE(TaskMenu()->isVisible());
        EXPECT_EQ(window_->CurrentTask(), third_);
        EXPECT_FALSE(MenuEntry(u"lbTaskRun"_s)->isEnabled()) << "run is for one task";
        EXPECT_TRUE(OnScreen(list, RowOf(third_)).contains(TaskMenu()->pos()));
        TaskMenu()->close();

        // Nothing selected: no menu.
        window_->lstBoxTasksMouseDown(-1, Qt::LeftButton, false);
        QTest::keyClick(list, key.key, key.modifiers);
        // TaskMenu is not null here: the earlier key clicks made the menu, and closing it only
        // hides it.
        EXPECT_FALSE(TaskMenu()->isVisible());
    }
}

TEST_F(TaskAreaKeyboardTest, MenuKeyOnTheBoardOpensTheTaskMenuForTheSelectedCard) {
    // The board replaces the list, so the test waits for the pending layout in Settle before it
    // looks up the column.
    window_->chkTaskStyleKanbanChange(true);
    pointer::Settle();
    ASSERT_TRUE(window_->f_BoardInUse());
    BoardColumnWidget* column = DefaultColumn();
    ASSERT_NE(column, nullptr);
    QListView* cards = column->Cards();
    const int row = column->Model()->RowOfTask(second_);
    const QPoint at = cards->visualRect(cards->model()->index(row, 0)).center() + QPoint(-60, 20);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press and release go straight to the cards' viewport, in viewport coordinates paired
        // with the matching global point, so the card view's own mouse handling makes the
        // selection.
        QMouseEvent event(type, at, cards->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(cards->viewport(), &event);
    }
    ASSERT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{second_});
    cards->setFocus();

    QTest::keyClick(cards, Qt::Key_Menu);
    ASSERT_NE(TaskMenu(), nullptr);
    EXPECT_TRUE(TaskMenu()->isVisible());
    EXPECT_EQ(window_->CurrentTask(), second_);
    EXPECT_TRUE(OnScreen(cards, row).contains(TaskMenu()->pos()));
}

TEST_F(TaskAreaKeyboardTest, TabGoesRoundTheSearchFieldTheListAndTheNewTaskField) {
    auto* search = Child<QLineEdit>(u"edFilter"_s);
    auto* newTask = Child<QLineEdit>(u"edNewTaskTitle"_s);
    const struct {
        const char* name;
        std::function<void()> arrange;
        // The ring is a function called after arrange, because some of its widgets only exist, or
        // only take part in the order, once that case's arrangement is in place.
        std::function<std::vector<QWidget*>()> ring;
    } cases[] = {
        {"search bar closed", [] {},
         [&] {
             return std::vector<QWidget*>{List(), newTask};
         }},
        {"search bar open", [this] { window_->acSearchExecute(); },
         [&] {
             return std::vector<QWidget*>{search, List(), newTask};
         }},
        // The task editor's fields follow the new-task field while it shows.
        {"editor shown", [this] { window_->lstBoxTasksMouseDown(RowOf(first_), Qt::LeftButton, false); },
         [&] {
             return std::vector<QWidget*>{search, List(), newTask, Child(u"f_pnl_EditTaskName"_s),
                                          Child(u"f_pnl_EditTaskLink"_s)};
         }},
        // The completed view has no new-task field.
        {"completed view", [this] { window_->f_LeftPanelClick(ViewLink6); },
         [&] {
             return std::vector<QWidget*>{search, List()};
         }},
        {"board",
         [this] {
             window_->f_LeftPanelClick(ViewLink1);
             window_->chkTaskStyleKanbanChange(true);
             pointer::Settle();
         },
         [&] {
             return std::vector<QWidget*>{search, DefaultColumn() ? DefaultColumn()->Cards() : nullptr,
                                          newTask};
         }},
    };
    // The cases run in this order on one window and each keeps the state the previous one left:
    // the search bar opened in the second case stays open, and the board case first returns to
    // view 1 from the completed view.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const std::vector<QWidget*> ring = c.ring();
        ring.front()->setFocus();
        ASSERT_TRUE(ring.front()->hasFocus());
        const std::size_t n = ring.size();
        for (std::size_t step = 1; step <= n; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // step % n wraps round the ring: with three widgets, Tabs 1, 2 and 3 expect ring[1],
            // ring[2] and then ring[0] again.
            EXPECT_EQ(QApplication::focusWidget(), ring[step % n]) << "Tab " << step;
        }
        for (std::size_t step = 1; step <= n; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            // (n - step) % n walks the ring backwards from the start: with three widgets,
            // Shift+Tab 1, 2 and 3 expect ring[2], ring[1] and ring[0].
            EXPECT_EQ(QApplication::focusWidget(), ring[(n - step) % n]) << "Shift+Tab " << step;
        }
    }
}

// The row the keyboard is on carries a mark while the list has the focus, and only then.
TEST_F(TaskAreaKeyboardTest, TheFocusedRowIsMarkedWhileTheListHasTheFocus) {
    QListView* list = List();
    window_->lstBoxTasksMouseDown(RowOf(second_), Qt::LeftButton, false);
    const QRect row = list->visualRect(list->model()->index(RowOf(second_), 0));
    const QRect other = list->visualRect(list->model()->index(RowOf(third_), 0));
    // grab renders just that part of the viewport, so the two pictures compare only the pixels of
    // one row.
    auto picture = [list](const QRect& part) { return list->viewport()->grab(part).toImage(); };

    // The focus moves away first, so the unfocused pictures show the row still selected but
    // without the list's focus; any change afterwards comes from the focus alone.
    Child(u"edNewTaskTitle"_s)->setFocus();
    const QImage unfocused = picture(row);
    const QImage otherUnfocused = picture(other);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_NE(picture(row), unfocused) << "the focused row shows the mark";
    EXPECT_EQ(picture(other), otherUnfocused) << "other rows do not";
}

} // namespace
