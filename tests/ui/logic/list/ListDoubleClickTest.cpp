#include "ui/logic/list/ListDoubleClick.h"

#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include <gtest/gtest.h>

#include <QHash>

#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The rows the list shows now, by task and by group; a step of a case may change them between the
// presses, as a rule, a sync or a scan does.
class FakeRows final : public ListRowsHost {
public:
    QHash<QString, int> tasks;
    QHash<QString, int> groups;
    int RowOfTask(const QString& uid) const override { return tasks.value(uid, -1); }
    int RowOfGroup(const QString& uid) const override { return groups.value(uid, -1); }
};

// Task "T1" and group "G1" share no identifier with each other's kind: "X" is both a task's and a
// group's, so a lookup of the wrong kind shows.
struct Fixture {
    TZB_Task t1, x;
    TZB_Group g1, gx;
    TaskListEntry taskRow{TaskListEntryKind::Task, &t1, nullptr, {}};
    TaskListEntry xRow{TaskListEntryKind::Task, &x, nullptr, {}};
    TaskListEntry header{TaskListEntryKind::GroupHeader, nullptr, &g1, {}};
    TaskListEntry xHeader{TaskListEntryKind::GroupHeader, nullptr, &gx, {}};
    TaskListEntry month{TaskListEntryKind::MonthHeader, nullptr, nullptr, u"2024, March"_s};
    Fixture() {
        t1.fUID = u"T1"_s;
        x.fUID = u"X"_s;
        g1.fUID = u"G1"_s;
        gx.fUID = u"X"_s;
    }
};

// The window's steps come before any widget's: a first press there, then maybe the list's own
// press; the second press of a platform double click, its double click and the release.
struct Step {
    enum Kind {
        Press,
        RightPress,
        Move,
        DoubleClick,
        WindowPress,
        WindowSecondPress,
        WindowDoubleClick,
        WindowRelease,
        Waits
    } kind;
    const TaskListEntry Fixture::*entry = nullptr;        // Press: the row hit; null for the empty area
    ListPressSpot spot = ListPressSpot::Row;              // Press
    const char* uid = "";                                 // Move: the task or group moved ("" none)
    bool group = false;                                   // Move: a group's header
    int row = -1;                                         // Move: its row now, -1 gone; DoubleClick: expected
    ListDoubleClickAct act = ListDoubleClickAct::Nothing; // DoubleClick: expected
    bool taken = false; // the window's steps and Waits: expected, taken from the widgets / waiting
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

Step Press(const TaskListEntry Fixture::*entry, ListPressSpot spot = ListPressSpot::Row) {
    return {Step::Press, entry, spot};
}
Step Empty() {
    return {Step::Press};
}
Step Right() {
    return {Step::RightPress};
}
Step MoveTask(const char* uid, int row) {
    return {Step::Move, nullptr, ListPressSpot::Row, uid, false, row};
}
Step MoveGroup(const char* uid, int row) {
    return {Step::Move, nullptr, ListPressSpot::Row, uid, true, row};
}
Step Twice(ListDoubleClickAct act, int row) {
    return {Step::DoubleClick, nullptr, ListPressSpot::Row, "", false, row, act};
}
Step TwiceNothing() {
    return Twice(ListDoubleClickAct::Nothing, -1);
}
Step WindowFirst() {
    return {Step::WindowPress};
}
Step WindowSecond(bool taken) {
    return {.kind = Step::WindowSecondPress, .taken = taken};
}
Step WindowTwice(ListDoubleClickAct act, int row) {
    return {.kind = Step::WindowDoubleClick, .row = row, .act = act, .taken = true};
}
Step WindowTwiceUntaken() {
    return {.kind = Step::WindowDoubleClick};
}
Step WindowRelease(bool taken) {
    return {.kind = Step::WindowRelease, .taken = taken};
}
Step Waits(bool waiting) {
    return {.kind = Step::Waits, .taken = waiting};
}

class ListDoubleClickCases : public ::testing::TestWithParam<Case> {};

TEST_P(ListDoubleClickCases, ActOnTheRowTheFirstPressHit) {
    Fixture rows;
    FakeRows now;
    // At the first press: the header on row 0, the task on row 1, the other two below.
    now.groups = {{u"G1"_s, 0}, {u"X"_s, 3}};
    now.tasks = {{u"T1"_s, 1}, {u"X"_s, 2}};
    ListDoubleClick clicks;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::Press:
            clicks.Pressed(step.entry ? &(rows.*step.entry) : nullptr, step.spot);
            break;
        case Step::RightPress:
            clicks.Forget();
            break;
        case Step::Move:
            if (step.group)
                now.groups[QString::fromLatin1(step.uid)] = step.row;
            else
                now.tasks[QString::fromLatin1(step.uid)] = step.row;
            break;
        case Step::DoubleClick: {
            const ListDoubleClickTarget target = clicks.DoubleClicked(now);
            EXPECT_EQ(int(target.act), int(step.act));
            EXPECT_EQ(target.row, step.row);
            break;
        }
        case Step::WindowPress:
            EXPECT_FALSE(clicks.WindowPressed(false)) << "a first press is the widgets'";
            break;
        case Step::WindowSecondPress:
            EXPECT_EQ(clicks.WindowPressed(true), step.taken) << "the second press";
            break;
        case Step::WindowDoubleClick: {
            const std::optional<ListDoubleClickTarget> target = clicks.WindowDoubleClicked(now);
            ASSERT_EQ(target.has_value(), step.taken) << "the double click";
            if (target) {
                EXPECT_EQ(int(target->act), int(step.act));
                EXPECT_EQ(target->row, step.row);
            }
            break;
        }
        case Step::WindowRelease:
            EXPECT_EQ(clicks.WindowReleased(), step.taken) << "the release";
            break;
        case Step::Waits:
            EXPECT_EQ(clicks.Waiting(), step.taken);
            break;
        }
    }
}

using Act = ListDoubleClickAct;

const Case kCases[] = {
    {"TaskRowRunsWhereItStands", {Press(&Fixture::taskRow), Twice(Act::RunOrStop, 1)}},
    {"TaskRowMovedDownRunsThere",
     {Press(&Fixture::taskRow), MoveTask("T1", 2), MoveTask("X", 1), Twice(Act::RunOrStop, 2)}},
    {"HeaderMovedDownTogglesThere",
     {Press(&Fixture::header), MoveGroup("G1", 1), MoveTask("T1", 0), Twice(Act::ToggleSection, 1)}},
    {"TaskRowGoneDoesNothing", {Press(&Fixture::taskRow), MoveTask("T1", -1), TwiceNothing()}},
    {"HeaderGoneDoesNothing", {Press(&Fixture::header), MoveGroup("G1", -1), TwiceNothing()}},
    {"TaskLookedUpAmongTasks",
     {Press(&Fixture::xRow), MoveGroup("X", 0), MoveTask("X", 4), Twice(Act::RunOrStop, 4)}},
    {"GroupLookedUpAmongGroups",
     {Press(&Fixture::xHeader), MoveTask("X", 0), MoveGroup("X", 5), Twice(Act::ToggleSection, 5)}},
    {"StarIsClickedAgainWhereItMoved",
     {Press(&Fixture::taskRow, ListPressSpot::Star), MoveTask("T1", 3), Twice(Act::Star, 3)}},
    {"HeaderArrowTogglesOnceByItsClick", {Press(&Fixture::header, ListPressSpot::Arrow), TwiceNothing()}},
    {"EmptyAreaDoesNothing", {Empty(), MoveTask("T1", 0), TwiceNothing()}},
    {"MonthHeaderDoesNothing", {Press(&Fixture::month), TwiceNothing()}},
    {"NoPressDoesNothing", {TwiceNothing()}},
    {"OneDoubleClickPerPress", {Press(&Fixture::taskRow), Twice(Act::RunOrStop, 1), TwiceNothing()}},
    {"TheLastPressCounts", {Press(&Fixture::taskRow), Press(&Fixture::header), Twice(Act::ToggleSection, 0)}},
    {"AnEmptyPressEndsTheEarlierOne", {Press(&Fixture::taskRow), Empty(), TwiceNothing()}},
    {"ARightPressEndsTheEarlierOne", {Press(&Fixture::header), Right(), TwiceNothing()}},
    // The first press opened the side panel under the pointer: the second lands on it.
    {"ASecondPressAnywhereIsTheTaskRowsDoubleClick",
     {Waits(false), WindowFirst(), Press(&Fixture::taskRow), Waits(true), WindowRelease(false),
      WindowSecond(true), WindowTwice(Act::RunOrStop, 1), Waits(true), WindowRelease(true), Waits(false),
      WindowRelease(false)}},
    {"ASecondPressAnywhereIsTheHeadersDoubleClick",
     {WindowFirst(), Press(&Fixture::header), WindowRelease(false), MoveGroup("G1", 2), WindowSecond(true),
      WindowTwice(Act::ToggleSection, 2), WindowRelease(true)}},
    {"ASecondPressAnywhereClicksTheStarAgain",
     {WindowFirst(), Press(&Fixture::taskRow, ListPressSpot::Star), WindowSecond(true),
      WindowTwice(Act::Star, 1), WindowRelease(true)}},
    // The user aimed at the row: what stands there now must not have the click.
    {"ASecondPressForARowGoneIsTakenAndDoesNothing",
     {WindowFirst(), Press(&Fixture::taskRow), MoveTask("T1", -1), WindowSecond(true),
      WindowTwice(Act::Nothing, -1), WindowRelease(true), Waits(false)}},
    {"ASecondPressAfterTheArrowIsTheWidgets",
     {WindowFirst(), Press(&Fixture::header, ListPressSpot::Arrow), Waits(false), WindowSecond(false),
      WindowTwiceUntaken(), WindowRelease(false)}},
    {"ASecondPressAfterTheEmptyAreaIsTheWidgets",
     {WindowFirst(), Empty(), WindowSecond(false), WindowTwiceUntaken(), WindowRelease(false)}},
    {"ASecondPressAfterAFirstOneElsewhereIsTheWidgets",
     {WindowFirst(), Press(&Fixture::taskRow), WindowRelease(false), WindowFirst(), Waits(false),
      WindowSecond(false), WindowTwiceUntaken(), WindowRelease(false)}},
    {"ASecondPressAfterARightPressIsTheWidgets",
     {WindowFirst(), Press(&Fixture::taskRow), Right(), WindowSecond(false), WindowTwiceUntaken()}},
    {"TheListsOwnDoubleClickAndTheWindowsShareOneTurn",
     {Press(&Fixture::taskRow), WindowSecond(true), WindowTwice(Act::RunOrStop, 1), TwiceNothing()}},
    {"AThirdPressIsTheWidgets",
     {Press(&Fixture::taskRow), WindowSecond(true), WindowTwice(Act::RunOrStop, 1), WindowRelease(true),
      WindowFirst(), WindowSecond(false), WindowTwiceUntaken(), WindowRelease(false)}},
};

INSTANTIATE_TEST_SUITE_P(ListDoubleClick, ListDoubleClickCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
