/*
 * Drives DialogDispatcher::Dispatch through a table of route cases. Each case sets the global
 * DialogKind and DialogReturnMode, lets an arrange function put in the result slots what the
 * closing page would have left, then dispatches into RecordingEffects. The recorded calls, in
 * order, are compared with the expected list, and the returned DialogAfter with the expected one.
 * The dialog slots are shared globals, so the fixture resets them before and after every case.
 * Objects the slots point to live in the test body, so they outlive the dispatch.
 */
#include "ui/logic/pages/DialogDispatcher.h"

#include "core/tasks/Category.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "ui/logic/pages/DialogEffects.h"
#include "ui/logic/pages/DialogState.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Records each effect asked for, with the values it was given.
class RecordingEffects final : public DialogEffects {
public:
    // Each recorded call is one formatted line, kept in the order the dispatcher asked for the
    // effects.
    QStringList calls;

    // The plan is written as "plan" or "-" depending on whether it is zero, so cases need not
    // match exact dates.
    void SetLimitsAndPlan(bool selectedTasks, DateTime plan, int limitMinutes) override {
        Add(u"Limits %1 %2 %3"_s.arg(selectedTasks ? u"selected"_s : u"shown"_s)
                .arg(plan.IsZero() ? u"-"_s : u"plan"_s)
                .arg(limitMinutes));
    }
    void SignOutOfTrello() override { Add(u"TrelloSignOut"_s); }
    void CreateTasksFromCards() override { Add(u"TasksFromCards"_s); }
    void ResetAllData() override { Add(u"Reset"_s); }
    void ReplaceUnreadableDatabase() override { Add(u"ReplaceDatabase"_s); }
    void EndProgramWithoutSaving() override { Add(u"EndProgram"_s); }
    void SaveAttempt(DateTime date, DateTime time, int seconds) override {
        // Records 1 for each of date and time when the effect got exactly the values left in
        // DialogResultDate and DialogResultTime.
        Add(u"Attempt %1 %2 %3"_s.arg(int(date == DialogResultDate))
                .arg(int(time == DialogResultTime))
                .arg(seconds));
    }
    void RestoreFromArchive(const QString& archivePath) override { Add(u"Restore "_s + archivePath); }
    void DeleteAskedTasks() override { Add(u"Delete"_s); }
    void CompleteRepeatingTask() override { Add(u"CompleteRepeating"_s); }
    // Dereferences the target, so a case reaching this effect must leave a real task in the object
    // slot.
    void MoveAttemptTo(TZB_Task* target) override { Add(u"MoveAttempt "_s + target->fTitle); }
    void RunDatabaseService() override { Add(u"DatabaseService"_s); }
    void ApplyLabelPattern(const QString& pattern) override { Add(u"Labels "_s + pattern); }
    void CreateGroupFromSelection(const QString& title, const QString& color, bool closedOnStart) override {
        Add(u"GroupFromSelection %1 %2 %3"_s.arg(title, color).arg(int(closedOnStart)));
    }
    void CreateGroup(const QString& title, const QString& color, bool closedOnStart) override {
        Add(u"NewGroup %1 %2 %3"_s.arg(title, color).arg(int(closedOnStart)));
    }
    void ChangeGroup(TZB_Group* group, const QString& title, const QString& color,
                     bool closedOnStart) override {
        // Records the group's fUID, so "GRP7" in an expectation proves the dispatcher passed the
        // group from the object slot.
        Add(u"ChangeGroup %1 %2 %3 %4"_s.arg(group->fUID, title, color).arg(int(closedOnStart)));
    }
    void MoveSelectedToGroup(TZB_Group* group) override { Add(u"MoveToGroup "_s + group->fUID); }
    void ShowReportAgain() override { Add(u"Report"_s); }
    void SetReportValue(bool client, const QString& uid) override {
        Add((client ? u"ReportClient "_s : u"ReportCategory "_s) + uid);
    }
    void ShowChartsAgain(bool client, const QString& uid) override {
        Add((client ? u"ChartsClient "_s : u"ChartsCategory "_s) + uid);
    }
    void SetClientOrCategory(bool selectedTasks, bool isClient, const QString& uid) override {
        // Produces lines such as "Client shown CLI9", with the kind first and the task scope
        // second.
        Add(u"%1 %2 %3"_s.arg(isClient ? u"Client"_s : u"Category"_s,
                              selectedTasks ? u"selected"_s : u"shown"_s, uid));
    }
    void SetSearchClientOrCategory(bool isClient, const QString& uid) override {
        // The brackets make an empty uid visible as "[]" when nothing was chosen.
        Add(u"Search%1 [%2]"_s.arg(isClient ? u"Client"_s : u"Category"_s, uid));
    }
    void ReturnToMassReplace(int returnMode, const QString& uid) override {
        // The brackets make an empty uid visible as "[]", as in "MassReplace 5 []".
        Add(u"MassReplace %1 [%2]"_s.arg(returnMode).arg(uid));
    }
    void AddRule(TRulesType type, const QString& value) override {
        Add(u"AddRule %1 %2"_s.arg(RulesTypeName(type), value));
    }
    void SetRuleTrigger(TRulesTriggerType action, const QString& value, bool editExisting) override {
        Add(u"%1 %2 %3"_s.arg(editExisting ? u"EditTrigger"_s : u"AddTrigger"_s, RulesTriggerTypeName(action),
                              value));
    }
    void RemoveRule() override { Add(u"RemoveRule"_s); }

private:
    void Add(const QString& call) { calls.append(call); }
};

// Objects a page may leave in the object slot.
struct Objects {
    TZB_Group group;
    TZB_Task task;
    TZB_Category item;
    Objects() {
        group.fUID = u"GRP7"_s;
        task.fTitle = u"Target"_s;
        item.fUID = u"CLI9"_s;
    }
};

// kind and returnMode are copied into DialogKind and DialogReturnMode before arrange runs. calls
// is the expected ordered effect list, and after is the expected result of Dispatch.
struct RouteCase {
    const char* name;
    int kind;
    int returnMode;
    std::function<void(Objects&)> arrange; // what the closing page left
    QStringList calls;
    DialogAfter after;
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.name;
}

// DialogYes and DialogNo are the answer texts the question pages leave. The
// "ResetLowerCaseYesIsNotYes" case shows the comparison is exact.
void Yes(Objects&) {
    DialogResultText = DialogYes;
}
void No(Objects&) {
    DialogResultText = DialogNo;
}
void Nothing(Objects&) {}
// Puts the fixture's category item in the chooser result slot. Both client and category cases use
// it, so "CLI9" appears in either.
void Chosen(Objects& o) {
    DialogResultCatCli = &o.item;
}
void Ok(Objects&) {
    DialogResultOK = true;
}
// Adding DialogEditExisting makes a trigger case record EditTrigger instead of AddTrigger.
void Editing(Objects& o) {
    Chosen(o);
    DialogEditExisting = true;
}
// A Trello board, list or label chosen on a combo page.
void TrelloChosen(Objects&) {
    DialogResultOK = true;
    // The object carries the uid "TRL5", which the Trello trigger expectations contain as their
    // value.
    DialogResultObject = TZB_SimpleUID::CreateFast(u"TRL5"_s, u"Doing"_s);
}
// The page was cancelled: the object slot is empty, the OK flag may be left from its check.
void TrelloCancelled(Objects&) {
    DialogResultOK = true;
}
void TextEntered(Objects&) {
    DialogResultOK = true;
    DialogResultText = u"invoice"_s;
}
// A group page confirmed just before: its slots are still set.
void ConfirmedGroupLeftOver(Objects&) {
    // Fills the slots a confirmed group page would leave. The kind 0 and mass-replace cases then
    // show that such leftovers cause no effect.
    DialogResultOK = true;
    DialogGroupSelected = true;
    DialogResultText = DialogYes;
    DialogResultText2 = u"red"_s;
}

const DialogAfter kClose = DialogAfter::CloseLayer;

// Kinds are the dialog numbers used by the dispatcher. With return mode 0 every case expects
// CloseLayer, except an unreadable database answered other than Yes, which ends the program and
// keeps the layer open. Return modes 1, 2, 5, 6 and 7 expect Reopened. For 6 and 7 the return
// mode, not the kind, picks client or category, as "ChartsCategoryFilterChosen" with kind 0 shows.
const RouteCase kRoutes[] = {
    {"KindZeroAfterAConfirmedGroupPage", 0, 0, ConfirmedGroupLeftOver, {}, kClose},
    {"KindZeroAfterAYes", 0, 0, Yes, {}, kClose},
    {"LimitsOfTheShownTask",
     22,
     0,
     [](Objects&) {
         // The plan is set and DialogEffects receives it as non-zero, with the 90 minutes, giving
         // "Limits shown plan 90".
         DialogResultOK = true;
         DialogResultPlanDT = At(2024, 5, 1, 18, 0);
         DialogResultInt = 90;
     },
     {u"Limits shown plan 90"_s},
     kClose},
    {"LimitsOfTheSelectedTasksWithoutPlan",
     45,
     0,
     [](Objects&) {
         // No plan is set, so the effect receives a zero plan and records "-".
         DialogResultOK = true;
         DialogResultInt = 30;
     },
     {u"Limits selected - 30"_s},
     kClose},
    {"LimitsCancelled", 22, 0, Nothing, {}, kClose},
    {"ResetYes", 23, 0, Yes, {u"Reset"_s}, kClose},
    {"ResetNo", 23, 0, No, {}, kClose},
    {"ResetLowerCaseYesIsNotYes", 23, 0, [](Objects&) { DialogResultText = u"yes"_s; }, {}, kClose},
    {"TrelloSignOutYes", 20, 0, Yes, {u"TrelloSignOut"_s}, kClose},
    {"TrelloSignOutNo", 20, 0, No, {}, kClose},
    {"TasksFromCardsYes", 21, 0, Yes, {u"TasksFromCards"_s}, kClose},
    {"TasksFromCardsClosedWithoutAButton", 21, 0, Nothing, {}, kClose},
    {"CreateCardsOnlyCloses", 41, 0, Ok, {}, kClose},
    {"UnreadableDatabaseYes", 24, 0, Yes, {u"ReplaceDatabase"_s}, kClose},
    {"UnreadableDatabaseNo", 24, 0, No, {u"EndProgram"_s}, DialogAfter::KeepOpen},
    {"UnreadableDatabaseCancelled", 24, 0, Nothing, {u"EndProgram"_s}, DialogAfter::KeepOpen},
    {"MassReplaceClientOnlyCloses", 25, 0, ConfirmedGroupLeftOver, {}, kClose},
    {"MassReplaceCategoryOnlyCloses", 26, 0, Ok, {}, kClose},
    {"IdlePageOnlyCloses", 28, 0, Yes, {}, kClose},
    {"NoteEditorOnlyCloses", 35, 0, Yes, {}, kClose},
    {"AttemptConfirmed",
     27,
     0,
     [](Objects&) {
         DialogResultOK = true;
         // Date and time are left in separate slots with different days. The recorded "1 1" shows
         // each reached SaveAttempt unchanged rather than joined.
         DialogResultDate = At(2024, 3, 1, 0, 0);
         DialogResultTime = At(1899, 12, 30, 9, 15);
         DialogResultInt = 600;
     },
     {u"Attempt 1 1 600"_s},
     kClose},
    {"AttemptCancelled", 27, 0, [](Objects&) { DialogResultInt = 600; }, {}, kClose},
    {"RestoreWithAPath",
     31,
     0,
     [](Objects&) { DialogResultText = u"/backup/a.zip"_s; },
     {u"Restore /backup/a.zip"_s},
     kClose},
    {"RestoreCancelled", 31, 0, Nothing, {}, kClose},
    {"DeleteYes", 32, 0, Yes, {u"Delete"_s}, kClose},
    {"DeleteNo", 32, 0, No, {}, kClose},
    {"DeleteClosedWithoutAButton", 32, 0, Nothing, {}, kClose},
    {"CompleteRepeatingYes", 33, 0, Yes, {u"CompleteRepeating"_s}, kClose},
    {"CompleteRepeatingNo", 33, 0, No, {}, kClose},
    {"MoveAttemptToATask",
     36,
     0,
     [](Objects& o) { DialogResultObject = &o.task; },
     {u"MoveAttempt Target"_s},
     kClose},
    {"MoveAttemptWithoutChoice", 36, 0, Nothing, {}, kClose},
    {"MoveAttemptToAGroupIsNoMove", 36, 0, [](Objects& o) { DialogResultObject = &o.group; }, {}, kClose},
    {"DatabaseServiceYes", 37, 0, Yes, {u"DatabaseService"_s}, kClose},
    {"DatabaseServiceNo", 37, 0, No, {}, kClose},
    {"LabelPattern",
     38,
     0,
     [](Objects&) {
         // A ten-character pattern with OK is passed on as it was typed.
         DialogResultOK = true;
         DialogResultText = u"1XXXXXXXX0"_s;
     },
     {u"Labels 1XXXXXXXX0"_s},
     kClose},
    {"LabelPatternOfNineIsRefused",
     38,
     0,
     [](Objects&) {
         // The same kind with a nine-character pattern expects no call, so the length is checked
         // before ApplyLabelPattern.
         DialogResultOK = true;
         DialogResultText = u"1XXXXXXX0"_s;
     },
     {},
     kClose},
    {"LabelPageCancelled", 38, 0, [](Objects&) { DialogResultText = u"1XXXXXXXX0"_s; }, {}, kClose},
    {"GroupOfTheSelectedTasks",
     39,
     0,
     [](Objects&) {
         // With DialogGroupSelected the group is built from the selection, and the closed-on-start
         // flag is recorded as 1.
         DialogResultOK = true;
         DialogGroupSelected = true;
         DialogResultText = u"Sprint"_s;
         DialogResultText2 = u"red"_s;
         DialogGroupClosedOnStart = true;
     },
     {u"GroupFromSelection Sprint red 1"_s},
     kClose},
    {"NewEmptyGroup",
     39,
     0,
     [](Objects&) {
         // Without DialogGroupSelected and without an object, the page's values create a new empty
         // group.
         DialogResultOK = true;
         DialogResultText = u"Later"_s;
         DialogResultText2 = u"blue"_s;
     },
     {u"NewGroup Later blue 0"_s},
     kClose},
    {"EditedGroup",
     39,
     0,
     [](Objects& o) {
         DialogResultOK = true;
         // A group in the object slot makes the same kind change that group instead of creating
         // one.
         DialogResultObject = &o.group;
         DialogResultText = u"Renamed"_s;
         DialogResultText2 = u"lime"_s;
     },
     {u"ChangeGroup GRP7 Renamed lime 0"_s},
     kClose},
    {"GroupPageCancelled", 39, 0, [](Objects& o) { DialogResultObject = &o.group; }, {}, kClose},
    {"MoveSelectedToGroup",
     44,
     0,
     [](Objects& o) {
         // Both the group and OK are needed. "MoveToGroupCancelled" leaves the group without OK
         // and expects no call.
         DialogResultOK = true;
         DialogResultObject = &o.group;
     },
     {u"MoveToGroup GRP7"_s},
     kClose},
    {"MoveToGroupCancelled", 44, 0, [](Objects& o) { DialogResultObject = &o.group; }, {}, kClose},
    {"ClientRule", 7, 0, Chosen, {u"AddRule trClient CLI9"_s}, kClose},
    {"CategoryRule", 8, 0, Chosen, {u"AddRule trCategory CLI9"_s}, kClose},
    {"ClientRuleCancelled", 7, 0, Nothing, {}, kClose},
    {"GroupRule",
     40,
     0,
     [](Objects& o) { DialogResultObject = &o.group; },
     {u"AddRule trGroup GRP7"_s},
     kClose},
    {"GroupRuleCancelled", 40, 0, Ok, {}, kClose},
    {"ClientTriggerAdded", 9, 0, Chosen, {u"AddTrigger raClient CLI9"_s}, kClose},
    {"CategoryTriggerEdited", 10, 0, Editing, {u"EditTrigger raCategory CLI9"_s}, kClose},
    {"CategoryTriggerCancelled", 10, 0, Nothing, {}, kClose},
    {"TrelloLabelTrigger", 15, 0, TrelloChosen, {u"AddTrigger raTrelloLabel TRL5"_s}, kClose},
    {"TrelloListTrigger", 16, 0, TrelloChosen, {u"AddTrigger raTrelloInList TRL5"_s}, kClose},
    {"TrelloListTriggerWithoutOk",
     16,
     0,
     [](Objects& o) {
         // The Trello object alone is not enough: clearing OK after the choice expects no trigger.
         TrelloChosen(o);
         DialogResultOK = false;
     },
     {},
     kClose},
    {"TrelloBoardTrigger", 17, 0, TrelloChosen, {u"AddTrigger raTrelloInBoard TRL5"_s}, kClose},
    {"TrelloBoardTriggerCancelled", 17, 0, TrelloCancelled, {}, kClose},
    {"TitleTrigger", 18, 0, TextEntered, {u"AddTrigger raTitle invoice"_s}, kClose},
    {"ListTitleTriggerEdited",
     19,
     0,
     [](Objects& o) {
         TextEntered(o);
         // A typed text with DialogEditExisting is recorded as an edit of the trello-list-title
         // trigger.
         DialogEditExisting = true;
     },
     {u"EditTrigger raTrelloListTitle invoice"_s},
     kClose},
    {"TitleTriggerCancelled", 18, 0, [](Objects&) { DialogResultText = u"invoice"_s; }, {}, kClose},
    {"RemoveRuleYes", 34, 0, Yes, {u"RemoveRule"_s}, kClose},
    {"RemoveRuleNo", 34, 0, No, {}, kClose},
    {"ChooserBackToTheReport", 0, 1, Nothing, {u"Report"_s}, DialogAfter::Reopened},
    {"ReportClientChosen", 13, 1, Chosen, {u"ReportClient CLI9"_s, u"Report"_s}, DialogAfter::Reopened},
    {"ReportCategoryChosen", 14, 1, Chosen, {u"ReportCategory CLI9"_s, u"Report"_s}, DialogAfter::Reopened},
    {"ReportChooserClosedWithoutChoice", 13, 1, Nothing, {u"Report"_s}, DialogAfter::Reopened},
    {"ChartsClientFilterChosen", 13, 6, Chosen, {u"ChartsClient CLI9"_s}, DialogAfter::Reopened},
    {"ChartsCategoryFilterChosen", 0, 7, Chosen, {u"ChartsCategory CLI9"_s}, DialogAfter::Reopened},
    {"ChartsFilterNothingChosen", 0, 6, Nothing, {u"ChartsClient "_s}, DialogAfter::Reopened},
    {"ClientOfTheShownTask", 5, 0, Chosen, {u"Client shown CLI9"_s}, kClose},
    {"CategoryOfTheShownTask", 6, 0, Chosen, {u"Category shown CLI9"_s}, kClose},
    {"ClientChooserCancelled", 5, 0, Nothing, {}, kClose},
    {"ClientEditorOnlyCloses", 29, 0, Chosen, {}, kClose},
    {"CategoryEditorOnlyCloses", 30, 0, Nothing, {}, kClose},
    {"SearchClientChosen", 11, 0, Chosen, {u"SearchClient [CLI9]"_s}, kClose},
    {"SearchCategoryNothingChosen", 12, 0, Nothing, {u"SearchCategory []"_s}, kClose},
    {"ClientOfTheSelectedTasks", 42, 0, Chosen, {u"Client selected CLI9"_s}, kClose},
    {"CategoryOfTheSelectedTasks", 43, 0, Chosen, {u"Category selected CLI9"_s}, kClose},
    {"SelectedTasksChooserCancelled", 43, 0, Nothing, {}, kClose},
    {"MassReplaceSourceChosen", 25, 2, Chosen, {u"MassReplace 2 [CLI9]"_s}, DialogAfter::Reopened},
    {"MassReplaceTargetCancelled", 26, 5, Nothing, {u"MassReplace 5 []"_s}, DialogAfter::Reopened},
    {"EffectBeforeTheReportComesBack",
     22,
     1,
     [](Objects&) { DialogResultOK = true; },
     {u"Limits shown - 0"_s, u"Report"_s},
     DialogAfter::Reopened},
};

// Resetting in both SetUp and TearDown keeps one case's slots from reaching the next case or other
// suites in the same binary.
class DialogDispatcherRoutes : public ::testing::TestWithParam<RouteCase> {
protected:
    void SetUp() override { ResetDialogState(); }
    void TearDown() override { ResetDialogState(); }
};

TEST_P(DialogDispatcherRoutes, AsksForTheKindsEffectThenClosesReopensOrKeeps) {
    const RouteCase& c = GetParam();
    Objects objects;
    // The kind and return mode are set before arrange, so arrange only has to fill the result
    // slots.
    DialogKind = c.kind;
    DialogReturnMode = c.returnMode;
    c.arrange(objects);
    RecordingEffects effects;

    // Dispatch reads every dialog global set above. RecordingEffects only records, so the expected
    // lists are all that the dispatcher asked for.
    const DialogAfter after = DialogDispatcher(effects).Dispatch();

    EXPECT_EQ(effects.calls, c.calls);
    EXPECT_EQ(after, c.after);
    // The dispatcher is expected to leave DialogKind as it found it in every case.
    EXPECT_EQ(DialogKind, c.kind) << "the kind stays after the page closed";
    // When the earlier page is reopened, the return mode is expected to be cleared to 0. For
    // closing cases it is not checked.
    if (after == DialogAfter::Reopened) {
        EXPECT_EQ(DialogReturnMode, 0);
    }
}

// Each case's name becomes its test name, so the names in kRoutes must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Kinds, DialogDispatcherRoutes, ::testing::ValuesIn(kRoutes),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
