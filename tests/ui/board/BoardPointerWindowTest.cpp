#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"

#include "tests/support/ActiveWindow.h"
#include "tests/ui/main/GroupWindowFixture.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real window showing the board, its three columns side by side: GRP1 (T001 T002 T003),
// GRP2 (T004) and the default group (T005). The window is as wide as the three columns need
// while no side panel is shown; a side panel leaves the board too narrow for them.
class BoardPointerWindowTest : public GroupWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GroupWindowFixture::SetUp());
        window_->chkTaskStyleKanbanChange(true);
        window_->move(20, 20);
        window_->resize(1200, 600);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        pointer::Settle();
        ASSERT_TRUE(window_->f_BoardInUse());
        // Room for the three columns and a little more.
        const int spare = Board()->viewport()->width() - Board()->widget()->sizeHint().width();
        window_->resize(window_->width() - spare + 10, window_->height());
        pointer::Settle();
        ASSERT_EQ(Board()->horizontalScrollBar()->maximum(), 0) << "the three columns must fit";
    }

    BoardView* Board() const { return KanbanView->View(); }
    BoardColumnWidget* Column(const char* group) const {
        return Board()->ColumnOf(*group ? Group(group) : TaskStore->GetDefaultGroup());
    }
    QWidget* Cards(const char* group) const { return Column(group)->Cards()->viewport(); }
    // A point of a card clear of its star.
    QPoint OnCard(const char* group, const char* task) const {
        BoardColumnWidget* column = Column(group);
        const QRect card =
            column->Cards()->visualRect(column->Model()->index(column->Model()->RowOfTask(Task(task)), 0));
        return card.center() + QPoint(-60, 0);
    }
    // The held button moves the pointer from `from` to `to` in steps over the widget that took
    // the press (it keeps the pointer until the release), and lets go there.
    static void DragTo(QWidget* pressed, const QPoint& from, const QPoint& to, bool release = true) {
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(pressed, pressed->mapFromGlobal(from + (to - from) * step / 8));
        if (release)
            QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(to));
        pointer::Settle();
    }
    // The picture of a drag under way, when one is shown.
    static QWidget* DragPicture() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"BoardDragPicture" && top->isVisible())
                return top;
        return nullptr;
    }
    QStringList Columns() const {
        QStringList groups;
        for (BoardColumnWidget* column : Board()->Columns())
            groups.append(column->Group()->fUID);
        return groups;
    }
    // A click of the left button at a point of the screen, as the window system delivers it.
    void ClickAt(const QPoint& global, int afterMs) {
        pointer::ClickThroughTheWindow(window_->windowHandle(), global, afterMs);
    }
    // T001 pressed in GRP1's column and dragged, still held, below GRP2's cards.
    struct HeldDrag {
        QWidget* pressed;
        QWidget* over;
        QPoint to;
    };
    HeldDrag DragT001OverGRP2() const {
        QWidget* pressed = Cards("GRP1");
        const QPoint from = pressed->mapToGlobal(OnCard("GRP1", "T001"));
        QWidget* over = Cards("GRP2");
        const QPoint to = over->mapToGlobal(QPoint(over->width() / 2, over->height() - 30));
        QCursor::setPos(from);
        QTest::mousePress(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(from));
        KanbanView->TimerMouseDownTimer();
        DragTo(pressed, from, to, false);
        return {pressed, over, to};
    }
    // Where the first column stands on the screen: it moves when the board does.
    int FirstColumnX() const { return Column("GRP1")->mapToGlobal(QPoint(0, 0)).x(); }
    // The whole column of `group` is in the board's visible part.
    bool ColumnShown(const char* group) const {
        BoardColumnWidget* column = Column(group);
        const QRect shown(column->mapTo(Board()->viewport(), QPoint(0, 0)), column->size());
        return Board()->viewport()->rect().contains(shown);
    }
};

// A card pressed in the third column opens the editor; the side panel narrows the board. Dragged
// to where the first column stands on screen, the card lands there: the board did not move under
// the pointer.
TEST_F(BoardPointerWindowTest, ACardDraggedToTheFirstColumnLandsThere) {
    ASSERT_EQ(window_->f_CurrentPanel(), spNone);
    QWidget* pressed = Cards("");
    const QPoint pressAt = OnCard("", "T005");
    // The user aims below the first column's cards, where it stands as the drag begins.
    QWidget* first = Cards("GRP1");
    const QPoint aim = first->mapToGlobal(QPoint(first->width() / 2, first->height() - 30));
    ASSERT_LT(Column("GRP1")->RowAt(first->mapFromGlobal(aim)), 0) << "the aim must be clear of the cards";

    const QPoint from = pressed->mapToGlobal(pressAt);
    QCursor::setPos(from);
    QTest::mousePress(pressed, Qt::LeftButton, {}, pressAt);
    pointer::Settle();
    ASSERT_EQ(window_->f_CurrentPanel(), spEditTask) << "the press opens the editor";
    EXPECT_EQ(first->mapToGlobal(QPoint(0, 0)).x(), aim.x() - first->width() / 2)
        << "the first column moved under the pointer while the button was held";

    // The drag begins once the button is held (the press timer's tick).
    KanbanView->TimerMouseDownTimer();
    DragTo(pressed, from, aim);

    EXPECT_EQ(Task("T005")->fGroupID, u"GRP1"_s)
        << "the card went to " << Task("T005")->fGroupID.toStdString();
    EXPECT_EQ(Column("GRP1")->Model()->Cards().front(), Task("T005"));
}

// A column dragged by its header goes after the column it is let go on; the drag's picture
// follows the pointer and goes with the drop.
TEST_F(BoardPointerWindowTest, AColumnDraggedByItsHeaderGoesAfterTheColumnUnderThePointer) {
    BoardColumnHeader* pressed = Column("GRP1")->Header();
    BoardColumnHeader* target = Column("GRP2")->Header();
    const QPoint from = pressed->mapToGlobal(QPoint(40, pressed->height() / 2));
    const QPoint to = target->mapToGlobal(QPoint(40, target->height() / 2));
    QCursor::setPos(from);
    QTest::mousePress(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(from));
    KanbanView->TimerMouseDownTimer();
    DragTo(pressed, from, to, false);
    QWidget* shown = DragPicture();
    ASSERT_NE(shown, nullptr) << "the drag shows its picture";
    EXPECT_LT((shown->pos() - to).manhattanLength(), 20) << "the picture follows the pointer";

    QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(to));
    pointer::Settle();
    EXPECT_EQ(DragPicture(), nullptr) << "the picture goes with the drop";
    EXPECT_EQ(Columns(), (QStringList{u"GRP2"_s, u"GRP1"_s, u"GRP0"_s}));
    EXPECT_EQ(TaskStore->fMainList, Split("GRP2 T004 GRP1 T001 T002 T003 GRP0 T005"));
}

// Esc while a card is on its way ends the drag where it started: the release moves nothing.
TEST_F(BoardPointerWindowTest, EscCancelsADrag) {
    const auto [pressed, second, to] = DragT001OverGRP2();
    ASSERT_NE(DragPicture(), nullptr);
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_EQ(DragPicture(), nullptr);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(to));
    pointer::Settle();
    EXPECT_EQ(Task("T001")->fGroupID, u"GRP1"_s);
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T001 T002 T003 GRP2 T004 GRP0 T005"));
}

// Two cards selected and dragged together: a rebuild of the view while the drag is under way
// empties every column's selection, and the drop still moves both cards.
TEST_F(BoardPointerWindowTest, ADragMovesTheCardsSelectedWhenItStartedThoughARebuildComesBetween) {
    QWidget* pressed = Cards("GRP1");
    QTest::mouseClick(pressed, Qt::LeftButton, {}, OnCard("GRP1", "T001"));
    pointer::Settle();
    // Ctrl adds T002, and the button stays down until the drag starts.
    const QPoint from = pressed->mapToGlobal(OnCard("GRP1", "T002"));
    QCursor::setPos(from);
    QTest::mousePress(pressed, Qt::LeftButton, Qt::ControlModifier, pressed->mapFromGlobal(from));
    ASSERT_EQ(window_->f_GetSelectedTasks(), (QList<TZB_Task*>{Task("T001"), Task("T002")}));
    KanbanView->TimerMouseDownTimer();

    window_->f_BuildFilter();
    ASSERT_TRUE(window_->f_GetSelectedTasks().isEmpty()) << "the rebuild keeps the selection";
    QWidget* over = Cards("GRP2");
    DragTo(pressed, from, over->mapToGlobal(QPoint(over->width() / 2, over->height() - 30)));

    EXPECT_EQ(Task("T001")->fGroupID, u"GRP2"_s);
    EXPECT_EQ(Task("T002")->fGroupID, u"GRP2"_s);
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T003 GRP2 T001 T002 T004 GRP0 T005"));
}

struct CardCase {
    const char* name;
    const char* group;
    const char* task;
};

void PrintTo(const CardCase& c, std::ostream* out) {
    *out << c.name;
}

class BoardDoubleClick : public BoardPointerWindowTest, public ::testing::WithParamInterface<CardCase> {};

// A double click on a card starts its task wherever the card stands. The first click opens the
// editor, whose side panel narrows the board: the board keeps still under the pointer until no
// second click can come, and the second click is the card's even where the panel now stands.
TEST_P(BoardDoubleClick, StartsTheCardsTask) {
    const CardCase& c = GetParam();
    ASSERT_EQ(window_->f_CurrentPanel(), spNone);
    const QPoint at = Cards(c.group)->mapToGlobal(OnCard(c.group, c.task));
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int firstColumnX = FirstColumnX();
    QCursor::setPos(at);

    ClickAt(at, 2 * interval);
    ASSERT_EQ(window_->f_CurrentPanel(), spEditTask) << "the first click opens the editor";
    ASSERT_EQ(window_->CurrentTask(), Task(c.task));
    EXPECT_EQ(FirstColumnX(), firstColumnX) << "the board moved between the two clicks";

    ClickAt(at, interval / 4);
    EXPECT_EQ(TaskStore->ActiveTask(), Task(c.task)) << "the double click missed the card";
    EXPECT_EQ(window_->f_CurrentPanel(), spEditTask) << "the second click went to the side panel";
    EXPECT_EQ(window_->CurrentTask(), Task(c.task));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the second click opened a popup";
    EXPECT_TRUE(ColumnShown(c.group)) << "the editor's card is shown once the double click is done";
}

INSTANTIATE_TEST_SUITE_P(Columns, BoardDoubleClick,
                         ::testing::Values(CardCase{"FirstColumn", "GRP1", "T002"},
                                           CardCase{"SecondColumn", "GRP2", "T004"},
                                           CardCase{"ThirdColumn", "", "T005"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A click on a card in the third column: the editor's side panel hides that column, and the board
// shows it again, but only once no second click can come.
TEST_F(BoardPointerWindowTest, AClickShowsTheCardsColumnOnceNoSecondClickCanCome) {
    const QPoint at = Cards("")->mapToGlobal(OnCard("", "T005"));
    const int firstColumnX = FirstColumnX();
    QCursor::setPos(at);

    ClickAt(at, 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
    ASSERT_EQ(window_->f_CurrentPanel(), spEditTask);
    EXPECT_EQ(FirstColumnX(), firstColumnX) << "the board moved while a second click could come";
    EXPECT_FALSE(ColumnShown(""));

    KanbanView->TimerSecondClickTimer();
    EXPECT_TRUE(ColumnShown("")) << "the editor's card is shown once no second click can come";
    EXPECT_EQ(TaskStore->ActiveTask(), nullptr);
}

// What may come while a card is dragged, besides the release.
enum class DragInterruption { RightButton, MiddleButton, Menu, WindowDeactivated };

struct InterruptionCase {
    const char* name;
    DragInterruption what;
};

void PrintTo(const InterruptionCase& c, std::ostream* out) {
    *out << c.name;
}

class BoardDragInterrupted : public BoardPointerWindowTest,
                             public ::testing::WithParamInterface<InterruptionCase> {};

// Another button, a menu or the window losing its activation ends a drag as Esc does: the
// picture goes, and neither the left button's release nor the next plain click drops the card.
TEST_P(BoardDragInterrupted, EndsTheDragWithoutADrop) {
    ASSERT_TRUE(ShowActive(*window_));
    const auto [pressed, second, to] = DragT001OverGRP2();
    ASSERT_NE(DragPicture(), nullptr);

    // The pressed list keeps the pointer while the left button is held.
    QMenu menu;
    QWidget other;
    Qt::MouseButton otherButton = Qt::NoButton;
    switch (GetParam().what) {
    case DragInterruption::RightButton:
        otherButton = Qt::RightButton;
        break;
    case DragInterruption::MiddleButton:
        otherButton = Qt::MiddleButton;
        break;
    case DragInterruption::Menu:
        menu.addAction(u"Open"_s);
        menu.popup(to);
        break;
    case DragInterruption::WindowDeactivated:
        ASSERT_TRUE(ShowActive(other));
        break;
    }
    if (otherButton != Qt::NoButton)
        QTest::mousePress(pressed, otherButton, {}, pressed->mapFromGlobal(to));
    pointer::Settle();
    EXPECT_EQ(DragPicture(), nullptr) << "the drag goes on";

    // A menu open takes the releases; it closes before the next click.
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* releasedOn = popup ? popup : pressed;
    if (otherButton != Qt::NoButton)
        QTest::mouseRelease(releasedOn, otherButton, {}, releasedOn->mapFromGlobal(to));
    QTest::mouseRelease(releasedOn, Qt::LeftButton, {}, releasedOn->mapFromGlobal(to));
    if ((popup = QApplication::activePopupWidget()))
        popup->close();
    pointer::Settle();
    QTest::mouseClick(second, Qt::LeftButton, {}, OnCard("GRP2", "T004"));
    pointer::Settle();

    EXPECT_EQ(Task("T001")->fGroupID, u"GRP1"_s)
        << "the card went to " << Task("T001")->fGroupID.toStdString();
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T001 T002 T003 GRP2 T004 GRP0 T005"));
    EXPECT_EQ(DragPicture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, BoardDragInterrupted,
                         ::testing::Values(InterruptionCase{"RightButton", DragInterruption::RightButton},
                                           InterruptionCase{"MiddleButton", DragInterruption::MiddleButton},
                                           InterruptionCase{"Menu", DragInterruption::Menu},
                                           InterruptionCase{"WindowDeactivated",
                                                            DragInterruption::WindowDeactivated}),
                         [](const auto& param) { return std::string(param.param.name); });

// "Ungroup" from a column's menu asks its question at that column's header: under the menu
// glyph it was asked from, over its own column, not where the menu's entry was clicked.
TEST_F(BoardPointerWindowTest, TheUngroupQuestionOpensAtTheColumnsHeader) {
    BoardColumnHeader* header = Column("GRP1")->Header();
    const QRect glyph = header->MenuGlyphRect();
    QTest::mouseClick(header, Qt::LeftButton, {}, glyph.center());
    auto* menu = window_->findChild<QMenu*>(u"ppGroupEdit"_s);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction* ungroup = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == u"lblGroupEditUngroup")
            ungroup = action;
    ASSERT_NE(ungroup, nullptr);
    // Where the user clicks the entry.
    QCursor::setPos(menu->mapToGlobal(menu->actionGeometry(ungroup).center()));
    ungroup->trigger();
    menu->close();

    auto* question = window_->findChild<QWidget*>(u"ppGroupUngroup"_s);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->isVisible());
    const QRect shown = question->frameGeometry();
    const QRect glyphOnScreen(header->mapToGlobal(glyph.topLeft()), glyph.size());
    const QRect column(Column("GRP1")->mapToGlobal(QPoint(0, 0)), Column("GRP1")->size());
    // A window frame the platform may add moves it by a pixel or two.
    EXPECT_NEAR(shown.top(), glyphOnScreen.bottom() + 1, 4) << "just under the header's glyph";
    EXPECT_LE(shown.left(), glyphOnScreen.center().x());
    EXPECT_GE(shown.right(), glyphOnScreen.center().x()) << "below the glyph";
    EXPECT_LE(shown.right(), column.right()) << "not over the next column";
    EXPECT_TRUE(window_->frameGeometry().contains(shown)) << "inside the window";
    window_->btnUngroupCancelClick();
}

} // namespace
