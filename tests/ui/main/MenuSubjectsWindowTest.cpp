// The task menu and the list's drag act on what they were opened for, in the real window: group
// Work holds Alpha, Beta and Gamma, the folded group Later nothing, the default group Delta,
// Epsilon and Zeta, and Beta runs. Between the menu's opening (or the drag's start) and the pick
// (or the drop) a Trello scan makes a task and rebuilds the view, a rule moves Alpha or Beta into
// the folded group, or the day change stops Beta.
#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/ListDragWiring.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/main/NTEvents.h"
#include "ui/pages/IdlePage.h"
#include "ui/panels/SeveralTasksPanel.h"

#include "tests/ui/main/ChangesBetweenInputs.h"
#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/panels/SidePanelWindowFixture.h"

#include <QAction>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

class MenuSubjectsTest : public SidePanelWindowFixture {
public:
    MenuSubjectsTest() : SidePanelWindowFixture(rules_) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SidePanelWindowFixture::SetUp());
        TZB_Group* later = TZB_Group::CreateFast(u"GRP2"_s, u"Later"_s, u"blue"_s, false, TaskStore);
        later->fClosed = true;
        TaskStore->fMainList.insert(TaskStore->fMainList.indexOf(u"GRP0"_s), u"GRP2"_s);
        Window().f_BuildFilter();
        TaskStore->StartTask(Task("Beta"));
        for (const auto& task : TaskStore->fItems)
            groupAtStart_.insert(task->fTitle, task->fGroupID);
        changes_ = std::make_unique<ChangesBetweenInputs>(Window(), clock_);
    }

    void TearDown() override {
        changes_.reset();
        SidePanelWindowFixture::TearDown();
    }

    static TZB_Task* Task(const char* title) {
        for (const auto& task : TaskStore->fItems)
            if (task->fTitle == QLatin1String(title))
                return task.get();
        return nullptr;
    }

    QPoint RowCentre(const TZB_Task* task) const {
        const int row = Window().TaskList()->RowOfTask(task);
        return List()->visualRect(Window().TaskList()->index(row, 0)).center();
    }

    void Press(const TZB_Task* task, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const {
        Mouse(List()->viewport(), QEvent::MouseButtonPress, RowCentre(task), button, modifiers);
    }
    void Release(const TZB_Task* task, Qt::MouseButton button) const {
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, RowCentre(task), button);
    }
    void Click(const TZB_Task* task, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        Press(task, Qt::LeftButton, modifiers);
        Release(task, Qt::LeftButton);
    }

    void SelectAlphaAndBeta() const {
        Click(Task("Alpha"));
        Click(Task("Beta"), Qt::ControlModifier);
    }

    // A right click on the task's row: the task menu opens for what is selected then.
    QMenu* OpenMenuOn(const TZB_Task* task) const {
        Press(task, Qt::RightButton, Qt::NoModifier);
        Release(task, Qt::RightButton);
        return Window().findChild<QMenu*>(u"ppTaskMain"_s);
    }

    // The user picks the entry of the menu while it is still open.
    // The rows against a fresh build, once a build that waited for the menu has run: it runs on
    // the next turn of the event loop after the menu hid, or when a page the pick opened closes.
    std::string RowsOnceSettled() const {
        if (const auto* layer = Window().findChild<QWidget*>(u"lyDialogBlack"_s); layer && layer->isVisible())
            Window().rctBlackClick();
        pointer::Settle();
        return RowsUnlikeABuild();
    }

    static void Pick(QMenu* menu, QAction* entry) {
        if (!menu || !entry || !menu->isVisible())
            return;
        menu->close();
        entry->trigger();
    }

    void Change(BetweenInputs change, const char* movedByRule) {
        switch (change) {
        case BetweenInputs::Nothing:
            break;
        case BetweenInputs::TrelloScan:
            ASSERT_NO_FATAL_FAILURE(changes_->ScanMakingATask());
            break;
        case BetweenInputs::RuleMove:
            changes_->SetRuleMove(Task(movedByRule), u"GRP2"_s);
            ASSERT_NO_FATAL_FAILURE(changes_->MoveByRule());
            ASSERT_EQ(Window().TaskList()->RowOfTask(Task(movedByRule)), -1) << "the folded group shows it";
            break;
        case BetweenInputs::DayChange:
            // Only the stop at 23:59:59 comes while the menu is open; the rest waits three seconds.
            changes_->DayChangeStop();
            ASSERT_EQ(TaskStore->fActiveTask, nullptr) << "the day change stops the running task";
            break;
        }
    }

    // The titles of the tasks `changed` holds for, sorted.
    static QStringList TitlesWhere(const std::function<bool(const TZB_Task&)>& changed) {
        QStringList titles;
        for (const auto& task : TaskStore->fItems)
            if (changed(*task))
                titles.append(task->fTitle);
        titles.sort();
        return titles;
    }

    NoRules rules_;
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    std::unique_ptr<ChangesBetweenInputs> changes_;
    QHash<QString, QString> groupAtStart_;
};

// A table's cases, each with every change between the two inputs, named by both.
template <typename Case, std::size_t N> auto EveryChangeFor(const Case (&cases)[N]) {
    return ::testing::Combine(::testing::ValuesIn(cases), ::testing::ValuesIn(kEveryChangeBetweenInputs));
}

struct CaseAndChangeName {
    template <typename Param> std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
    }
};

// A table's case with the change between its two inputs.
template <typename Case>
class CaseBetween : public MenuSubjectsTest,
                    public ::testing::WithParamInterface<std::tuple<Case, BetweenInputs>> {};

// ---- the entries of the menu opened on Beta with Alpha and Beta selected ----

struct EntryCase {
    const char* name;
    const char* entry; // the entry's object name; empty: "Move to group", the default group
    // The titles whose tasks show the entry's effect.
    std::function<QStringList(const MenuSubjectsTest&)> changed;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

const EntryCase kEntries[] = {
    {"SetCompleted", "glyTaskSetCompleted",
     [](const MenuSubjectsTest&) {
         return MenuSubjectsTest::TitlesWhere([](const TZB_Task& task) { return task.fCompleted; });
     }},
    {"Important", "glyTaskSetImportant",
     [](const MenuSubjectsTest&) {
         return MenuSubjectsTest::TitlesWhere([](const TZB_Task& task) { return task.fImportant; });
     }},
    {"RemoveTask", "lbTaskSetToDelete",
     [](const MenuSubjectsTest&) {
         QStringList gone;
         for (const char* title : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"})
             if (!MenuSubjectsTest::Task(title))
                 gone.append(QString::fromLatin1(title));
         return gone;
     }},
    {"MoveToTheDefaultGroup", "",
     [](const MenuSubjectsTest& t) {
         return MenuSubjectsTest::TitlesWhere([&t](const TZB_Task& task) {
             return task.fGroupID != t.groupAtStart_.value(task.fTitle, task.fGroupID) &&
                    TaskStore->GroupOf(task) == TaskStore->GetDefaultGroup();
         });
     }},
};

class MenuEntryBetween : public CaseBetween<EntryCase> {};

TEST_P(MenuEntryBetween, ActsOnTheTasksTheMenuWasOpenedFor) {
    const auto& [c, change] = GetParam();
    SelectAlphaAndBeta();
    QMenu* menu = OpenMenuOn(Task("Beta"));
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* entry = nullptr;
    if (*c.entry) {
        entry = menu->findChild<QAction*>(QString::fromLatin1(c.entry));
    } else {
        QAction* moveTo = menu->findChild<QAction*>(u"lbTaskMoveToGroup"_s);
        ASSERT_TRUE(moveTo && moveTo->menu());
        for (QAction* action : moveTo->menu()->actions())
            if (action->text() == lng_Group_DefaultGroup)
                entry = action;
    }
    ASSERT_TRUE(entry && entry->isEnabled());

    ASSERT_NO_FATAL_FAILURE(Change(change, "Alpha"));
    Pick(menu, entry);

    EXPECT_EQ(c.changed(*this), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_EQ(RowsOnceSettled(), "");
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuEntryBetween, EveryChangeFor(kEntries), CaseAndChangeName());

// ---- the importance entry, opened with Alpha and Gamma selected ----

// The star is given by a click on it, which moves its task to the top of the group: the starred
// task is the first of the selection.
struct ImportanceCase {
    const char* name;
    const char* starred;      // the one task with a star as the menu opens
    const char* rightClicked; // the task the menu opens on
    bool labelSetsStar;       // the entry reads "Set task as important"
};

void PrintTo(const ImportanceCase& c, std::ostream* out) {
    *out << c.name;
}

const ImportanceCase kImportanceCases[] = {
    {"AlphaStarredGammaRightClicked", "Alpha", "Gamma", true},
    {"AlphaStarredAndRightClicked", "Alpha", "Alpha", false},
    {"GammaStarredAndRightClicked", "Gamma", "Gamma", false},
    {"GammaStarredAlphaRightClicked", "Gamma", "Alpha", true},
};

class ImportanceEntry : public MenuSubjectsTest, public ::testing::WithParamInterface<ImportanceCase> {};

TEST_P(ImportanceEntry, GivesEverySelectedTaskTheStateItsLabelNames) {
    const ImportanceCase& c = GetParam();
    Window().f_TaskImageImpotantClick(Task(c.starred));
    Click(Task("Alpha"));
    Click(Task("Gamma"), Qt::ControlModifier);
    QMenu* menu = OpenMenuOn(Task(c.rightClicked));
    ASSERT_TRUE(menu && menu->isVisible());
    ASSERT_EQ(Titles(Window().f_GetSelectedTasks()).size(), 2);
    QAction* entry = menu->findChild<QAction*>(u"glyTaskSetImportant"_s);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->text(), c.labelSetsStar ? lng_frmMain_TaskImportant : lng_frmMain_TaskNotImportant);

    Pick(menu, entry);

    EXPECT_EQ(TitlesWhere([](const TZB_Task& task) { return task.fImportant; }),
              c.labelSetsStar ? (QStringList{u"Alpha"_s, u"Gamma"_s}) : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Stars, ImportanceEntry, ::testing::ValuesIn(kImportanceCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- "Set completed" on a weekly task that the period check completes meanwhile ----

TEST_F(MenuSubjectsTest, SetCompletedOnAWeeklyTaskCompletedMeanwhileLeavesItAndItsRepetition) {
    TaskStore->StopActiveTask(false);
    TZB_Task* weekly = Task("Alpha");
    weekly->fTaskRepeat = tsk_rp_Weekly;
    const QString uid = weekly->fUID;
    // Sunday evening of the week the task was made in.
    clock_.SetNow(*DateTime::FromParts(2024, 3, 17, 21, 0, 0));
    Click(weekly);
    QMenu* menu = OpenMenuOn(weekly);
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* entry = menu->findChild<QAction*>(u"glyTaskSetCompleted"_s);
    ASSERT_TRUE(entry && entry->isEnabled());
    ASSERT_EQ(entry->text(), lng_frmMain_TaskSetCompleted);

    // Midnight with the menu open: the period check completes the task and makes next week's.
    changes_->Run(BetweenInputs::DayChange);
    ASSERT_TRUE(weekly->fCompleted);
    const DateTime completedAt = weekly->fDT_Completed;
    Pick(menu, entry);
    ASSERT_EQ(DialogKind, DialogKinds::CompleteRepeating) << "the question was not asked";

    const auto expectKept = [&uid, completedAt](const TZB_Main& store) {
        const TZB_Task* old = store.GetTaskByUID(uid);
        ASSERT_NE(old, nullptr);
        EXPECT_TRUE(old->fCompleted);
        EXPECT_EQ(old->fDT_Completed, completedAt);
        EXPECT_EQ(old->fTaskRepeat, tsk_rp_Weekly);
        int open = 0;
        for (const auto& task : store.fItems)
            open += task->fTitle == u"Alpha"_s && !task->fCompleted ? 1 : 0;
        EXPECT_EQ(open, 1) << "next week's task, and no other";
    };
    expectKept(*TaskStore);
    TaskStore->SaveAllTasks();
    TaskStore->WaitForDatabaseWrites();
    TZB_Main reread;
    reread.SetDatabase(TaskStore->fDB_Filename, false);
    reread.LoadDatabase();
    expectKept(reread);
}

// ---- "Stop it" on the running task ----

class StopEntryBetween : public MenuSubjectsTest, public ::testing::WithParamInterface<BetweenInputs> {};

TEST_P(StopEntryBetween, StopsTheTaskOrDoesNothingButNeverStartsIt) {
    Click(Task("Beta"));
    QMenu* menu = OpenMenuOn(Task("Beta"));
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* entry = menu->findChild<QAction*>(u"lbTaskRun"_s);
    ASSERT_TRUE(entry && entry->isEnabled());
    ASSERT_EQ(entry->text(), lng_frmMain_TaskStop);

    ASSERT_NO_FATAL_FAILURE(Change(GetParam(), "Beta"));
    Pick(menu, entry);

    EXPECT_EQ(TaskStore->fActiveTask, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Changes, StopEntryBetween, ::testing::ValuesIn(kEveryChangeBetweenInputs),
                         [](const auto& param) { return std::string(NameOf(param.param)); });

// ---- the idle countdown under an open menu ----

TEST_F(MenuSubjectsTest, TheIdleCountdownClosesTheMenuItCameUpUnderAndKeepsItsPage) {
    ASSERT_TRUE(NTEvents && frmForms);
    ASSERT_EQ(NTEvents->Window(), &Window());
    Click(Task("Beta"));
    QMenu* menu = OpenMenuOn(Task("Beta"));
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* remove = menu->findChild<QAction*>(u"lbTaskSetToDelete"_s);
    ASSERT_NE(remove, nullptr);

    NTEvents->NT_TaskIdle();
    EXPECT_FALSE(menu->isVisible()) << "the menu stayed open over the countdown";
    Pick(menu, remove);
    // A pick that was on its way when the countdown came up changes nothing under it.
    remove->trigger();

    EXPECT_EQ(frmForms->VisiblePage(), frmForms->IdleCountdownPage());
    EXPECT_EQ(DialogKind, DialogKinds::Idle);
    EXPECT_NE(Task("Beta"), nullptr);
    EXPECT_EQ(TaskStore->fActiveTask, Task("Beta")) << "the countdown's stop is still to come";
}

// The several-tasks panel's limit popup, open when the countdown comes up: it closes, and its
// "Your limit value" picked on its way neither replaces the countdown nor changes a limit.
TEST_F(MenuSubjectsTest, TheIdleCountdownClosesTheSeveralTasksPopupAndKeepsItsPage) {
    ASSERT_TRUE(NTEvents && frmForms);
    SelectAlphaAndBeta();
    SeveralTasksPanel* panel = Window().f_MultiTasksPanel();
    ASSERT_NE(panel, nullptr);
    Window().f_MultiTasksClick(SeveralTasksPanel::TagLimit);
    QMenu* popup = panel->LimitMenu();
    ASSERT_TRUE(popup && popup->isVisible());
    QAction* page = popup->findChild<QAction*>(u"MLT_lbEditTaskMyLimit"_s);
    ASSERT_NE(page, nullptr);

    NTEvents->NT_TaskIdle();
    EXPECT_FALSE(popup->isVisible()) << "the popup stayed open over the countdown";
    page->trigger();
    Window().f_MultiTasksLimitClick(240);

    EXPECT_EQ(frmForms->VisiblePage(), frmForms->IdleCountdownPage());
    EXPECT_EQ(DialogKind, DialogKinds::Idle);
    EXPECT_EQ(TitlesWhere([](const TZB_Task& task) { return task.fTimeLimit != 0; }), QStringList());
}

// ---- a drag of two selected rows ----

class ListDragBetween : public MenuSubjectsTest, public ::testing::WithParamInterface<BetweenInputs> {};

TEST_P(ListDragBetween, MovesTheRowsSelectedWhenItStarted) {
    Click(Task("Alpha"));
    // Ctrl adds Beta to the selection, and the button stays down until the drag starts.
    Press(Task("Beta"), Qt::LeftButton, Qt::ControlModifier);
    auto* drag = List()->findChild<ListDragWiring*>();
    ASSERT_TRUE(drag && drag->tmrMouseDown().isActive());
    const QString carried = Task("Beta")->fUID;
    QMetaObject::invokeMethod(&drag->tmrMouseDown(), "timeout");

    ASSERT_NO_FATAL_FAILURE(Change(GetParam(), "Alpha"));
    // What the platform delivers when the drag is let go over Delta's row.
    const QPoint at = RowCentre(Task("Delta"));
    std::unique_ptr<QMimeData> mime(
        drag->MimeForRow(Window().TaskList()->RowOfTask(TaskStore->GetTaskByUID(carried))));
    ASSERT_NE(mime, nullptr);
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &drop);
    Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);

    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(TitlesWhere([this](const TZB_Task& task) {
                  return task.fGroupID != groupAtStart_.value(task.fTitle, task.fGroupID) &&
                         TaskStore->GroupOf(task) == TaskStore->GetDefaultGroup();
              }),
              (QStringList{u"Alpha"_s, u"Beta"_s}));
    const qsizetype delta = TaskStore->fMainList.indexOf(Task("Delta")->fUID);
    EXPECT_EQ(TaskStore->fMainList.mid(delta, 3),
              (QStringList{Task("Delta")->fUID, Task("Alpha")->fUID, Task("Beta")->fUID}));
    EXPECT_EQ(Titles(Window().f_GetSelectedTasks()), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_EQ(RowsOnceSettled(), "");
}

INSTANTIATE_TEST_SUITE_P(Changes, ListDragBetween, ::testing::ValuesIn(kEveryChangeBetweenInputs),
                         [](const auto& param) { return std::string(NameOf(param.param)); });

// ---- the group menu opened on the header of Later, the second group ----

struct GroupEntryCase {
    const char* name;
    const char* entry;
    // The titles of the groups but the default one once the entry is answered ("Renamed" to the
    // title asked).
    QStringList groups;
    QStringList titlesAsked; // the current titles the group page was opened with
};

void PrintTo(const GroupEntryCase& c, std::ostream* out) {
    *out << c.name;
}

const GroupEntryCase kGroupEntries[] = {
    {"Edit", "lblGroupEditEdit", {u"Renamed"_s, u"Work"_s}, {u"Later"_s}},
    {"Ungroup", "lblGroupEditUngroup", {u"Work"_s}, {}},
};

class GroupEntryBetween : public CaseBetween<GroupEntryCase> {
protected:
    static QStringList GroupTitles() {
        QStringList titles;
        for (const auto& group : TaskStore->fGroups)
            if (group.get() != TaskStore->GetDefaultGroup())
                titles.append(group->fTitle);
        titles.sort();
        return titles;
    }
};

TEST_P(GroupEntryBetween, ActsOnTheGroupTheMenuWasOpenedFor) {
    const auto& [c, change] = GetParam();
    QStringList asked;
    Window().SetGroupTitleAsker([&asked](QWidget*, const QString& current) {
        asked.append(current);
        return u"Renamed"_s;
    });
    const int header = Window().TaskList()->RowOfGroup(TaskStore->GetGroupByUID(u"GRP2"_s));
    ASSERT_GE(header, 0);
    const QPoint at = List()->visualRect(Window().TaskList()->index(header, 0)).center();
    Mouse(List()->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton);
    Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton);
    auto* menu = Window().findChild<QMenu*>(u"ppGroupEdit"_s);
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* entry = menu->findChild<QAction*>(QString::fromLatin1(c.entry));
    ASSERT_TRUE(entry && entry->isEnabled());

    ASSERT_NO_FATAL_FAILURE(Change(change, "Alpha"));
    Pick(menu, entry);
    if (auto* question = Window().findChild<QWidget*>(u"ppGroupUngroup"_s); question && question->isVisible())
        Window().findChild<QPushButton*>(u"btnUngroupApply"_s)->click();

    EXPECT_EQ(GroupTitles(), c.groups);
    EXPECT_EQ(asked, c.titlesAsked);
    EXPECT_EQ(RowsOnceSettled(), "");
}

INSTANTIATE_TEST_SUITE_P(Entries, GroupEntryBetween, EveryChangeFor(kGroupEntries), CaseAndChangeName());

// ---- the several-tasks panel's popups, opened with Alpha and Beta selected ----

struct PopupCase {
    const char* name;
    int tag; // the panel's row whose popup opens
    // Picks the entry in the open popup.
    std::function<void(SeveralTasksPanel&, QMenu&)> pick;
    // The titles whose tasks show the entry's effect.
    std::function<QStringList(const MenuSubjectsTest&)> changed;
};

void PrintTo(const PopupCase& c, std::ostream* out) {
    *out << c.name;
}

QMenu* PopupOf(SeveralTasksPanel& panel, int tag) {
    switch (tag) {
    case SeveralTasksPanel::TagStatus:
        return panel.ppMLT_Complete;
    case SeveralTasksPanel::TagImportant:
        return panel.ppMLT_Important;
    case SeveralTasksPanel::TagLimit:
        return panel.LimitMenu();
    case SeveralTasksPanel::TagPlan:
        return panel.PlanMenu();
    default:
        return nullptr;
    }
}

// The entry's action, chosen as a click on it does: the popup closes, then it fires.
std::function<void(SeveralTasksPanel&, QMenu&)> PickAction(const char* name) {
    return [name](SeveralTasksPanel&, QMenu& menu) {
        QAction* action = menu.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        menu.close();
        action->trigger();
    };
}

// The popup's button with that "Tag" (the limit's hours), or its first button.
std::function<void(SeveralTasksPanel&, QMenu&)> PickButton(int tag) {
    return [tag](SeveralTasksPanel&, QMenu& menu) {
        const QList<QToolButton*> buttons = menu.findChildren<QToolButton*>();
        auto found = std::find_if(buttons.begin(), buttons.end(), [tag](const QToolButton* button) {
            return tag < 0 || button->property("Tag").toInt() == tag;
        });
        ASSERT_NE(found, buttons.end());
        (*found)->click();
    };
}

const PopupCase kPopups[] = {
    {"Complete", SeveralTasksPanel::TagStatus, PickAction("glyMLT_Complete"),
     [](const MenuSubjectsTest&) {
         return MenuSubjectsTest::TitlesWhere([](const TZB_Task& task) { return task.fCompleted; });
     }},
    {"Important", SeveralTasksPanel::TagImportant, PickAction("glyMLT_Important"),
     [](const MenuSubjectsTest&) {
         return MenuSubjectsTest::TitlesWhere([](const TZB_Task& task) { return task.fImportant; });
     }},
    {"FourHours", SeveralTasksPanel::TagLimit, PickButton(4),
     [](const MenuSubjectsTest&) {
         return MenuSubjectsTest::TitlesWhere([](const TZB_Task& task) { return task.fTimeLimit == 240; });
     }},
    {"PlanButton", SeveralTasksPanel::TagPlan, PickButton(-1),
     [](const MenuSubjectsTest&) {
         return MenuSubjectsTest::TitlesWhere(
             [](const TZB_Task& task) { return !task.fPlanToComplete.IsZero(); });
     }},
    // The page's answer acts on the tasks the popup hands it.
    {"YourLimitValuePage", SeveralTasksPanel::TagLimit, PickAction("MLT_lbEditTaskMyLimit"),
     [](const MenuSubjectsTest& t) {
         if (DialogKind != DialogKinds::LimitsOfSelected)
             return QStringList{u"no page"_s};
         return MenuSubjectsTest::Titles(t.Window().PageTasks());
     }},
};

class PopupEntryBetween : public CaseBetween<PopupCase> {};

TEST_P(PopupEntryBetween, ActsOnTheTasksSelectedAsThePopupOpened) {
    const auto& [c, change] = GetParam();
    SelectAlphaAndBeta();
    ASSERT_EQ(Window().f_CurrentPanel(), spMultiTasks);
    SeveralTasksPanel* panel = Window().f_MultiTasksPanel();
    ASSERT_NE(panel, nullptr);
    Window().f_MultiTasksClick(c.tag);
    QMenu* popup = PopupOf(*panel, c.tag);
    ASSERT_TRUE(popup && popup->isVisible());

    ASSERT_NO_FATAL_FAILURE(Change(change, "Alpha"));
    ASSERT_TRUE(popup->isVisible());
    ASSERT_NO_FATAL_FAILURE(c.pick(*panel, *popup));

    EXPECT_EQ(c.changed(*this), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_EQ(RowsOnceSettled(), "");
}

INSTANTIATE_TEST_SUITE_P(Entries, PopupEntryBetween, EveryChangeFor(kPopups), CaseAndChangeName());

} // namespace
