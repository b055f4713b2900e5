/*
 * Tests SidePanelRouting, which decides which side panel is open, which task is current and
 * whether the side column shows. It reacts as the user selects, presses, uses keys and links, and
 * as the view is rebuilt. A RecordingPanelHost plays the window: it answers the routing's queries
 * from plain fields and writes each call it receives as a text step. Tests can therefore assert on
 * the panel, the current task, the column and the exact sequence of opens, closes and rule runs.
 * Most cases come from the kCases table; each is started by Reach and driven by Fire. Separate
 * tests cover counters, board scrolling, notes, forgetting tasks, view rebuilds and re-entrant
 * calls from the host.
 */
#include "ui/logic/panels/SidePanelRouting.h"

#include "core/tasks/Task.h"

#include <QStringList>

#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Records each call as a string such as "rules A", "close keep" or "counts 2 3690 1". It answers
// every query from its public fields, which a test sets before firing an event.
class RecordingPanelHost final : public SidePanelHost {
public:
    QList<TZB_Task*> selected;
    QList<TZB_Task*> stored;   // the tasks of the store
    QList<TZB_Task*> viewRows; // the tasks the view has a row for
    // listBox starts true, so by default the selection counts as held by a list box.
    bool listBox = true;
    bool dialogOpen = false;
    bool board = false;
    bool closing = false;
    QStringList steps;
    // What the window does while a task's rules run (a rule's move changing rows and selection).
    std::function<void()> duringRules;

    QList<TZB_Task*> SelectedTasks() const override { return selected; }
    bool HasCurrentListBox() const override { return listBox; }
    bool DialogOpen() const override { return dialogOpen; }
    bool BoardInUse() const override { return board; }
    bool AppClosing() const override { return closing; }
    TZB_Task* TaskByUID(const QString& uid) const override {
        for (TZB_Task* task : stored)
            if (task->fUID == uid)
                return task;
        return nullptr;
    }

    void OpenPanel(TShowPanel panel, TZB_Task* task) override {
        steps.append(u"open %1 %2"_s.arg(int(panel)).arg(Name(task)));
    }
    void ClosePanels(bool keepColumn) override {
        steps.append(keepColumn ? u"close keep"_s : u"close hide"_s);
    }
    void ApplyRulesToTask(TZB_Task* task) override {
        steps.append(u"rules "_s + Name(task));
        // std::exchange clears duringRules before calling it. The hook therefore fires once, even
        // if what it does leads the routing to run rules again.
        if (duringRules)
            std::exchange(duringRules, nullptr)();
    }
    void ApplyRulesToAllTasks() override { steps.append(u"rules all"_s); }
    void ShowSeveralTasksCounts(const SeveralTasksCounts& counts) override {
        steps.append(u"counts %1 %2 %3"_s.arg(counts.count).arg(counts.seconds).arg(counts.completed));
    }
    void ScrollBoardToGroupOf(TZB_Task* task) override { steps.append(u"scroll "_s + Name(task)); }
    void OpenNote(TZB_Task* task) override { steps.append(u"note "_s + Name(task)); }
    // The attempt is logged even when it fails. It succeeds only when the view has a row for the
    // task, and it then makes that task the only selected one, as a list would.
    bool KeepSelected(TZB_Task* task) override {
        steps.append(u"keep "_s + Name(task));
        if (!viewRows.contains(task))
            return false;
        selected = {task};
        return true;
    }

    // A null task prints as "-", matching the "-" used in the case tables for "no task".
    static QString Name(const TZB_Task* task) { return task ? task->fTitle : u"-"_s; }

    // Keeps both "rules <title>" and "rules all" steps, so rule runs can be compared apart from
    // opens, closes and counts.
    QStringList RuleSteps() const { return steps.filter(u"rules"_s); }
};

// A free function so table checks can name tasks without reaching into the host class.
QString HostName(const TZB_Task* task) {
    return RecordingPanelHost::Name(task);
}

// Each value maps to exactly one routing call in Fire.
enum class Event {
    ShowEdit,
    ShowAtt,
    ShowSettings,
    ShowTrelloBoards,
    ShowRules,
    ShowMulti,
    HideByList,
    HideByOther,
    Selection,
    F2,
    SettingsLink,
};

// Selections built from the fixture's two tasks by Tasks().
enum class Sel { None, A, B, AB };

// One row of the routing table: where it starts, what happens, and the panel, current task, column
// visibility and rule steps expected afterwards. dialog and closing default to false, so most rows
// leave them out.
struct Case {
    const char* name;
    TShowPanel start;    // reached with task A selected (A and B for the several-tasks panel)
    const char* pressed; // the task last pressed before the event: "A", "B" or "-" (as started)
    Event event;
    Sel selection; // at the event
    TShowPanel panel;
    const char* current; // after the event: "A", "B" or "-"
    bool column;
    const char* rules; // the rules steps, joined by ","; "" for none
    bool dialog = false;
    bool closing = false;
};

// Rows are grouped by the kind of event that drives them. Each row begins at Reach(start), so A is
// selected at the start (A and B for spMultiTasks). "rules" lists only rule steps taken after the
// event. For example, closing the editor on A yields "rules A", while leaving the rules editor
// yields "rules all".
const Case kCases[] = {
    // The selection chooses the panel.
    {"one task opens the editor", spNone, "-", Event::Selection, Sel::B, spEditTask, "B", true, ""},
    {"no selection keeps the column hidden", spNone, "-", Event::Selection, Sel::None, spNone, "-", false,
     ""},
    {"several tasks open their panel", spNone, "-", Event::Selection, Sel::AB, spMultiTasks, "-", true, ""},
    {"a second task switches the editor to several", spEditTask, "-", Event::Selection, Sel::AB, spMultiTasks,
     "-", true, "rules A"},
    {"another task refills the editor, no rules for the one left", spEditTask, "-", Event::Selection, Sel::B,
     spEditTask, "B", true, ""},
    {"clearing the selection closes the editor and the column", spEditTask, "-", Event::Selection, Sel::None,
     spNone, "-", false, "rules A"},
    {"several tasks back to one", spMultiTasks, "-", Event::Selection, Sel::B, spEditTask, "B", true, ""},
    {"several tasks to none", spMultiTasks, "-", Event::Selection, Sel::None, spNone, "-", false, ""},
    {"the attempts panel gives way to the editor", spAttTask, "-", Event::Selection, Sel::B, spEditTask, "B",
     true, ""},
    {"settings ignore one task", spSettings, "B", Event::Selection, Sel::B, spSettings, "B", true, ""},
    {"settings ignore several", spSettings, "-", Event::Selection, Sel::AB, spSettings, "-", true, ""},
    {"settings ignore no selection", spSettings, "-", Event::Selection, Sel::None, spSettings, "-", true, ""},
    {"Trello boards ignore the selection", spTrelloBoards, "-", Event::Selection, Sel::None, spTrelloBoards,
     "-", true, ""},
    {"rules editor stays, one task waits as current", spRulesEditor, "-", Event::Selection, Sel::B,
     spRulesEditor, "B", true, ""},
    {"rules editor stays, several tasks wait", spRulesEditor, "-", Event::Selection, Sel::AB, spRulesEditor,
     "-", true, ""},
    {"no selection closes the rules editor back to settings", spRulesEditor, "-", Event::Selection, Sel::None,
     spSettings, "-", true, "rules all"},

    // F2.
    {"F2 from settings opens the pressed task", spSettings, "B", Event::F2, Sel::B, spEditTask, "B", true,
     ""},
    {"F2 from the rules editor passes through settings", spRulesEditor, "B", Event::F2, Sel::B, spEditTask,
     "B", true, "rules all"},
    {"F2 right after a close does nothing", spNone, "-", Event::F2, Sel::B, spNone, "-", false, ""},
    {"F2 over the editor does nothing", spEditTask, "-", Event::F2, Sel::A, spEditTask, "A", true, ""},
    {"F2 with several selected does nothing", spMultiTasks, "A", Event::F2, Sel::AB, spMultiTasks, "A", true,
     ""},
    {"F2 while a dialog is open does nothing", spSettings, "B", Event::F2, Sel::B, spSettings, "B", true, "",
     true},
    {"F2 from the attempts panel", spAttTask, "-", Event::F2, Sel::A, spEditTask, "A", true, "rules A"},
    {"F2 after pressing a task", spNone, "B", Event::F2, Sel::B, spEditTask, "B", true, ""},

    // Closing.
    {"closing the attempts panel returns to the editor", spAttTask, "-", Event::HideByOther, Sel::A,
     spEditTask, "A", true, ""},
    {"closing the attempts panel without a selection", spAttTask, "-", Event::HideByOther, Sel::None, spNone,
     "-", false, ""},
    {"closing the rules editor returns to settings", spRulesEditor, "-", Event::HideByOther, Sel::None,
     spSettings, "-", true, "rules all"},
    {"closing a Trello panel returns to settings", spTrelloBoards, "-", Event::HideByOther, Sel::None,
     spSettings, "-", true, ""},
    {"the task list keeps the column", spEditTask, "-", Event::HideByList, Sel::A, spNone, "-", true,
     "rules A"},
    {"anyone else hides it", spEditTask, "-", Event::HideByOther, Sel::A, spNone, "-", false, "rules A"},
    {"settings close", spSettings, "-", Event::HideByOther, Sel::None, spNone, "-", false, ""},
    {"several tasks close", spMultiTasks, "-", Event::HideByOther, Sel::AB, spNone, "-", false, ""},
    {"while the program closes nothing closes and no rule runs", spEditTask, "-", Event::HideByOther, Sel::A,
     spEditTask, "A", true, "", false, true},

    // Showing panels.
    {"editor refused over settings", spSettings, "-", Event::ShowEdit, Sel::A, spSettings, "-", true, ""},
    {"editor refused over the rules editor", spRulesEditor, "-", Event::ShowEdit, Sel::A, spRulesEditor, "-",
     true, ""},
    {"editor without a selection closes the column", spNone, "-", Event::ShowEdit, Sel::None, spNone, "-",
     false, ""},
    {"attempts from the editor", spEditTask, "-", Event::ShowAtt, Sel::A, spAttTask, "A", true, "rules A"},
    {"attempts of the editor's task without a selection", spEditTask, "-", Event::ShowAtt, Sel::None,
     spAttTask, "A", true, "rules A"},
    {"attempts shown again stay on their task", spAttTask, "-", Event::ShowAtt, Sel::B, spAttTask, "A", true,
     ""},
    {"settings over the editor", spEditTask, "-", Event::ShowSettings, Sel::A, spSettings, "-", true,
     "rules A"},
    {"Trello boards from settings", spSettings, "-", Event::ShowTrelloBoards, Sel::None, spTrelloBoards, "-",
     true, ""},
    {"rules editor from settings", spSettings, "-", Event::ShowRules, Sel::None, spRulesEditor, "-", true,
     ""},
    {"settings from the rules editor", spRulesEditor, "-", Event::ShowSettings, Sel::None, spSettings, "-",
     true, "rules all"},
    {"several tasks over the attempts panel", spAttTask, "-", Event::ShowMulti, Sel::AB, spMultiTasks, "-",
     true, ""},

    // The settings link.
    {"the link closes the settings", spSettings, "-", Event::SettingsLink, Sel::None, spNone, "-", false, ""},
    {"the link opens the settings over the editor", spEditTask, "-", Event::SettingsLink, Sel::A, spSettings,
     "-", true, "rules A"},
    {"the link from the rules editor", spRulesEditor, "-", Event::SettingsLink, Sel::None, spSettings, "-",
     true, "rules all"},
    {"the link from the attempts panel", spAttTask, "-", Event::SettingsLink, Sel::A, spSettings, "-", true,
     "rules A"},
};

// Two tasks and a routing over a recording host, fresh for every case.
class SidePanelRoutingTest : public ::testing::Test {
protected:
    // Both tasks are stored and have view rows, so by default TaskByUID finds them and
    // KeepSelected succeeds.
    SidePanelRoutingTest() {
        a.fTitle = u"A"_s;
        a.fUID = u"TSKA"_s;
        b.fTitle = u"B"_s;
        b.fUID = u"TSKB"_s;
        host.stored = {&a, &b};
        host.viewRows = {&a, &b};
    }

    QList<TZB_Task*> Tasks(Sel selection) {
        switch (selection) {
        case Sel::None:
            return {};
        case Sel::A:
            return {&a};
        case Sel::B:
            return {&b};
        case Sel::AB:
            return {&a, &b};
        }
        // Only reached for a value outside the enum.
        return {};
    }

    TZB_Task* TaskNamed(const char* name) {
        const QString text = QString::fromLatin1(name);
        // Any other name, including "-", gives nullptr, meaning no task.
        return text == u"A"_s ? &a : text == u"B"_s ? &b : nullptr;
    }

    // Reaches `panel` the way the user would, then forgets the steps it took.
    void Reach(TShowPanel panel) {
        // The several-tasks panel is reached through a selection change rather than ShowPanel;
        // spNone only sets the selection. The steps are cleared afterwards, so assertions see only
        // what the event does.
        host.selected = panel == spMultiTasks ? Tasks(Sel::AB) : Tasks(Sel::A);
        if (panel == spMultiTasks)
            routing.SelectionChanged();
        else if (panel != spNone)
            routing.ShowPanel(panel);
        ASSERT_EQ(routing.Panel(), panel);
        host.steps.clear();
    }

    // Each branch returns the void result of its call, and the switch names every Event.
    void Fire(Event event) {
        switch (event) {
        case Event::ShowEdit:
            return routing.ShowPanel(spEditTask);
        case Event::ShowAtt:
            return routing.ShowPanel(spAttTask);
        case Event::ShowSettings:
            return routing.ShowPanel(spSettings);
        case Event::ShowTrelloBoards:
            return routing.ShowPanel(spTrelloBoards);
        case Event::ShowRules:
            return routing.ShowPanel(spRulesEditor);
        case Event::ShowMulti:
            return routing.ShowPanel(spMultiTasks);
        case Event::HideByList:
            return routing.HidePanel(PanelCloser::TaskList);
        case Event::HideByOther:
            return routing.HidePanel(PanelCloser::Other);
        case Event::Selection:
            return routing.SelectionChanged();
        case Event::F2:
            return routing.EditTaskKey();
        case Event::SettingsLink:
            return routing.SettingsLinkClicked();
        }
    }

    TZB_Task a;
    TZB_Task b;
    RecordingPanelHost host;
    SidePanelRouting routing{host};
};

// Joins the fixture with a parameter, so each kCases row runs as its own test with a fresh host
// and routing.
class SidePanelRoutingTable : public SidePanelRoutingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SidePanelRoutingTable, PanelEventAndSelectionChooseThePanelTheTaskAndTheColumn) {
    const Case& c = GetParam();
    Reach(c.start);
    // "-" leaves the current task as Reach left it.
    if (QString::fromLatin1(c.pressed) != u"-"_s)
        routing.SetCurrentTask(TaskNamed(c.pressed));
    host.selected = Tasks(c.selection);
    // The dialog and closing flags are set only after Reach, so they affect the event and not how
    // the start panel was reached.
    host.dialogOpen = c.dialog;
    host.closing = c.closing;

    Fire(c.event);

    EXPECT_EQ(routing.Panel(), c.panel);
    EXPECT_EQ(HostName(routing.CurrentTask()), QString::fromLatin1(c.current));
    EXPECT_EQ(routing.ColumnVisible(), c.column);
    // On failure, this prints every recorded step, not only the rule steps.
    EXPECT_EQ(host.RuleSteps().join(u","_s), QString::fromLatin1(c.rules))
        << host.steps.join(u"; "_s).toStdString();
}

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes '_'. The cast to unsigned char keeps isalnum defined for bytes above 127.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* at = info.param.name; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SidePanelRoutingTable, ::testing::ValuesIn(kCases), CaseName);

// A's 3600 seconds plus B's 90 give 3690, and one of the two tasks is completed. The second
// SelectionChanged must add only a new counts step and no second open.
TEST_F(SidePanelRoutingTest, SeveralTasksFillTheCountersEveryTimeTheSelectionChanges) {
    a.fAllSec = 3600;
    b.fAllSec = 90;
    b.fCompleted = true;
    host.selected = Tasks(Sel::AB);
    routing.SelectionChanged();
    routing.SelectionChanged();
    // The column is closed while kept, then the panel opens with no task ("-"), then the counters
    // appear once per change.
    EXPECT_EQ(host.steps,
              (QStringList{u"close keep"_s, u"open 7 -"_s, u"counts 2 3690 1"_s, u"counts 2 3690 1"_s}))
        << "the panel opens once; its counters follow each change";
}

// The first selection opens the editor into a hidden column and scrolls the board to A. Switching
// to B refills an editor that is already open and must not scroll.
TEST_F(SidePanelRoutingTest, TheBoardScrollsToTheTaskOnlyWhenTheEditorOpensIntoAnEmptyColumn) {
    host.board = true;
    host.selected = Tasks(Sel::A);
    routing.SelectionChanged();
    host.selected = Tasks(Sel::B);
    routing.SelectionChanged();
    EXPECT_EQ(host.steps.filter(u"scroll"_s), QStringList{u"scroll A"_s});
}

// Runs every pair of start panel and target panel, each on its own host and routing so no state
// carries from one pair to the next. A and B are selected before the event, so several-tasks
// targets have a selection to show.
TEST_F(SidePanelRoutingTest, OpeningOnePanelFromAnotherNeverHidesTheColumnOnTheWay) {
    const TShowPanel from[] = {spEditTask,     spAttTask,     spSettings,
                               spTrelloBoards, spRulesEditor, spMultiTasks};
    const Event to[] = {Event::ShowAtt, Event::ShowSettings, Event::ShowTrelloBoards, Event::ShowRules,
                        Event::ShowMulti};
    for (TShowPanel start : from) {
        for (Event event : to) {
            SCOPED_TRACE(testing::Message() << int(start) << " -> " << int(event));
            // Only stored is set, so this host has no view rows; the pairs never touch
            // KeepSelected.
            RecordingPanelHost fresh;
            fresh.stored = {&a, &b};
            fresh.selected = start == spMultiTasks ? Tasks(Sel::AB) : Tasks(Sel::A);
            SidePanelRouting run(fresh);
            if (start == spMultiTasks)
                run.SelectionChanged();
            else
                run.ShowPanel(start);
            fresh.steps.clear();
            fresh.selected = Tasks(Sel::AB);
            switch (event) {
            case Event::ShowAtt:
                run.ShowPanel(spAttTask);
                break;
            case Event::ShowSettings:
                run.ShowPanel(spSettings);
                break;
            case Event::ShowTrelloBoards:
                run.ShowPanel(spTrelloBoards);
                break;
            case Event::ShowRules:
                run.ShowPanel(spRulesEditor);
                break;
            default:
                run.ShowPanel(spMultiTasks);
                break;
            }
            // A "close hide" step would mean the column went away between the two panels.
            EXPECT_FALSE(fresh.steps.contains(u"close hide"_s)) << fresh.steps.join(u"; "_s).toStdString();
            EXPECT_TRUE(run.ColumnVisible());
        }
    }
}

// The note goes to the task shown by the editor or the attempts panel, even when another task is
// current. Without such a panel it goes to the current task. Nothing opens when there is no
// current task, several tasks are selected, a dialog is open, or no list box holds the selection.
TEST_F(SidePanelRoutingTest, F4OpensTheNoteOfTheTaskShownElseOfTheCurrentTask) {
    const struct {
        const char* name;
        TShowPanel start; // reached with A selected
        const char* current;
        Sel selection;
        bool listBox;
        bool dialog;
        const char* note; // "" for none
    } cases[] = {
        {"the pressed task", spNone, "B", Sel::B, true, false, "note B"},
        {"no current task", spNone, "-", Sel::B, true, false, ""},
        {"several selected", spNone, "A", Sel::AB, true, false, ""},
        {"a dialog is open", spNone, "A", Sel::A, true, true, ""},
        {"no list box holds the selection", spNone, "A", Sel::A, false, false, ""},
        {"the editor's task, whatever is current", spEditTask, "B", Sel::A, true, false, "note A"},
        {"the editor's task with none current", spEditTask, "-", Sel::A, true, false, "note A"},
        {"the attempts panel's task", spAttTask, "B", Sel::B, true, false, "note A"},
        {"several selected under the editor", spEditTask, "A", Sel::AB, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.listBox = true;
        host.dialogOpen = false;
        // Closing first and resetting the flags makes each case independent of the one before;
        // Reach then clears the recorded steps.
        routing.HidePanel(PanelCloser::Other);
        Reach(c.start);
        routing.SetCurrentTask(TaskNamed(c.current));
        host.selected = Tasks(c.selection);
        host.listBox = c.listBox;
        host.dialogOpen = c.dialog;
        // The only step recorded after Reach is the note call, so the joined steps are either
        // "note <title>" or empty.
        routing.OpenNoteKey();
        EXPECT_EQ(host.steps.join(u","_s), QString::fromLatin1(c.note));
    }
}

// ForgetTask closes a panel only when the forgotten task is that panel's own task, and then runs
// no rules for it, since the task is going away.
TEST_F(SidePanelRoutingTest, ATaskGoingAwayClosesItsPanelWithoutItsRules) {
    Reach(spEditTask);
    routing.ForgetTask(&b);
    EXPECT_EQ(routing.Panel(), spEditTask) << "another task changes nothing";
    routing.ForgetTask(&a);
    EXPECT_EQ(routing.Panel(), spNone);
    EXPECT_EQ(routing.CurrentTask(), nullptr);
    EXPECT_FALSE(routing.ColumnVisible());
    EXPECT_TRUE(host.RuleSteps().isEmpty()) << host.steps.join(u"; "_s).toStdString();

    // After the attempts panel's task is forgotten, the editor it would return to is not reopened,
    // so no open step appears.
    Reach(spAttTask);
    routing.ForgetTask(&a);
    EXPECT_EQ(routing.Panel(), spNone) << "the editor behind the attempts stays closed";
    EXPECT_TRUE(host.steps.filter(u"open"_s).isEmpty());

    // A task that is only current, with no panel showing it, is cleared from the current slot as
    // well.
    routing.SetCurrentTask(&b);
    routing.ForgetTask(&b);
    EXPECT_EQ(routing.CurrentTask(), nullptr) << "a pressed task is forgotten too";

    // The panel's own task decides, whatever the current task has become.
    Reach(spEditTask);
    routing.SetCurrentTask(nullptr);
    routing.ForgetTask(&a);
    EXPECT_EQ(routing.Panel(), spNone) << "the editor on a task nothing selects closes as well";
    EXPECT_TRUE(host.RuleSteps().isEmpty()) << host.steps.join(u"; "_s).toStdString();
}

// Closing the editor runs rules only for the task it shows, never for the current one. The task is
// looked up again by UID, so a task missing from the store gets no rules. ShownTask is empty after
// each close.
TEST_F(SidePanelRoutingTest, ClosingTheEditorRunsTheRulesOfTheTaskItShowsOnly) {
    const struct {
        const char* name;
        const char* current; // the current task as the close comes
        bool shownGone;      // the shown task left the store behind the routing's back
        const char* rules;
    } cases[] = {
        {"the shown task is current", "A", false, "rules A"},
        {"another task is current", "B", false, "rules A"},
        {"none is current", "-", false, "rules A"},
        {"the shown task is gone", "B", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored on each iteration, because the last case takes A out of the store.
        host.stored = {&a, &b};
        Reach(spEditTask);
        routing.SetCurrentTask(TaskNamed(c.current));
        // Removes A from the store without telling the routing, so only the lookup at close time
        // can notice it has gone.
        if (c.shownGone)
            host.stored = {&b};
        routing.HidePanel(PanelCloser::Other);
        EXPECT_EQ(host.RuleSteps().join(u","_s), QString::fromLatin1(c.rules));
        EXPECT_EQ(routing.ShownTask(), nullptr);
    }
}

// After a press, the current task is the pressed one if it is still selected; otherwise it is
// another selected task, otherwise none. A press on a header or the empty area clears it, even
// with A selected.
TEST_F(SidePanelRoutingTest, APressLeavesTheCurrentTaskOnASelectedTask) {
    const struct {
        const char* name;
        const char* before;  // the current task before the press
        const char* pressed; // "-": a header or the empty area
        Sel selection;       // after the press
        const char* current;
    } cases[] = {
        {"a press selects its task", "-", "A", Sel::A, "A"},
        {"a Ctrl press adds its task", "B", "A", Sel::AB, "A"},
        {"a Ctrl press takes the pressed task off", "B", "A", Sel::B, "B"},
        {"a Ctrl press takes the current task off", "A", "A", Sel::B, "B"},
        {"a Ctrl press takes the last task off", "A", "A", Sel::None, "-"},
        {"a header or the empty area", "A", "-", Sel::A, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The routing carries over between cases, so each case sets its own current task first.
        routing.SetCurrentTask(TaskNamed(c.before));
        host.selected = Tasks(c.selection);
        routing.TaskPressed(TaskNamed(c.pressed));
        EXPECT_EQ(HostName(routing.CurrentTask()), QString::fromLatin1(c.current));
    }
}

// On ViewChanged, a task panel whose task lost its selection asks the host to keep that task
// selected. If the view has no row for it, the panel closes, with rules only for the editor and
// only if the task is still stored. The several-tasks panel follows what stayed selected: none
// closes it, one opens its editor, several refresh the counters.
TEST_F(SidePanelRoutingTest, ARebuildKeepsTheShownTaskSelectedOrClosesItsPanel) {
    const struct {
        const char* name;
        TShowPanel start;        // reached with A selected
        Sel selection;           // what the rebuild left selected
        QList<const char*> rows; // the tasks the rebuilt view has rows for
        bool aGone;
        TShowPanel panel;
        const char* current;
        const char* steps; // the steps after the rebuild, joined by "; "
    } cases[] = {
        {"the row is selected again", spEditTask, Sel::None, {"A", "B"}, false, spEditTask, "A", "keep A"},
        {"still selected, nothing to do", spEditTask, Sel::A, {"A", "B"}, false, spEditTask, "A", ""},
        {"no row for it: the editor closes with its rules",
         spEditTask,
         Sel::None,
         {"B"},
         false,
         spNone,
         "-",
         "keep A; rules A; close hide"},
        {"the task is gone: no rules", spEditTask, Sel::None, {"B"}, true, spNone, "-", "close hide"},
        {"the attempts panel keeps its task too",
         spAttTask,
         Sel::None,
         {"A"},
         false,
         spAttTask,
         "A",
         "keep A"},
        {"the attempts panel without a row closes alone",
         spAttTask,
         Sel::None,
         {},
         false,
         spNone,
         "-",
         "keep A; close hide"},
        {"several tasks, none left selected: their panel closes",
         spMultiTasks,
         Sel::None,
         {"A", "B"},
         false,
         spNone,
         "-",
         "close hide"},
        {"several tasks, one left selected: its editor",
         spMultiTasks,
         Sel::B,
         {"B"},
         false,
         spEditTask,
         "B",
         "close keep; open 1 B"},
        {"several tasks still selected: the counters follow",
         spMultiTasks,
         Sel::AB,
         {"A", "B"},
         false,
         spMultiTasks,
         "A",
         "counts 2 0 0"},
        {"no task panel: a current task no longer selected is forgotten",
         spSettings,
         Sel::None,
         {"A"},
         false,
         spSettings,
         "-",
         ""},
    };
    // Each case restores the store, closes, reaches its start panel and makes A current. It then
    // sets the selection and rows the rebuild left before calling ViewChanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.stored = {&a, &b};
        routing.HidePanel(PanelCloser::Other);
        Reach(c.start);
        routing.SetCurrentTask(&a);
        host.selected = Tasks(c.selection);
        host.viewRows.clear();
        for (const char* row : c.rows)
            host.viewRows.append(TaskNamed(row));
        // With A gone from the store, the editor closes without trying to keep A and without its
        // rules.
        if (c.aGone)
            host.stored = {&b};
        routing.ViewChanged();
        EXPECT_EQ(routing.Panel(), c.panel);
        EXPECT_EQ(HostName(routing.CurrentTask()), QString::fromLatin1(c.current));
        EXPECT_EQ(host.steps.join(u"; "_s), QString::fromLatin1(c.steps));
    }
}

// KeepSelected calls back into SelectionChanged, as a real selection would. That echo must neither
// close nor refill the editor, so OpenPanel runs only once.
TEST_F(SidePanelRoutingTest, TheSelectionTheRoutingAsksForMovesNoPanel) {
    // The host's selection of the kept row reports back as a change of selection.
    class EchoingHost final : public SidePanelHost {
    public:
        SidePanelRouting* routing = nullptr;
        TZB_Task* task = nullptr;
        QList<TZB_Task*> selected;
        int opened = 0;
        QList<TZB_Task*> SelectedTasks() const override { return selected; }
        bool HasCurrentListBox() const override { return true; }
        bool DialogOpen() const override { return false; }
        bool BoardInUse() const override { return false; }
        bool AppClosing() const override { return false; }
        // Only the one task set below is found; task must be set before the routing looks anything
        // up.
        TZB_Task* TaskByUID(const QString& uid) const override { return uid == task->fUID ? task : nullptr; }
        void OpenPanel(TShowPanel, TZB_Task*) override { ++opened; }
        void ClosePanels(bool) override {}
        void ApplyRulesToTask(TZB_Task*) override {}
        void ApplyRulesToAllTasks() override {}
        void ShowSeveralTasksCounts(const SeveralTasksCounts&) override {}
        void ScrollBoardToGroupOf(TZB_Task*) override {}
        void OpenNote(TZB_Task*) override {}
        bool KeepSelected(TZB_Task* kept) override {
            selected = {kept};
            routing->SelectionChanged();
            return true;
        }
    } echo;
    SidePanelRouting run(echo);
    // The host needs the routing pointer before ViewChanged can echo back through it.
    echo.routing = &run;
    echo.task = &a;
    echo.selected = {&a};
    run.ShowPanel(spEditTask);
    // Clearing the selection makes ViewChanged ask the host to keep A selected, which triggers the
    // echo.
    echo.selected.clear();
    run.ViewChanged();
    EXPECT_EQ(run.Panel(), spEditTask);
    EXPECT_EQ(echo.opened, 1) << "the editor is not filled again";
}

// While the editor closes, a rule on A can move A's row and report back through SelectionChanged
// or ViewChanged in the middle of the close. A's rules must still run exactly once. Once the close
// is done, the panel and current task must fit the rows and selection the move left.
TEST_F(SidePanelRoutingTest, RowsARuleMovesAsTheEditorClosesAreAnsweredOnceTheCloseIsDone) {
    // How the window reports the rule's move back: the list's rows change the selection, the
    // board's resync says the view changed.
    enum class Echo { Selection, View };
    const struct {
        const char* name;
        Event event;             // from the editor on A
        Sel selection;           // at the event
        Echo echo;               // while A's rules run
        QList<const char*> rows; // the rows the move leaves
        TShowPanel panel;
        const char* current;
    } cases[] = {
        {"the hide glyph, the row goes into a collapsed group",
         Event::HideByOther,
         Sel::A,
         Echo::Selection,
         {"B"},
         spNone,
         "-"},
        {"the hide glyph, the board resyncs without the card",
         Event::HideByOther,
         Sel::A,
         Echo::View,
         {"B"},
         spNone,
         "-"},
        {"the hide glyph, the board resyncs with the card",
         Event::HideByOther,
         Sel::A,
         Echo::View,
         {"A", "B"},
         spNone,
         "-"},
        {"the selection cleared", Event::Selection, Sel::None, Echo::Selection, {"B"}, spNone, "-"},
        {"the settings link", Event::SettingsLink, Sel::A, Echo::View, {"B"}, spSettings, "-"},
        {"the attempts link, the card still on the board",
         Event::ShowAtt,
         Sel::A,
         Echo::View,
         {"A", "B"},
         spAttTask,
         "A"},
        {"the attempts link, the row gone", Event::ShowAtt, Sel::A, Echo::Selection, {"B"}, spNone, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case closes, restores both rows and reaches the editor on A again, so no case
        // inherits the previous one's moved rows.
        routing.HidePanel(PanelCloser::Other);
        host.viewRows = {&a, &b};
        Reach(spEditTask);
        host.selected = Tasks(c.selection);
        // Installed after Reach, so it fires only during the event's own rule run. It captures c
        // by reference, which stays valid because the hook runs within this iteration.
        host.duringRules = [this, &c] {
            // The move leaves no selection behind: the list's row went, the board's cards were set anew.
            host.viewRows.clear();
            for (const char* row : c.rows)
                host.viewRows.append(TaskNamed(row));
            host.selected.clear();
            if (c.echo == Echo::Selection)
                routing.SelectionChanged();
            else
                routing.ViewChanged();
        };

        Fire(c.event);

        // Exactly one rule step: the echo arriving mid-close must not make the routing run A's
        // rules a second time.
        EXPECT_EQ(host.RuleSteps(), QStringList{u"rules A"_s}) << host.steps.join(u"; "_s).toStdString();
        EXPECT_EQ(routing.Panel(), c.panel);
        EXPECT_EQ(HostName(routing.CurrentTask()), QString::fromLatin1(c.current));
        // Whenever a current task remains, it must be among the selected tasks, as the press and
        // rebuild tests also require.
        if (TZB_Task* current = routing.CurrentTask()) {
            EXPECT_TRUE(host.selected.contains(current)) << "the current task is not selected";
        }
    }
}

} // namespace
