/*
 * Decides how the attempts menu looks over a row and carries out a pressed button. Ignoring is
 * done here on the spot; adding, editing and moving are handed to the host, which opens the
 * matching page.
 */
#include "ui/logic/panels/AttemptMenu.h"

#include "core/tasks/Attempt.h"
#include "lang/LangTexts.h"
#include "ui/logic/panels/AttemptChange.h"
#include "ui/logic/panels/AttemptsPanelHost.h"

AttemptMenuState AttemptMenuFor(const TZB_Attempt* target) {
    AttemptMenuState state;
    state.editEnabled = target != nullptr;
    state.ignoreEnabled = target != nullptr;
    state.moveEnabled = target != nullptr;
    // A null target counts as not ignored, so the button then offers ignoring, with the ignore
    // image.
    const bool ignored = target && target->bDeleted;
    state.ignoreHint = ignored ? lng_frmMain_TaskAttEnable : lng_frmMain_TaskAttDisable;
    state.ignoreImage = ignored ? AttemptImages::Consider : AttemptImages::Ignore;
    return state;
}

void RunAttemptMenuEntry(AttemptMenuEntry entry, TZB_Task* task, TZB_Attempt* attempt,
                         AttemptsPanelHost& host, DateTime now) {
    if (!task)
        return;
    // Adding needs only the task; the selected attempt is not looked at.
    if (entry == AttemptMenuEntry::AddNew) {
        host.OpenAttemptEditor(*task, nullptr);
        return;
    }
    if (!attempt)
        return;
    switch (entry) {
    case AttemptMenuEntry::EditData:
        host.OpenAttemptEditor(*task, attempt);
        break;
    case AttemptMenuEntry::IgnoreToggle:
        ToggleAttemptIgnored(*task, *attempt, now);
        // The host hears of the change only after it is stored, so the task's row and today's
        // total read the new flag.
        host.AttemptCountChanged(*task);
        break;
    case AttemptMenuEntry::MoveTo:
        host.ChooseMoveTarget(*task, *attempt);
        break;
    // This entry is handled before the switch; it is listed here so that every entry is named.
    case AttemptMenuEntry::AddNew:
        break;
    }
}
