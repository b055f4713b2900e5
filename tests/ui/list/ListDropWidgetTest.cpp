/*
 * Drives the shown main-list window with synthetic mouse and drag events sent to the list
 * viewport, then checks the stored order, the rows shown and the selection. The events land at the
 * centre of a row's visual rect, so targets are picked by row name through the fixture's Row
 * lookup. DropOn mirrors a platform drop: a drag-enter first, then the drop only if the enter was
 * accepted. The tests cover when a press arms a drag, where dropped task and group rows land, how
 * foreign data is refused, and how the group arrow reacts to clicks and hovering.
 */
#include "tests/ui/main/GroupWindowFixture.h"

#include "ui/list/ListDragWiring.h"
#include "ui/list/TaskRowDelegate.h"

#include <QDropEvent>
#include <QMimeData>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class ListDropWidgetTest : public GroupWindowFixture {
protected:
    void SetUp() override {
        GroupWindowFixture::SetUp();
        // The rows must be laid out on screen for visualRect, and so CentreOf, to give real
        // positions.
        ShowWindow();
    }
    QPoint CentreOf(int row) const { return List()->visualRect(Model()->index(row, 0)).center(); }
    void Release(int row) {
        const QPoint at = CentreOf(row);
        QMouseEvent release(QEvent::MouseButtonRelease, at, List()->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &release);
    }
    // What the platform delivers when a drag carrying `mime` is let go over `row`.
    bool DropOn(int row, QMimeData* mime) {
        // Both events only borrow the mime data, so it is owned here until both have been sent.
        std::unique_ptr<QMimeData> owned(mime);
        QDragEnterEvent enter(CentreOf(row), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &enter);
        // A refused enter means the platform would deliver no drop, so none is sent; the
        // plain-text data in ForeignDataAndTheArrow returns false this way.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(CentreOf(row), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &drop);
        return drop.isAccepted();
    }
};

TEST_F(ListDropWidgetTest, OnlyAHeldPressStartsADrag) {
    QTimer& timer = window_->ListDrag()->tmrMouseDown();
    PressRow(Row("T001"), Qt::LeftButton);
    // A press on a task row only arms the hold timer; PressTag reads 0 here and 1 for the GRP2
    // header below.
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(window_->ListDrag()->PressTag(), 0);
    Release(Row("T001"));
    EXPECT_FALSE(timer.isActive()) << "released before the timer fired";

    PressRow(Row("GRP2"), Qt::LeftButton);
    EXPECT_EQ(window_->ListDrag()->PressTag(), 1);
    Release(Row("GRP2"));

    // Other views have no sections to drag in.
    CurrentFilter = FilterImportant;
    Task("T001")->fImportant = true;
    window_->f_BuildFilter();
    PressRow(Row("T001"), Qt::LeftButton);
    // Under the important filter the same press arms no timer, so no drag can start.
    EXPECT_FALSE(timer.isActive());
}

TEST_F(ListDropWidgetTest, DroppedRowsLandAfterTheTargetRowSelected) {
    Select("T001 T002");
    ASSERT_TRUE(DropOn(Row("T004"), window_->ListDrag()->MimeForRow(Row("T001"))));

    // From GRP1 T001 T002 T003 GRP2 T004 GRP0 T005, both selected tasks leave GRP1 and follow
    // T004, keeping their relative order.
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T003 GRP2 T004 T001 T002 GRP0 T005"));
    EXPECT_EQ(ListRows(), Split("[GRP1] T003 [GRP2] T004 T001 T002 [GRP0] T005"));
    EXPECT_EQ(SelectedRows(), Split("T001 T002"));
    EXPECT_EQ(Task("T002")->fGroupID, u"GRP2"_s);
    EXPECT_TRUE(Queued(ssMainList));
}

TEST_F(ListDropWidgetTest, RowsDroppedOnACollapsedGroupShowWhenItOpens) {
    // Collapses GRP2, so its tasks have no rows and the drop target is the header itself.
    window_->f_GroupHeaderToggle(Group("GRP2"));
    Select("T003");
    ASSERT_TRUE(DropOn(Row("GRP2"), window_->ListDrag()->MimeForRow(Row("T003"))));
    EXPECT_EQ(ListRows(), Split("[GRP1] T001 T002 [GRP2] [GRP0] T005"));
    window_->f_GroupHeaderToggle(Group("GRP2"));
    // Dropped on the header, T003 goes to the top of GRP2, ahead of T004.
    EXPECT_EQ(ListRows(), Split("[GRP1] T001 T002 [GRP2] T003 T004 [GRP0] T005"));
}

TEST_F(ListDropWidgetTest, GroupDroppedOnTheGroupAboveStaysWhereItIs) {
    List()->clearSelection();
    window_->lstBoxTasksMouseDown(Row("GRP2"), Qt::LeftButton, false);
    const QStringList order = TaskStore->fMainList;
    ASSERT_TRUE(DropOn(Row("GRP1"), window_->ListDrag()->MimeForRow(Row("GRP2"))));
    // Dropping GRP2 right after GRP1's header puts it back where it was, so the order, the rows
    // and the save queue stay unchanged.
    EXPECT_EQ(TaskStore->fMainList, order);
    EXPECT_EQ(ListRows(), Split("[GRP1] T001 T002 T003 [GRP2] T004 [GRP0] T005"));
    EXPECT_FALSE(Queued(ssMainList));
}

TEST_F(ListDropWidgetTest, ForeignDataAndTheArrow) {
    auto* foreign = new QMimeData;
    foreign->setText(u"T001"_s);
    EXPECT_FALSE(DropOn(Row("T004"), foreign));
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T001 T002 T003 GRP2 T004 GRP0 T005"));

    // The arrow's hit area comes from the delegate's own geometry for the header rect.
    const QRect header = List()->visualRect(Model()->index(Row("GRP1"), 0));
    const QPoint arrow = TaskRowDelegate::GroupArrowRect(header).center();
    auto send = [this, arrow](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent mouse(type, arrow, List()->viewport()->mapToGlobal(arrow), Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &mouse);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_FALSE(Group("GRP1")->fClosed) << "the press alone toggles nothing";
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_TRUE(Group("GRP1")->fClosed);
    EXPECT_EQ(ListRows(), Split("[GRP1] [GRP2] T004 [GRP0] T005"));

    // A double click is one click on the arrow, as the platform sends it.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Press, release, double click, release toggles once in all: from closed back to open.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_FALSE(Group("GRP1")->fClosed);
    EXPECT_EQ(ListRows(), Split("[GRP1] T001 T002 T003 [GRP2] T004 [GRP0] T005"));

    // The pointer shows a hand over the arrow, and only there.
    QMouseEvent over(QEvent::MouseMove, arrow, List()->viewport()->mapToGlobal(arrow), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &over);
    EXPECT_EQ(List()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // Forty pixels right of the header centre lands on the title, outside the arrow.
    const QPoint title = header.center() + QPoint(40, 0);
    QMouseEvent away(QEvent::MouseMove, title, List()->viewport()->mapToGlobal(title), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &away);
    EXPECT_NE(List()->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
