// The side panel while tasks move under it, in the real window on the list and on the board: a
// group ungrouped, a Trello scan's rule, a rule run as the editor closes, a dropped row, a
// repetition that renews the task, and a fold or a move into a folded group that closes the
// editor while its rule moves the task. Afterwards the editor is closed or shows a task that
// exists and is selected alone, the current task is selected or null, the rules ran as often as
// asked, and the rows are those a build of the same view shows. With several cards selected on
// the board, the same moves keep every selected card that still shows, and the several-tasks
// panel over them.
#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/trello/TrelloAddress.h"
#include "lang/Clock.h"
#include "online/TrelloBoardScan.h"
#include "online/TrelloClient.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/list/ListDragWiring.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/notes/NoteEditorSession.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/ColorSwatch.h"
#include "ui/pages/GroupPage.h"
#include "ui/panels/SeveralTasksPanel.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/panels/SidePanelWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Sends one task into a group whenever the rules are applied to it, and remembers whom the rules
// were applied to.
class MovingRules final : public RulesSeam {
public:
    QStringList asked;
    QString moves;   // the title of the task the rule moves; empty: none
    QString toGroup; // where to
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool) override {
        asked.append(task.fTitle);
        if (moves.isEmpty() || task.fTitle != moves)
            return nullptr;
        std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
        request->RulesUpdate = true;
        request->SetGroupUID = toGroup;
        return request;
    }
    void CheckForBroken() override {}
};

// The window of the side panel's tests, with rules that move a task as they are applied.
class SidePanelMovesWindowTest : public SidePanelWindowFixture {
public:
    SidePanelMovesWindowTest() : SidePanelWindowFixture(rules_) {}

    bool OnBoard() const { return Window().f_BoardInUse(); }
    TZB_Group* Work() const { return TaskStore->GetGroupByUID(u"GRP1"_s); }

    TZB_Task* Task(const char* title) const {
        for (const auto& item : TaskStore->fItems)
            if (item->fTitle == QString::fromLatin1(title))
                return item.get();
        return nullptr;
    }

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

    BoardColumnWidget* ColumnOf(const TZB_Group* group) const {
        return KanbanView ? KanbanView->View()->ColumnOf(group) : nullptr;
    }

    // The tasks the view shows, in order, column after column on the board.
    QStringList Shown() const {
        QStringList titles;
        if (!OnBoard()) {
            for (int row = 0; row < Window().TaskList()->rowCount(); ++row) {
                const TaskListEntry* entry = Window().TaskList()->EntryAt(row);
                if (entry && entry->kind == TaskListEntryKind::Task)
                    titles.append(entry->task->fTitle);
            }
            return titles;
        }
        for (BoardColumnWidget* column : KanbanView->View()->Columns())
            for (int row = 0; row < column->Model()->rowCount(); ++row)
                titles.append(column->TaskAt(row)->fTitle);
        return titles;
    }

    // A drag of the task's row as the user makes it; the press must start the drag.
    void DragRowOnto(TZB_Task* source, TZB_Task* target) {
        EXPECT_TRUE(SidePanelWindowFixture::DragRowOnto(source, target)) << "the press started no drag";
    }

    // A press and release on the task's row or card, as the user makes it.
    void ClickTask(TZB_Task* task, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   Qt::MouseButton button = Qt::LeftButton) {
        QListView* view = List();
        int row = Window().TaskList()->RowOfTask(task);
        if (OnBoard()) {
            BoardColumnWidget* column = KanbanView->View()->ColumnOfTask(task);
            ASSERT_NE(column, nullptr) << task->fTitle.toStdString();
            view = column->Cards();
            row = column->Model()->RowOfTask(task);
        }
        ASSERT_GE(row, 0) << task->fTitle.toStdString();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        // Left of the middle: clear of a card's star.
        const QRect rect = view->visualRect(index);
        const QPoint at(rect.left() + rect.width() / 3, rect.center().y());
        Mouse(view->viewport(), QEvent::MouseButtonPress, at, button, modifiers);
        Mouse(view->viewport(), QEvent::MouseButtonRelease, at, button, modifiers);
    }

    // A double click on the group's header, or a click on its arrow, folds its section.
    void CollapseInList(TZB_Group* group, bool byArrow = false) {
        ASSERT_FALSE(group->fClosed);
        ASSERT_NO_FATAL_FAILURE(ClickGroupHeader(group, byArrow));
        ASSERT_TRUE(group->fClosed);
    }

    // What must hold after every case.
    void CheckInvariants() const {
        const QList<TZB_Task*> selected = Window().f_GetSelectedTasks();
        if (Window().f_CurrentPanel() == spEditTask) {
            TZB_Task* shown = EditorTask();
            ASSERT_NE(shown, nullptr) << "the editor shows a task that is gone";
            EXPECT_EQ(selected, QList<TZB_Task*>{shown})
                << "the editor shows " << shown->fTitle.toStdString() << ", which is not selected alone";
        }
        if (TZB_Task* current = Window().f_CurrentTask()) {
            EXPECT_TRUE(selected.contains(current))
                << "the current task " << current->fTitle.toStdString() << " is not selected";
        }
        EXPECT_EQ(RowsUnlikeABuild(), "");
    }

    // A group Home, first in the order, whose only task is Eta.
    TZB_Group* AddHome() {
        TZB_Group* home = TZB_Group::CreateFast(u"GRP2"_s, u"Home"_s, u"blue"_s, false, TaskStore);
        TZB_TaskSettings values;
        values.Title = u"Eta"_s;
        TZB_Task* eta = TaskStore->CreateNewTask(values);
        eta->fGroupID = home->fUID;
        TaskStore->fMainList = QStringList{home->fUID, eta->fUID} + TaskStore->fMainList;
        Window().f_BuildFilter();
        return home;
    }

    // F4 opens the note of the editor's task.
    void F4OpensTheNoteOf(TZB_Task* task) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->isVisible() ? target : &Window(), Qt::Key_F4);
        ASSERT_TRUE(frmRichView && frmRichView->IsOpen()) << "F4 opened no note";
        EXPECT_EQ(frmRichView->Session().Task(), task);
        frmRichView->dlg_Close();
    }

    MovingRules rules_;
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
};

// ---- the cases ----

using Fixture = SidePanelMovesWindowTest;

// An entry of Work's column menu, opened by its "..." glyph.
void ChooseFromWorksMenu(Fixture& t, const QString& entry) {
    BoardColumnHeader* header = t.ColumnOf(t.Work())->Header();
    pointer::Press(header, header->MenuGlyphRect().center());
    auto* menu = t.Window().findChild<QMenu*>(u"ppGroupEdit"_s);
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* action = menu->findChild<QAction*>(entry);
    ASSERT_NE(action, nullptr);
    menu->close();
    action->trigger();
}

// Work's "..." glyph, "Ungroup", and the callout's button.
void UngroupWork(Fixture& t) {
    ASSERT_NO_FATAL_FAILURE(ChooseFromWorksMenu(t, u"lblGroupEditUngroup"_s));
    auto* apply = t.Window().findChild<QPushButton*>(u"btnUngroupApply"_s);
    ASSERT_TRUE(apply && apply->isVisible());
    apply->click();
    ASSERT_EQ(t.Work(), nullptr);
}

void UngroupWorkOnTheBoard(Fixture& t) {
    t.ClickTask(t.Task("Delta"));
    ASSERT_EQ(t.EditorTask(), t.Task("Delta"));
    ASSERT_NO_FATAL_FAILURE(UngroupWork(t));

    EXPECT_EQ(t.EditorTask(), t.Task("Delta")) << "Delta is still on the board";
    EXPECT_EQ(t.Window().f_CurrentTask(), t.Task("Delta"));
    t.F4OpensTheNoteOf(t.Task("Delta"));
    EXPECT_TRUE(t.rules_.asked.isEmpty()) << t.rules_.asked.join(u", "_s).toStdString();
}

// The task is linked to a card of a synchronised board, so a scan applies the rules to it.
void LinkToACard(TZB_Task* task) {
    std::unique_ptr<TZB_TaskSettings> linked = task->GetSettings();
    linked->Link = TrelloCardAddressPrefix + u"Card1"_s;
    task->ApplySettings(*linked, false);
    TTrelloCard card;
    card.ID = u"c1"_s;
    card.ShortLink = u"Card1"_s;
    card.Title = task->fTitle;
    TrelloScanResult scan;
    scan.boards = QList<TrelloBoardHeader>{{u"b1"_s, u"Board"_s}};
    scan.parts = {{u"b1"_s, std::nullopt, QList<TTrelloCard>{card}, std::nullopt}};
    ASSERT_TRUE(TrelloClient);
    TrelloClient->ApplyScan(scan);
    TrelloClient->SetBoardActive(u"b1"_s, true);
    TrelloClient->SetSettings(u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"m1"_s);
}

// Delta is linked to a card; the scan applies the rules, and a rule sends Delta into Work.
void AScanMovesTheShownTask(Fixture& t) {
    TZB_Task* delta = t.Task("Delta");
    ASSERT_NO_FATAL_FAILURE(LinkToACard(delta));
    t.ClickTask(delta);
    ASSERT_EQ(t.EditorTask(), delta);
    t.rules_.moves = u"Delta"_s;
    t.rules_.toGroup = u"GRP1"_s;

    TrelloClient->FireUpdate(); // the scan's end

    EXPECT_EQ(TaskStore->GroupOf(*delta), t.Work()) << "the rule moved Delta";
    EXPECT_EQ(t.EditorTask(), delta);
    EXPECT_EQ(t.Window().f_CurrentTask(), delta);
    t.F4OpensTheNoteOf(delta);
    TrelloClient->RemoveProfile();
}

// The rule sends Delta into Work as its editor closes; in the list Work is folded first, so Delta's
// row goes.
void ClosingTheEditorRunsItsRulesOnce(Fixture& t) {
    if (!t.OnBoard()) {
        ASSERT_NO_FATAL_FAILURE(t.CollapseInList(t.Work()));
    }
    t.ClickTask(t.Task("Delta"));
    ASSERT_EQ(t.EditorTask(), t.Task("Delta"));
    t.rules_.asked.clear();
    t.rules_.moves = u"Delta"_s;
    t.rules_.toGroup = u"GRP1"_s;

    pointer::Click(t.Named("editHide"));

    EXPECT_EQ(t.rules_.asked, QStringList{u"Delta"_s});
    EXPECT_EQ(TaskStore->GroupOf(*t.Task("Delta")), t.Work());
    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
}

// Beta's row, which the editor shows, dragged onto Delta's: it lands after Delta, and the editor
// stays on it without closing in between.
void DragTheShownBetaOntoDelta(Fixture& t) {
    TZB_Task* beta = t.Task("Beta");
    ASSERT_EQ(t.EditorTask(), beta);
    t.rules_.asked.clear();

    t.DragRowOnto(beta, t.Task("Delta"));

    EXPECT_EQ(t.Shown(),
              (QStringList{u"Alpha"_s, u"Gamma"_s, u"Delta"_s, u"Beta"_s, u"Epsilon"_s, u"Zeta"_s}));
    EXPECT_TRUE(t.rules_.asked.isEmpty())
        << "the editor closed in the middle of the drop: " << t.rules_.asked.join(u", "_s).toStdString();
    EXPECT_EQ(t.EditorTask(), beta);
}

// Beta's row, the editor's, dropped on Delta's.
void DroppingTheShownRow(Fixture& t) {
    t.ClickTask(t.Task("Beta"));
    DragTheShownBetaOntoDelta(t);
}

// The same with Work's header selected beside Beta: the press on Beta's row, which alone would
// leave nothing selected, waits for the release, and the drag takes the row along.
void DroppingTheShownRowWithAHeaderSelected(Fixture& t) {
    t.ClickTask(t.Task("Beta"));
    const QPoint header =
        t.List()
            ->visualRect(t.Window().TaskList()->index(t.Window().TaskList()->RowOfGroup(t.Work()), 0))
            .center();
    Fixture::Mouse(t.List()->viewport(), QEvent::MouseButtonPress, header, Qt::LeftButton,
                   Qt::ControlModifier);
    Fixture::Mouse(t.List()->viewport(), QEvent::MouseButtonRelease, header, Qt::LeftButton,
                   Qt::ControlModifier);
    DragTheShownBetaOntoDelta(t);
}

// Delta was made last week; weekly repetition completes it at once and renews it.
void WeeklyRepetitionRenewsTheShownTask(Fixture& t) {
    TZB_Task* delta = t.Task("Delta");
    delta->fDT_Created = *DateTime::FromParts(2024, 3, 1, 9, 0, 0);
    t.ClickTask(delta);
    ASSERT_EQ(t.EditorTask(), delta);
    t.rules_.asked.clear();

    pointer::Click(TestWindow::EditorLink(*t.Editor(), TaskEditorPanel::kTagRepeat));
    t.Editor()->Popups().repeatButtons[1]->click(); // "Weekly task"

    ASSERT_TRUE(delta->fCompleted);
    EXPECT_EQ(t.EditorTask(), delta) << "the editor stays on the completed task";
    EXPECT_TRUE(t.rules_.asked.isEmpty()) << t.rules_.asked.join(u", "_s).toStdString();
    // The completed task keeps its place until the next build, its next occurrence right under it.
    EXPECT_EQ(t.Shown(), (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Delta"_s, u"Delta"_s, u"Epsilon"_s,
                                      u"Zeta"_s}));
}

// The editor shows `shown`, and the rule sends it into Home as the editor closes.
void ShowWithTheRuleToHome(Fixture& t, const char* shown) {
    t.ClickTask(t.Task(shown));
    ASSERT_EQ(t.EditorTask(), t.Task(shown));
    t.rules_.asked.clear();
    t.rules_.moves = QString::fromLatin1(shown);
    t.rules_.toGroup = u"GRP2"_s;
}

// The rule ran once, as the editor closed, and Home holds `moved`'s row.
void TheRuleMovedItIntoHome(Fixture& t, const char* moved, bool completed) {
    EXPECT_EQ(t.rules_.asked, QStringList{QString::fromLatin1(moved)});
    EXPECT_EQ(TaskStore->GroupOf(*t.Task(moved)), TaskStore->GetGroupByUID(u"GRP2"_s));
    EXPECT_EQ(t.Task(moved)->fCompleted, completed);
    const QStringList home =
        completed ? QStringList{u"Eta"_s} : QStringList{QString::fromLatin1(moved), u"Eta"_s};
    EXPECT_EQ(t.Shown().mid(0, home.size()), home);
}

// Work's arrow folds the section of the task the editor shows, which closes the editor, and its
// rule sends the task into Home.
void FoldingTheShownTasksGroup(Fixture& t) {
    t.AddHome();
    ShowWithTheRuleToHome(t, "Beta");

    ASSERT_NO_FATAL_FAILURE(t.CollapseInList(t.Work(), true));

    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
    TheRuleMovedItIntoHome(t, "Beta", false);
}

// The same after Delta's row was dropped into Work, its editor still open.
void FoldingTheGroupADropBroughtTheShownTaskInto(Fixture& t) {
    t.AddHome();
    ShowWithTheRuleToHome(t, "Delta");
    t.DragRowOnto(t.Task("Delta"), t.Task("Beta"));
    ASSERT_EQ(TaskStore->GroupOf(*t.Task("Delta")), t.Work());
    ASSERT_EQ(t.EditorTask(), t.Task("Delta"));

    ASSERT_NO_FATAL_FAILURE(t.CollapseInList(t.Work(), true));

    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
    TheRuleMovedItIntoHome(t, "Delta", false);
}

// With the default group folded, the task menu moves the shown task there: its row goes, the
// editor closes, and the rule sends the task on into Home, where the move does not select it.
void MovingTheShownTaskIntoAFoldedGroup(Fixture& t) {
    t.AddHome();
    ASSERT_NO_FATAL_FAILURE(t.CollapseInList(TaskStore->GetDefaultGroup(), true));
    ShowWithTheRuleToHome(t, "Beta");

    t.ClickTask(t.Task("Beta"), Qt::NoModifier, Qt::RightButton);
    ASSERT_TRUE(t.MoveByTaskMenu(TaskStore->GetDefaultGroup()));

    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone) << "the move selected its task where the rule sent it";
    TheRuleMovedItIntoHome(t, "Beta", false);
}

// The shown task completed from the editor, then its section folded: the editor closes and the
// rule sends the completed task into Home, where it shows no more.
void CompletingThenFoldingTheShownTasksGroup(Fixture& t) {
    t.AddHome();
    ShowWithTheRuleToHome(t, "Beta");
    ASSERT_NO_FATAL_FAILURE(t.EditorStatusEntry());
    ASSERT_TRUE(t.Task("Beta")->fCompleted);
    ASSERT_EQ(t.EditorTask(), t.Task("Beta"));

    ASSERT_NO_FATAL_FAILURE(t.CollapseInList(t.Work(), true));

    EXPECT_EQ(t.Window().f_CurrentPanel(), spNone);
    TheRuleMovedItIntoHome(t, "Beta", true);
}

struct MoveCase {
    const char* name;
    bool board;
    void (*run)(Fixture&);
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class SidePanelMoves : public SidePanelMovesWindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SidePanelMoves, TheEditorFollowsItsTaskOrClosesOnce) {
    const MoveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(UseBoard(c.board));
    c.run(*this);
    pointer::Settle();
    CheckInvariants();
}

const MoveCase kMoveCases[] = {
    {"UngroupOnTheBoard", true, UngroupWorkOnTheBoard},
    {"AScanMovesTheShownTask", false, AScanMovesTheShownTask},
    {"AScanMovesTheShownTaskOnTheBoard", true, AScanMovesTheShownTask},
    {"ClosingRunsTheRulesOnce", false, ClosingTheEditorRunsItsRulesOnce},
    {"ClosingRunsTheRulesOnceOnTheBoard", true, ClosingTheEditorRunsItsRulesOnce},
    {"DroppingTheShownRow", false, DroppingTheShownRow},
    {"DroppingTheShownRowWithAHeaderSelected", false, DroppingTheShownRowWithAHeaderSelected},
    {"WeeklyRepetition", false, WeeklyRepetitionRenewsTheShownTask},
    {"WeeklyRepetitionOnTheBoard", true, WeeklyRepetitionRenewsTheShownTask},
    {"FoldingTheShownTasksGroup", false, FoldingTheShownTasksGroup},
    {"FoldingTheGroupADropBroughtTheShownTaskInto", false, FoldingTheGroupADropBroughtTheShownTaskInto},
    {"MovingTheShownTaskIntoAFoldedGroup", false, MovingTheShownTaskIntoAFoldedGroup},
    {"CompletingThenFoldingTheShownTasksGroup", false, CompletingThenFoldingTheShownTasksGroup},
};

INSTANTIATE_TEST_SUITE_P(SidePanelMovesWindow, SidePanelMoves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- several cards selected on the board ----

// Counts the times a widget is hidden.
class HideCounter final : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// The several-tasks panel's link of `tag`, clicked, and the entry of the popup it opens.
void ChooseOnTheSeveralTasksPanel(Fixture& t, int tag, const QString& entry) {
    SeveralTasksPanel* panel = t.Window().f_MultiTasksPanel();
    ASSERT_NE(panel, nullptr);
    pointer::Click(TestWindow::EditorLink(*panel, tag));
    QMenu* popup = tag == SeveralTasksPanel::TagStatus ? panel->ppMLT_Complete : panel->ppMLT_Important;
    ASSERT_TRUE(popup && popup->isVisible());
    QAction* action = popup->findChild<QAction*>(entry);
    ASSERT_NE(action, nullptr);
    action->trigger();
}

// The task is linked to a card; the scan applies the rules, and a rule sends it into Work.
void ScanMovesIntoWork(Fixture& t, const char* title) {
    ASSERT_NO_FATAL_FAILURE(LinkToACard(t.Task(title)));
    t.rules_.moves = QString::fromLatin1(title);
    t.rules_.toGroup = u"GRP1"_s;
    TrelloClient->FireUpdate();
    EXPECT_EQ(TaskStore->GroupOf(*t.Task(title)), t.Work()) << "the rule moved " << title;
    TrelloClient->RemoveProfile();
}

// Work's menu, "Edit group": a new title and colour, applied.
void RenameAndRecolourWork(Fixture& t) {
    ASSERT_NO_FATAL_FAILURE(ChooseFromWorksMenu(t, u"lblGroupEditEdit"_s));
    ASSERT_TRUE(frmForms);
    GroupPage* page = frmForms->GroupEditPage();
    ASSERT_TRUE(page && page->edGroupEditTitle->isVisible());
    page->edGroupEditTitle->setText(u"Errands"_s);
    pointer::Click(page->rctGrColor[3]);
    ASSERT_EQ(page->ChosenColor(), 3);
    pointer::Click(frmForms->btnOne());
    EXPECT_EQ(t.Work()->fTitle, u"Errands"_s);
}

// Delta repeats weekly: completing it from the panel places its next occurrence on the board.
void CompleteARepeatingTask(Fixture& t) {
    t.Task("Delta")->fTaskRepeat = tsk_rp_Weekly;
    const qsizetype before = qsizetype(TaskStore->fItems.size());
    ASSERT_NO_FATAL_FAILURE(
        ChooseOnTheSeveralTasksPanel(t, SeveralTasksPanel::TagStatus, u"glyMLT_Complete"_s));
    EXPECT_TRUE(t.Task("Delta")->fCompleted);
    EXPECT_EQ(qsizetype(TaskStore->fItems.size()), before + 1) << "no next occurrence";
}

// Important cards go to the top of their column.
void MarkImportant(Fixture& t) {
    ASSERT_NO_FATAL_FAILURE(
        ChooseOnTheSeveralTasksPanel(t, SeveralTasksPanel::TagImportant, u"glyMLT_Important"_s));
    EXPECT_TRUE(t.Task("Zeta")->fImportant);
    EXPECT_EQ(t.Shown(),
              (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Zeta"_s, u"Epsilon"_s, u"Delta"_s}));
}

struct SeveralCase {
    const char* name;
    const char* selected; // clicked, then Ctrl+clicked, in this order
    void (*run)(Fixture&);
    const char* kept; // selected afterwards
};

void PrintTo(const SeveralCase& c, std::ostream* out) {
    *out << c.name;
}

class SeveralCardsMoves : public SidePanelMovesWindowTest,
                          public ::testing::WithParamInterface<SeveralCase> {};

TEST_P(SeveralCardsMoves, EverySelectedCardThatStillShowsStaysSelected) {
    const SeveralCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(UseBoard(true));
    const QStringList selected = QString::fromLatin1(c.selected).split(u' ');
    for (const QString& title : selected)
        ClickTask(Task(title.toLatin1().constData()),
                  title == selected.first() ? Qt::NoModifier : Qt::ControlModifier);
    ASSERT_EQ(Window().f_CurrentPanel(), spMultiTasks);
    rules_.asked.clear();
    HideCounter panelHidden;
    Window().f_MultiTasksPanel()->installEventFilter(&panelHidden);

    c.run(*this);
    pointer::Settle();

    QStringList kept = QString::fromLatin1(c.kept).split(u' ', Qt::SkipEmptyParts);
    kept.sort();
    EXPECT_EQ(Titles(Window().f_GetSelectedTasks()), kept);
    if (kept.size() > 1) {
        EXPECT_EQ(Window().f_CurrentPanel(), spMultiTasks);
        EXPECT_EQ(panelHidden.hides, 0) << "the several-tasks panel closed on the way";
        EXPECT_EQ(Window().f_MultiTasksPanel()->findChild<QLabel*>(u"f_pnl_MLT_Count"_s)->text(),
                  u"Number of tasks: %1"_s.arg(kept.size()));
    } else if (kept.size() == 1) {
        EXPECT_EQ(EditorTask(), Task(kept.first().toLatin1().constData())) << "one card left: its editor";
    } else {
        EXPECT_EQ(Window().f_CurrentPanel(), spNone);
    }
    CheckInvariants();
}

const SeveralCase kSeveralCases[] = {
    {"UngroupAnotherColumn", "Delta Epsilon", UngroupWork, "Delta Epsilon"},
    {"UngroupTheirColumn", "Alpha Beta", UngroupWork, "Alpha Beta"},
    {"AScanMovesAnotherCard", "Delta Epsilon", [](Fixture& t) { ScanMovesIntoWork(t, "Zeta"); },
     "Delta Epsilon"},
    {"AScanMovesOneOfThem", "Delta Epsilon", [](Fixture& t) { ScanMovesIntoWork(t, "Delta"); }, "Epsilon"},
    {"RenameAndRecolourTheirGroup", "Alpha Beta", RenameAndRecolourWork, "Alpha Beta"},
    {"CompleteARepeatingTask", "Delta Epsilon", CompleteARepeatingTask, "Delta Epsilon"},
    {"MarkImportant", "Epsilon Zeta", MarkImportant, "Epsilon Zeta"},
};

INSTANTIATE_TEST_SUITE_P(SidePanelMovesWindow, SeveralCardsMoves, ::testing::ValuesIn(kSeveralCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
