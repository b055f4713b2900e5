// The side panel's task in the real window, driven through its controls by a seeded random walk
// on the list and on the board, and the routes the walk seldom reaches, one by one. After every
// step the editor or the attempts panel is closed or shows a task that exists and is selected,
// the current task is selected or null, the check-list tab and a note F4 opens belong to the
// editor's task, the rules ran at most once on a task, only as its editor closed, and the rows are
// those a build of the same view shows.
#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/Clock.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/controls/Controls.h"
#include "ui/controls/DurationEdit.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/list/ListDragWiring.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/notes/NoteEditorSession.h"
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/AttemptPage.h"
#include "ui/pages/GroupPage.h"
#include "ui/pages/LimitsPage.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/CheckListTab.h"
#include "ui/panels/SeveralTasksPanel.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/search/SearchBar.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/ChangesBetweenInputs.h"
#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/panels/SidePanelWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Remembers whom the rules were applied to. Unarmed it changes nothing; armed, it moves the task
// on to the next group of the store's order, so that running it twice shows; a completed one too,
// as the window must not count on rules that leave completed tasks alone.
class RecordingRules final : public RulesSeam {
public:
    QStringList asked;
    bool armed = false;
    QString into; // armed, a group's identifier here takes the task instead of the next group
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool) override {
        asked.append(task.fTitle);
        if (!armed || TaskStore->fGroups.size() < 2)
            return nullptr;
        const auto& groups = TaskStore->fGroups;
        const TZB_Group* own = TaskStore->GroupOf(task);
        std::size_t at = 0;
        while (at < groups.size() && groups[at].get() != own)
            ++at;
        std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
        request->RulesUpdate = true;
        request->SetGroupUID = into.isEmpty() ? groups[(at + 1) % groups.size()]->fUID : into;
        return request;
    }
    void CheckForBroken() override {}
};

// The window of the side panel's tests, with rules that remember whom they were applied to.
class SidePanelWalkTest : public SidePanelWindowFixture {
public:
    SidePanelWalkTest() : SidePanelWindowFixture(rules_) {}

    CheckListTab* CheckLists() const { return Window().findChild<CheckListTab*>(); }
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
        if (Window().f_CurrentPanel() == spAttTask) {
            TZB_Task* shown = Window().f_ShownTask();
            ASSERT_NE(shown, nullptr) << "the attempts panel shows a task that is gone";
            EXPECT_EQ(Window().findChild<AttemptsPanel*>()->Task(), shown)
                << "the attempts panel lists another task's attempts";
            EXPECT_TRUE(selected.contains(shown))
                << "the attempts panel shows " << shown->fTitle.toStdString() << ", which is not selected";
        }
        if (Window().f_CurrentPanel() == spMultiTasks) {
            EXPECT_GE(selected.size(), 2)
                << "the several-tasks panel is open over " << selected.size() << " selected";
        }
        if (TZB_Task* current = Window().f_CurrentTask()) {
            EXPECT_TRUE(selected.contains(current))
                << "the current task " << current->fTitle.toStdString() << " is not selected";
        }
        EXPECT_EQ(RowsUnlikeABuild(), "");
    }

    TZB_Task* TaskTitled(const QString& title) const {
        for (const auto& item : TaskStore->fItems)
            if (item->fTitle == title)
                return item.get();
        return nullptr;
    }

    RecordingRules rules_;
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
};

// ---- double clicks in the list ----

// Where a double click in the list aims, and how it comes. Straight to the list's viewport, left
// of the middle of a row; or through the window at `rightPercent` of the row's width, where the
// side panel its first click opens may stand by the second.
struct DoubleClickAim {
    bool onGlyph = false; // on a task's star, or on a header's arrow
    int rightPercent = 0; // through the window, at this part of the row; 0 straight to the list

    QPoint In(const QRect& row) const {
        if (rightPercent)
            return {row.left() + row.width() * rightPercent / 100, row.center().y()};
        return {row.left() + row.width() / 3, row.center().y()};
    }
};

// A double click at a point of the list as the platform sends it, the pointer held still: press,
// release, what the events of the first click queued, then the double click in place of the
// second press, and its release. `between` sees the list after the first click. Through the
// window, the second click must open nothing where it lands; answers where that was, when it was
// not the list.
std::string DoubleClickAt(SidePanelWalkTest& t, const DoubleClickAim& aim, QPoint at,
                          const std::function<void()>& between) {
    if (aim.rightPercent) {
        const SidePanelWalkTest::SecondClick second = t.DoubleClickThroughTheWindow(at, between);
        EXPECT_EQ(second.opened, "") << "the second click opened what stood under it";
        if (!second.landedOn)
            return "";
        const QString name = second.landedOn->objectName();
        return ", its second click on " + (name.isEmpty()
                                               ? std::string(second.landedOn->metaObject()->className())
                                               : name.toStdString());
    }
    QWidget* viewport = t.List()->viewport();
    SidePanelWalkTest::Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SidePanelWalkTest::Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    pointer::Settle();
    between();
    SidePanelWalkTest::Mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    SidePanelWalkTest::Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    return "";
}

// A double click on the task's row, or on its star. Whatever the first click moved under the
// pointer (the editor it closed ran a rule), the double click is the first press's: on the row
// it runs or stops that task and no other, and nothing when the row went; on the star it flips
// the star back. No section folds or unfolds.
std::string DoubleClickTask(SidePanelWalkTest& t, TZB_Task* task, const DoubleClickAim& aim) {
    const bool onStar = aim.onGlyph;
    TaskListModel* rows = t.Window().TaskList();
    const int row = rows->RowOfTask(task);
    if (row < 0)
        return "double click: no row";
    const QModelIndex index = rows->index(row, 0);
    t.List()->scrollTo(index);
    const QRect rect = t.List()->visualRect(index);
    QPoint at = aim.In(rect);
    const auto* painter = qobject_cast<const TaskRowDelegate*>(t.List()->itemDelegate());
    if (onStar) {
        at = TaskRowDelegate::ImportantStarRect(rect, painter->DisplayOf(*task).shape).center();
        if (!painter->IsOnStar(index, rect, at))
            return "double click on a star: no star";
    } else if (painter->IsOnStar(index, rect, at)) {
        return "double click: on the star";
    }
    const std::string title = task->fTitle.toStdString();
    const std::string folds = Folds();
    const bool important = task->fImportant;
    TZB_Task* running = nullptr;
    bool shown = false;
    const std::string landed = DoubleClickAt(t, aim, at, [&] {
        running = TaskStore->fActiveTask;
        shown = rows->RowOfTask(task) >= 0;
    });
    TZB_Task* expected = running;
    if (!onStar && shown)
        expected = running == task ? nullptr : task->fCompleted ? running : task;
    EXPECT_EQ(TaskStore->fActiveTask, expected)
        << "a double click on " << title << (onStar ? "'s star" : "") << " left "
        << TitleOf(TaskStore->fActiveTask) << " running, not " << TitleOf(expected);
    if (onStar) {
        EXPECT_EQ(task->fImportant, shown ? important : !important)
            << "the second click on " << title << "'s star went elsewhere";
    }
    EXPECT_EQ(Folds(), folds) << "a double click on " << title << " folded or unfolded a section";
    return "double click on " + title + (onStar ? "'s star" : "") + (shown ? "" : ", its row gone") + landed;
}

// A double click on the group's header, on its title or on its arrow. Whatever the first click
// moved under the pointer, that group folds or unfolds, once, and no other; nothing starts or
// stops.
std::string DoubleClickHeader(SidePanelWalkTest& t, TZB_Group* group, const DoubleClickAim& aim) {
    const bool onArrow = aim.onGlyph;
    TaskListModel* rows = t.Window().TaskList();
    const int row = rows->RowOfGroup(group);
    if (row < 0)
        return "double click: no header";
    const QModelIndex index = rows->index(row, 0);
    t.List()->scrollTo(index);
    const QRect rect = t.List()->visualRect(index);
    const QRect arrow = TaskRowDelegate::GroupArrowRect(rect);
    QPoint at = aim.rightPercent ? aim.In(rect) : QPoint(arrow.right() + 20, arrow.center().y());
    if (onArrow)
        at = arrow.center();
    const std::string title = group->fTitle.isEmpty() ? std::string("default") : group->fTitle.toStdString();
    TZB_Task* running = TaskStore->fActiveTask;
    const std::string folds = Folds();
    const std::string flipped = Folds(group);
    bool shown = false;
    const std::string landed = DoubleClickAt(t, aim, at, [&] { shown = rows->RowOfGroup(group) >= 0; });
    EXPECT_EQ(Folds(), shown ? flipped : folds)
        << "a double click on " << title << (onArrow ? "'s arrow" : "'s header") << " did not fold or unfold "
        << title << " alone, once";
    EXPECT_EQ(TaskStore->fActiveTask, running)
        << "a double click on " << title << "'s header left " << TitleOf(TaskStore->fActiveTask)
        << " running, not " << TitleOf(running);
    return "double click on " + title + (onArrow ? "'s arrow" : "'s header") + landed;
}

// ---- the random walk ----

// One run of the walk: on the list or on the board, from one seed.
struct WalkRun {
    bool board;
    unsigned seed;
};

// CI walks these seeds, so a red run can be walked again; ZB_PANEL_WALK_SEED walks another one
// ("random" draws it) and ZB_PANEL_WALK_STEPS walks longer.
constexpr unsigned kWalkSeeds[] = {11, 29, 47, 83};

std::vector<WalkRun> WalkRuns() {
    std::vector<WalkRun> runs;
    for (const bool board : {false, true})
        for (const unsigned seed : kWalkSeeds)
            runs.push_back({board, seed});
    return runs;
}

void PrintTo(const WalkRun& run, std::ostream* out) {
    *out << (run.board ? "board" : "list") << " seed " << run.seed;
}

DateTime At(int day, int hour) {
    return *DateTime::FromParts(2024, 3, day, hour, 0, 0);
}

class SidePanelWalk : public SidePanelWalkTest, public ::testing::WithParamInterface<WalkRun> {
protected:
    // Every view has tasks to walk over, on Tuesday 12 March 2024: a third group; important
    // tasks; tasks planned this week and this month; tasks linked to Trello cards; tasks completed
    // this month.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SidePanelWalkTest::SetUp());
        Window().SetGroupTitleAsker([this](QWidget*, const QString&) { return u"Made %1"_s.arg(++made_); });
        FilterPlanWeek->PlanToEnd = At(17, 23).AddSeconds(59 * 60 + 59);
        FilterPlanMonth->PlanToEnd = At(31, 23).AddSeconds(59 * 60 + 59);
        TZB_Group::CreateFast(u"GRP2"_s, u"Home"_s, u"blue"_s, false, TaskStore);
        QStringList home{u"GRP2"_s};
        for (const char* title : {"Eta", "Theta", "Iota"}) {
            TZB_TaskSettings values;
            values.Title = QString::fromLatin1(title);
            TZB_Task* task = TaskStore->CreateNewTask(values);
            task->fGroupID = u"GRP2"_s;
            home.append(task->fUID);
        }
        TaskStore->fMainList = home + TaskStore->fMainList;
        for (const char* title : {"Beta", "Eta", "Zeta"})
            TaskTitled(QString::fromLatin1(title))->fImportant = true;
        TaskTitled(u"Gamma"_s)->fPlanToComplete = At(13, 10);
        TaskTitled(u"Theta"_s)->fPlanToComplete = At(16, 18);
        TaskTitled(u"Iota"_s)->fPlanToComplete = At(28, 9);
        TaskTitled(u"Epsilon"_s)->fPlanToComplete = At(30, 12);
        for (const char* title : {"Delta", "Iota"}) {
            TZB_Task* task = TaskTitled(QString::fromLatin1(title));
            task->fLink = u"https://trello.com/c/%1"_s.arg(QString::fromLatin1(title));
            task->fLinkType = lnk_Trello;
        }
        const int doneDays[] = {12, 11, 4};
        for (int n = 0; n < 3; ++n) {
            TZB_TaskSettings values;
            values.Title = u"Done %1"_s.arg(n + 1);
            TZB_Task* task = TaskStore->CreateNewTask(values);
            task->fGroupID = u"GRP1"_s;
            task->fCompleted = true;
            task->fDT_Completed = At(doneDays[n], 9);
        }
        Window().f_BuildFilter();
    }

    static int Steps() {
        if (const char* text = std::getenv("ZB_PANEL_WALK_STEPS"))
            return std::max(1, std::atoi(text));
        return 600;
    }

    int typed_ = 0;
    int made_ = 0;
    // The step closed the editor on its way (a scan, or the press that hides the side panel):
    // the editor may show the same task again afterwards, its rules run in between.
    mutable bool editorClosedInStep_ = false;

    using Pick = std::function<int(int)>;

    // ---- groups ----

    QList<TZB_Group*> UngroupableGroups() const {
        QList<TZB_Group*> groups;
        for (const auto& group : TaskStore->fGroups)
            if (group.get() != TaskStore->GetDefaultGroup())
                groups.append(group.get());
        return groups;
    }

    // The group's header in the list: its arrow, or a double click on it (which selects it).
    std::string ToggleGroup(TZB_Group* group, bool byArrow) {
        if (Window().TaskList()->RowOfGroup(group) < 0)
            return "collapse: no header";
        if (!byArrow)
            return DoubleClickHeader(*this, group, {});
        const std::string title = group->fTitle.toStdString();
        ClickGroupHeader(group, byArrow);
        return std::string(byArrow ? "arrow of " : "double click on ") + title;
    }

    // "Ungroup" from the group's menu, confirmed: the header's right click in the list, the
    // column's menu glyph on the board.
    std::string Ungroup(TZB_Group* group) {
        const std::string title = group->fTitle.toStdString();
        if (!OnBoard()) {
            const int row = Window().TaskList()->RowOfGroup(group);
            if (row < 0)
                return "ungroup: no header";
            const QPoint at = List()->visualRect(Window().TaskList()->index(row, 0)).center();
            Mouse(List()->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::NoModifier);
            Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoModifier);
        } else {
            BoardColumnWidget* column = nullptr;
            for (BoardColumnWidget* candidate : Window().findChildren<BoardColumnWidget*>())
                if (candidate->isVisible() && candidate->Group() == group)
                    column = candidate;
            if (!column)
                return "ungroup: no column";
            const QPoint at = column->Header()->MenuGlyphRect().center();
            Mouse(column->Header(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
            Mouse(column->Header(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoModifier);
        }
        auto* menu = Window().findChild<QMenu*>(u"ppGroupEdit"_s);
        if (!menu || !menu->isVisible())
            return "ungroup " + title + ": no menu";
        QAction* entry = menu->findChild<QAction*>(u"lblGroupEditUngroup"_s);
        menu->close();
        if (!entry || !entry->isEnabled())
            return "ungroup " + title + ": not offered";
        entry->trigger();
        auto* apply = Window().findChild<QPushButton*>(u"btnUngroupApply"_s);
        if (!apply || !apply->isVisible())
            return "ungroup " + title + ": no confirmation";
        apply->click();
        return "ungroup " + title;
    }

    // ---- one step ----

    // One step chosen by the generator; returns what it did. The names are taken before the
    // action, which may free the tasks they come from.
    std::string Step(const Pick& pick) {
        const QList<TZB_Task*> tasks = ShownList();
        TZB_Task* some = tasks.isEmpty() ? nullptr : tasks[pick(static_cast<int>(tasks.size()))];
        const std::string someTitle = some ? some->fTitle.toStdString() : std::string();
        TZB_Task* editorTask = EditorTask();
        const std::string editorTitle = editorTask ? editorTask->fTitle.toStdString() : std::string();
        const bool mainView = ViewOf(CurrentFilter) == TaskView::All;
        switch (pick(38)) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (!some)
                return "click: nothing";
            ClickTask(some);
            return "click " + someTitle;
        case 4:
        case 5:
            if (!some)
                return "ctrl click: nothing";
            ClickTask(some, Qt::ControlModifier);
            return "ctrl click " + someTitle;
        case 6:
            PressKey(pick(2) ? Qt::Key_Down : Qt::Key_Up);
            return "arrow key";
        case 7:
            TypeTask(u"Typed %1"_s.arg(++typed_));
            return "typed task";
        case 8: {
            const char* texts[] = {"a", "e", "t", "Typed", ""};
            const char* text = texts[pick(5)];
            Search(QString::fromLatin1(text));
            // The rebuild keeps the editor on its task while the view still shows it.
            if (editorTask && ShownList().contains(editorTask)) {
                EXPECT_EQ(EditorTask(), editorTask)
                    << "a search that kept the editor's row closed the editor";
            }
            return std::string("search '") + text + "'";
        }
        case 9:
        case 10: {
            // Back to the first view half the time: the board lives there, and so do the groups.
            TQVL_ImgLink* links[] = {ViewLink1, ViewLink2, ViewLink3, ViewLink4, ViewLink5, ViewLink6};
            const int view = pick(2) ? 1 : 1 + pick(6);
            Window().f_LeftPanelClick(links[view - 1]);
            return "view " + std::to_string(view);
        }
        case 11: {
            const char* periods[] = {"rbFilterPeriodDay", "rbFilterPeriodWeek", "rbFilterPeriodYear"};
            auto* radio = Window().findChild<QRadioButton*>(QString::fromLatin1(periods[pick(3)]));
            if (!radio || ViewOf(CurrentFilter) != TaskView::Completed)
                return "period: not the completed view";
            radio->click();
            return "period";
        }
        case 12:
        case 13: {
            if (OnBoard() || !mainView)
                return "collapse: no sections";
            const auto& groups = TaskStore->fGroups;
            TZB_Group* group = groups[static_cast<std::size_t>(pick(static_cast<int>(groups.size())))].get();
            // Mostly the arrow, which leaves the selection and so an open editor alone.
            return ToggleGroup(group, pick(4) != 0);
        }
        case 14:
        case 15: {
            if (tasks.size() < 2 || !mainView)
                return "drop: nothing";
            // Half the time the editor's own row or card.
            TZB_Task* source = editorTask && pick(2) ? editorTask : some;
            const std::string sourceTitle = source->fTitle.toStdString();
            TZB_Task* target = tasks[pick(static_cast<int>(tasks.size()))];
            const std::string targetTitle = target->fTitle.toStdString();
            if (!OnBoard()) {
                DragRowOnto(source, target);
            } else {
                // A drag starts with a press on its card.
                ClickTask(source);
                KanbanView->ItemDragDrop(
                    BoardItem{BoardItemKind::Card, source, TaskStore->GroupOf(*source), true},
                    BoardItem{BoardItemKind::Card, target, TaskStore->GroupOf(*target), false});
            }
            return "drop " + sourceTitle + " on " + targetTitle;
        }
        case 16:
            if (editorTask) {
                EditorStatusEntry();
                return "complete (or reopen) " + editorTitle + " from the editor";
            }
            if (!some)
                return "complete: nothing";
            TaskMenuEntry(some, "glyTaskSetCompleted");
            return "complete from the menu " + someTitle;
        case 17: {
            if (!editorTask)
                return "repeat: no editor";
            const int choice = pick(3);
            pointer::Click(EditorLink(TaskEditorPanel::kTagRepeat));
            QToolButton* button = Editor()->Popups().repeatButtons[static_cast<std::size_t>(choice)];
            if (!button->isVisible())
                return "repeat: not offered";
            button->click();
            // A new repetition keeps the task open, so the first view keeps showing it.
            if (mainView && TaskTitled(QString::fromStdString(editorTitle)) == editorTask) {
                EXPECT_EQ(EditorTask(), editorTask) << "choosing a repetition closed the editor";
            }
            return "repeat " + std::to_string(choice) + " for " + editorTitle;
        }
        case 18:
        case 19:
            if (!editorTask)
                return "trash: no editor";
            pointer::Click(Named("editTrash"));
            return "trash " + editorTitle;
        case 20:
            if (!some)
                return "menu delete: nothing";
            TaskMenuEntry(some, "lbTaskSetToDelete");
            return "menu delete " + someTitle;
        case 21:
            F4();
            return "F4";
        case 22:
            AddPillFirstBox();
            return "add pill";
        case 23:
            pointer::Click(pick(2) ? Window().SidePanels()->CheckListsTab()
                                   : Window().SidePanels()->DataTab());
            return "tab";
        case 24:
            PressKey(Qt::Key_F2);
            return "F2";
        case 25:
        case 26:
            // The attempts of the editor's task; over the attempts, back to the editor.
            if (editorTask) {
                pointer::Click(EditorLink(TaskEditorPanel::kTagAttempts));
                return "attempts of " + editorTitle;
            }
            if (Window().f_CurrentPanel() == spAttTask) {
                pointer::Click(Named("editHide"));
                return "hide the attempts";
            }
            return "attempts: no editor";
        case 27:
            if (Window().f_CurrentPanel() != spEditTask && Window().f_CurrentPanel() != spAttTask)
                return "hide: no task panel";
            pointer::Click(Named("editHide"));
            return "hide the panel";
        case 28:
            rules_.armed = !rules_.armed;
            return rules_.armed ? "rule armed" : "rule disarmed";
        case 29: {
            const QList<TZB_Group*> groups = UngroupableGroups();
            if (groups.isEmpty() || !mainView)
                return "ungroup: no group";
            return UngroupKeepingTheSelection(groups[pick(static_cast<int>(groups.size()))]);
        }
        case 30:
            if (!mainView || Window().f_GetSelectedTasks().isEmpty())
                return "group the selection: nothing";
            for (QShortcut* shortcut : Window().findChildren<QShortcut*>())
                if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_G))
                    emit shortcut->activated();
            return "group the selection (Ctrl+G)";
        case 31: {
            // A fold the editor's rule crosses: by the arrow the editor closes as its row goes, by
            // a double click as the first press selects the header.
            if (OnBoard() || !mainView || !editorTask)
                return "fold with the rule: no editor over sections";
            rules_.armed = true;
            return "rule armed, " + ToggleGroup(TaskStore->GroupOf(*editorTask), pick(2) != 0);
        }
        case 32:
            return MoveIntoAFoldedGroup(pick, editorTask && pick(2) ? editorTask : some);
        case 33: {
            if (OnBoard() || !mainView || !editorTask)
                return "complete and fold: no editor over sections";
            TZB_Group* group = TaskStore->GroupOf(*editorTask);
            EditorStatusEntry();
            return "complete (or reopen) " + editorTitle + " from the editor, then " +
                   ToggleGroup(group, true);
        }
        case 34: {
            // Several cards selected, then a column ungrouped: the board's resync under them.
            const QList<TZB_Group*> groups = UngroupableGroups();
            if (!OnBoard() || !mainView || !some || groups.isEmpty())
                return "select more, then ungroup: not on the board";
            ClickTask(some, Qt::ControlModifier);
            return "ctrl click " + someTitle + ", then " +
                   UngroupKeepingTheSelection(groups[pick(static_cast<int>(groups.size()))]);
        }
        case 35:
            return PageAcrossAScan(pick);
        case 36:
            return ScanBetweenInputs(pick, some);
        case 37:
            return DoubleClickStep(pick, some);
        default:
            PressKey(Qt::Key_F2);
            return "F2";
        }
    }

    // ---- a page across a scan ----

    // What a page may change of a task.
    struct PageState {
        const TZB_Group* group = nullptr;
        int limit = 0;
        QStringList attempts;
        bool operator==(const PageState&) const = default;
    };

    static QHash<const TZB_Task*, PageState> PageStates() {
        QHash<const TZB_Task*, PageState> states;
        for (const auto& task : TaskStore->fItems) {
            PageState state{TaskStore->GroupOf(*task), task->fTimeLimit, {}};
            for (const auto& attempt : task->fAttempts)
                state.attempts.append(QString::number(attempt->dtBegin.Ms()) + u' ' +
                                      QString::number(attempt->iAllSec));
            states.insert(task.get(), state);
        }
        return states;
    }

    // A page opened for the selection, the editor's task or the attempts panel's task; a scan
    // makes a task and rebuilds the view before the answer, which must change what the page was
    // opened for and nothing else.
    std::string PageAcrossAScan(const Pick& pick) {
        // A step of its own first, so the page finds its panel next time: over the editor its
        // task's attempts half the time, over no panel two tasks selected.
        if (Window().f_CurrentPanel() == spEditTask && pick(2)) {
            pointer::Click(EditorLink(TaskEditorPanel::kTagAttempts));
            return "attempts, for a page across a scan";
        }
        if (Window().f_CurrentPanel() != spEditTask && Window().f_CurrentPanel() != spAttTask &&
            Window().f_CurrentPanel() != spMultiTasks) {
            const QList<TZB_Task*> shown = ShownList();
            if (shown.size() < 2)
                return "page across a scan: no tasks to select";
            const int first = pick(static_cast<int>(shown.size()));
            ClickTask(shown[first]);
            ClickTask(shown[(first + 1) % shown.size()], Qt::ControlModifier);
            return "two selected, for a page across a scan";
        }
        const QList<TZB_Task*> selected = Window().f_GetSelectedTasks();
        const TShowPanel panel = Window().f_CurrentPanel();
        QList<const TZB_Task*> subjects;
        std::function<void()> answer;
        std::function<void(const TZB_Task&, PageState&)> change;
        std::string what;
        if (panel == spAttTask) {
            TZB_Task* task = Window().f_ShownTask();
            auto* attempts = Window().findChild<AttemptsPanel*>();
            attempts->List()->doItemsLayout();
            const bool edit = !task->fAttempts.empty() && pick(2);
            TZB_Attempt* first = edit ? task->fAttempts.front().get() : nullptr;
            if (first) {
                const QModelIndex row = attempts->Model()->index(attempts->Model()->RowOfAttempt(first));
                attempts->f_AttemptDblClick(attempts->List()->visualRect(row).center());
            } else {
                attempts->f_AttemptMenuClick(AttemptMenuEntry::AddNew);
            }
            AttemptPage* page = frmForms->AttemptEditor();
            if (!page->PageWidget()->isVisible())
                return "page across a scan: no attempt editor";
            // A new attempt of a minute at eight on a day of its own, an edited one a minute longer.
            const int length = first ? first->iAllSec + 60 : 60;
            const QDate day = QDate(2024, 3, 11).addDays(-qsizetype(task->fAttempts.size()));
            answer = [page, first, length, day] {
                page->teAttValue->SetSeconds(length);
                if (!first) {
                    page->deAttDate->setDate(day);
                    page->teAttTime->setTime(QTime(8, 0));
                }
                frmForms->btnOneClick(frmForms->btnOne());
            };
            const DateTime begin =
                first ? first->dtBegin : DateTime::FromParts(day.year(), day.month(), day.day(), 8).value();
            change = [first, begin, length](const TZB_Task&, PageState& state) {
                const QString entry = QString::number(begin.Ms()) + u' ' + QString::number(length);
                if (first)
                    state.attempts.front() = entry;
                else
                    state.attempts.append(entry);
            };
            subjects = {task};
            what = std::string(first ? "edit an attempt of " : "add an attempt to ") +
                   task->fTitle.toStdString();
        } else if (panel == spMultiTasks && ViewOf(CurrentFilter) == TaskView::All && pick(2)) {
            // The group page itself, not the answer the walk gives at once.
            Window().SetGroupTitleAsker({});
            Window().f_MultiTasksClick(SeveralTasksPanel::TagMerge);
            Window().SetGroupTitleAsker(
                [this](QWidget*, const QString&) { return u"Made %1"_s.arg(++made_); });
            GroupPage* page = frmForms->GroupEditPage();
            if (!page->PageWidget()->isVisible())
                return "page across a scan: no group page";
            const QString title = u"Across %1"_s.arg(++made_);
            answer = [page, title] {
                page->edGroupEditTitle->setText(title);
                frmForms->btnOneClick(frmForms->btnOne());
            };
            change = [title](const TZB_Task&, PageState& state) {
                state.group = nullptr;
                for (const auto& group : TaskStore->fGroups)
                    if (group->fTitle == title)
                        state.group = group.get();
            };
            subjects = {selected.begin(), selected.end()};
            what = "merge " + std::to_string(selected.size()) + " into " + title.toStdString();
        } else if (panel == spMultiTasks || panel == spEditTask) {
            if (panel == spMultiTasks)
                Window().f_MultiTasksPageClick(SeveralTasksField::Limit);
            else
                Window().f_OpenLimitPage(EditorTask());
            LimitsPage* page = frmForms->LimitPage();
            if (!page->PageWidget()->isVisible())
                return "page across a scan: no limit page";
            const int hours = 1 + pick(9);
            answer = [page, hours] {
                page->cbLimitTime->setChecked(true);
                page->deLimitTime->setText(u"0%1:00"_s.arg(hours));
                frmForms->btnOneClick(frmForms->btnOne());
            };
            change = [hours](const TZB_Task&, PageState& state) { state.limit = hours * 60; };
            subjects = {selected.begin(), selected.end()};
            what = "limit " + std::to_string(hours) + " h on " + std::to_string(selected.size());
        } else {
            return "page across a scan: no page to open";
        }
        const qsizetype askedBefore = rules_.asked.size();
        editorClosedInStep_ = true;
        ScanMakingATask();
        // A scan applies the rules to every task linked to a card it brought, an editor's too;
        // those runs are not the editor's closing.
        for (qsizetype at = rules_.asked.size(); at-- > askedBefore;) {
            const TZB_Task* asked = TaskTitled(rules_.asked[at]);
            if (asked && asked->fLinkType == lnk_Trello)
                rules_.asked.removeAt(at);
        }
        QHash<const TZB_Task*, PageState> expected = PageStates();
        const qsizetype askedBeforeAnswer = rules_.asked.size();
        answer();
        for (const TZB_Task* task : subjects)
            if (expected.contains(task))
                change(*task, expected[task]);
        // The build that waited for the page runs after the answer and closes the editor, whose
        // rules may move its task.
        const QStringList askedAfter = rules_.asked.mid(askedBeforeAnswer);
        const QHash<const TZB_Task*, PageState> now = PageStates();
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (askedAfter.contains(it.key()->fTitle))
                it.value().group = now.value(it.key()).group;
            EXPECT_TRUE(now.value(it.key()) == it.value())
                << it.key()->fTitle.toStdString()
                << ": the page, answered after a scan, changed the wrong task (" << what << ")";
        }
        return what + " across a scan";
    }

    // A double click in the list, half the time with the rule armed, so that the editor its first
    // press closes moves rows under the pointer: on a task's row, now and then on its star, or in
    // the first view on a header's title, now and then on its arrow. Half the time it comes
    // through the window with nothing selected, at the right quarter of the row: its first click
    // opens the side panel, which narrows the list, and the second lands on the panel.
    std::string DoubleClickStep(const Pick& pick, TZB_Task* some) {
        if (OnBoard())
            return "double click: not the list";
        if (pick(2))
            rules_.armed = true;
        DoubleClickAim aim;
        std::string cleared;
        if (pick(2)) {
            aim.rightPercent = 76 + pick(20);
            // It closes the editor, whose rules run.
            editorClosedInStep_ = Window().f_CurrentPanel() == spEditTask;
            SelectNothing();
            cleared = "nothing selected, then ";
        }
        if (ViewOf(CurrentFilter) == TaskView::All && pick(3) == 0) {
            const auto& groups = TaskStore->fGroups;
            TZB_Group* group = groups[static_cast<std::size_t>(pick(static_cast<int>(groups.size())))].get();
            aim.onGlyph = pick(4) == 0;
            return cleared + DoubleClickHeader(*this, group, aim);
        }
        if (!some)
            return cleared + "double click: no task";
        aim.onGlyph = pick(4) == 0;
        return cleared + DoubleClickTask(*this, some, aim);
    }

    // Ungrouping a column sends its cards to the default one, so on the board every selected card
    // still shows afterwards and stays selected, under the panel that showed them.
    std::string UngroupKeepingTheSelection(TZB_Group* group) {
        const std::string ungrouped = "ungroup " + group->fTitle.toStdString();
        const QStringList selectedBefore = Titles(Window().f_GetSelectedTasks());
        const TShowPanel panelBefore = Window().f_CurrentPanel();
        const std::string done = Ungroup(group);
        if (OnBoard() && done == ungrouped) {
            EXPECT_EQ(Titles(Window().f_GetSelectedTasks()), selectedBefore)
                << "the board's resync dropped selected cards";
            EXPECT_EQ(Window().f_CurrentPanel(), panelBefore) << "the board's resync changed the side panel";
        }
        return done;
    }

    // "Move to a group" from the task's menu, into another group, which in the list is folded
    // first by its arrow.
    std::string MoveIntoAFoldedGroup(const Pick& pick, TZB_Task* task) {
        if (!task || ViewOf(CurrentFilter) != TaskView::All)
            return "move into a folded group: nothing";
        QList<TZB_Group*> others;
        for (const auto& group : TaskStore->fGroups)
            if (group.get() != TaskStore->GroupOf(*task))
                others.append(group.get());
        if (others.isEmpty())
            return "move into a folded group: no other group";
        TZB_Group* group = others[pick(static_cast<int>(others.size()))];
        const std::string title = task->fTitle.toStdString();
        const std::string groupTitle =
            group->fTitle.isEmpty() ? "the default group" : group->fTitle.toStdString();
        if (!OnBoard() && !group->fClosed) {
            ClickGroupHeader(group, true);
            if (!PlaceOf(task).view)
                return "move into a folded group: " + title + " folded away";
        }
        ClickTask(task, Qt::NoModifier, Qt::RightButton);
        if (!MoveByTaskMenu(group))
            return "move " + title + " into " + groupTitle + ": not offered";
        return "move " + title + " into " + (group->fClosed ? "folded " : "") + groupTitle;
    }

    // The rules run when the editor closes, once, on the task it showed: never twice in one
    // step, never on a task deleted, and never on a task the editor shows before and after the
    // step.
    void CheckRules(TZB_Task* editorBefore, const QString& titleBefore, qsizetype askedBefore) const {
        const QStringList asked = rules_.asked.mid(askedBefore);
        for (const QString& title : asked) {
            EXPECT_EQ(asked.count(title), 1) << "the rules ran " << asked.count(title) << " times on "
                                             << title.toStdString() << " in one step";
        }
        for (const QString& title : asked) {
            EXPECT_NE(TaskTitled(title), nullptr)
                << "the rules ran on " << title.toStdString() << " on its way out";
        }
        // A scan in the middle of a step, or a press that hides the side panel, may close the
        // editor, which runs its rules, before the step selects its task again.
        const bool closedInStep = std::exchange(editorClosedInStep_, false);
        if (editorBefore && EditorTask() == editorBefore && !closedInStep) {
            EXPECT_FALSE(asked.contains(titleBefore))
                << "the editor stayed on " << titleBefore.toStdString() << " but its rules ran";
        }
    }

    // ---- a scan between opening and answering ----

    // What the answer may change of a task, and what must stay as it was otherwise.
    struct TaskState {
        bool important = false;
        bool completed = false;
        QString group;
        std::size_t attempts = 0;
        std::int64_t seconds = 0;
        bool operator==(const TaskState&) const = default;
    };

    static QHash<const TZB_Task*, TaskState> TaskStates() {
        QHash<const TZB_Task*, TaskState> states;
        for (const auto& task : TaskStore->fItems)
            states.insert(task.get(), {task->fImportant, task->fCompleted, task->fGroupID,
                                       task->fAttempts.size(), task->fAllSec});
        return states;
    }

    // Every task but those the answer was for, and those the scan made, is as it was; a task
    // the rules were asked about since `askedBefore` may have changed its group.
    void CheckOnlyChanged(const QHash<const TZB_Task*, TaskState>& before, const QList<TZB_Task*>& subjects,
                          qsizetype askedBefore) const {
        const QStringList asked = rules_.asked.mid(askedBefore);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const TZB_Task* task = it.key();
            if (subjects.contains(task) || !TaskStore->GetTaskByUID(task->fUID))
                continue;
            TaskState now = TaskStates().value(task);
            if (asked.contains(task->fTitle))
                now.group = it.value().group;
            EXPECT_TRUE(now == it.value())
                << "the answer changed " << task->fTitle.toStdString() << ", which it was not opened for";
        }
    }

    // One for the whole walk: each scan brings a card of its own.
    ChangesBetweenInputs& Between() {
        if (!between_)
            between_.emplace(Window(), clock_);
        return *between_;
    }

    // The scan's rebuild, and only that: a scan also runs the rules on the linked tasks it
    // finds, which this walk allows only as an editor closes, so its tasks stay out of the next.
    void ScanMakingATask() {
        Between().ScanMakingATask();
        // Only the task just made: an earlier one may be deleted by now.
        if (!Between().Made().isEmpty())
            Between().Made().back()->fDontSync = true;
    }

    // A Trello scan that makes a task comes between opening a page or a menu and answering it:
    // over the attempts panel the attempt editor; over the editor, half the time its attempts
    // first (a step of its own, as the editor closes there); otherwise the task menu.
    std::string ScanBetweenInputs(const Pick& pick, TZB_Task* some) {
        if (Window().f_CurrentPanel() == spAttTask)
            return AttemptEditAcrossAScan();
        if (TZB_Task* task = EditorTask(); task && pick(2)) {
            pointer::Click(EditorLink(TaskEditorPanel::kTagAttempts));
            return "attempts of " + task->fTitle.toStdString() + ", for an edit across a scan";
        }
        return ImportantAcrossAScan(some);
    }

    // The task menu on a task, a scan, "Set important": the tasks selected when the menu opened
    // take the state the label names from the pressed task's star, and no other task changes.
    std::string ImportantAcrossAScan(TZB_Task* some) {
        if (!some)
            return "important across a scan: nothing";
        const std::string title = some->fTitle.toStdString();
        ClickTask(some, Qt::NoModifier, Qt::RightButton);
        auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
        if (!menu || !menu->isVisible())
            return "important across a scan: no menu on " + title;
        QAction* entry = menu->findChild<QAction*>(u"glyTaskSetImportant"_s);
        const QList<TZB_Task*> subjects = Window().f_GetSelectedTasks();
        const bool starsChange = !subjects.isEmpty() && ViewOf(CurrentFilter) != TaskView::Completed;
        // The entry's label reads the pressed task's star, and every selected task takes the
        // state the label names.
        const bool important = !some->fImportant;
        const QHash<const TZB_Task*, TaskState> before = TaskStates();
        const qsizetype askedBefore = rules_.asked.size();
        ScanMakingATask();
        menu->close();
        if (!entry || !entry->isEnabled())
            return "important across a scan: not offered on " + title;
        entry->trigger();
        for (const TZB_Task* task : subjects) {
            if (starsChange) {
                EXPECT_EQ(task->fImportant, important)
                    << task->fTitle.toStdString() << " was selected when the menu opened";
            }
        }
        CheckOnlyChanged(before, subjects, askedBefore);
        return "menu on " + title + ", a scan, set important";
    }

    // The first attempt of the attempts panel's task (one made if it has none) opened in the
    // attempt editor, a new length typed, a scan, Apply: that attempt takes the length, and no
    // attempt is added.
    std::string AttemptEditAcrossAScan() {
        auto* panel = Window().findChild<AttemptsPanel*>();
        TZB_Task* task = panel->Task();
        if (!task)
            return "attempt edit across a scan: no task";
        const std::string title = task->fTitle.toStdString();
        if (task->fAttempts.empty()) {
            auto attempt = std::make_unique<TZB_Attempt>();
            attempt->dtBegin = clock_.Now().AddSeconds(-3600);
            attempt->iAllSec = 300;
            task->fAttempts.push_back(std::move(attempt));
            task->UpdateDataFromAtt();
            Window().f_TaskModified(task);
        }
        TZB_Attempt* attempt = task->fAttempts.front().get();
        panel->List()->doItemsLayout();
        const int row = panel->Model()->RowOfAttempt(attempt);
        if (row < 0)
            return "attempt edit across a scan: " + title + "'s attempt not listed";
        const QPoint at = panel->List()->visualRect(panel->Model()->index(row)).center();
        QWidget* viewport = panel->List()->viewport();
        Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        AttemptPage* page = frmForms->AttemptEditor();
        if (!page->PageWidget()->isVisible())
            return "attempt edit across a scan: no page for " + title;
        const int seconds = attempt->iAllSec + 60;
        const std::size_t attempts = task->fAttempts.size();
        page->teAttValue->SetSeconds(seconds);
        const QHash<const TZB_Task*, TaskState> before = TaskStates();
        const qsizetype askedBefore = rules_.asked.size();
        ScanMakingATask();
        frmForms->btnOneClick(frmForms->btnOne());
        EXPECT_EQ(task->fAttempts.size(), attempts) << "the edit of " << title << "'s attempt added one";
        EXPECT_EQ(attempt->iAllSec, seconds) << title << "'s attempt kept its length";
        CheckOnlyChanged(before, {task}, askedBefore);
        return "attempt of " + title + " edited across a scan";
    }

    std::optional<ChangesBetweenInputs> between_;
};

TEST_P(SidePanelWalk, KeepsTheEditorOnASelectedTaskThatExists) {
    const WalkRun run = GetParam();
    unsigned seed = run.seed;
    if (const char* text = std::getenv("ZB_PANEL_WALK_SEED")) {
        // One seed asked for: the first run of each mode walks it.
        if (run.seed != kWalkSeeds[0])
            GTEST_SKIP() << "ZB_PANEL_WALK_SEED walks one seed";
        seed = std::string_view(text) == "random" ? std::random_device{}()
                                                  : static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    }
    std::mt19937 random(seed);
    const Pick pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    ASSERT_NO_FATAL_FAILURE(UseBoard(run.board));
    std::vector<std::string> done;
    const int steps = Steps();
    // A crash prints no trail: ZB_PANEL_WALK_TRACE prints each step as it is done.
    const bool trace = std::getenv("ZB_PANEL_WALK_TRACE") != nullptr;
    for (int n = 0; n < steps; ++n) {
        if (run.board && !OnBoard() && ViewOf(CurrentFilter) == TaskView::All) {
            ASSERT_NO_FATAL_FAILURE(UseBoard(true));
        }
        TZB_Task* editorBefore = EditorTask();
        const QString titleBefore = editorBefore ? editorBefore->fTitle : QString();
        const qsizetype askedBefore = rules_.asked.size();
        done.push_back(Step(pick));
        if (trace)
            std::cerr << n << ": " << done.back() << std::endl;
        // A popup left open would take the next step's clicks.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* confirm = Window().findChild<QWidget*>(u"ppGroupUngroup"_s))
            confirm->hide();
        pointer::Settle();
        CheckInvariants();
        CheckRules(editorBefore, titleBefore, askedBefore);
        if (HasFailure()) {
            // The last steps tell the story; the seed and the step count replay all of it.
            std::string trail;
            const std::size_t from = done.size() > 40 ? done.size() - 40 : 0;
            for (std::size_t at = from; at < done.size(); ++at)
                trail += "\n  " + std::to_string(at) + ": " + done[at];
            FAIL() << (run.board ? "board" : "list") << ", seed " << seed << " (ZB_PANEL_WALK_SEED), step "
                   << n << " (ZB_PANEL_WALK_STEPS=" << n + 1 << "):" << trail;
        }
        // Deleted tasks and ungrouped groups come back now and then, so the walk never runs dry.
        if (TaskStore->fItems.size() < 8)
            TypeTask(u"Refill %1"_s.arg(n));
        if (TaskStore->fGroups.size() < 3)
            Window().f_OpenGroupPage(nullptr, false);
    }
}

INSTANTIATE_TEST_SUITE_P(SidePanelWalkWindow, SidePanelWalk, ::testing::ValuesIn(WalkRuns()),
                         [](const auto& param) {
                             return std::string(param.param.board ? "Board" : "List") + "Seed" +
                                    std::to_string(param.param.seed);
                         });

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

// ---- a double click across the editor's rule ----

// Home (Gamma, Delta) over Work (Alpha) over the default group (Beta, Epsilon, Zeta); Beta's row
// dragged onto Alpha's with its editor open, which stays on it; a rule that moves Beta into
// `into` as its editor closes; and Home folded when `homeFolded` says so.
void BetaOntoAlphaWithARuleInto(SidePanelWalkTest& t, const QString& into, bool homeFolded) {
    TZB_Group::CreateFast(u"GRP2"_s, u"Home"_s, u"blue"_s, false, TaskStore);
    const QStringList home{u"Gamma"_s, u"Delta"_s};
    QStringList order{u"GRP2"_s};
    for (const QString& title : home)
        order.append(t.TaskTitled(title)->fUID);
    order += {u"GRP1"_s, t.TaskTitled(u"Alpha"_s)->fUID, u"GRP0"_s};
    for (const char* title : {"Beta", "Epsilon", "Zeta"})
        order.append(t.TaskTitled(QString::fromLatin1(title))->fUID);
    for (const QString& title : home)
        t.TaskTitled(title)->fGroupID = u"GRP2"_s;
    for (const char* title : {"Beta", "Epsilon", "Zeta"})
        t.TaskTitled(QString::fromLatin1(title))->fGroupID.clear();
    TaskStore->fMainList = order;
    t.Window().f_BuildFilter();
    if (homeFolded)
        t.ClickGroupHeader(TaskStore->GetGroupByUID(u"GRP2"_s), true);
    t.ClickTask(t.TaskTitled(u"Beta"_s));
    t.DragRowOnto(t.TaskTitled(u"Beta"_s), t.TaskTitled(u"Alpha"_s));
    ASSERT_EQ(TaskStore->GroupOf(*t.TaskTitled(u"Beta"_s))->fUID, u"GRP1"_s);
    t.rules_.armed = true;
    t.rules_.into = into;
}

struct DoubleClickRoute {
    const char* name;
    const char* ruleInto;  // the group Beta's rule moves it into
    bool homeFolded;       // Home folded first
    const char* header;    // the group whose header is double-clicked, or
    const char* task;      // the task whose row is double-clicked
    const char* running;   // the task running afterwards, "" none
    bool betaShown = true; // Beta has a row at the end
};

void PrintTo(const DoubleClickRoute& c, std::ostream* out) {
    *out << c.name;
}

class SidePanelDoubleClickRoutes : public SidePanelWalkTest,
                                   public ::testing::WithParamInterface<DoubleClickRoute> {};

// The first press closes Beta's editor, whose rule moves Beta and so the rows under the pointer;
// the double click still acts on the row the first press hit, and nothing else starts.
TEST_P(SidePanelDoubleClickRoutes, ActOnTheRowTheFirstPressHit) {
    const DoubleClickRoute& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BetaOntoAlphaWithARuleInto(*this, QString::fromLatin1(c.ruleInto), c.homeFolded));
    ASSERT_EQ(EditorTask(), TaskTitled(u"Beta"_s));
    CheckInvariants();
    const std::string done =
        *c.header ? DoubleClickHeader(*this, TaskStore->GetGroupByUID(QString::fromLatin1(c.header)), {})
                  : DoubleClickTask(*this, TaskTitled(QString::fromLatin1(c.task)), {});
    EXPECT_EQ(TaskStore->GroupOf(*TaskTitled(u"Beta"_s))->fUID, QString::fromLatin1(c.ruleInto))
        << "the rule moved Beta";
    EXPECT_EQ(Window().TaskList()->RowOfTask(TaskTitled(u"Beta"_s)) >= 0, c.betaShown);
    EXPECT_EQ(TitleOf(TaskStore->fActiveTask), *c.running ? std::string(c.running) : std::string("none"))
        << done;
    pointer::Settle();
    CheckInvariants();
}

const DoubleClickRoute kDoubleClickRoutes[] = {
    {"WorksHeaderWhileTheRuleMovesBetaIntoHome", "GRP2", false, "GRP1", "", ""},
    {"TheDefaultHeaderWhileTheRuleMovesBetaIntoIt", "GRP0", false, "GRP0", "", "", false},
    {"BetaItselfWhileItsRuleMovesItIntoHome", "GRP2", false, "", "Beta", "Beta"},
    // Its row gone by the second press, the double click does nothing.
    {"BetaItselfWhileItsRuleFoldsItAwayIntoHome", "GRP2", true, "", "Beta", "", false},
};

INSTANTIATE_TEST_SUITE_P(SidePanelWalkWindow, SidePanelDoubleClickRoutes,
                         ::testing::ValuesIn(kDoubleClickRoutes),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
