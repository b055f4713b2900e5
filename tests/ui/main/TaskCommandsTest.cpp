/*
 * Tests the main window's task commands: entering new tasks, the selection rules of presses, runs
 * started by a double click, completing, marking important, deleting, star clicks, the completed
 * view, row widths and the link entry. The fixture opens the window with a seam that records every
 * yes/no question as "title: text" and answers it from answerYes_, and a quit seam that does
 * nothing. Tasks are added in code and Build makes their rows. Tests then call the window's
 * handlers directly or send mouse events to the list's viewport, and check the store, the
 * selection and the rows.
 */
#include "ui/main/FrmMain.h"

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "platform/ShellOpen.h"
#include "ui/controls/Glyph.h"
#include "ui/list/RowStarClicks.h"
#include "ui/list/TaskListModel.h"
#include "ui/list/TaskRowDelegate.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// A real main window on the real stores inside a temporary folder, with the tasks listed in
// view 1 under the default group.
class TaskCommandsTest : public WindowTestBase {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        // The lambda reads answerYes_ each time it is called, so a test can change the answer
        // between two commands; questions_ keeps the exact wording for comparison.
        seams.askYesNo = [this](QWidget*, const QString& title, const QString& text) {
            questions_.append(title + u": "_s + text);
            return answerYes_;
        };
        seams.quitProgram = [](int) {};
        OpenWindow(std::move(seams));
        // Set after the window opens and for every test, since NewTaskEntryInView switches the
        // global filter to another view.
        CurrentFilter = FilterActive;
    }

    static TZB_Task* AddListed(const QString& title) { return TestWindow::AddListedTask(title); }

    // Builds view 1 over tasks made in code.
    void Build() { TestWindow::BuildList(*window_); }

    void Enter(const QString& title) { TestWindow::EnterNewTask(*window_, title); }

    // -1 when the task has no row, as for a task outside the view or under a collapsed header.
    int Row(const TZB_Task* task) const { return window_->TaskList()->RowOfTask(task); }
    QListView* List() const { return window_->findChild<QListView*>(u"lstBoxTasks"_s); }
    // Null if the list's delegate is not a TaskRowDelegate.
    TaskRowDelegate* RowPainter() const { return qobject_cast<TaskRowDelegate*>(List()->itemDelegate()); }
    QRect RowRect(const TZB_Task* task) const {
        return List()->visualRect(window_->TaskList()->index(Row(task), 0));
    }
    // Where a full row draws its star.
    QPoint StarOf(const TZB_Task* task) const {
        return TaskRowDelegate::ImportantStarRect(RowRect(task), RowShape::Row).center();
    }
    // Several rounds of event processing let the show, the resize and the layouts they post be
    // handled before a test measures rows.
    void ShowWindow() {
        window_->resize(900, 600);
        window_->show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // A mouse event on the list's viewport, as the window system delivers it.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // A release or a move carries no held button; a press or a double click holds the button
        // it names, as the window system reports them.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                          ? Qt::NoButton
                                          : Qt::MouseButtons(button);
        QMouseEvent event(type, at, List()->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &event);
    }
    void Click(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    void Select(std::initializer_list<const TZB_Task*> tasks) {
        // Each press adds its row to the selection, so the selection starts empty; an empty list
        // leaves nothing selected.
        List()->clearSelection();
        for (const TZB_Task* task : tasks)
            window_->lstBoxTasksMouseDown(Row(task), Qt::LeftButton, true);
    }

    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    bool answerYes_ = true;
    QStringList questions_;
};

struct NewTaskCase {
    const char* name;
    TZB_Filter** view;
    bool getsRow;
};

void PrintTo(const NewTaskCase& c, std::ostream* out) {
    *out << c.name;
}

class NewTaskEntryInView : public TaskCommandsTest, public ::testing::WithParamInterface<NewTaskCase> {};

TEST_P(NewTaskEntryInView, JoinsTheOrderAndShowsWhereItFits) {
    AddListed(u"Existing"_s);
    Build();
    CurrentFilter = *GetParam().view;
    window_->f_BuildFilter();

    // The leading and trailing spaces stay in the title; the next lines check it is stored as
    // typed.
    Enter(u"  Call the bank "_s);

    ASSERT_EQ(TaskStore->fItems.size(), 2u);
    TZB_Task* task = TaskStore->fItems.back().get();
    EXPECT_EQ(task->fTitle, u"  Call the bank "_s) << "stored as typed";
    EXPECT_EQ(TaskStore->fMainList.last(), task->fUID) << "the default group's block is last";
    EXPECT_TRUE(window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s)->text().isEmpty());
    auto* notice = window_->findChild<QLabel*>(u"lblAddTaskInfo"_s);
    // In the active view the new task gets a row, selected and current, with the notice hidden; in
    // the other views it has no row and the notice shows lng_frmDlg_NewTaskNotShow.
    if (GetParam().getsRow) {
        ASSERT_GE(Row(task), 0);
        EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{task});
        EXPECT_EQ(window_->CurrentTask(), task);
        EXPECT_TRUE(notice->isHidden());
    } else {
        EXPECT_EQ(Row(task), -1);
        EXPECT_FALSE(notice->isHidden());
        EXPECT_EQ(notice->text(), lng_frmDlg_NewTaskNotShow);
    }
}

TEST_F(TaskCommandsTest, NewTaskGlyphAddsTheTaskOnlyWhileTheFieldHasTheFocus) {
    Build();
    auto* field = window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s);
    auto* glyph = window_->findChild<Glyph*>(u"glyNewTask"_s);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(glyph, nullptr);
    // Focus events are sent straight to the field because the window is not shown in this test,
    // and setFocus on a hidden widget delivers no focus events.
    const auto focus = [field](QEvent::Type type) {
        QFocusEvent event(type, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(field, &event);
    };
    const struct {
        const char* state;
        QEvent::Type focusEvent;
        int image;
        qreal opacity;
        bool hand;
        qsizetype tasksAfterClick;
    } cases[] = {
        {"waiting", QEvent::FocusOut, 15, 0.6, false, 0},
        {"typing", QEvent::FocusIn, 25, 1.0, true, 1},
        {"left again", QEvent::FocusOut, 15, 0.6, false, 1},
    };
    // The cases share one store and run in order, so tasksAfterClick is a running count: the click
    // while waiting adds nothing, the one while typing adds the first task, and the one after the
    // focus leaves keeps it at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        focus(c.focusEvent);
        EXPECT_EQ(glyph->ImageIndex(), c.image);
        EXPECT_FALSE(glyph->Images().Icon(c.image).isNull());
        EXPECT_DOUBLE_EQ(glyph->Opacity(), c.opacity);
        EXPECT_EQ(glyph->cursor().shape() == Qt::PointingHandCursor, c.hand);
        // The text is set again before every click, because an added task empties the field.
        field->setText(u"Call the bank"_s);
        pointer::Click(glyph);
        EXPECT_EQ(qsizetype(TaskStore->fItems.size()), c.tasksAfterClick);
    }
    EXPECT_EQ(TaskStore->fItems.front()->fTitle, u"Call the bank"_s);
}

INSTANTIATE_TEST_SUITE_P(Views, NewTaskEntryInView,
                         ::testing::Values(NewTaskCase{"All", &FilterActive, true},
                                           NewTaskCase{"Important", &FilterImportant, false},
                                           NewTaskCase{"Completed", &FilterCompleted, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TaskCommandsTest, BlankTitleCreatesNothing) {
    Build();
    Enter(u"   "_s);
    EXPECT_TRUE(TaskStore->fItems.empty());
}

TEST_F(TaskCommandsTest, NewTaskInACollapsedGroupShowsOnceWhenExpanded) {
    AddListed(u"Existing"_s);
    TZB_Group* group = TaskStore->GetDefaultGroup();
    // Collapsed before Build, so the group's header is built closed and its tasks get no rows.
    group->fClosed = true;
    Build();

    Enter(u"Hidden for now"_s);
    TZB_Task* task = TaskStore->fItems.back().get();
    EXPECT_EQ(Row(task), -1);
    EXPECT_TRUE(window_->findChild<QLabel*>(u"lblAddTaskInfo"_s)->isHidden()) << "it fits the view";

    // A double click on the header row expands the group, which rebuilds its task rows.
    window_->lstBoxTasksDblClick(window_->TaskList()->RowOfGroup(group));
    EXPECT_FALSE(group->fClosed);
    // Counting the rows that point to the task shows it was added once, not once by the entry and
    // again by the expand.
    int rows = 0;
    for (int row = 0; row < window_->TaskList()->rowCount(); ++row)
        if (window_->TaskList()->EntryAt(row)->task == task)
            ++rows;
    EXPECT_EQ(rows, 1);
}

TEST_F(TaskCommandsTest, ClicksFollowTheSelectionRules) {
    TZB_Task* first = AddListed(u"First"_s);
    TZB_Task* second = AddListed(u"Second"_s);
    Build();

    window_->lstBoxTasksMouseDown(Row(first), Qt::LeftButton, false);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{first});
    // A second toggling press on the same row removes it from the selection again.
    window_->lstBoxTasksMouseDown(Row(second), Qt::LeftButton, true);
    EXPECT_EQ(window_->f_GetSelectedTasks(), (QList<TZB_Task*>{first, second}));
    window_->lstBoxTasksMouseDown(Row(second), Qt::LeftButton, true);
    window_->lstBoxTasksMouseDown(Row(first), Qt::LeftButton, false);
    // Held, the press may still become a drag of the row; its release unselects it.
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{first}) << "a press that may drag the row";
    window_->lstBoxTasksMouseUp();
    EXPECT_TRUE(window_->f_GetSelectedTasks().isEmpty()) << "a plain click on the only selected row";
    // So does a press on the only selected task row with a header selected beside it.
    const int header = window_->TaskList()->RowOfGroup(TaskStore->GetDefaultGroup());
    // A toggling press on the header selects it alongside the task that follows.
    window_->lstBoxTasksMouseDown(header, Qt::LeftButton, true);
    window_->lstBoxTasksMouseDown(Row(first), Qt::LeftButton, true);
    window_->lstBoxTasksMouseDown(Row(first), Qt::LeftButton, false);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{first}) << "a press that may drag the row";
    window_->lstBoxTasksMouseUp();
    // selectedIndexes also covers the header row, which f_GetSelectedTasks would not report.
    EXPECT_TRUE(List()->selectionModel()->selectedIndexes().isEmpty())
        << "a plain click on the only selected task";
    // A plain press on one of several selected tasks leaves nothing selected at once.
    window_->lstBoxTasksMouseDown(Row(first), Qt::LeftButton, true);
    window_->lstBoxTasksMouseDown(Row(second), Qt::LeftButton, true);
    window_->lstBoxTasksMouseDown(Row(second), Qt::LeftButton, false);
    EXPECT_TRUE(window_->f_GetSelectedTasks().isEmpty()) << "a plain press on one of several selected tasks";
    window_->lstBoxTasksMouseUp();
    // A header is no task to act on.
    window_->lstBoxTasksMouseDown(window_->TaskList()->RowOfGroup(TaskStore->GetDefaultGroup()),
                                  Qt::LeftButton, false);
    EXPECT_EQ(window_->CurrentTask(), nullptr);
}

TEST_F(TaskCommandsTest, SyntheticPressOnTheViewportSelectsTheRow) {
    TZB_Task* task = AddListed(u"Pressed"_s);
    Build();
    // Shown so the rows have real geometry and visualRect gives a valid rectangle.
    window_->show();
    QCoreApplication::processEvents();
    const QRect rect = List()->visualRect(window_->TaskList()->index(Row(task), 0));
    ASSERT_TRUE(rect.isValid());
    QMouseEvent press(QEvent::MouseButtonPress, rect.center(), List()->viewport()->mapToGlobal(rect.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &press);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{task});
    QMouseEvent twice(QEvent::MouseButtonDblClick, rect.center(),
                      List()->viewport()->mapToGlobal(rect.center()), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The double-click event alone starts the task; no handler is called directly.
    QCoreApplication::sendEvent(List()->viewport(), &twice);
    EXPECT_EQ(TaskStore->fActiveTask, task);
}

TEST_F(TaskCommandsTest, RightPressOpensTheMenuForTheRow) {
    TZB_Task* open = AddListed(u"Open"_s);
    TZB_Task* done = AddListed(u"Done"_s);
    Build();
    // Marked after the build, as the menu's own command would, so the row stays.
    done->fCompleted = true;
    window_->show();
    QCoreApplication::processEvents();
    // Another task is selected first, so the check below shows the right press replaced it rather
    // than adding to it.
    Select({open});
    const QRect rect = List()->visualRect(window_->TaskList()->index(Row(done), 0));
    QMouseEvent press(QEvent::MouseButtonPress, rect.center(), List()->viewport()->mapToGlobal(rect.center()),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &press);

    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{done}) << "an unselected row is selected alone";
    EXPECT_EQ(window_->CurrentTask(), done);
    auto* menu = window_->findChild<QMenu*>(u"ppTaskMain"_s);
    ASSERT_NE(menu, nullptr);
    // A completed task neither runs nor opens its note from the menu.
    for (const QString& entry : {u"lbTaskRun"_s, u"glyTaskOpenMemo"_s}) {
        auto* action = menu->findChild<QAction*>(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        EXPECT_FALSE(action->isEnabled()) << entry.toStdString();
    }
    // For a completed task the completion entry offers to undo it.
    EXPECT_EQ(menu->findChild<QAction*>(u"glyTaskSetCompleted"_s)->text(), lng_frmMain_TaskSetUnCompleted);
    menu->close();
}

TEST_F(TaskCommandsTest, DoubleClickRunsAndStopsButNeverStartsACompletedTask) {
    TZB_Task* task = AddListed(u"Run me"_s);
    TZB_Task* done = AddListed(u"Done"_s);
    Build();
    done->fCompleted = true;

    QList<int> refreshed;
    // Records the top row of every dataChanged the model emits, to show the running row was
    // refreshed and not just changed in the store.
    QObject::connect(
        window_->TaskList(), &QAbstractItemModel::dataChanged,
        [&refreshed](const QModelIndex& top, const QModelIndex&) { refreshed.append(top.row()); });
    window_->lstBoxTasksDblClick(Row(task));
    EXPECT_EQ(TaskStore->fActiveTask, task);
    EXPECT_TRUE(refreshed.contains(Row(task))) << "the running row shows its new state";
    // A double click on a completed task neither starts it nor stops the task that runs.
    window_->lstBoxTasksDblClick(Row(done));
    EXPECT_EQ(TaskStore->fActiveTask, task);
    window_->lstBoxTasksDblClick(Row(task));
    EXPECT_EQ(TaskStore->fActiveTask, nullptr);
}

TEST_F(TaskCommandsTest, CompleteAndReopenEverySelectedTask) {
    TZB_Task* a = AddListed(u"A"_s);
    TZB_Task* b = AddListed(u"B"_s);
    TZB_Task* c = AddListed(u"C"_s);
    // Only b repeats; after completing, every task's repeat is expected to be tsk_rp_None.
    b->fTaskRepeat = tsk_rp_Weekly;
    Build();
    Select({a, b, c});

    window_->f_TaskMenuSetCompleted();
    for (TZB_Task* task : {a, b, c}) {
        EXPECT_TRUE(task->fCompleted) << task->fTitle.toStdString();
        EXPECT_EQ(task->fTaskRepeat, tsk_rp_None);
    }
    EXPECT_TRUE(questions_.isEmpty()) << "several tasks complete without asking";

    window_->f_TaskMenuSetCompleted();
    for (TZB_Task* task : {a, b, c}) {
        EXPECT_FALSE(task->fCompleted);
        // Reopened tasks are expected back in the main order list by their UIDs.
        EXPECT_TRUE(TaskStore->fMainList.contains(task->fUID));
    }
}

TEST_F(TaskCommandsTest, CompletingOneRepeatingTaskAsksFirst) {
    TZB_Task* task = AddListed(u"Weekly"_s);
    task->fTaskRepeat = tsk_rp_Weekly;
    Build();
    Select({task});

    answerYes_ = false;
    // The recorder answers no, so the task stays open and exactly one question was asked.
    window_->f_TaskMenuSetCompleted();
    EXPECT_FALSE(task->fCompleted);
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_EQ(questions_.first(), lib_lng_Dlg_Title_Warning + u": "_s + lng_frmDlg_CompleteRepeatTask);

    answerYes_ = true;
    window_->f_TaskMenuSetCompleted();
    EXPECT_TRUE(task->fCompleted);
}

TEST_F(TaskCommandsTest, ImportantTogglesTheSelection) {
    TZB_Task* a = AddListed(u"A"_s);
    TZB_Task* b = AddListed(u"B"_s);
    Build();
    Select({b});

    window_->f_TaskMenuSetImportant();
    EXPECT_TRUE(b->fImportant);
    EXPECT_FALSE(a->fImportant);
    // Made important, b moves above a even though it was added after it.
    EXPECT_LT(Row(b), Row(a)) << "an important task goes to the top of its group";
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{b});
    window_->f_TaskMenuSetImportant();
    EXPECT_FALSE(b->fImportant);
}

// The rows always fit the list's viewport, whether or not its vertical scroll bar shows: at the
// start, when the search bar opens and closes, when the window is resized and in the completed
// view. The list never scrolls sideways.
TEST_F(TaskCommandsTest, RowsAlwaysFitTheListsWidth) {
    QList<TZB_Task*> tasks;
    for (int i = 0; i < 12; ++i)
        tasks.append(AddListed(u"Task "_s + QString::number(i)));
    Build();
    // scrolls is whether the vertical scroll bar is expected to show after act.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool scrolls;
    };
    const Step steps[] = {
        {"start", [this] { ShowWindow(); }, true},
        {"search bar opened", [this] { window_->acSearchExecute(); }, true},
        {"search bar closed", [this] { window_->acSearchExecute(); }, true},
        {"narrower", [this] { window_->resize(700, 600); }, true},
        {"tall enough for every row", [this] { window_->resize(700, 1400); }, false},
        {"completed view",
         [this, &tasks] {
             // Every task is selected and completed, and the completed view is entered, which
             // still has more than ten rows with its month headers.
             window_->resize(900, 600);
             Select({});
             for (TZB_Task* task : tasks)
                 window_->lstBoxTasksMouseDown(Row(task), Qt::LeftButton, true);
             window_->f_TaskMenuSetCompleted();
             window_->f_EnterCompletedView();
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // The resize, the scroll bar it brings or takes away, and the layouts they ask for.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        ASSERT_GT(window_->TaskList()->rowCount(), 10);
        ASSERT_EQ(List()->verticalScrollBar()->isVisible(), step.scrolls);
        EXPECT_FALSE(List()->horizontalScrollBar()->isVisible());
        // A maximum of 0 means the rows leave nothing to scroll sideways, even while the bar is
        // hidden.
        EXPECT_EQ(List()->horizontalScrollBar()->maximum(), 0);
        const int width = List()->viewport()->width();
        for (int row = 0; row < window_->TaskList()->rowCount(); ++row) {
            const QRect rect = List()->visualRect(window_->TaskList()->index(row, 0));
            // Each row starts at the viewport's left edge and spans exactly its width, whether or
            // not the vertical bar takes part of the list.
            ASSERT_EQ(rect.left(), 0) << "row " << row;
            ASSERT_EQ(rect.width(), width) << "row " << row;
        }
    }
}

// A click on a row's star flips its task's importance and selects nothing; the task that became
// important goes to the top of its section. The hand shows over the star only.
TEST_F(TaskCommandsTest, ClickOnAStarTogglesImportance) {
    std::vector<TZB_Task*> tasks;
    for (int i = 0; i < 12; ++i) // enough rows for the vertical scroll bar
        tasks.push_back(AddListed(u"Task "_s + QString::number(i)));
    Build();
    ShowWindow();
    Select({tasks[0]});
    TZB_Task* target = tasks[3];
    ASSERT_TRUE(List()->viewport()->rect().contains(StarOf(target))) << "the star is in sight";

    // Moves without a held button update the cursor: the hand over the star, the normal cursor
    // over the rest of the row.
    Mouse(QEvent::MouseMove, StarOf(target));
    EXPECT_EQ(List()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    Mouse(QEvent::MouseMove, RowRect(target).center());
    EXPECT_NE(List()->viewport()->cursor().shape(), Qt::PointingHandCursor);

    Click(StarOf(target));
    EXPECT_TRUE(target->fImportant);
    // Row 0 is the default group's header, so the top of the section is row 1.
    EXPECT_EQ(Row(target), 1) << "the top of its section, under the header";
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{tasks[0]}) << "the star selects nothing";
    EXPECT_EQ(TaskStore->fActiveTask, nullptr);

    // The second press of a double click on the star is a second click, not a run.
    Mouse(QEvent::MouseButtonPress, StarOf(target));
    // The flip happens on the press, before the release.
    EXPECT_FALSE(target->fImportant);
    Mouse(QEvent::MouseButtonRelease, StarOf(target));
    // The double-click event counts as the second click and flips the star back; it must not start
    // the task.
    Mouse(QEvent::MouseButtonDblClick, StarOf(target));
    Mouse(QEvent::MouseButtonRelease, StarOf(target));
    EXPECT_TRUE(target->fImportant);
    EXPECT_EQ(TaskStore->fActiveTask, nullptr);
}

// The completed view's rows carry the title and the time only: no star to click, and the menu's
// importance entry leaves them as they are.
TEST_F(TaskCommandsTest, CompletedViewRowsHaveNoStar) {
    TZB_Task* done = AddListed(u"Done"_s);
    TZB_Task* other = AddListed(u"Also done"_s);
    Build();
    Select({done, other});
    window_->f_TaskMenuSetCompleted();
    ShowWindow();
    window_->f_EnterCompletedView();
    QCoreApplication::processEvents();
    ASSERT_GE(Row(done), 0);
    // A completed task's row is drawn in the slim shape, 56 pixels high.
    EXPECT_EQ(RowPainter()->DisplayOf(*done).shape, RowShape::SlimRow);
    EXPECT_EQ(RowRect(done).height(), 56);

    auto* stars = List()->findChild<RowStarClicks*>();
    ASSERT_NE(stars, nullptr);
    // The star hit test finds no task at the point where a full row would draw its star.
    EXPECT_EQ(stars->StarTaskAt(StarOf(done)), nullptr);
    Click(StarOf(done));
    EXPECT_FALSE(done->fImportant);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{done}) << "a plain press on the row";

    Select({done, other});
    window_->f_TaskMenuSetImportant();
    EXPECT_FALSE(done->fImportant);
    EXPECT_FALSE(other->fImportant);
}

// The completed view's month headers speak the language just chosen, without a rebuild.
TEST_F(TaskCommandsTest, CompletedViewMonthHeadersFollowALanguageChange) {
    TZB_Task* done = AddListed(u"Done"_s);
    Build();
    Select({done});
    window_->f_TaskMenuSetCompleted();
    window_->f_EnterCompletedView();
    // The month header is expected directly above the task's row.
    const QModelIndex header = window_->TaskList()->index(Row(done) - 1, 0);
    ASSERT_EQ(window_->TaskList()->EntryAt(header.row())->kind, TaskListEntryKind::MonthHeader);
    const QString english = header.data(Qt::DisplayRole).toString();

    window_->f_SetNormalLang(u"ru"_s, true);
    window_->f_ChangeAllLang();
    const QString russian = header.data(Qt::DisplayRole).toString();
    window_->f_SetNormalLang(u"en"_s, true);
    // English is restored before the expectations, so a failed check below does not leave the next
    // test in Russian.
    window_->f_ChangeAllLang();

    EXPECT_NE(russian, english);
    EXPECT_EQ(russian.section(u", "_s, 0, 0), english.section(u", "_s, 0, 0)) << "the same year";
    EXPECT_EQ(header.data(Qt::DisplayRole).toString(), english) << "and back";
}

// A limit or a due date passed: the row shows its warning at once, not at the task's next change.
TEST_F(TaskCommandsTest, AReachedLimitShowsItsMarkAtOnce) {
    TZB_Task* limited = AddListed(u"Limited"_s);
    limited->fTimeLimit = 30;
    TZB_Task* due = AddListed(u"Due"_s);
    // Due one hour after the fake clock's now.
    due->fPlanToComplete = clock_.Now().AddSeconds(3600);
    Build();
    struct Case {
        const char* name;
        TZB_Task* task;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"time limit", limited, [limited] { limited->fAllSec = 31 * 60; }},
        {"due date", due, [this] { clock_.AdvanceSeconds(2 * 3600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(RowPainter()->DisplayOf(*c.task).warning()) << "drawn before the limit";
        c.reach();
        // The row's warning is checked only after this call, which the limit event makes; the
        // change of state alone is not expected to redraw it.
        window_->f_NTOnTaskLimit(c.task);
        EXPECT_TRUE(RowPainter()->DisplayOf(*c.task).warning());
    }
}

struct DeleteCase {
    const char* name;
    int selected;
    bool yes;
    const char* question;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class DeleteFromMenu : public TaskCommandsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteFromMenu, AsksThenDeletes) {
    TZB_Task* a = AddListed(u"Alpha"_s);
    TZB_Task* b = AddListed(u"Beta"_s);
    AddListed(u"Kept"_s);
    Build();
    if (GetParam().selected == 1)
        Select({a});
    else
        Select({a, b});
    answerYes_ = GetParam().yes;

    window_->f_TaskMenuDelete();

    ASSERT_EQ(questions_.size(), 1);
    EXPECT_EQ(questions_.first(), lng_frmDlg_RemoveTitle + u": "_s + QString::fromUtf8(GetParam().question));
    // Confirmed, one selected leaves 2 tasks and two selected leave 1; declined, all 3 stay.
    const size_t left = GetParam().yes ? 3u - GetParam().selected : 3u;
    EXPECT_EQ(TaskStore->fItems.size(), left);
    // One row for the default group's header plus one for each task left.
    EXPECT_EQ(window_->TaskList()->rowCount(), static_cast<int>(left) + 1) << "the header and the tasks left";
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteFromMenu,
                         ::testing::Values(DeleteCase{"OneConfirmed", 1, true, "Delete task \"Alpha\"?"},
                                           DeleteCase{"OneDeclined", 1, false, "Delete task \"Alpha\"?"},
                                           DeleteCase{
                                               "TwoConfirmed", 2, true,
                                               "The number of tasks to be deleted is 2. Confirm deletion?"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The link entry opens only one task's link, and only through the safe opener.
TEST_F(TaskCommandsTest, OpenLinkEntryOpensTheOneSelectedTasksLink) {
    QList<QUrl> opened;
    // The recorder takes the place of the program's link opener, so an opened link is collected
    // instead of launched.
    SetUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    TZB_Task* linked = AddListed(u"Linked"_s);
    linked->fLink = u"https://example.org/board/1"_s;
    // The link kind is derived from the link, as the program stores it alongside.
    linked->fLinkType = LinkKindOf(linked->fLink);
    TZB_Task* plain = AddListed(u"Plain"_s);
    Build();

    struct Case {
        std::initializer_list<const TZB_Task*> selection;
        bool enabled;
    };
    // Only the single linked task enables the entry, so at most one trigger runs and opened ends
    // with exactly one link.
    for (const Case& c : {Case{{linked}, true}, Case{{plain}, false}, Case{{linked, plain}, false}}) {
        Select(c.selection);
        window_->f_ShowTaskMenu(QPoint(0, 0));
        auto* entry =
            window_->findChild<QMenu*>(u"ppTaskMain"_s)->findChild<QAction*>(u"glyTaskOpenTrello"_s);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isEnabled(), c.enabled) << c.selection.size() << " selected";
        if (entry->isEnabled())
            entry->trigger();
        window_->findChild<QMenu*>(u"ppTaskMain"_s)->close();
    }
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.org/board/1"_s)});
    // Cleared because the recorder captures opened by reference, which ends with this test.
    SetUrlOpener({});
}

} // namespace
