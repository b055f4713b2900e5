/*
 * Drives the main window's task commands end to end: new-task entry, click selection, the context
 * menu, running, completing, marking important, deleting and opening links. Each test adds tasks
 * through AddListed and then calls Build, and only after that do Row and Select find the tasks'
 * rows. SetUp opens the window with seams that record every yes/no question in questions_ and
 * answer it with answerYes_. A fixed clock stays installed for each test's lifetime. Two
 * parameterised suites run new-task entry in three views and deletion with one or two selected
 * tasks.
 */
#include "ui/FrmMain.h"

#include "core/AppGlobals.h"
#include "core/AppPaths.h"
#include "core/Group.h"
#include "core/Log.h"
#include "core/ProcessObjects.h"
#include "core/Settings.h"
#include "core/Task.h"
#include "core/TaskSettings.h"
#include "core/TaskStore.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "platform/ShellOpen.h"
#include "ui/Glyph.h"
#include "ui/TaskListModel.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/PointerEvents.h"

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
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        // Stops SetUp here when the base setup failed, so no window is opened on a half-prepared
        // state.
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        // Each question is stored as "title: text" so tests compare its exact wording; the reply
        // is read at call time, so a test sets answerYes_ before issuing the command.
        seams.askYesNo = [this](QWidget*, const QString& title, const QString& text) {
            questions_.append(title + u": "_s + text);
            return answerYes_;
        };
        // Replaced by a no-op so the command cannot end the test process.
        seams.quitProgram = [](int) {};
        OpenWindow(std::move(seams));
        // Set after the window opens, so Build lists tasks in the active view unless a test
        // switches it.
        CurrentFilter = FilterActive;
    }

    static TZB_Task* AddListed(const QString& title) { return TestWindow::AddListedTask(title); }

    // Builds view 1 over tasks made in code.
    void Build() { TestWindow::BuildList(*window_); }

    void Enter(const QString& title) {
        auto* field = window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s);
        ASSERT_NE(field, nullptr);
        field->setText(title);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
    }

    // -1 when the task has no row in the current list, as the hidden-task tests expect.
    int Row(const TZB_Task* task) const { return window_->TaskList()->RowOfTask(task); }
    QListView* List() const { return window_->findChild<QListView*>(u"lstBoxTasks"_s); }
    // Clears the selection and then adds each task with the extending press, which
    // ClicksFollowTheSelectionRules shows adds a row to the selection.
    void Select(std::initializer_list<const TZB_Task*> tasks) {
        List()->clearSelection();
        for (const TZB_Task* task : tasks)
            window_->lstBoxTasksMouseDown(Row(task), Qt::LeftButton, true);
    }

    // Declared before scopedClock_, which is built from it; members initialise in declaration
    // order.
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    bool answerYes_ = true;
    QStringList questions_;
};

struct NewTaskCase {
    const char* name;
    // A pointer to the global filter pointer, read inside the test, so the filter in place when
    // the test runs is used rather than the value the global held when the parameter list was
    // built.
    TZB_Filter** view;
    // True when the view shows the new task with it selected and current; false when the view
    // hides it and the notice explains why.
    bool getsRow;
};

void PrintTo(const NewTaskCase& c, std::ostream* out) {
    *out << c.name;
}

class NewTaskEntryInView : public TaskCommandsTest, public ::testing::WithParamInterface<NewTaskCase> {};

TEST_P(NewTaskEntryInView, JoinsTheOrderAndShowsWhereItFits) {
    AddListed(u"Existing"_s);
    Build();
    // The view is switched after building and the filter rebuilt before typing, so the new task
    // meets the chosen view.
    CurrentFilter = *GetParam().view;
    window_->f_BuildFilter();

    // Leading and trailing spaces are typed on purpose; the stored title keeps them.
    Enter(u"  Call the bank "_s);

    ASSERT_EQ(TaskStore->fItems.size(), 2u);
    TZB_Task* task = TaskStore->fItems.back().get();
    EXPECT_EQ(task->fTitle, u"  Call the bank "_s) << "stored as typed";
    EXPECT_EQ(TaskStore->fMainList.last(), task->fUID) << "the default group's block is last";
    EXPECT_TRUE(window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s)->text().isEmpty());
    auto* notice = window_->findChild<QLabel*>(u"lblAddTaskInfo"_s);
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
    const auto focus = [field](QEvent::Type type) {
        QFocusEvent event(type, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(field, &event);
    };
    // The rounds run in order on one field, so each starts from the previous focus state and
    // tasksAfterClick is cumulative: the waiting click adds nothing, the typing click adds one,
    // the last click adds none.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        focus(c.focusEvent);
        EXPECT_EQ(glyph->ImageIndex(), c.image);
        EXPECT_FALSE(glyph->Images().Icon(c.image).isNull());
        EXPECT_DOUBLE_EQ(glyph->Opacity(), c.opacity);
        EXPECT_EQ(glyph->cursor().shape() == Qt::PointingHandCursor, c.hand);
        // Refilled each round because a successful add empties the field.
        field->setText(u"Call the bank"_s);
        pointer::Click(glyph);
        EXPECT_EQ(qsizetype(TaskStore->fItems.size()), c.tasksAfterClick);
    }
    // The one task came from the round with the focus in the field.
    EXPECT_EQ(TaskStore->fItems.front()->fTitle, u"Call the bank"_s);
}

INSTANTIATE_TEST_SUITE_P(Views, NewTaskEntryInView,
                         ::testing::Values(NewTaskCase{"All", &FilterActive, true},
                                           NewTaskCase{"Important", &FilterImportant, false},
                                           NewTaskCase{"Completed", &FilterCompleted, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskCommandsTest, BlankTitleCreatesNothing) {
    Build();
    // A title of spaces alone creates nothing, although a title with text keeps its spaces.
    Enter(u"   "_s);
    EXPECT_TRUE(TaskStore->fItems.empty());
}

TEST_F(TaskCommandsTest, NewTaskInACollapsedGroupShowsOnceWhenExpanded) {
    AddListed(u"Existing"_s);
    TZB_Group* group = TaskStore->GetDefaultGroup();
    // Closed before Build, so the group is collapsed from the start and the new task gets no row.
    group->fClosed = true;
    Build();

    Enter(u"Hidden for now"_s);
    TZB_Task* task = TaskStore->fItems.back().get();
    EXPECT_EQ(Row(task), -1);
    EXPECT_TRUE(window_->findChild<QLabel*>(u"lblAddTaskInfo"_s)->isHidden()) << "it fits the view";

    window_->lstBoxTasksDblClick(window_->TaskList()->RowOfGroup(group));
    EXPECT_FALSE(group->fClosed);
    // Counting the task's rows after expanding checks it appears exactly once, not also as a row
    // added when it was entered.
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

    // Plain click selects first; the extending click adds second; a second extending click on
    // second drops it; a plain click on first, then the only selected row, leaves nothing
    // selected.
    window_->lstBoxTasksMouseDown(Row(first), Qt::LeftButton, false);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{first});
    window_->lstBoxTasksMouseDown(Row(second), Qt::LeftButton, true);
    EXPECT_EQ(window_->f_GetSelectedTasks(), (QList<TZB_Task*>{first, second}));
    window_->lstBoxTasksMouseDown(Row(second), Qt::LeftButton, true);
    window_->lstBoxTasksMouseDown(Row(first), Qt::LeftButton, false);
    EXPECT_TRUE(window_->f_GetSelectedTasks().isEmpty()) << "a plain click on the only selected row";
    // A header is no task to act on.
    window_->lstBoxTasksMouseDown(window_->TaskList()->RowOfGroup(TaskStore->GetDefaultGroup()),
                                  Qt::LeftButton, false);
    EXPECT_EQ(window_->CurrentTask(), nullptr);
}

TEST_F(TaskCommandsTest, SyntheticPressOnTheViewportSelectsTheRow) {
    TZB_Task* task = AddListed(u"Pressed"_s);
    Build();
    // Shown and events processed so the view lays out its rows and visualRect returns a real
    // rectangle.
    window_->show();
    QCoreApplication::processEvents();
    const QRect rect = List()->visualRect(window_->TaskList()->index(Row(task), 0));
    ASSERT_TRUE(rect.isValid());
    // The press goes to the viewport, where the list view takes its mouse input.
    QMouseEvent press(QEvent::MouseButtonPress, rect.center(), List()->viewport()->mapToGlobal(rect.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &press);
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{task});
    QMouseEvent twice(QEvent::MouseButtonDblClick, rect.center(),
                      List()->viewport()->mapToGlobal(rect.center()), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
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
    // open is selected first so the right press lands on an unselected row, which must then be
    // selected alone.
    Select({open});
    const QRect rect = List()->visualRect(window_->TaskList()->index(Row(done), 0));
    QMouseEvent press(QEvent::MouseButtonPress, rect.center(), List()->viewport()->mapToGlobal(rect.center()),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &press);

    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{done}) << "an unselected row is selected alone";
    EXPECT_EQ(window_->CurrentTask(), done);
    auto* menu = window_->findChild<QMenu*>(u"ppTaskMain"_s);
    ASSERT_NE(menu, nullptr);
    auto* run = menu->findChild<QAction*>(u"lbTaskRun"_s);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isEnabled()) << "a completed task does not run";
    EXPECT_EQ(menu->findChild<QAction*>(u"glyTaskSetCompleted"_s)->text(), lng_frmMain_TaskSetUnCompleted);
    // Closed so the menu does not stay open after the test.
    menu->close();
}

TEST_F(TaskCommandsTest, DoubleClickRunsAndStopsButNeverStartsACompletedTask) {
    TZB_Task* task = AddListed(u"Run me"_s);
    TZB_Task* done = AddListed(u"Done"_s);
    Build();
    done->fCompleted = true;

    QList<int> refreshed;
    // Records the top row of each dataChanged so the test can see which rows were refreshed.
    QObject::connect(
        window_->TaskList(), &QAbstractItemModel::dataChanged,
        [&refreshed](const QModelIndex& top, const QModelIndex&) { refreshed.append(top.row()); });
    window_->lstBoxTasksDblClick(Row(task));
    EXPECT_EQ(TaskStore->fActiveTask, task);
    EXPECT_TRUE(refreshed.contains(Row(task))) << "the running row shows its new state";
    // Double-clicking a completed task leaves the running task as it is.
    window_->lstBoxTasksDblClick(Row(done));
    EXPECT_EQ(TaskStore->fActiveTask, task);
    // Double-clicking the running task again stops it, leaving no active task.
    window_->lstBoxTasksDblClick(Row(task));
    EXPECT_EQ(TaskStore->fActiveTask, nullptr);
}

TEST_F(TaskCommandsTest, CompleteAndReopenEverySelectedTask) {
    TZB_Task* a = AddListed(u"A"_s);
    TZB_Task* b = AddListed(u"B"_s);
    TZB_Task* c = AddListed(u"C"_s);
    // b repeats weekly; with three tasks selected, completing asks nothing and clears every
    // repeat.
    b->fTaskRepeat = tsk_rp_Weekly;
    Build();
    Select({a, b, c});

    window_->f_TaskMenuSetCompleted();
    for (TZB_Task* task : {a, b, c}) {
        EXPECT_TRUE(task->fCompleted) << task->fTitle.toStdString();
        EXPECT_EQ(task->fTaskRepeat, tsk_rp_None);
    }
    EXPECT_TRUE(questions_.isEmpty()) << "several tasks complete without asking";

    // The same command on the same completed selection reopens each task and keeps it in the main
    // list.
    window_->f_TaskMenuSetCompleted();
    for (TZB_Task* task : {a, b, c}) {
        EXPECT_FALSE(task->fCompleted);
        EXPECT_TRUE(TaskStore->fMainList.contains(task->fUID));
    }
}

TEST_F(TaskCommandsTest, CompletingOneRepeatingTaskAsksFirst) {
    TZB_Task* task = AddListed(u"Weekly"_s);
    task->fTaskRepeat = tsk_rp_Weekly;
    Build();
    Select({task});

    // Declining the warning leaves the repeating task open.
    answerYes_ = false;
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
    EXPECT_LT(Row(b), Row(a)) << "an important task goes to the top of its group";
    EXPECT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{b});
    window_->f_TaskMenuSetImportant();
    EXPECT_FALSE(b->fImportant);
}

struct DeleteCase {
    const char* name;
    // How many of the first tasks are selected: 1 selects Alpha, anything else Alpha and Beta.
    int selected;
    bool yes;
    // The exact question text expected after the dialog title.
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
    // Confirmed deletion of 2 leaves 3 - 2 = 1 task and 2 rows with the header; a declined one
    // keeps 3 tasks and 4 rows.
    const size_t left = GetParam().yes ? 3u - GetParam().selected : 3u;
    EXPECT_EQ(TaskStore->fItems.size(), left);
    EXPECT_EQ(window_->TaskList()->rowCount(), static_cast<int>(left) + 1) << "the header and the tasks left";
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteFromMenu,
                         ::testing::Values(DeleteCase{"OneConfirmed", 1, true, "Delete task \"Alpha\"?"},
                                           DeleteCase{"OneDeclined", 1, false, "Delete task \"Alpha\"?"},
                                           DeleteCase{
                                               "TwoConfirmed", 2, true,
                                               "The number of tasks to be deleted is 2. Confirm deletion?"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The link entry opens only one task's link, and only through the safe opener.
TEST_F(TaskCommandsTest, OpenLinkEntryOpensTheOneSelectedTasksLink) {
    QList<QUrl> opened;
    // The opener is replaced so each opened URL is recorded and nothing is launched; returning
    // true reports success.
    SetUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    TZB_Task* linked = AddListed(u"Linked"_s);
    linked->fLink = u"https://example.org/board/1"_s;
    // The link kind is derived from the link text, as the program would store it.
    linked->fLinkType = LinkKindOf(linked->fLink);
    TZB_Task* plain = AddListed(u"Plain"_s);
    Build();

    struct Case {
        std::initializer_list<const TZB_Task*> selection;
        bool enabled;
    };
    // Only a selection of the one linked task enables the entry; a task without a link or two
    // selected tasks disable it.
    for (const Case& c : {Case{{linked}, true}, Case{{plain}, false}, Case{{linked, plain}, false}}) {
        Select(c.selection);
        window_->f_ShowTaskMenu(QPoint(0, 0));
        auto* entry =
            window_->findChild<QMenu*>(u"ppTaskMain"_s)->findChild<QAction*>(u"glyTaskOpenTrello"_s);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isEnabled(), c.enabled) << c.selection.size() << " selected";
        // Triggered only when enabled, so opened can gain at most one URL across the three rounds.
        if (entry->isEnabled())
            entry->trigger();
        window_->findChild<QMenu*>(u"ppTaskMain"_s)->close();
    }
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.org/board/1"_s)});
    // Clears the replacement opener once the test has finished with it.
    SetUrlOpener({});
}

} // namespace
