#pragma once

#include "ui/logic/list/TaskListEntry.h"

#include <QString>

// Where on its row a press in the task list landed: a task's star and a group header's arrow take
// clicks of their own.
enum class ListPressSpot { Row, Star, Arrow };

// What a double click in the task list does.
enum class ListDoubleClickAct {
    Nothing,       // the first press hit no task or header, or a header's arrow, or its row is gone
    RunOrStop,     // run or stop the task
    ToggleSection, // fold or unfold the group's section
    Star,          // a second click on the task's star
};

struct ListDoubleClickTarget {
    ListDoubleClickAct act = ListDoubleClickAct::Nothing;
    int row = -1; // where the task's row or the group's header is now
};

// Where the task list shows a task's row or a group's header now.
class ListRowsHost {
public:
    virtual ~ListRowsHost() = default;
    // -1 when no row shows it, also when nothing has that identifier any more.
    virtual int RowOfTask(const QString& uid) const = 0;
    virtual int RowOfGroup(const QString& uid) const = 0;
};

// A double click in the task list belongs to the row its first press hit. The platform sends it
// in place of the second press, at the pointer; by then the first press may have moved the rows
// under the pointer (the editor it closed ran a rule that moved a task), or a sync or a scan did.
// So the pressed row is noted by its task or group and found again; a row that is gone by then
// takes no double click.
class ListDoubleClick {
public:
    // A left press on `entry` (null: the empty area), at `spot` of its row.
    void Pressed(const TaskListEntry* entry, ListPressSpot spot);
    // A press of another button: no double click of the left one follows it.
    void Forget();
    // The platform's double click: what it does, and to which row. It ends the pressed row's
    // turn, so a double click without a press of its own does nothing.
    ListDoubleClickTarget DoubleClicked(const ListRowsHost& rows);

private:
    ListDoubleClickAct act_ = ListDoubleClickAct::Nothing;
    bool task_ = false; // the identifier is a task's, else a group's
    QString uid_;
};
