#pragma once

#include "ui/logic/list/TaskListEntry.h"

#include <QString>

#include <optional>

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
//
// The first press may also open the side panel, which narrows the list: the second press then
// lands on the panel. The window sees every press before its widgets do, so it hands its own
// presses here: a first press ends the noted row's turn (the list notes it again when it is the
// list's), and the second press of a platform double click, within its time and distance of a
// noted row's press, is that row's wherever it lands. No widget may have that press, nor its
// double click and release.
class ListDoubleClick {
public:
    // A left press on `entry` (null: the empty area), at `spot` of its row.
    void Pressed(const TaskListEntry* entry, ListPressSpot spot);
    // A press of another button: no double click of the left one follows it.
    void Forget();
    // The platform's double click: what it does, and to which row. It ends the pressed row's
    // turn, so a double click without a press of its own does nothing.
    ListDoubleClickTarget DoubleClicked(const ListRowsHost& rows);

    // The window's left press, before any widget has it; `secondOfDouble` when the platform makes
    // it the second press of a double click. True when the row takes it from the widgets.
    bool WindowPressed(bool secondOfDouble);
    // The window's double click: when the row took its press, what it does and to which row;
    // empty when the widget under the pointer has it.
    std::optional<ListDoubleClickTarget> WindowDoubleClicked(const ListRowsHost& rows);
    // The window's left release: true when it ends a double click the row took.
    bool WindowReleased();
    // A row waits for its second press, or a double click it took for its release: the window's
    // presses and releases matter only then.
    bool Waiting() const;

private:
    ListDoubleClickAct act_ = ListDoubleClickAct::Nothing;
    bool task_ = false; // the identifier is a task's, else a group's
    QString uid_;
    bool taken_ = false; // the row took the second press; its release is the row's too
};
