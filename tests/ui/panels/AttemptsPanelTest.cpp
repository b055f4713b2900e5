/*
 * Tests drive an attempts panel over a temporary store, with a recording host standing in for the
 * window. The fixture creates one task, puts attempts straight into its list, then shows the panel
 * for it and forces item layout so row rectangles exist before mouse events reach the list's
 * viewport. Each request the panel makes of the window lands in the host's call log in order, so a
 * test checks both the panel's own menu and selection state and what it asked for.
 */
#include "ui/panels/AttemptsPanel.h"

#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/Glyph.h"
#include "ui/logic/panels/AttemptsPanelHost.h"
#include "ui/panels/AttemptListModel.h"

#include "tests/support/TempStoreFixture.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QFrame>
#include <QListView>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Records what the panel asked of the window.
class RecordingAttemptsHost : public AttemptsPanelHost {
public:
    // One logged host request: `what` names the override that ran, and `attempt` is null for a
    // count change or for an editor opened to add.
    struct Call {
        QString what;
        TZB_Task* task = nullptr;
        TZB_Attempt* attempt = nullptr;
    };
    void OpenAttemptEditor(TZB_Task& task, TZB_Attempt* attempt) override {
        calls.push_back({u"editor"_s, &task, attempt});
    }
    void ChooseMoveTarget(TZB_Task& task, TZB_Attempt& attempt) override {
        calls.push_back({u"move"_s, &task, &attempt});
    }
    void AttemptCountChanged(TZB_Task& task) override { calls.push_back({u"counts"_s, &task, nullptr}); }

    std::vector<Call> calls;
};

// The press and double-click events hold the button itself, while a release reports no buttons
// held since the button was just let go; sendEvent delivers at once, so a test can check the
// outcome on the next line.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The attempts panel on a real store (now: Thursday 14 March 2024, 10:20:30).
class AttemptsPanelTest : public TempStoreFixture {
protected:
    // A GUI application must exist before any widget is built, and one per suite is enough.
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    void SetUp() override {
        TempStoreFixture::SetUp();
        // The database is loaded before CreateNewTask, so the task is made inside the loaded
        // store.
        store_.LoadDatabase();
        TZB_TaskSettings request;
        request.Title = u"Work"_s;
        task_ = store_.CreateNewTask(request);
        // The panel has no parent widget, so this pointer alone owns it; at 700 high, the point
        // (20, 690) used below falls under the rows of the short lists these tests build.
        panel_ = std::make_unique<AttemptsPanel>(nullptr, host_, PaintedBlueIcons());
        panel_->Build();
        panel_->ApplyLanguage();
        panel_->resize(326, 700);
    }

    void TearDown() override {
        // The panel goes first, so it never outlives the task the store owns and it was shown for.
        panel_.reset();
        TempStoreFixture::TearDown();
    }

    // With updateTotals false the task's totals are not recomputed, which lets a bulk loop add
    // many attempts and recompute once at the end. The returned pointer stays valid while the
    // attempt is in the list, because the list holds it by unique_ptr.
    TZB_Attempt* AddAttempt(DateTime begin, int seconds, bool updateTotals = true) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = begin;
        attempt->iAllSec = seconds;
        task_->fAttempts.push_back(std::move(attempt));
        if (updateTotals)
            task_->UpdateDataFromAtt();
        return task_->fAttempts.back().get();
    }

    void Show() {
        panel_->ShowFor(task_);
        // Layout is forced now, without an event loop, so visualRect returns real rectangles for
        // CentreOfRow.
        panel_->List()->doItemsLayout();
    }

    QWidget* Viewport() const { return panel_->List()->viewport(); }
    QPoint CentreOfRow(int row) const {
        return panel_->List()->visualRect(panel_->Model()->index(row)).center();
    }
    int RowOf(const TZB_Attempt* attempt) const { return panel_->Model()->RowOfAttempt(attempt); }
    void RightClick(QPoint at) { SendMouse(Viewport(), QEvent::MouseButtonPress, Qt::RightButton, at); }
    int SelectedRow() const {
        const QModelIndexList selected = panel_->List()->selectionModel()->selectedIndexes();
        // -1 stands both for no selection and for more than one selected row.
        return selected.size() == 1 ? selected.first().row() : -1;
    }

    struct MenuLooks {
        bool add, edit, ignore, move;
        QString ignoreHint;
    };
    // The ignore toggle's tooltip is read too, because it switches between ignoring and
    // considering depending on the attempt under the menu.
    MenuLooks Menu() const {
        return {panel_->MenuButton(AttemptMenuEntry::AddNew)->isEnabled(),
                panel_->MenuButton(AttemptMenuEntry::EditData)->isEnabled(),
                panel_->MenuButton(AttemptMenuEntry::IgnoreToggle)->isEnabled(),
                panel_->MenuButton(AttemptMenuEntry::MoveTo)->isEnabled(),
                panel_->MenuButton(AttemptMenuEntry::IgnoreToggle)->toolTip()};
    }

    RecordingAttemptsHost host_;
    TZB_Task* task_ = nullptr;
    std::unique_ptr<AttemptsPanel> panel_;
};

TEST_F(AttemptsPanelTest, RightClickOpensTheMenuForWhatIsUnderThePointer) {
    TZB_Attempt* counted = AddAttempt(At(2024, 3, 14, 9, 0), 600);
    TZB_Attempt* ignored = AddAttempt(At(2024, 3, 13, 9, 0), 300);
    ignored->bDeleted = true;
    Show();
    // Rows are one header per bucket plus one per attempt, as the empty and bulk tests also show;
    // here row 0 is today's header, row 1 the counted attempt and row 2 yesterday's header.
    ASSERT_EQ(panel_->Model()->rowCount(), 7);
    const int yesterdayHeader = 2;
    ASSERT_TRUE(panel_->Model()->RowAt(yesterdayHeader)->IsHeader());

    const struct {
        const char* name;
        QPoint at;
        int selected; // -1: none
        bool attemptEntries;
        QString ignoreHint;
    } cases[] = {
        {"a group header", CentreOfRow(yesterdayHeader), yesterdayHeader, false, u"Ignore the attempt"_s},
        {"a counted attempt", CentreOfRow(RowOf(counted)), RowOf(counted), true, u"Ignore the attempt"_s},
        {"an ignored attempt", CentreOfRow(RowOf(ignored)), RowOf(ignored), true, u"Consider the attempt"_s},
        {"below the rows", QPoint(20, 690), -1, false, u"Ignore the attempt"_s},
    };
    // Hiding the menu first means its visibility afterwards proves this very right click opened
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel_->Menu()->hide();
        RightClick(c.at);
        ASSERT_TRUE(panel_->Menu()->isVisible());
        EXPECT_EQ(SelectedRow(), c.selected);
        const MenuLooks menu = Menu();
        EXPECT_TRUE(menu.add);
        EXPECT_EQ(menu.edit, c.attemptEntries);
        EXPECT_EQ(menu.ignore, c.attemptEntries);
        EXPECT_EQ(menu.move, c.attemptEntries);
        EXPECT_EQ(menu.ignoreHint, c.ignoreHint);
        // Enabled buttons are drawn at 0.65 opacity and disabled ones at 0.25.
        EXPECT_DOUBLE_EQ(panel_->MenuButton(AttemptMenuEntry::AddNew)->Opacity(), 0.65);
        EXPECT_DOUBLE_EQ(panel_->MenuButton(AttemptMenuEntry::MoveTo)->Opacity(),
                         c.attemptEntries ? 0.65 : 0.25)
            << "a disabled button is fainter";
    }
    // A disabled button does nothing.
    pointer::Click(panel_->MenuButton(AttemptMenuEntry::EditData));
    // The last case clicked below the rows, so nothing is selected and the edit button is
    // disabled: no host call may follow its click.
    EXPECT_TRUE(host_.calls.empty());
    panel_->Menu()->hide();
}

TEST_F(AttemptsPanelTest, MenuButtonsActOnTheSelectedAttemptThroughTheHost) {
    AddAttempt(At(2024, 3, 14, 8, 0), 600);
    TZB_Attempt* attempt = AddAttempt(At(2024, 3, 14, 9, 0), 300);
    Show();
    const int row = RowOf(attempt);

    RightClick(CentreOfRow(row));
    pointer::Click(panel_->MenuButton(AttemptMenuEntry::EditData));
    // Choosing a menu entry closes the menu before the host is asked.
    EXPECT_FALSE(panel_->Menu()->isVisible());
    ASSERT_EQ(host_.calls.size(), 1u);
    EXPECT_EQ(host_.calls.back().what, u"editor"_s);
    EXPECT_EQ(host_.calls.back().attempt, attempt);

    RightClick(CentreOfRow(row));
    pointer::Click(panel_->MenuButton(AttemptMenuEntry::MoveTo));
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls.back().what, u"move"_s);
    EXPECT_EQ(host_.calls.back().attempt, attempt);

    // Ignoring: stored through the task, the row stays and its picture changes.
    RightClick(CentreOfRow(row));
    pointer::Click(panel_->MenuButton(AttemptMenuEntry::IgnoreToggle));
    EXPECT_TRUE(attempt->bDeleted);
    // Only the 600-second attempt still counts once the 300-second one is ignored.
    EXPECT_EQ(task_->fAllSec, 600);
    EXPECT_TRUE(task_->fNeedToSave);
    ASSERT_EQ(host_.calls.size(), 3u);
    EXPECT_EQ(host_.calls.back().what, u"counts"_s);
    // The ignored attempt keeps its row; only its look and its menu hint change.
    EXPECT_EQ(RowOf(attempt), row);
    RightClick(CentreOfRow(row));
    EXPECT_EQ(Menu().ignoreHint, u"Consider the attempt"_s);

    // Adding clears the selection, so the editor's result adds rather than changes.
    pointer::Click(panel_->MenuButton(AttemptMenuEntry::AddNew));
    ASSERT_EQ(host_.calls.size(), 4u);
    EXPECT_EQ(host_.calls.back().what, u"editor"_s);
    // A null attempt tells the host's editor to add a new attempt rather than change one.
    EXPECT_EQ(host_.calls.back().attempt, nullptr);
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(panel_->SelectedAttempt(), nullptr);
}

TEST_F(AttemptsPanelTest, LeftClickSelectsAndDoubleClickOpensTheEditor) {
    TZB_Attempt* attempt = AddAttempt(At(2024, 3, 1, 9, 0), 300);
    Show();
    const int row = RowOf(attempt);
    SendMouse(Viewport(), QEvent::MouseButtonPress, Qt::LeftButton, CentreOfRow(row));
    EXPECT_EQ(panel_->SelectedAttempt(), attempt);
    // This point lies below every row, so the press lands on no index.
    SendMouse(Viewport(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(20, 690));
    EXPECT_EQ(SelectedRow(), -1) << "a click beside the rows clears the selection";

    // On a header a double click does nothing.
    SendMouse(Viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, CentreOfRow(0));
    // Row 0 is a bucket header, and a double click there must not reach the host.
    EXPECT_TRUE(host_.calls.empty());
    SendMouse(Viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, CentreOfRow(row));
    ASSERT_EQ(host_.calls.size(), 1u);
    EXPECT_EQ(host_.calls[0].what, u"editor"_s);
    EXPECT_EQ(host_.calls[0].attempt, attempt);
}

TEST_F(AttemptsPanelTest, SelectionOfAnAttemptThatLeftTheTaskIsNone) {
    TZB_Attempt* attempt = AddAttempt(At(2024, 3, 14, 9, 0), 300);
    Show();
    // Rebuilding with an attempt given selects that attempt's row.
    panel_->f_BuildAttemptsList(attempt);
    ASSERT_EQ(panel_->SelectedAttempt(), attempt);
    // Clearing the list destroys the attempt the row still points at; SelectedAttempt must notice
    // it is gone from the task.
    task_->fAttempts.clear(); // changed elsewhere; the list was not rebuilt yet
    EXPECT_EQ(panel_->SelectedAttempt(), nullptr);
    panel_->Refresh();
    // With no attempts, only the bucket headers remain.
    EXPECT_EQ(panel_->Model()->rowCount(), AttemptBucketCount);
}

// How long the build takes is measured by the attempts panel's benchmark.
TEST_F(AttemptsPanelTest, ThousandsOfAttemptsBuildAndTheSelectedOneIsScrolledTo) {
    TZB_Attempt* last = nullptr;
    // Begins step back ten minutes at a time, so 30000 attempts span about 208 days (30000 × 600 s
    // = 18,000,000 s).
    for (int i = 0; i < 30000; ++i)
        last = AddAttempt(At(2024, 3, 14, 10).AddSeconds(-i * 600), 60, false);
    // Begins no calendar holds, and an unreadable one: listed, never a crash.
    AddAttempt(DateTime(), 60, false);
    // The smallest millisecond value and a negative length make a begin and duration no date can
    // show.
    AddAttempt(DateTime::FromMs(std::numeric_limits<std::int64_t>::min()), -1, false);
    // This is the one add that recomputes totals, so the task's totals cover all 30003 attempts at
    // once.
    TZB_Attempt* future = AddAttempt(DateTime::FromMs(std::numeric_limits<std::int64_t>::max()), 60);
    panel_->show();
    panel_->ShowFor(task_);
    panel_->f_BuildAttemptsList(last);
    panel_->List()->doItemsLayout();
    EXPECT_EQ(panel_->Model()->rowCount(), 30003 + AttemptBucketCount);
    EXPECT_EQ(panel_->SelectedAttempt(), last);
    // The selected attempt's row was scrolled into view: its rectangle overlaps the visible
    // viewport.
    EXPECT_TRUE(
        Viewport()->rect().intersects(panel_->List()->visualRect(panel_->Model()->index(RowOf(last)))));
    // Painting runs over rows with unreadable begins; the test only needs it to finish without a
    // crash.
    panel_->List()->viewport()->repaint();
    // A begin later than now is grouped under today rather than under a bucket of its own.
    EXPECT_EQ(panel_->Model()->RowAt(RowOf(future))->bucket, AttemptBucket::Today) << "a begin after now";
    panel_->List()->scrollTo(panel_->Model()->index(RowOf(future)));
    panel_->List()->viewport()->repaint();
}

} // namespace
