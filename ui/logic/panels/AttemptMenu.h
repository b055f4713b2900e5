#pragma once

#include "lang/DateTime.h"
#include "ui/logic/panels/AttemptRows.h"

#include <QString>

class AttemptsPanelHost;
class TZB_Attempt;
class TZB_Task;

// The four buttons of the attempts menu, left to right.
enum class AttemptMenuEntry { AddNew, EditData, IgnoreToggle, MoveTo };

// How the menu looks over a row: "Add new attempt" is always enabled, the others only over an
// attempt, whose ignored flag decides what the ignore button says and shows.
struct AttemptMenuState {
    bool editEnabled = false;
    bool ignoreEnabled = false;
    bool moveEnabled = false;
    QString ignoreHint;
    int ignoreImage = AttemptImages::Ignore;
};

// `target` is the attempt of the row under the pointer; null over a header or an empty area.
AttemptMenuState AttemptMenuFor(const TZB_Attempt* target);

// The menu's button `entry` for `attempt` (the selected one, or null) of `task`, the task the
// panel shows. Nothing without a task, and nothing but "Add new attempt" without an attempt.
// Ignoring is done here, through the task's change request, at `now`; the rest is the host's.
void RunAttemptMenuEntry(AttemptMenuEntry entry, TZB_Task* task, TZB_Attempt* attempt,
                         AttemptsPanelHost& host, DateTime now);
