/*
 * Turns the dialog layer's outcome, read from the shared dialog-state globals, into calls on the
 * effects object, and tells the caller what the layer does next. Dispatch first runs the steps
 * that need the result object, then handles a refused unreadable database, then the remaining
 * kinds in KindInTurn, and last a return to the report. DialogResultObject is a variant, and
 * ObjectAs takes one pointer type out of it.
 */
#include "ui/logic/DialogDispatcher.h"

#include "ui/logic/DialogEffects.h"
#include "ui/logic/DialogState.h"

#include <variant>

namespace {

// The dialog kinds the dispatcher acts on.
enum Kind {
    kindLimits = 22,
    kindReset = 23,
    kindUnreadableDatabase = 24,
    kindAttempt = 27,
    kindRestore = 31,
    kindDeleteTasks = 32,
    kindCompleteRepeating = 33,
    kindMoveAttempt = 36,
    kindDatabaseService = 37,
    kindLabelPattern = 38,
    kindGroup = 39,
    kindMoveToGroup = 44,
    kindLimitsOfSelected = 45,
};

// The DialogReturnMode value that brings the report back once this dialog is done.
constexpr int kReturnToReport = 1;
// One character per base label; a result of any other length changes no labels.
constexpr int kLabelPatternLength = 10;

// Answers null both when the variant holds another type and when it holds a null pointer of this
// type.
template <typename T> T ObjectAs() {
    const T* held = std::get_if<T>(&DialogResultObject);
    return held ? *held : nullptr;
}

bool AnsweredYes() {
    // Only the question's first button leaves exactly this text.
    return DialogResultText == DialogYes;
}

} // namespace

DialogAfter DialogDispatcher::Dispatch() {
    // The kinds are exclusive: of the steps before the kinds in turn at most one acts, and the
    // layer then closes as usual.
    if (DialogKind == kindMoveToGroup && DialogResultOK) {
        if (TZB_Group* group = ObjectAs<TZB_Group*>())
            effects_.MoveSelectedToGroup(group);
    }
    if (DialogKind == kindGroup && DialogResultOK)
        GroupPage();
    if (DialogKind == kindLabelPattern && DialogResultOK && DialogResultText.size() == kLabelPatternLength)
        effects_.ApplyLabelPattern(DialogResultText);
    if (DialogKind == kindMoveAttempt) {
        if (TZB_Task* target = ObjectAs<TZB_Task*>())
            effects_.MoveAttemptTo(target);
    }

    // A yes does not end the program here; it falls through to KindInTurn, which replaces the
    // database.
    if (DialogKind == kindUnreadableDatabase && !AnsweredYes()) {
        // The program ends at once; nothing after this may run.
        effects_.EndProgramWithoutSaving();
        return DialogAfter::KeepOpen;
    }
    KindInTurn();

    // The mode is cleared before the report reopens, so the dialog after it closes the layer as
    // usual.
    if (DialogReturnMode == kReturnToReport) {
        DialogReturnMode = 0;
        effects_.ShowReportAgain();
        return DialogAfter::Reopened;
    }
    return DialogAfter::CloseLayer;
}

// Three cases, in this order: group the selected tasks, create an empty group when no object came
// with the dialog, else change the group held in the result object.
void DialogDispatcher::GroupPage() {
    if (DialogGroupSelected) {
        effects_.CreateGroupFromSelection(DialogResultText, DialogResultText2, DialogGroupClosedOnStart);
        return;
    }
    if (!HasDialogObject(DialogResultObject)) {
        effects_.CreateGroup(DialogResultText, DialogResultText2, DialogGroupClosedOnStart);
        return;
    }
    if (TZB_Group* group = ObjectAs<TZB_Group*>())
        effects_.ChangeGroup(group, DialogResultText, DialogResultText2, DialogGroupClosedOnStart);
}

void DialogDispatcher::KindInTurn() {
    switch (DialogKind) {
    case kindLimits:
    case kindLimitsOfSelected:
        if (DialogResultOK)
            effects_.SetLimitsAndPlan(DialogKind == kindLimitsOfSelected, DialogResultPlanDT,
                                      DialogResultInt);
        break;
    case kindReset:
        if (AnsweredYes())
            effects_.ResetAllData();
        break;
    case kindRestore:
        if (!DialogResultText.isEmpty())
            effects_.RestoreFromArchive(DialogResultText);
        break;
    case kindAttempt:
        if (DialogResultOK)
            effects_.SaveAttempt(DialogResultDate, DialogResultTime, DialogResultInt);
        break;
    case kindDatabaseService:
        if (AnsweredYes())
            effects_.RunDatabaseService();
        break;
    case kindDeleteTasks:
        if (AnsweredYes())
            effects_.DeleteSelectedTasks();
        break;
    case kindCompleteRepeating:
        if (AnsweredYes())
            effects_.CompleteRepeatingTask();
        break;
    case kindUnreadableDatabase:
        effects_.ReplaceUnreadableDatabase();
        break;
    default:
        // Kind 0 and the kinds whose page acts itself (25, 26, 28, 35) only close.
        break;
    }
}
