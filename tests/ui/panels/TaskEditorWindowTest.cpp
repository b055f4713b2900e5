// The task editor in the real window: what it acts on, when it closes, and what it shows after a
// stop.
#include "ui/main/FrmMain.h"

#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/CheckList.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/Clock.h"
#include "ui/controls/Controls.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/panels/CheckListRows.h"
#include "ui/logic/panels/TaskEditorFill.h"
#include "ui/main/UiProcessObjects.h"
#include "ui/panels/CheckListModel.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/search/SearchBar.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// The real window over two listed tasks; questions are answered at once and recorded.
class TaskEditorWindowTest : public WindowTestBase {
public:
    TaskEditorWindowTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        // Every yes/no question is answered yes at once and its text kept, so a deletion goes
        // ahead and the tests can count and read the questions.
        seams.askYesNo = [this](QWidget*, const QString&, const QString& text) {
            questions_.append(text);
            return true;
        };
        OpenWindow(std::move(seams));
        alpha_ = TestWindow::AddListedTask(u"Alpha"_s);
        beta_ = TestWindow::AddListedTask(u"Beta"_s);
        window_->resize(1200, 700);
        ASSERT_TRUE(ShowActive(*window_));
        TestWindow::BuildList(*window_);
    }

    // The window is freed first, before the base class tears down.
    void TearDown() override {
        window_.reset();
        WindowTestBase::TearDown();
    }

    TfrmMain& Window() const { return *window_; }
    QListView* List() const { return window_->findChild<QListView*>(u"lstBoxTasks"_s); }
    TaskEditorPanel* Editor() const { return window_->findChild<TaskEditorPanel*>(u"pnlTaskEdit"_s); }
    QWidget* Named(const char* name) const { return window_->findChild<QWidget*>(QString::fromLatin1(name)); }
    // Checks both the window's current panel and the editor's visibility. isVisibleTo the window
    // does not depend on whether the window itself is on screen.
    bool EditorShown() const {
        return window_->f_CurrentPanel() == spEditTask && Editor()->isVisibleTo(window_.get());
    }

    // A left click on the task's row, as the user makes it.
    void ClickRow(TZB_Task* task) {
        const int row = window_->TaskList()->RowOfTask(task);
        // A negative row means the task is not listed; the ASSERT stops the test before a click
        // can land on another row.
        ASSERT_GE(row, 0);
        const QPoint at = List()->visualRect(window_->TaskList()->index(row, 0)).center();
        pointer::Press(List()->viewport(), at);
        pointer::Release(List()->viewport(), at);
    }

    // The editor's status entry: completes its task or cancels the completion.
    void ClickStatusEntry() {
        pointer::Click(Named("lnkEditTaskStatus"));
        auto* menu = window_->findChild<QMenu*>(u"ppEditTaskCompleted"_s);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        // The entry is found by object name among the menu's children and triggered directly
        // rather than clicked.
        QAction* entry = menu->findChild<QAction*>(u"lbTaskEditSetCompleted"_s);
        ASSERT_NE(entry, nullptr);
        entry->trigger();
    }

    // The link area of an editor row.
    QWidget* EditorLink(int tag) const { return TestWindow::EditorLink(*Editor(), tag); }

    QString Caption(const char* name) const {
        auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // Searches the store's items for the pointer, so a deleted task is detected without ever
    // dereferencing it.
    static bool Exists(const TZB_Task* task) {
        for (const auto& item : TaskStore->fItems)
            if (item.get() == task)
                return true;
        return false;
    }

    // The fixed start time from which the stop test's 600-second and 300-second advances are
    // counted.
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    QStringList questions_;
    TZB_Task* alpha_ = nullptr;
    TZB_Task* beta_ = nullptr;
};

// ---- the editor's own task ----

struct EditorActionCase {
    const char* name;
    bool repeating;                                          // Alpha repeats weekly
    std::function<void(TaskEditorWindowTest&)> act;          // started from the editor
    std::function<bool(const TZB_Task* alpha)> alphaChanged; // checked while Alpha exists
    // When true, the case expects Alpha to be gone afterwards, and alphaChanged is never called.
    bool alphaDeleted;
};

void PrintTo(const EditorActionCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorActsOnItsOwnTask : public TaskEditorWindowTest,
                               public ::testing::WithParamInterface<EditorActionCase> {};

// A search typed while the editor shows Alpha rebuilds the list; Alpha stays selected under the
// editor, and what the editor is asked to do goes to Alpha.
TEST_P(EditorActsOnItsOwnTask, AfterTheSelectionWent) {
    const EditorActionCase& c = GetParam();
    // A weekly repeat is applied through the task's own settings before the editor opens, so the
    // editor is filled with a repeating task.
    if (c.repeating) {
        std::unique_ptr<TZB_TaskSettings> request = alpha_->GetSettings();
        request->TaskRepeat = tsk_rp_Weekly;
        alpha_->ApplySettings(*request, true);
    }
    ClickRow(alpha_);
    ASSERT_TRUE(EditorShown());
    ASSERT_EQ(Editor()->FilledTaskUID(), alpha_->fUID);

    // The search rebuild happens while the editor shows Alpha. The ASSERTs below confirm that
    // Alpha is still the only selection and the editor still shows before the action runs.
    window_->acSearchExecute();
    QLineEdit* field = window_->findChild<SearchBar*>()->Field();
    QTest::keyClicks(field, u"a"_s);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(window_->f_GetSelectedTasks(), QList<TZB_Task*>{alpha_}) << "the rebuild keeps Alpha selected";
    ASSERT_TRUE(EditorShown());

    c.act(*this);

    // A deleted Alpha is checked by pointer alone; its fields are read only while it still exists.
    EXPECT_EQ(Exists(alpha_), !c.alphaDeleted);
    if (!c.alphaDeleted) {
        EXPECT_TRUE(c.alphaChanged(alpha_));
    }
    ASSERT_TRUE(Exists(beta_));
    EXPECT_FALSE(beta_->fCompleted);
    // The question count is checked only in the repeating and deleting cases, where it must be
    // exactly one.
    if (c.repeating || c.alphaDeleted) {
        EXPECT_EQ(questions_.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TaskEditorWindow, EditorActsOnItsOwnTask,
    ::testing::Values(
        EditorActionCase{"Trash", false,
                         [](TaskEditorWindowTest& test) {
                             pointer::Click(test.Named("editTrash"));
                             // The one question names the task being deleted, Alpha, and not Beta.
                             EXPECT_EQ(test.questions_, QStringList{u"Delete task \"Alpha\"?"_s});
                         },
                         nullptr, true},
        EditorActionCase{"Complete", false, [](TaskEditorWindowTest& test) { test.ClickStatusEntry(); },
                         [](const TZB_Task* alpha) { return alpha->fCompleted; }, false},
        EditorActionCase{
            "CompleteRepeating", true, [](TaskEditorWindowTest& test) { test.ClickStatusEntry(); },
            [](const TZB_Task* alpha) { return alpha->fCompleted && alpha->fTaskRepeat == tsk_rp_None; },
            false}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- a rebuild that leaves nothing selected closes the editor ----

struct RebuildCase {
    const char* name;
    bool completedView; // the editor shows a completed task in the completed view
    std::function<void(TaskEditorWindowTest&)> act;
};

void PrintTo(const RebuildCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorClosesOnARebuild : public TaskEditorWindowTest,
                               public ::testing::WithParamInterface<RebuildCase> {};

// Opens the editor on a task and runs an action that rebuilds the list with nothing selected. It
// then expects no current panel, the right-hand panel hidden, and both tasks still in the store.
TEST_P(EditorClosesOnARebuild, AndItsTrashCannotAskAboutATaskNothingSelects) {
    const RebuildCase& c = GetParam();
    TZB_Task* shown = alpha_;
    // Beta is completed through its settings, and then the view is switched, so the editor opens
    // on a completed task.
    if (c.completedView) {
        std::unique_ptr<TZB_TaskSettings> request = beta_->GetSettings();
        request->SetCompleted = true;
        request->SetCompletedDT = clock_.Now();
        beta_->ApplySettings(*request, true);
        window_->f_LeftPanelClick(ViewLink6);
        shown = beta_;
    }
    ClickRow(shown);
    ASSERT_TRUE(EditorShown());

    c.act(*this);

    EXPECT_EQ(window_->f_CurrentPanel(), spNone);
    EXPECT_FALSE(Named("pnlAllRight")->isVisibleTo(window_.get()));
    EXPECT_TRUE(Exists(alpha_));
    EXPECT_TRUE(Exists(beta_));
}

INSTANTIATE_TEST_SUITE_P(
    TaskEditorWindow, EditorClosesOnARebuild,
    ::testing::Values(
        RebuildCase{"F5", false,
                    [](TaskEditorWindowTest& test) { QTest::keyClick(test.List(), Qt::Key_F5); }},
        RebuildCase{"F5InTheCompletedView", true,
                    [](TaskEditorWindowTest& test) { QTest::keyClick(test.List(), Qt::Key_F5); }},
        RebuildCase{"APeriodChoice", true,
                    [](TaskEditorWindowTest& test) {
                        // Choosing the day period rebuilds the list, just as F5 does in the other
                        // cases.
                        test.Window().findChild<QRadioButton*>(u"rbFilterPeriodDay"_s)->click();
                    }},
        RebuildCase{"TheClearGlyphOfTheCompletedView", true,
                    [](TaskEditorWindowTest& test) { pointer::Click(test.Named("glyFilterCancel")); }}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- a stop from the header ----

// The header's start glyph stops the running task: the editor shows its new total and attempt
// count at once, and an open attempts list lists the attempt just finished.
TEST_F(TaskEditorWindowTest, AStopFromTheHeaderRefreshesTheEditorAndTheAttemptsList) {
    ClickRow(alpha_);
    ASSERT_TRUE(EditorShown());
    TaskStore->StartTask(alpha_);
    clock_.AdvanceSeconds(600);
    // Clicking the header glyph while Alpha runs stops it, so after 600 seconds the task holds a
    // total of 600 and one attempt.
    pointer::Click(Named("glyStartButton"));
    ASSERT_EQ(TaskStore->ActiveTask(), nullptr);
    ASSERT_EQ(alpha_->fAllSec, 600);
    EXPECT_EQ(Caption("f_pnl_LabelTaskAttCount"), u"Attempts count: 1"_s);
    // The expected text comes from the same function that fills the editor, called with a default
    // context, so the check does not hard-code the time format.
    EXPECT_EQ(Caption("f_pnl_LabelTaskTimeCount"), EditorTotalTimeText(*alpha_, TaskEditorContext{}));

    QWidget* attemptsLink = EditorLink(TaskEditorPanel::kTagAttempts);
    ASSERT_NE(attemptsLink, nullptr);
    pointer::Click(attemptsLink);
    ASSERT_EQ(window_->f_CurrentPanel(), spAttTask);
    auto* attempts = window_->findChild<QListView*>(u"lbTaskAtt"_s);
    ASSERT_NE(attempts, nullptr);
    // The row count with the one finished attempt; the next start must not change it, and the next
    // stop must add one.
    const int rowsWithOne = attempts->model()->rowCount();
    // The glyph starts the last task run again; the running attempt is never listed.
    pointer::Click(Named("glyStartButton"));
    ASSERT_EQ(TaskStore->ActiveTask(), alpha_);
    EXPECT_EQ(attempts->model()->rowCount(), rowsWithOne);
    clock_.AdvanceSeconds(300);
    pointer::Click(Named("glyStartButton"));
    ASSERT_EQ(TaskStore->ActiveTask(), nullptr);
    EXPECT_EQ(attempts->model()->rowCount(), rowsWithOne + 1) << "the stopped attempt is listed";
}

// ---- check lists by keyboard ----

// A list and three items typed with Enter after each: every item goes under the list, the
// "Add element" row stays selected under the last one, and the list keeps its title.
TEST_F(TaskEditorWindowTest, ThreeItemsTypedWithEnterGoUnderTheListAndLeaveItsTitle) {
    ClickRow(alpha_);
    ASSERT_TRUE(EditorShown());
    // Opens the editor's check-list page.
    pointer::Click(Named("rctTasksCheckList"));
    auto* list = window_->findChild<QListView*>(u"lstBoxCheckLists"_s);
    auto* edit = window_->findChild<QLineEdit*>(u"edCheckListEdit"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(list->isVisibleTo(window_.get()));
    ASSERT_EQ(list->model()->rowCount(), 2) << "the spacer and \"New checklist\"";
    // Row 1 is "New checklist"; pressing it shows the edit for the list's title.
    const QPoint newList = list->visualRect(list->model()->index(1, 0)).center();
    pointer::Press(list->viewport(), newList);
    pointer::Release(list->viewport(), newList);
    ASSERT_TRUE(edit->isVisible());
    QTest::keyClicks(edit, u"Home"_s);
    // Return commits "Home" as the list's title.
    QTest::keyClick(edit, Qt::Key_Return);

    for (const QString& item : {u"milk"_s, u"bread"_s, u"eggs"_s}) {
        SCOPED_TRACE(item.toStdString());
        // Return on whichever widget holds the focus opens the edit for a new item, which the next
        // check expects to be empty.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(edit->text(), QString()) << "a new item, not the list's title";
        QTest::keyClicks(edit, item);
        QTest::keyClick(edit, Qt::Key_Return);
        // Return on the item commits it and hides the edit again.
        ASSERT_FALSE(edit->isVisible());
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1);
        const auto* rows = static_cast<const CheckListModel*>(list->model());
        // RowAt maps the selected view row to its check-list row. The selection must be the "Add
        // element" row, with the typed item directly above it.
        const CheckListRow* at = rows->RowAt(selected.first().row());
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->kind, CheckListRowKind::AddItem);
        const CheckListRow* above = rows->RowAt(selected.first().row() - 1);
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(above->title, item);
    }
    // One list, titled Home, holding the three items in the order they were typed.
    ASSERT_EQ(alpha_->fCheckLists.size(), 1u);
    EXPECT_EQ(alpha_->fCheckLists[0]->Title(), u"Home"_s);
    QStringList items;
    for (const auto& item : alpha_->fCheckLists[0]->Items)
        items.append(item->Title());
    EXPECT_EQ(items, (QStringList{u"milk"_s, u"bread"_s, u"eggs"_s}));
}

} // namespace
