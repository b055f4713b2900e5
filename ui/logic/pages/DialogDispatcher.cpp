/*
 * Carries out the effect of a dialog page that has just closed. Dispatch reads the shared dialog
 * state in a fixed order: steps for selection-wide choices, group pages and label patterns, early
 * returns that bring back the charts, mass-replace or report page, then one switch over the
 * remaining kinds. Every effect goes through the DialogEffects interface, so the window or a test
 * decides what it does. A return mode is cleared before the page it names is reopened.
 */
#include "ui/logic/pages/DialogDispatcher.h"

#include "core/tasks/Category.h"
#include "core/tasks/Group.h"
#include "ui/logic/pages/DialogEffects.h"
#include "ui/logic/pages/DialogState.h"

#include <utility>
#include <variant>

namespace {

// Return modes set while a nested chooser is open; 2 to 5 belong to the mass-replace page.
constexpr int kReturnToReport = 1;
constexpr int kReturnToChartsClient = 6;
constexpr int kReturnToChartsCategory = 7;
constexpr int kFirstMassReplaceReturn = 2;
constexpr int kLastMassReplaceReturn = 5;
// One flag per base colour label; a result of any other length is ignored.
constexpr int kLabelPatternLength = 10;

// T is one of the variant's pointer alternatives; any other held alternative, or none, gives
// nullptr.
template <typename T> T ObjectAs() {
    const T* held = std::get_if<T>(&DialogResultObject);
    return held ? *held : nullptr;
}

QString ChosenUid() {
    // Empty when the chooser closed without a choice; some effects read that as keeping the
    // earlier value.
    return DialogResultCatCli ? DialogResultCatCli->fUID : QString();
}

// The identifier a combo page chose: a group's or a Trello board's, list's or label's.
QString ChosenObjectUid() {
    if (const auto* group = std::get_if<TZB_Group*>(&DialogResultObject); group && *group)
        return (*group)->fUID;
    if (const auto* record = std::get_if<TZB_SimpleUID>(&DialogResultObject))
        return record->UID;
    return {};
}

bool AnsweredYes() {
    // Only the question's first button leaves exactly this text.
    return DialogResultText == DialogYes;
}

} // namespace

DialogAfter DialogDispatcher::Dispatch() {
    // The kinds are exclusive: of the steps before the kinds in turn at most one acts, and the
    // layer then closes as usual.
    if ((DialogKind == DialogKinds::SelectedTasksClient ||
         DialogKind == DialogKinds::SelectedTasksCategory) &&
        DialogResultCatCli)
        effects_.SetClientOrCategory(true, DialogKind == DialogKinds::SelectedTasksClient, ChosenUid());
    // Only a confirmed page moves the tasks, and only when the chosen object is a group.
    if (DialogKind == DialogKinds::MoveToGroup && DialogResultOK) {
        if (TZB_Group* group = ObjectAs<TZB_Group*>())
            effects_.MoveSelectedToGroup(group);
    }
    if (DialogKind == DialogKinds::Group && DialogResultOK)
        GroupPage();
    // Checked before the kind switch and left with an early return, so the chooser's own kind case
    // never also acts on the charts chooser's result.
    if (DialogReturnMode == kReturnToChartsClient || DialogReturnMode == kReturnToChartsCategory) {
        const bool client = DialogReturnMode == kReturnToChartsClient;
        // Cleared first, so a later dispatch does not take this return again.
        DialogReturnMode = 0;
        effects_.ShowChartsAgain(client, ChosenUid());
        return DialogAfter::Reopened;
    }
    if (DialogKind == DialogKinds::LabelPattern && DialogResultOK &&
        DialogResultText.size() == kLabelPatternLength)
        effects_.ApplyLabelPattern(DialogResultText);
    // Acts without a confirmation flag: only a task held in the result moves the attempt.
    if (DialogKind == DialogKinds::MoveAttempt) {
        if (TZB_Task* target = ObjectAs<TZB_Task*>())
            effects_.MoveAttemptTo(target);
    }

    if (DialogReturnMode >= kFirstMassReplaceReturn && DialogReturnMode <= kLastMassReplaceReturn) {
        // Reads the mode and clears it in one step, so the effect gets the mode while the state
        // already shows no nested chooser.
        const int mode = std::exchange(DialogReturnMode, 0);
        effects_.ReturnToMassReplace(mode, ChosenUid());
        return DialogAfter::Reopened;
    }

    // A "Yes" goes on to the kind switch, which replaces the database; any other answer ends here.
    if (DialogKind == DialogKinds::UnreadableDatabase && !AnsweredYes()) {
        // The program ends at once; nothing after this may run.
        effects_.EndProgramWithoutSaving();
        return DialogAfter::KeepOpen;
    }
    KindInTurn();

    // Comes after the kind switch, so the report's client or category is set before the report
    // page is shown again.
    if (DialogReturnMode == kReturnToReport) {
        DialogReturnMode = 0;
        effects_.ShowReportAgain();
        return DialogAfter::Reopened;
    }
    return DialogAfter::CloseLayer;
}

// A page opened for selected tasks always creates a new group from them; otherwise a page with no
// held object creates an empty group, and only a held group is changed.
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

// Each case acts only on its own condition: OK, a "Yes" answer, a chosen entry or a non-empty
// path; kinds not listed here go on to the trigger switch.
void DialogDispatcher::KindInTurn() {
    switch (DialogKind) {
    case DialogKinds::Limits:
    case DialogKinds::LimitsOfSelected:
        if (DialogResultOK)
            effects_.SetLimitsAndPlan(DialogKind == DialogKinds::LimitsOfSelected, DialogResultPlanDT,
                                      DialogResultInt);
        break;
    case DialogKinds::TrelloSignOut:
        if (AnsweredYes())
            effects_.SignOutOfTrello();
        break;
    case DialogKinds::TrelloNewTasks:
        if (AnsweredYes())
            effects_.CreateTasksFromCards();
        break;
    case DialogKinds::Reset:
        if (AnsweredYes())
            effects_.ResetAllData();
        break;
    case DialogKinds::Restore:
        if (!DialogResultText.isEmpty())
            effects_.RestoreFromArchive(DialogResultText);
        break;
    case DialogKinds::Attempt:
        if (DialogResultOK)
            effects_.SaveAttempt(DialogResultDate, DialogResultTime, DialogResultInt);
        break;
    case DialogKinds::DatabaseService:
        if (AnsweredYes())
            effects_.RunDatabaseService();
        break;
    case DialogKinds::DeleteTasks:
        if (AnsweredYes())
            effects_.DeleteAskedTasks();
        break;
    case DialogKinds::CompleteRepeating:
        if (AnsweredYes())
            effects_.CompleteRepeatingTask();
        break;
    // Reached only after a "Yes", since Dispatch ends the program for any other answer.
    case DialogKinds::UnreadableDatabase:
        effects_.ReplaceUnreadableDatabase();
        break;
    case DialogKinds::ReportClient:
    case DialogKinds::ReportCategory:
        if (DialogResultCatCli)
            effects_.SetReportValue(DialogKind == DialogKinds::ReportClient, ChosenUid());
        break;
    case DialogKinds::ClientChooser:
    case DialogKinds::CategoryChooser:
        if (DialogResultCatCli)
            effects_.SetClientOrCategory(false, DialogKind == DialogKinds::ClientChooser, ChosenUid());
        break;
    case DialogKinds::SearchClient:
    case DialogKinds::SearchCategory:
        // Runs even without a choice; the empty uid then keeps the filter.
        effects_.SetSearchClientOrCategory(DialogKind == DialogKinds::SearchClient, ChosenUid());
        break;
    case DialogKinds::ClientRule:
    case DialogKinds::CategoryRule:
        if (DialogResultCatCli)
            effects_.AddRule(DialogKind == DialogKinds::ClientRule ? trClient : trCategory, ChosenUid());
        break;
    case DialogKinds::GroupRule:
        if (HasDialogObject(DialogResultObject))
            effects_.AddRule(trGroup, ChosenObjectUid());
        break;
    case DialogKinds::RemoveRule:
        if (AnsweredYes())
            effects_.RemoveRule();
        break;
    default:
        RuleTrigger();
        break;
    }
}

void DialogDispatcher::RuleTrigger() {
    switch (DialogKind) {
    case DialogKinds::ClientTrigger:
    case DialogKinds::CategoryTrigger:
        if (DialogResultCatCli)
            effects_.SetRuleTrigger(DialogKind == DialogKinds::ClientTrigger ? raClient : raCategory,
                                    ChosenUid(), DialogEditExisting);
        break;
    case DialogKinds::TrelloLabelTrigger:
    case DialogKinds::TrelloListTrigger:
        // List and label triggers need both a confirmed page and a chosen record; the board
        // trigger needs only the record.
        if (DialogResultOK && HasDialogObject(DialogResultObject))
            effects_.SetRuleTrigger(DialogKind == DialogKinds::TrelloLabelTrigger ? raTrelloLabel
                                                                                  : raTrelloInList,
                                    ChosenObjectUid(), DialogEditExisting);
        break;
    case DialogKinds::TrelloBoardTrigger:
        if (HasDialogObject(DialogResultObject))
            effects_.SetRuleTrigger(raTrelloInBoard, ChosenObjectUid(), DialogEditExisting);
        break;
    case DialogKinds::TitleTrigger:
    case DialogKinds::ListTitleTrigger:
        if (DialogResultOK)
            effects_.SetRuleTrigger(DialogKind == DialogKinds::TitleTrigger ? raTitle : raTrelloListTitle,
                                    DialogResultText, DialogEditExisting);
        break;
    default:
        // Kind 0 and the kinds whose page acts itself (25, 26, 28, 35) only close.
        break;
    }
}
