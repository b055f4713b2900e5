#include "ui/logic/list/ListDoubleClick.h"

#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include <gtest/gtest.h>

#include <QHash>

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

struct Step {
    enum Kind { Press, RightPress, Move, DoubleClick } kind;
    const TaskListEntry Fixture::*entry = nullptr;        // Press: the row hit; null for the empty area
    ListPressSpot spot = ListPressSpot::Row;              // Press
    const char* uid = "";                                 // Move: the task or group moved ("" none)
    bool group = false;                                   // Move: a group's header
    int row = -1;                                         // Move: its row now, -1 gone; DoubleClick: expected
    ListDoubleClickAct act = ListDoubleClickAct::Nothing; // DoubleClick: expected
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
};

INSTANTIATE_TEST_SUITE_P(ListDoubleClick, ListDoubleClickCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
