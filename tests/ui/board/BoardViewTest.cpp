/*
 * Tests the board driven by TZB_Kanban on bare widgets, without the main window. SetUp puts three
 * groups, the default group and six tasks in the store, fixes their order in fMainList, turns on
 * the board setting and the active filter, and rebuilds so each group becomes a column in that
 * order. Drops are sent as drag-enter and drop events carrying BoardView::MimeFor data, as the
 * board's own drag would carry them. Settings saves are recorded in queued_ rather than run, so
 * each test checks both the columns and which saves a change asked for.
 */
#include "ui/board/BoardKanban.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/tasks/TaskFilter.h"
#include "ui/board/BoardCardDelegate.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardView.h"

#include "tests/ui/logic/list/TaskListFixture.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAbstractItemModelTester>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

class BoardViewTest : public TaskListFixture {
protected:
    void SetUp() override {
        for (const char* uid : {"GRPA", "GRPB", "GRPC"})
            AddGroup(QString::fromLatin1(uid));
        for (const char* uid : {"TA01", "TA02", "TA03", "TA04"})
            AddTask(QString::fromLatin1(uid), u"GRPA"_s);
        AddTask(u"TB01"_s, u"GRPB"_s);
        AddTask(u"TD01"_s);
        // This order is what the board shows: GRPC has no tasks and becomes an empty column, and
        // TD01 comes under GRP0.
        TaskStore->fMainList = Split("GRPA TA01 TA02 TA03 TA04 GRPB TB01 GRPC GRP0 TD01");
        // Recording each requested kind lets a test assert that a change asks for exactly one
        // save, and which one.
        SetSettingsSaveHandler([this](TSaveSettings kind) { queued_.push_back(kind); });
        // st_Kanban and CurrentFilter are globals read by the kanban; TearDown sets st_Kanban and
        // NowUseKanban back to false.
        st_Kanban = true;
        CurrentFilter = FilterActive;
        window_.resize(1400, 700);
        // The board is a child of window_, which owns it; list_ is the separate widget the board
        // hides while it is in use.
        board_ = new BoardView(&window_);
        board_->setGeometry(0, 0, 1400, 700);
        kanban_ = std::make_unique<TZB_Kanban>(&list_, board_);
        // As the window hands it the store: the board follows the store's order from then on.
        kanban_->SetStore(TaskStore);
        kanban_->SetMainListView(true);
        // The columns exist only after this rebuild, so the model testers below attach to the
        // models it made.
        kanban_->Rebuild({});
        // Each column's model is checked against Qt's model rules for the rest of the test.
        for (BoardColumnWidget* column : board_->Columns())
            new QAbstractItemModelTester(
                column->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal, column->Model());
        window_.show();
        // Showing and settling lay out the columns, so visual rects and card centres are real
        // before a test uses them.
        pointer::Settle();
    }

    void TearDown() override {
        // The kanban is destroyed before the globals and the save handler are put back.
        kanban_.reset();
        NowUseKanban = false;
        st_Kanban = false;
        SetSettingsSaveHandler({});
    }

    BoardColumnWidget* Column(const char* uid) {
        return board_->ColumnOf(TaskStore->GetGroupByUID(QString::fromLatin1(uid)));
    }

    // Flattens the board into one list of "[UID]" entries, each followed by that column's card
    // UIDs, so a test compares it with a single Split string.
    QStringList Board() const {
        QStringList text;
        for (BoardColumnWidget* column : board_->Columns()) {
            text.append(QLatin1Char('[') + column->Group()->fUID + QLatin1Char(']'));
            for (const TZB_Task* task : column->Model()->Cards())
                text.append(task->fUID);
        }
        return text;
    }

    QPoint CentreOfCard(BoardColumnWidget* column, const char* uid) {
        // CentreOfCard answers in the coordinates of the column's card viewport, where presses and
        // drops are sent.
        const int row = column->Model()->RowOfTask(TaskStore->GetTaskByUID(QString::fromLatin1(uid)));
        return column->Cards()->visualRect(column->Model()->index(row, 0)).center();
    }

    // A drop as the window system delivers it (entering first), carrying what the board's own
    // drag carries.
    static void Drop(QWidget* on, QPoint at, const BoardItem& source) {
        // The mime data outlives both events, which hold only a pointer to it.
        std::unique_ptr<QMimeData> mime(BoardView::MimeFor(source));
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &enter);
        // The enter event must be accepted before the drop is sent; a failed assert returns only
        // from Drop.
        ASSERT_TRUE(enter.isAccepted()) << "the board takes its own drags";
        QCoreApplication::sendEvent(on, &drop);
    }

    QWidget window_;
    QWidget list_;
    BoardView* board_ = nullptr;
    std::unique_ptr<TZB_Kanban> kanban_;
    std::vector<TSaveSettings> queued_;
};

TEST_F(BoardViewTest, ShowsTheOrderAsColumnsInPlaceOfTheList) {
    EXPECT_TRUE(NowUseKanban);
    EXPECT_TRUE(list_.isHidden());
    EXPECT_EQ(Board(), Split("[GRPA] TA01 TA02 TA03 TA04 [GRPB] TB01 [GRPC] [GRP0] TD01"));

    // Outside view 1 the list comes back and the board is emptied.
    CurrentFilter = FilterImportant;
    kanban_->SetMainListView(true);
    EXPECT_FALSE(NowUseKanban);
    EXPECT_FALSE(list_.isHidden());
    EXPECT_TRUE(board_->Columns().empty());
}

TEST_F(BoardViewTest, SyntheticDropOfACardOntoACardOfAnotherColumn) {
    BoardColumnWidget* a = Column("GRPA");
    BoardColumnWidget* b = Column("GRPB");
    // Press TA02, then Ctrl-press TA03: both are selected in column A, which is current.
    kanban_->ItemMouseDown(a, 1, Qt::LeftButton, false, {});
    kanban_->ItemMouseDown(a, 2, Qt::LeftButton, true, {});
    // The timer runs only while the button is held: the release stops it again before the drop.
    EXPECT_TRUE(kanban_->fTimerMouseDown.isActive()) << "a left press on a card arms the drag";
    kanban_->ItemMouseUp({});
    EXPECT_FALSE(kanban_->fTimerMouseDown.isActive());
    ASSERT_EQ(kanban_->SelectedTasks().size(), 2);

    // The source names only TA03, but the drop carries every selected card.
    Drop(b->Cards()->viewport(), CentreOfCard(b, "TB01"),
         {BoardItemKind::Card, TaskStore->GetTaskByUID(u"TA03"_s), a->Group(), true});

    // Both cards land before TB01, the card they were dropped on, in their old order, and column A
    // closes the gap.
    EXPECT_EQ(Board(), Split("[GRPA] TA01 TA04 [GRPB] TA02 TA03 TB01 [GRPC] [GRP0] TD01"));
    EXPECT_EQ(TaskStore->fMainList, Split("GRPA TA01 TA04 GRPB TA02 TA03 TB01 GRPC GRP0 TD01"));
    EXPECT_EQ(TaskStore->GetTaskByUID(u"TA02"_s)->fGroupID, u"GRPB"_s);
    // The column that took the drop becomes current and holds the moved cards' selection, while
    // column A's selection is cleared.
    EXPECT_EQ(board_->CurrentColumn(), b);
    EXPECT_EQ(kanban_->SelectedTasks(),
              (QList<TZB_Task*>{TaskStore->GetTaskByUID(u"TA02"_s), TaskStore->GetTaskByUID(u"TA03"_s)}));
    EXPECT_TRUE(a->SelectedRows().empty());
    // The move asks for exactly one save, of the main list.
    EXPECT_EQ(queued_, std::vector<TSaveSettings>{ssMainList});
}

TEST_F(BoardViewTest, SyntheticDropsOfAColumnHeader) {
    // A header item carries no task, only the group its column shows.
    const BoardItem headerA{BoardItemKind::Header, nullptr, Column("GRPA")->Group(), false};
    // Let go on GRPC's header, GRPA's column moves to just after GRPC.
    Drop(Column("GRPC")->Header(), {20, 20}, headerA);
    EXPECT_EQ(Board(), Split("[GRPB] TB01 [GRPC] [GRPA] TA01 TA02 TA03 TA04 [GRP0] TD01"));

    // The default group's column takes no column after it.
    Drop(Column("GRP0")->Cards()->viewport(), {20, 200}, headerA);
    EXPECT_EQ(Board(), Split("[GRPB] TB01 [GRPC] [GRPA] TA01 TA02 TA03 TA04 [GRP0] TD01"));
    // The refused drop adds nothing to queued_: only the first drop's save is recorded.
    EXPECT_EQ(queued_, std::vector<TSaveSettings>{ssMainList});
}

// The cards of a column are as wide as its viewport whether or not its vertical scroll bar
// shows: the column never scrolls sideways and the star stays in sight.
TEST_F(BoardViewTest, CardsFitTheColumnWhetherOrNotItScrolls) {
    struct Step {
        int height;
        bool columnAScrolls; // four cards
    };
    // Column A's four cards need a vertical scroll bar only at height 260; returning to 700 checks
    // that the bar going away also leaves the cards fitted.
    for (const Step& step : {Step{700, false}, Step{260, true}, Step{700, false}}) {
        SCOPED_TRACE(step.height);
        board_->setGeometry(0, 0, 1400, step.height);
        // Several passes let the scroll bar appear or hide and the relayout it causes finish
        // before anything is measured.
        for (int i = 0; i < 4; ++i)
            pointer::Settle();
        ASSERT_EQ(Column("GRPA")->Cards()->verticalScrollBar()->isVisible(), step.columnAScrolls);
        for (BoardColumnWidget* column : board_->Columns()) {
            QListView* cards = column->Cards();
            EXPECT_FALSE(cards->horizontalScrollBar()->isVisible());
            EXPECT_EQ(cards->horizontalScrollBar()->maximum(), 0);
            const QRect viewport = cards->viewport()->rect();
            for (int row = 0; row < column->Model()->rowCount(); ++row) {
                const QRect card = cards->visualRect(column->Model()->index(row, 0));
                EXPECT_EQ(card.left(), 0);
                EXPECT_EQ(card.width(), viewport.width());
                // The star is drawn at the card's right side, so it must end inside the viewport.
                EXPECT_LE(BoardCardDelegate::StarRect(card).right(), viewport.right());
            }
        }
    }
}

TEST_F(BoardViewTest, TheHandShowsOverACardsStarOnly) {
    BoardColumnWidget* a = Column("GRPA");
    QWidget* viewport = a->Cards()->viewport();
    const QRect card = a->Cards()->visualRect(a->Model()->index(1, 0));
    // Sends a move with no button held to the viewport and reads back the cursor shape the board
    // set there.
    const auto move = [viewport](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
        return viewport->cursor().shape();
    };
    EXPECT_EQ(move(BoardCardDelegate::StarRect(card).center()), Qt::PointingHandCursor);
    // Away from the star, anywhere on the same card, the cursor is not the hand.
    EXPECT_NE(move(card.center()), Qt::PointingHandCursor);
}

TEST_F(BoardViewTest, PressesFollowTheListsSelectionRules) {
    BoardColumnWidget* a = Column("GRPA");
    BoardColumnWidget* b = Column("GRPB");
    // A real press on a card's viewport, then one on another column's card.
    pointer::Press(a->Cards()->viewport(), CentreOfCard(a, "TA02"));
    pointer::Release(a->Cards()->viewport(), CentreOfCard(a, "TA02"));
    EXPECT_EQ(board_->CurrentColumn(), a);
    EXPECT_EQ(a->SelectedRows(), std::vector<int>{1});
    pointer::Press(b->Cards()->viewport(), CentreOfCard(b, "TB01"));
    EXPECT_EQ(board_->CurrentColumn(), b);
    EXPECT_TRUE(a->SelectedRows().empty()) << "the column left behind loses its selection";
    EXPECT_EQ(b->SelectedRows(), std::vector<int>{0});
    // A plain click on the only selected card keeps it selected; Ctrl unselects it.
    pointer::Press(b->Cards()->viewport(), CentreOfCard(b, "TB01"));
    pointer::Release(b->Cards()->viewport(), CentreOfCard(b, "TB01"));
    EXPECT_EQ(b->SelectedRows(), std::vector<int>{0});
    // The Ctrl press toggles the card off, leaving column B with no selection.
    kanban_->ItemMouseDown(b, 0, Qt::LeftButton, true, {});
    EXPECT_TRUE(b->SelectedRows().empty());
    kanban_->ItemMouseUp({});

    // The default group's header starts no drag; another header does.
    kanban_->HeaderMouseDown(Column("GRP0"), Qt::LeftButton);
    EXPECT_FALSE(kanban_->fTimerMouseDown.isActive());
    kanban_->HeaderMouseDown(b, Qt::LeftButton);
    EXPECT_TRUE(kanban_->fTimerMouseDown.isActive());
    kanban_->ItemMouseUp({});
}

} // namespace
