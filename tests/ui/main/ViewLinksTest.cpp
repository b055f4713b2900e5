/*
 * Tests the left column of view links on a main window built over the real stores, with the clock
 * fixed at 10:00 on 12 March 2024. SetUp opens the window, sets the week and month plan ends, and
 * adds one task that fits each view. It rebuilds the filter last so the list reflects those tasks.
 * Each test then clicks links through f_LeftPanelClick and checks which filter becomes current,
 * which link is active, how opaque each link's plate is, and which task titles the list shows.
 */
#include "ui/main/FrmMain.h"

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/list/TaskListModel.h"
#include "ui/main/UiProcessObjects.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// FromParts returns an optional; the dates used here are all real calendar dates, so the value is
// taken directly.
DateTime At(int y, int mo, int d, int h, int mi, int s) {
    return *DateTime::FromParts(y, mo, d, h, mi, s);
}

// A main window on the real stores with one task for each view, on Tuesday 12 March 2024.
class ViewLinksTest : public WindowTestBase {
protected:
    // Sets the uiObjects option on the base class, which the view links and filters read in these
    // tests come with.
    ViewLinksTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        OpenWindow();

        // The week view ends on Sunday 17 March and the month view on 31 March, so Thursday 14
        // March falls in both and 28 March only in the month.
        FilterPlanWeek->PlanToEnd = At(2024, 3, 17, 23, 59, 59);
        FilterPlanMonth->PlanToEnd = At(2024, 3, 31, 23, 59, 59);
        AddTask(u"Plain"_s);
        AddTask(u"Urgent"_s)->fImportant = true;
        AddTask(u"Thursday"_s)->fPlanToComplete = At(2024, 3, 14, 12, 0, 0);
        AddTask(u"Late March"_s)->fPlanToComplete = At(2024, 3, 28, 12, 0, 0);
        AddTask(u"Card"_s)->fLinkType = lnk_Trello;
        Complete(AddTask(u"Done today"_s), At(2024, 3, 12, 9, 0, 0));
        Complete(AddTask(u"Done in February"_s), At(2024, 2, 20, 9, 0, 0));
        // Runs after every task is added, so the open-tasks view starts with all five open tasks
        // in it.
        window_->f_BuildFilter();
    }

    static TZB_Task* AddTask(const QString& title) { return TestWindow::AddListedTask(title); }

    static void Complete(TZB_Task* task, DateTime when) {
        task->fCompleted = true;
        task->fDT_Completed = when;
    }

    // The opacity of the plate behind the view's link; -1 without one.
    qreal Highlight(int view) const {
        auto* plate = window_->findChild<QWidget*>(u"rctLoFilter%1"_s.arg(view));
        // The plate is found by object name, rctLoFilter plus the view number, so view 3 looks for
        // rctLoFilter3.
        return plate ? WidgetOpacity(plate) : -1.0;
    }

    FakeClock clock_{At(2024, 3, 12, 10, 0, 0)};
    // Declared after clock_, so clock_ is already built when scopedClock_ takes it, because
    // members are constructed in declaration order.
    ScopedClock scopedClock_{clock_};
};

TEST_F(ViewLinksTest, ColumnStartsOnTheOpenTasksView) {
    TQVL_ImgLink* const links[] = {ViewLink1, ViewLink2, ViewLink3, ViewLink4, ViewLink5, ViewLink6};
    for (int view = 1; view <= 6; ++view) {
        SCOPED_TRACE(view);
        TQVL_ImgLink* link = links[view - 1];
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Tag(), view);
        ASSERT_NE(link->Image(), nullptr);
        EXPECT_EQ(link->Image()->objectName(), u"ViewLink%1"_s.arg(view));
        EXPECT_EQ(link->Active(), view == 1);
        // Only the first view starts highlighted, at 0.6; a clicked link shows 0.8 instead.
        EXPECT_DOUBLE_EQ(Highlight(view), view == 1 ? 0.6 : 0.0);
    }
}

TEST_F(ViewLinksTest, EachLinkSwitchesToItsView) {
    struct Case {
        TQVL_ImgLink* link;
        TZB_Filter* filter;
        QStringList shown;
        bool newTaskBar;
    };
    const Case cases[] = {
        {ViewLink2, FilterImportant, {u"Urgent"_s}, true},
        {ViewLink3, FilterPlanWeek, {u"Thursday"_s}, true},
        {ViewLink4, FilterPlanMonth, {u"Thursday"_s, u"Late March"_s}, true},
        {ViewLink5, FilterTrello, {u"Card"_s}, true},
        // The completed view opens on this month: February's completion stays out.
        {ViewLink6, FilterCompleted, {u"Done today"_s}, false},
        {ViewLink1, FilterActive, {u"Plain"_s, u"Urgent"_s, u"Thursday"_s, u"Late March"_s, u"Card"_s}, true},
    };
    auto* newTaskBar = window_->findChild<QWidget*>(u"pnlNewTask"_s);
    ASSERT_NE(newTaskBar, nullptr);
    for (const Case& c : cases) {
        // Only the completed view needs telling apart, because it alone hides the new-task bar.
        SCOPED_TRACE(c.filter == FilterCompleted ? "completed" : "open");
        window_->f_LeftPanelClick(c.link);
        EXPECT_EQ(CurrentFilter, c.filter);
        EXPECT_TRUE(c.link->Active());
        EXPECT_EQ(ShownTasks(), c.shown);
        EXPECT_EQ(newTaskBar->isHidden(), !c.newTaskBar);
        for (TQVL_ImgLink* other : {ViewLink1, ViewLink2, ViewLink3, ViewLink4, ViewLink5, ViewLink6}) {
            EXPECT_EQ(other->Active(), other == c.link);
            // Every other link must drop both its active state and its plate opacity, not just the
            // one that was active before.
            EXPECT_DOUBLE_EQ(Highlight(other->Tag()), other == c.link ? 0.8 : 0.0) << other->Tag();
        }
    }
}

TEST_F(ViewLinksTest, CompletedViewStartsOnTheFirstPageOfThisMonthWithTheSearchBarOpen) {
    // An old start date set beforehand shows that the click replaces it rather than keeping it.
    FilterCompleted->DT_CompletedBegin = At(2020, 1, 1, 0, 0, 0);
    window_->f_LeftPanelClick(ViewLink6);
    // With the clock at 12 March 2024, the range becomes 1 March 00:00:00 to 31 March 23:59:59.
    EXPECT_EQ(FilterCompleted->DT_CompletedBegin, At(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(FilterCompleted->DT_CompletedEnd, At(2024, 3, 31, 23, 59, 59));
    EXPECT_FALSE(window_->findChild<QWidget*>(u"lbSearchItem"_s)->isHidden());

    // A second click on the current view leaves the list as it is.
    TZB_Task* later = AddTask(u"Done later"_s);
    Complete(later, At(2024, 3, 12, 9, 30, 0));
    // The completed view is already current, so this click does not rebuild the list and "Done
    // later" stays out even though it was completed this month.
    window_->f_LeftPanelClick(ViewLink6);
    EXPECT_EQ(ShownTasks(), QStringList{u"Done today"_s});
}

} // namespace
