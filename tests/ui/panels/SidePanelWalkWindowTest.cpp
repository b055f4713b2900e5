// The side panel's task in the real window, driven through its controls by a seeded random walk
// on the list and on the board, and the routes the walk seldom reaches, one by one. After every
// step the editor is closed or shows a task that exists and is selected, the current task is
// selected or null, and the check-list tab and a note F4 opens belong to the editor's task.
#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/Clock.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/controls/Controls.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/notes/NoteEditorSession.h"
#include "ui/main/FrmMain.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/CheckListTab.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/search/SearchBar.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Remembers whom the rules were applied to, and changes nothing.
class RecordingRules final : public RulesSeam {
public:
    QStringList asked;
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool) override {
        asked.append(task.fTitle);
        return nullptr;
    }
    void CheckForBroken() override {}
};

// The real window with its forms over two groups of tasks; questions are answered "Yes" at once.
class SidePanelWalkTest : public WindowTestBase {
public:
    SidePanelWalkTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        SetLogSink([](const QString&) {});
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        seams.askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        seams.rules = &rules_;
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        CurrentFilter = FilterActive;
        TZB_Group::CreateFast(u"GRP1"_s, u"Work"_s, u"red"_s, false, TaskStore);
        const char* titles[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};
        QStringList order{u"GRP1"_s};
        for (int i = 0; i < 6; ++i) {
            TZB_TaskSettings values;
            values.Title = QString::fromLatin1(titles[i]);
            TZB_Task* task = TaskStore->CreateNewTask(values);
            if (i < 3) {
                task->fGroupID = u"GRP1"_s;
                order.append(task->fUID);
            }
        }
        order.append(u"GRP0"_s);
        for (const auto& item : TaskStore->fItems)
            if (item->fGroupID != u"GRP1")
                order.append(item->fUID);
        TaskStore->fMainList = order;
        Window().resize(1400, 900);
        ASSERT_TRUE(ShowActive(Window()));
        Window().f_BuildFilter();
    }

    void TearDown() override {
        forms_.reset();
        WindowTestBase::TearDown();
        NowUseKanban = false;
        st_Kanban = false;
        AppClosing = false;
    }

    TfrmMain& Window() const { return forms_->Main(); }
    QListView* List() const { return Window().findChild<QListView*>(u"lstBoxTasks"_s); }
    TaskEditorPanel* Editor() const { return Window().findChild<TaskEditorPanel*>(u"pnlTaskEdit"_s); }
    CheckListTab* CheckLists() const { return Window().findChild<CheckListTab*>(); }
    QWidget* Named(const char* name) const { return Window().findChild<QWidget*>(QString::fromLatin1(name)); }
    bool OnBoard() const { return Window().f_BoardInUse(); }

    void UseBoard(bool on) {
        auto* entry = Window().findChild<QAction*>(u"chkTaskStyleKanban"_s);
        ASSERT_NE(entry, nullptr);
        if (entry->isChecked() != on)
            entry->trigger();
        ASSERT_EQ(OnBoard(), on);
    }

    TZB_Task* EditorTask() const {
        if (Window().f_CurrentPanel() != spEditTask)
            return nullptr;
        return TaskStore->GetTaskByUID(Editor()->FilledTaskUID());
    }

    // ---- where a task is on screen ----

    // The view showing the task's row or card, and the row's place in it.
    struct Place {
        QListView* view = nullptr;
        int row = -1;
    };

    Place PlaceOf(TZB_Task* task) const {
        if (!OnBoard()) {
            const int row = Window().TaskList()->RowOfTask(task);
            return row < 0 ? Place{} : Place{List(), row};
        }
        for (BoardColumnWidget* column : Window().findChildren<BoardColumnWidget*>()) {
            if (!column->isVisible())
                continue;
            if (const int row = column->Model()->RowOfTask(task); row >= 0)
                return {column->Cards(), row};
        }
        return {};
    }

    // The tasks the view shows, in order.
    QList<TZB_Task*> ShownList() const {
        QList<TZB_Task*> tasks;
        if (!OnBoard()) {
            for (int row = 0; row < Window().TaskList()->rowCount(); ++row) {
                const TaskListEntry* entry = Window().TaskList()->EntryAt(row);
                if (entry && entry->kind == TaskListEntryKind::Task)
                    tasks.append(entry->task);
            }
            return tasks;
        }
        for (BoardColumnWidget* column : Window().findChildren<BoardColumnWidget*>())
            if (column->isVisible())
                for (int row = 0; row < column->Model()->rowCount(); ++row)
                    if (TZB_Task* task = column->TaskAt(row))
                        tasks.append(task);
        return tasks;
    }

    static void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, at, target->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }

    // A press and release on the task's row or card, as the user makes it.
    void ClickTask(TZB_Task* task, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   Qt::MouseButton button = Qt::LeftButton) {
        const Place place = PlaceOf(task);
        ASSERT_NE(place.view, nullptr) << task->fTitle.toStdString();
        const QModelIndex index = place.view->model()->index(place.row, 0);
        place.view->scrollTo(index);
        // Left of the middle: clear of a card's star.
        const QRect rect = place.view->visualRect(index);
        const QPoint at(rect.left() + rect.width() / 3, rect.center().y());
        Mouse(place.view->viewport(), QEvent::MouseButtonPress, at, button, modifiers);
        Mouse(place.view->viewport(), QEvent::MouseButtonRelease, at, button, modifiers);
    }

    // An entry of the task menu, opened by a right click on the task.
    void TaskMenuEntry(TZB_Task* task, const char* entry) {
        ClickTask(task, Qt::NoModifier, Qt::RightButton);
        auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr);
        menu->close();
        if (action->isEnabled())
            action->trigger();
    }

    void PressKey(int key) {
        QWidget* target = QApplication::focusWidget();
        if (!target || !target->isVisible())
            target = &Window();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    }

    void Search(const QString& text) {
        auto* bar = Window().findChild<SearchBar*>();
        if (bar->isHidden())
            Window().acSearchExecute();
        QLineEdit* field = bar->Field();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void TypeTask(const QString& title) {
        auto* field = Window().findChild<QLineEdit*>(u"edNewTaskTitle"_s);
        if (!field->isVisible())
            return;
        field->setFocus();
        QTest::keyClicks(field, title);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The editor's status entry: completes its task or cancels the completion.
    void EditorStatusEntry() {
        pointer::Click(Named("lnkEditTaskStatus"));
        auto* menu = Window().findChild<QMenu*>(u"ppEditTaskCompleted"_s);
        ASSERT_NE(menu, nullptr);
        QAction* entry = menu->findChild<QAction*>(u"lbTaskEditSetCompleted"_s);
        ASSERT_NE(entry, nullptr);
        entry->trigger();
    }

    QWidget* EditorLink(int tag) const { return TestWindow::EditorLink(*Editor(), tag); }

    // The "Add" pill, then the first box of the callout.
    void AddPillFirstBox() {
        QWidget* add = nullptr;
        for (QWidget* pill : Window().SidePanels()->findChildren<QWidget*>(u"labelPillAdd"_s))
            if (pill->isVisible())
                add = pill;
        if (!add)
            return;
        pointer::Click(add);
        auto* callout = Window().findChild<QWidget*>(u"ppColorLabelAdd"_s);
        if (!callout || !callout->isVisible())
            return;
        for (int n = 1; n <= 10; ++n) {
            QWidget* box = callout->findChild<QWidget*>(u"CL%1"_s.arg(n));
            if (box && box->isVisible()) {
                pointer::Click(box);
                break;
            }
        }
        callout->hide();
    }

    // F4; a note that opens must be the editor's task's, else the current task's.
    void F4() {
        TZB_Task* expected =
            Window().f_CurrentPanel() == spEditTask ? EditorTask() : Window().f_CurrentTask();
        PressKey(Qt::Key_F4);
        if (!frmRichView || !frmRichView->IsOpen())
            return;
        EXPECT_EQ(frmRichView->Session().Task(), expected) << "F4 opened another task's note";
        frmRichView->dlg_Close();
    }

    // What must hold after every step.
    void CheckInvariants() const {
        const QList<TZB_Task*> selected = Window().f_GetSelectedTasks();
        if (Window().f_CurrentPanel() == spEditTask) {
            TZB_Task* shown = EditorTask();
            ASSERT_NE(shown, nullptr) << "the editor shows a task that is gone";
            EXPECT_EQ(selected, QList<TZB_Task*>{shown})
                << "the editor shows " << shown->fTitle.toStdString() << ", which is not selected alone";
            EXPECT_EQ(CheckLists()->Task(), shown) << "the check-list tab belongs to another task";
        }
        if (Window().f_CurrentPanel() == spMultiTasks) {
            EXPECT_GE(selected.size(), 2)
                << "the several-tasks panel is open over " << selected.size() << " selected";
        }
        if (TZB_Task* current = Window().f_CurrentTask()) {
            EXPECT_TRUE(selected.contains(current))
                << "the current task " << current->fTitle.toStdString() << " is not selected";
        }
    }

    TZB_Task* TaskTitled(const QString& title) const {
        for (const auto& item : TaskStore->fItems)
            if (item->fTitle == title)
                return item.get();
        return nullptr;
    }

    RecordingRules rules_;
    std::unique_ptr<AppForms> forms_;
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
};

// ---- the random walk ----

class SidePanelWalk : public SidePanelWalkTest, public ::testing::WithParamInterface<bool> {
protected:
    static int Steps() {
        if (const char* text = std::getenv("ZB_PANEL_WALK_STEPS"))
            return std::max(1, std::atoi(text));
        return 300;
    }

    int typed_ = 0;

    // One step chosen by the generator; returns what it did.
    std::string Step(std::mt19937& random) {
        auto pick = [&random](int count) {
            return static_cast<int>(random() % static_cast<unsigned>(count));
        };
        const QList<TZB_Task*> tasks = ShownList();
        TZB_Task* some = tasks.isEmpty() ? nullptr : tasks[pick(static_cast<int>(tasks.size()))];
        TZB_Task* editorTask = EditorTask();
        const int kind = pick(20);
        switch (kind) {
        case 0:
        case 1:
        case 2:
            if (!some)
                return "click: nothing";
            ClickTask(some);
            return "click " + some->fTitle.toStdString();
        case 3:
        case 4:
            if (!some)
                return "ctrl click: nothing";
            ClickTask(some, Qt::ControlModifier);
            return "ctrl click " + some->fTitle.toStdString();
        case 5:
            PressKey(pick(2) ? Qt::Key_Down : Qt::Key_Up);
            return "arrow";
        case 6:
            TypeTask(u"Typed %1"_s.arg(++typed_));
            return "typed task";
        case 7: {
            const char* texts[] = {"a", "e", "t", "Typed", ""};
            const char* text = texts[pick(5)];
            Search(QString::fromLatin1(text));
            return std::string("search '") + text + "'";
        }
        case 8: {
            // Mostly back to the first view, where the board lives.
            TQVL_ImgLink* links[] = {ViewLink1, ViewLink1, ViewLink2, ViewLink3, ViewLink6};
            const int at = pick(5);
            Window().f_LeftPanelClick(links[at]);
            return "view " + std::to_string(at);
        }
        case 9: {
            const char* periods[] = {"rbFilterPeriodDay", "rbFilterPeriodWeek", "rbFilterPeriodYear"};
            auto* radio = Window().findChild<QRadioButton*>(QString::fromLatin1(periods[pick(3)]));
            if (!radio || ViewOf(CurrentFilter) != TaskView::Completed)
                return "period: not the completed view";
            radio->click();
            return "period";
        }
        case 10: {
            if (OnBoard() || ViewOf(CurrentFilter) != TaskView::All)
                return "collapse: no sections";
            TZB_Group* group = TaskStore->GetGroupByUID(pick(2) ? u"GRP1"_s : u"GRP0"_s);
            const int row = Window().TaskList()->RowOfGroup(group);
            if (row < 0)
                return "collapse: no header";
            const QPoint at = List()->visualRect(Window().TaskList()->index(row, 0)).center();
            Mouse(List()->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
            Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoModifier);
            Mouse(List()->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::NoModifier);
            Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoModifier);
            return "collapse";
        }
        case 11: {
            if (tasks.size() < 2 || ViewOf(CurrentFilter) != TaskView::All)
                return "drag: nothing";
            TZB_Task* target = tasks[pick(static_cast<int>(tasks.size()))];
            if (!OnBoard()) {
                Window().f_TaskDragDrop(Window().TaskList()->RowOfTask(target),
                                        Window().TaskList()->RowOfTask(some));
            } else {
                ClickTask(some);
                KanbanView->ItemDragDrop(
                    BoardItem{BoardItemKind::Card, some, TaskStore->GroupOf(*some), true},
                    BoardItem{BoardItemKind::Card, target, TaskStore->GroupOf(*target), false});
            }
            return "drag " + some->fTitle.toStdString() + " to " + target->fTitle.toStdString();
        }
        case 12:
            if (editorTask) {
                EditorStatusEntry();
                return "complete from the editor";
            }
            if (!some)
                return "complete: nothing";
            TaskMenuEntry(some, "glyTaskSetCompleted");
            return "complete from the menu " + some->fTitle.toStdString();
        case 13: {
            if (!editorTask)
                return "repeat: no editor";
            pointer::Click(EditorLink(TaskEditorPanel::kTagRepeat));
            QToolButton* button = Editor()->Popups().repeatButtons[static_cast<std::size_t>(pick(3))];
            if (button->isVisible())
                button->click();
            return "repeat";
        }
        case 14:
            if (!editorTask)
                return "trash: no editor";
            pointer::Click(Named("editTrash"));
            return "trash " + editorTask->fTitle.toStdString();
        case 15:
            if (!some)
                return "menu delete: nothing";
            TaskMenuEntry(some, "lbTaskSetToDelete");
            return "menu delete " + some->fTitle.toStdString();
        case 16:
            F4();
            return "F4";
        case 17:
            AddPillFirstBox();
            return "add pill";
        case 18:
            pointer::Click(pick(2) ? Window().SidePanels()->CheckListsTab()
                                   : Window().SidePanels()->DataTab());
            return "tab";
        default:
            PressKey(Qt::Key_F2);
            return "F2";
        }
    }
};

TEST_P(SidePanelWalk, KeepsTheEditorOnASelectedTaskThatExists) {
    const bool board = GetParam();
    const unsigned seed = [] {
        if (const char* text = std::getenv("ZB_PANEL_WALK_SEED"))
            return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
        return std::random_device{}();
    }();
    std::mt19937 random(seed);
    ASSERT_NO_FATAL_FAILURE(UseBoard(board));
    std::vector<std::string> done;
    const int steps = Steps();
    for (int n = 0; n < steps; ++n) {
        if (board && !OnBoard() && ViewOf(CurrentFilter) == TaskView::All) {
            ASSERT_NO_FATAL_FAILURE(UseBoard(true));
        }
        done.push_back(Step(random));
        // A popup left open would take the next step's clicks.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        pointer::Settle();
        CheckInvariants();
        if (HasFailure()) {
            std::string trail;
            for (const std::string& step : done)
                trail += "\n  " + step;
            FAIL() << "seed " << seed << " (ZB_PANEL_WALK_SEED), step " << n << ":" << trail;
        }
        // Deleted tasks come back now and then, so the walk never runs dry.
        if (TaskStore->fItems.size() < 4)
            TypeTask(u"Refill %1"_s.arg(n));
    }
}

INSTANTIATE_TEST_SUITE_P(SidePanelWalkWindow, SidePanelWalk, ::testing::Values(false, true),
                         [](const auto& param) { return std::string(param.param ? "Board" : "List"); });

// ---- the routes one by one ----

struct RouteCase {
    const char* name;
    bool board;
    // Brings the window to the state of the case: the editor shows Beta.
    std::function<void(SidePanelWalkTest&)> arrange;
    // What the user does then, and what must follow.
    std::function<void(SidePanelWalkTest&)> actAndCheck;
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.name;
}

class SidePanelRoutes : public SidePanelWalkTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(SidePanelRoutes, ActOnTheTaskTheEditorShows) {
    const RouteCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(UseBoard(c.board));
    c.arrange(*this);
    ASSERT_EQ(EditorTask(), TaskTitled(u"Beta"_s));
    CheckInvariants();
    c.actAndCheck(*this);
    pointer::Settle();
    CheckInvariants();
}

// Alpha and Beta selected, then a Ctrl click takes Alpha off again.
void CtrlClickTakesAlphaOff(SidePanelWalkTest& t) {
    t.ClickTask(t.TaskTitled(u"Alpha"_s));
    t.ClickTask(t.TaskTitled(u"Beta"_s), Qt::ControlModifier);
    ASSERT_EQ(t.Window().f_CurrentPanel(), spMultiTasks);
    t.ClickTask(t.TaskTitled(u"Alpha"_s), Qt::ControlModifier);
    EXPECT_EQ(t.Window().f_CurrentTask(), t.TaskTitled(u"Beta"_s))
        << "the current task is the one still selected";
}

// The editor opened on Beta, then a search typed and entered rebuilds the view.
void SearchAfterBeta(SidePanelWalkTest& t) {
    t.ClickTask(t.TaskTitled(u"Beta"_s));
    t.Search(u"a"_s);
}

void F4OpensBetasNote(SidePanelWalkTest& t) {
    t.PressKey(Qt::Key_F4);
    ASSERT_TRUE(frmRichView && frmRichView->IsOpen());
    EXPECT_EQ(frmRichView->Session().Task(), t.TaskTitled(u"Beta"_s));
    frmRichView->dlg_Close();
}

void AddPillKeepsTheChecklistsOnBeta(SidePanelWalkTest& t) {
    t.AddPillFirstBox();
    EXPECT_EQ(t.CheckLists()->Task(), t.TaskTitled(u"Beta"_s));
    EXPECT_TRUE(t.TaskTitled(u"Alpha"_s)->fLabColors.isEmpty());
    EXPECT_EQ(t.TaskTitled(u"Beta"_s)->fLabColors.size(), 1);
}

void ClosingRunsBetasRules(SidePanelWalkTest& t) {
    t.rules_.asked.clear();
    pointer::Click(t.Named("editHide"));
    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
    EXPECT_EQ(t.rules_.asked, QStringList{u"Beta"_s});
}

void TrashClosesTheEditor(SidePanelWalkTest& t) {
    pointer::Click(t.Named("editTrash"));
    EXPECT_EQ(t.TaskTitled(u"Beta"_s), nullptr);
    EXPECT_NE(t.TaskTitled(u"Alpha"_s), nullptr);
    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
}

void StoreDeletionClosesTheEditor(SidePanelWalkTest& t) {
    // As a Trello scan or "Remove outdated cards" delete it, behind the list's back.
    TaskStore->DeleteTasks({t.TaskTitled(u"Beta"_s)});
    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
    EXPECT_FALSE(t.Named("pnlAllRight")->isVisibleTo(&t.Window()));
}

void MenuDeleteOfBetaClosesTheEditor(SidePanelWalkTest& t) {
    t.TaskMenuEntry(t.TaskTitled(u"Beta"_s), "lbTaskSetToDelete");
    EXPECT_EQ(t.TaskTitled(u"Beta"_s), nullptr);
    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
}

void AttemptsLinkShowsBetasAttempts(SidePanelWalkTest& t) {
    pointer::Click(t.EditorLink(TaskEditorPanel::kTagAttempts));
    EXPECT_EQ(t.Window().f_CurrentPanel(), spAttTask);
    EXPECT_EQ(t.Window().findChild<AttemptsPanel*>()->Task(), t.TaskTitled(u"Beta"_s));
    EXPECT_TRUE(t.Named("pnlAllRight")->isVisibleTo(&t.Window()));
}

void SearchWithoutBetaClosesTheEditor(SidePanelWalkTest& t) {
    t.rules_.asked.clear();
    t.Search(u"Gamma"_s);
    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
    EXPECT_EQ(t.rules_.asked, QStringList{u"Beta"_s}) << "closing the editor runs its task's rules";
}

RouteCase Both(const char* name, std::function<void(SidePanelWalkTest&)> arrange,
               std::function<void(SidePanelWalkTest&)> act, bool board) {
    return RouteCase{name, board, std::move(arrange), std::move(act)};
}

const RouteCase kRouteCases[] = {
    Both("CtrlClickThenF4", CtrlClickTakesAlphaOff, F4OpensBetasNote, false),
    Both("CtrlClickThenF4OnTheBoard", CtrlClickTakesAlphaOff, F4OpensBetasNote, true),
    Both("CtrlClickThenAddPill", CtrlClickTakesAlphaOff, AddPillKeepsTheChecklistsOnBeta, false),
    Both("CtrlClickThenAddPillOnTheBoard", CtrlClickTakesAlphaOff, AddPillKeepsTheChecklistsOnBeta, true),
    Both("CtrlClickThenClose", CtrlClickTakesAlphaOff, ClosingRunsBetasRules, false),
    Both("CtrlClickThenCloseOnTheBoard", CtrlClickTakesAlphaOff, ClosingRunsBetasRules, true),
    Both("CtrlClickThenTrash", CtrlClickTakesAlphaOff, TrashClosesTheEditor, false),
    Both("CtrlClickThenTrashOnTheBoard", CtrlClickTakesAlphaOff, TrashClosesTheEditor, true),
    Both("SearchThenTrash", SearchAfterBeta, TrashClosesTheEditor, false),
    Both("SearchThenStoreDeletion", SearchAfterBeta, StoreDeletionClosesTheEditor, false),
    Both("SearchThenStoreDeletionOnTheBoard", SearchAfterBeta, StoreDeletionClosesTheEditor, true),
    Both("SearchThenMenuDelete", SearchAfterBeta, MenuDeleteOfBetaClosesTheEditor, false),
    Both("SearchThenAttemptsLink", SearchAfterBeta, AttemptsLinkShowsBetasAttempts, false),
    Both("SearchThenAttemptsLinkOnTheBoard", SearchAfterBeta, AttemptsLinkShowsBetasAttempts, true),
    Both("SearchThenAddPill", SearchAfterBeta, AddPillKeepsTheChecklistsOnBeta, false),
    Both("SearchThenClose", SearchAfterBeta, ClosingRunsBetasRules, false),
    Both("SearchThenF4", SearchAfterBeta, F4OpensBetasNote, false),
    Both("ASearchWithoutBetaClosesTheEditor", SearchAfterBeta, SearchWithoutBetaClosesTheEditor, false),
    Both("ASearchWithoutBetaClosesTheEditorOnTheBoard", SearchAfterBeta, SearchWithoutBetaClosesTheEditor,
         true),
};

INSTANTIATE_TEST_SUITE_P(SidePanelWalkWindow, SidePanelRoutes, ::testing::ValuesIn(kRouteCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
