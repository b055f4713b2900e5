#include "ui/logic/panels/SidePanelRouting.h"

#include "core/tasks/Task.h"

#include <QStringList>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RecordingPanelHost final : public SidePanelHost {
public:
    QList<TZB_Task*> selected;
    bool listBox = true;
    bool dialogOpen = false;
    bool board = false;
    bool closing = false;
    QStringList steps;

    QList<TZB_Task*> SelectedTasks() const override { return selected; }
    bool HasCurrentListBox() const override { return listBox; }
    bool DialogOpen() const override { return dialogOpen; }
    bool BoardInUse() const override { return board; }
    bool AppClosing() const override { return closing; }

    void OpenPanel(TShowPanel panel, TZB_Task* task) override {
        steps.append(u"open %1 %2"_s.arg(int(panel)).arg(Name(task)));
    }
    void ClosePanels(bool keepColumn) override {
        steps.append(keepColumn ? u"close keep"_s : u"close hide"_s);
    }
    void ApplyRulesToTask(TZB_Task* task) override { steps.append(u"rules "_s + Name(task)); }
    void ApplyRulesToAllTasks() override { steps.append(u"rules all"_s); }
    void ShowSeveralTasksCounts(const SeveralTasksCounts& counts) override {
        steps.append(u"counts %1 %2 %3"_s.arg(counts.count).arg(counts.seconds).arg(counts.completed));
    }
    void ScrollBoardToGroupOf(TZB_Task* task) override { steps.append(u"scroll "_s + Name(task)); }
    void OpenNote(TZB_Task* task) override { steps.append(u"note "_s + Name(task)); }

    static QString Name(const TZB_Task* task) { return task ? task->fTitle : u"-"_s; }

    QStringList RuleSteps() const { return steps.filter(u"rules"_s); }
};

QString HostName(const TZB_Task* task) {
    return RecordingPanelHost::Name(task);
}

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

enum class Sel { None, A, B, AB };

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
    {"attempts without a selection", spEditTask, "-", Event::ShowAtt, Sel::None, spNone, "-", false,
     "rules A"},
    {"attempts shown again", spAttTask, "-", Event::ShowAtt, Sel::B, spAttTask, "B", true, ""},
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
    SidePanelRoutingTest() {
        a.fTitle = u"A"_s;
        b.fTitle = u"B"_s;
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
        return {};
    }

    TZB_Task* TaskNamed(const char* name) {
        const QString text = QString::fromLatin1(name);
        return text == u"A"_s ? &a : text == u"B"_s ? &b : nullptr;
    }

    // Reaches `panel` the way the user would, then forgets the steps it took.
    void Reach(TShowPanel panel) {
        host.selected = panel == spMultiTasks ? Tasks(Sel::AB) : Tasks(Sel::A);
        if (panel == spMultiTasks)
            routing.SelectionChanged();
        else if (panel != spNone)
            routing.ShowPanel(panel);
        ASSERT_EQ(routing.Panel(), panel);
        host.steps.clear();
    }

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

class SidePanelRoutingTable : public SidePanelRoutingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SidePanelRoutingTable, PanelEventAndSelectionChooseThePanelTheTaskAndTheColumn) {
    const Case& c = GetParam();
    Reach(c.start);
    if (QString::fromLatin1(c.pressed) != u"-"_s)
        routing.SetCurrentTask(TaskNamed(c.pressed));
    host.selected = Tasks(c.selection);
    host.dialogOpen = c.dialog;
    host.closing = c.closing;

    Fire(c.event);

    EXPECT_EQ(routing.Panel(), c.panel);
    EXPECT_EQ(HostName(routing.CurrentTask()), QString::fromLatin1(c.current));
    EXPECT_EQ(routing.ColumnVisible(), c.column);
    EXPECT_EQ(host.RuleSteps().join(u","_s), QString::fromLatin1(c.rules))
        << host.steps.join(u"; "_s).toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* at = info.param.name; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SidePanelRoutingTable, ::testing::ValuesIn(kCases), CaseName);

TEST_F(SidePanelRoutingTest, SeveralTasksFillTheCountersEveryTimeTheSelectionChanges) {
    a.fAllSec = 3600;
    b.fAllSec = 90;
    b.fCompleted = true;
    host.selected = Tasks(Sel::AB);
    routing.SelectionChanged();
    routing.SelectionChanged();
    EXPECT_EQ(host.steps,
              (QStringList{u"close keep"_s, u"open 7 -"_s, u"counts 2 3690 1"_s, u"counts 2 3690 1"_s}))
        << "the panel opens once; its counters follow each change";
}

TEST_F(SidePanelRoutingTest, TheBoardScrollsToTheTaskOnlyWhenTheEditorOpensIntoAnEmptyColumn) {
    host.board = true;
    host.selected = Tasks(Sel::A);
    routing.SelectionChanged();
    host.selected = Tasks(Sel::B);
    routing.SelectionChanged();
    EXPECT_EQ(host.steps.filter(u"scroll"_s), QStringList{u"scroll A"_s});
}

TEST_F(SidePanelRoutingTest, OpeningOnePanelFromAnotherNeverHidesTheColumnOnTheWay) {
    const TShowPanel from[] = {spEditTask,     spAttTask,     spSettings,
                               spTrelloBoards, spRulesEditor, spMultiTasks};
    const Event to[] = {Event::ShowAtt, Event::ShowSettings, Event::ShowTrelloBoards, Event::ShowRules,
                        Event::ShowMulti};
    for (TShowPanel start : from) {
        for (Event event : to) {
            SCOPED_TRACE(testing::Message() << int(start) << " -> " << int(event));
            RecordingPanelHost fresh;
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
            EXPECT_FALSE(fresh.steps.contains(u"close hide"_s)) << fresh.steps.join(u"; "_s).toStdString();
            EXPECT_TRUE(run.ColumnVisible());
        }
    }
}

TEST_F(SidePanelRoutingTest, F4OpensTheNoteOfTheCurrentTaskOnly) {
    const struct {
        const char* name;
        const char* current;
        Sel selection;
        bool listBox;
        bool dialog;
        const char* note; // "" for none
    } cases[] = {
        {"the pressed task", "B", Sel::B, true, false, "note B"},
        {"no current task", "-", Sel::B, true, false, ""},
        {"several selected", "A", Sel::AB, true, false, ""},
        {"a dialog is open", "A", Sel::A, true, true, ""},
        {"no list box holds the selection", "A", Sel::A, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.steps.clear();
        routing.SetCurrentTask(TaskNamed(c.current));
        host.selected = Tasks(c.selection);
        host.listBox = c.listBox;
        host.dialogOpen = c.dialog;
        routing.OpenNoteKey();
        EXPECT_EQ(host.steps.join(u","_s), QString::fromLatin1(c.note));
    }
}

TEST_F(SidePanelRoutingTest, ATaskGoingAwayClosesItsPanelWithoutItsRules) {
    Reach(spEditTask);
    routing.ForgetTask(&b);
    EXPECT_EQ(routing.Panel(), spEditTask) << "another task changes nothing";
    routing.ForgetTask(&a);
    EXPECT_EQ(routing.Panel(), spNone);
    EXPECT_EQ(routing.CurrentTask(), nullptr);
    EXPECT_FALSE(routing.ColumnVisible());
    EXPECT_TRUE(host.RuleSteps().isEmpty()) << host.steps.join(u"; "_s).toStdString();

    Reach(spAttTask);
    routing.ForgetTask(&a);
    EXPECT_EQ(routing.Panel(), spNone) << "the editor behind the attempts stays closed";
    EXPECT_TRUE(host.steps.filter(u"open"_s).isEmpty());

    routing.SetCurrentTask(&b);
    routing.ForgetTask(&b);
    EXPECT_EQ(routing.CurrentTask(), nullptr) << "a pressed task is forgotten too";
}

} // namespace
