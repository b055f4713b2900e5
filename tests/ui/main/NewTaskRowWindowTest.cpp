// A task typed into the new-task field gets its row (or card) where a build of the view would put
// it, while the rest of the view stays as it was: no rebuild, a collapsed group stays collapsed,
// and the new task is the one selected and current.
#include "ui/main/FrmMain.h"

#include "core/settings/AppGlobals.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "lang/Clock.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"

#include "tests/support/WindowTestBase.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the main window on the active filter with three listed tasks spread over two named groups
// and the default group, the Later group collapsed, and builds the view once; each test then
// enters one more task and checks the view the window already has.
class NewTaskRowWindowTest : public WindowTestBase {
protected:
    NewTaskRowWindowTest() : WindowTestBase(Options{.uiObjects = true}) {}

    // The base setup must succeed before a window is opened on it, hence the assert; quitProgram
    // is swapped for a lambda that does nothing, so a call to it during a test has no effect.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        OpenWindow(std::move(seams));
        CurrentFilter = FilterActive;
        group_ = TZB_Group::CreateFast(u"GRP1"_s, u"Errands"_s, u"red"_s, false, TaskStore);
        other_ = TZB_Group::CreateFast(u"GRP2"_s, u"Later"_s, u"red"_s, false, TaskStore);
        for (const char* title : {"Alpha", "Beta", "Gamma"})
            TestWindow::AddListedTask(QString::fromLatin1(title));
        // Alpha in Errands, Beta in the collapsed Later, Gamma in the default group.
        TaskStore->fMainList = {u"GRP1"_s, TaskStore->fItems[0]->fUID, u"GRP2"_s, TaskStore->fItems[1]->fUID,
                                u"GRP0"_s, TaskStore->fItems[2]->fUID};
        // Set before the build, so the build starts with Later collapsed: its header row is listed
        // but Beta is not, as the expected rows of the list test show.
        other_->fClosed = true;
        window_->resize(1200, 700);
        window_->show();
        // The fixture's only build; the tests attach their spies after it, so any modelReset they
        // count comes from entering the new task.
        window_->f_BuildFilter();
    }

    // The window goes before the base teardown, and NowUseKanban is cleared because the board test
    // turns it on through chkTaskStyleKanbanChange.
    void TearDown() override {
        window_.reset();
        NowUseKanban = false;
        WindowTestBase::TearDown();
    }

    void Enter(const QString& title) { TestWindow::EnterNewTask(*window_, title); }

    // Flattens entries to text for comparison: a task row gives its title, a header its group's
    // title in brackets, or the entry's own text when it has no group, so the Errands header reads
    // "[Errands]".
    static QStringList Rows(const std::vector<TaskListEntry>& entries) {
        QStringList rows;
        for (const TaskListEntry& entry : entries)
            rows.append(entry.task ? entry.task->fTitle
                                   : u"[%1]"_s.arg(entry.group ? entry.group->fTitle : entry.text));
        return rows;
    }

    TZB_Group* group_ = nullptr;
    TZB_Group* other_ = nullptr;
};

TEST_F(NewTaskRowWindowTest, TheListGetsOneRowWhereABuildPutsIt) {
    const TaskListModel* rows = window_->TaskList();
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);

    Enter(u"Delta"_s);

    ASSERT_EQ(TaskStore->fItems.size(), 4u);
    TZB_Task* delta = TaskStore->fItems.back().get();
    EXPECT_EQ(resets.count(), 0) << "the view is not built again";
    EXPECT_EQ(inserted.count(), 1);
    const QStringList shown = Rows(rows->Entries());
    // The rows after the insert must equal those of a fresh build from the same store and filter,
    // so Delta lands exactly where a build would place it.
    EXPECT_EQ(shown, Rows(BuildView(*TaskStore, *CurrentFilter, {}, 1).entries));
    // The default group's title comes from the store rather than from the fixture, so its header
    // text is read at run time.
    const QString defaultHeader = u"["_s + TaskStore->GetDefaultGroup()->fTitle + u"]"_s;
    EXPECT_EQ(shown,
              (QStringList{u"[Errands]"_s, u"Alpha"_s, u"[Later]"_s, defaultHeader, u"Gamma"_s, u"Delta"_s}))
        << shown.join(u", "_s).toStdString();
    EXPECT_TRUE(other_->fClosed);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{delta});
    EXPECT_EQ(window_->CurrentTask(), delta);
}

TEST_F(NewTaskRowWindowTest, TheBoardGetsOneCardInItsGroupsColumn) {
    window_->chkTaskStyleKanbanChange(true);
    ASSERT_TRUE(window_->f_BoardInUse());
    BoardView* board = KanbanView->View();
    // Kept to compare pointers after the entry: the same widget afterwards means the column was
    // not recreated.
    BoardColumnWidget* errands = board->ColumnOf(group_);
    ASSERT_NE(errands, nullptr);

    Enter(u"Delta"_s);

    TZB_Task* delta = TaskStore->fItems.back().get();
    EXPECT_EQ(board->ColumnOf(group_), errands) << "the columns stay";
    BoardColumnWidget* column = board->ColumnOf(TaskStore->GetDefaultGroup());
    ASSERT_NE(column, nullptr);
    // A non-negative row means Delta's card is in the default group's column, the same group the
    // new task joins in the list test.
    EXPECT_GE(column->Model()->RowOfTask(delta), 0);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{delta});
    EXPECT_EQ(window_->CurrentTask(), delta);
}

} // namespace
