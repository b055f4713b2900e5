/*
 * Tests RulesEditorLogic, which turns menu choices and page results into edits of a TQVL_Rules
 * list, against a host that records each request it makes of the window. Each request is logged as
 * text together with the dialog kind and edit flag read from the shared dialog state at that
 * moment. So a test checks both what the logic asked for and how it set up the dialog first. SetUp
 * makes two clients under one client folder and two groups. It resets the dialog state before and
 * after each test, so no state carries over. The logic keeps a popup rule and a selected trigger,
 * and results that arrive after either is removed must change nothing.
 */
#include "ui/logic/rules/RulesEditorLogic.h"

#include "core/rules/RulesEngine.h"
#include "core/settings/SettingsLimits.h"
#include "core/tasks/Category.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/rules/RulesEditorHost.h"

#include "tests/support/TaskStoreFixture.h"

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Records what the editor asks of the window, with the dialog kind set at that moment.
class RecordingRulesEditorHost final : public RulesEditorHost {
public:
    // Requests in the order they came. RulesChanged adds a bare "changed" entry, so tests can
    // count it on its own.
    QStringList calls;
    // What TrelloSignedIn answers. It is false unless a test turns it on, which keeps the Trello
    // entries disabled.
    bool signedIn = false;

    bool TrelloSignedIn() const override { return signedIn; }
    void RulesChanged() override { calls.append(u"changed"_s); }
    void OpenChooser(bool isClient, const QString& current, const QStringList& excluded) override {
        Add(u"%1 [%2] without [%3]"_s.arg(isClient ? u"clients"_s : u"categories"_s, current,
                                          excluded.join(u' ')));
    }
    void OpenGroupPage(const QList<TZB_Group*>& groups) override {
        QStringList uids;
        for (const TZB_Group* group : groups)
            uids.append(group->fUID);
        Add(u"groups "_s + uids.join(u' '));
    }
    void OpenTextPage(const QString& current, const QStringList& refused) override {
        Add(u"text [%1] refusing [%2]"_s.arg(current, refused.join(u' ')));
    }
    void OpenBoardPage(const QString& current, const QStringList& excluded) override {
        Add(u"boards [%1] without [%2]"_s.arg(current, excluded.join(u' ')));
    }
    void OpenBoardItemPage(const QString& current, const QStringList& excluded) override {
        Add(u"board items [%1] without [%2]"_s.arg(current, excluded.join(u' ')));
    }
    void AskRemoveRule(const QString& caption) override { Add(u"ask "_s + caption); }
    void TellRulesFull(qsizetype most) override { Add(u"full at %1"_s.arg(most)); }

private:
    // Adds the dialog kind, plus ", edit" when the dialog edits an existing value, read at the
    // moment of the request.
    void Add(const QString& call) {
        calls.append(
            u"%1 (kind %2%3)"_s.arg(call).arg(DialogKind).arg(DialogEditExisting ? u", edit"_s : QString()));
    }
};

class RulesEditorLogicTest : public TaskStoreFixture {
protected:
    void SetUp() override {
        SetAppTextsEn();
        // The dialog kind and edit flag live outside the fixture, so they are reset here and in
        // TearDown to keep one test from seeing another's values.
        ResetDialogState();
        TZB_Category* clients = TaskStore->CreateCategory(u"CLF1"_s, u"Clients"_s, {}, true);
        TaskStore->CreateCategory(u"CLG1"_s, u"ACME"_s, clients->fUID, true);
        TaskStore->CreateCategory(u"CLG2"_s, u"Solo"_s, clients->fUID, true);
        AddGroup(u"GRP1"_s).fTitle = u"Bugs"_s;
        AddGroup(u"GRP2"_s).fTitle = u"Home"_s;
    }
    void TearDown() override { ResetDialogState(); }

    // Appends a rule owned by rules_ and adds its triggers. BuildTitle gives each trigger the text
    // that the rows show.
    TRules& Rule(TRulesType type, const QString& value = {},
                 std::initializer_list<std::pair<TRulesTriggerType, QString>> triggers = {}) {
        rules_.RuleList.push_back(std::make_unique<TRules>(QString(), value, type, &rules_));
        TRules& rule = *rules_.RuleList.back();
        for (const auto& [action, triggerValue] : triggers)
            rule.AddTrigger(action, triggerValue)->BuildTitle();
        return rule;
    }
    QStringList Rows() const {
        QStringList rows;
        for (const RulesEditorRow& row : RulesEditorRows(rules_))
            rows.append(row.text);
        return rows;
    }

    // logic_ keeps references to rules_ and host_, so both must stay declared above it to be built
    // first.
    TQVL_Rules rules_;
    RecordingRulesEditorHost host_;
    RulesEditorLogic logic_{rules_, host_};
};

// The rows are a spacer, then each typed rule's head followed by its triggers, then the Add row.
// The three rules here make 7 rows, because the trNone rule is skipped.
TEST_F(RulesEditorLogicTest, RowsListHeadsWithTheirTriggersBetweenTheSpacerAndTheAddRow) {
    Rule(trImportantTask, {}, {{raTitle, u"urgent"_s}, {raNewTask, {}}});
    Rule(trNone);
    // Signed out of Trello, a Trello trigger is still listed; its board is unknown.
    Rule(trClient, u"CLG1"_s, {{raTrelloInBoard, u"B1"_s}});

    const QList<RulesEditorRow> rows = RulesEditorRows(rules_);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.first().kind, RulesRowKind::Spacer);
    EXPECT_EQ(rows.last().kind, RulesRowKind::AddNew);
    EXPECT_EQ(rows[1].kind, RulesRowKind::Head);
    EXPECT_EQ(rows[1].image, 9);
    EXPECT_EQ(rows[2].trigger, rules_.RuleList[0]->TriggerList()[0].get());
    EXPECT_EQ(rows[4].rule, rules_.RuleList[2].get()) << "a rule without a type is left out";
    EXPECT_EQ(rows[4].image, 18);
    EXPECT_EQ(rows[5].kind, RulesRowKind::Trigger);
    EXPECT_EQ(Rows(), (QStringList{{},
                                   u"Set important label"_s,
                                   u"If the task name contains \"urgent\"."_s,
                                   u"This is a new task"_s,
                                   u"ACME"_s,
                                   u"Trello - If this card is on the board \"-\"."_s,
                                   u"Add new rule"_s}));
}

TEST_F(RulesEditorLogicTest, ARuleWhoseClientWasDeletedShowsAsInvalidAndKeepsItsValue) {
    TRules& rule = Rule(trClient, u"CLG2"_s);
    TaskStore->RemoveCategory(TaskStore->GetCategoryByUID(u"CLG2"_s));
    // Checking for broken rules and rebuilding the captions turns the head's text into "Invalid
    // rule value". The stored value and the host are left alone.
    rules_.CheckForBroken();
    rules_.RebuildRulesCaption();

    EXPECT_EQ(Rows()[1], u"Invalid rule value"_s);
    EXPECT_EQ(rule.Value(), u"CLG2"_s) << "nothing stored changes until the user edits it";
    EXPECT_TRUE(host_.calls.isEmpty());
}

TEST_F(RulesEditorLogicTest, ImportantRuleOnceAndAgainAfterItsRemoval) {
    // Adding the important rule takes no page. It is added at once, RulesChanged follows, and the
    // menu then drops the entry, so a second choice adds nothing.
    logic_.ChooseNewRule(NewRuleEntry::Important);
    ASSERT_EQ(rules_.RuleList.size(), 1u);
    EXPECT_EQ(rules_.RuleList[0]->RuleType(), trImportantTask);
    EXPECT_EQ(host_.calls, QStringList{u"changed"_s});
    EXPECT_FALSE(logic_.NewRuleMenu().entries.contains(NewRuleEntry::Important));

    logic_.ChooseNewRule(NewRuleEntry::Important);
    EXPECT_EQ(rules_.RuleList.size(), 1u) << "a disabled entry adds nothing";

    // Removal takes two steps. AskRemovePopupRule only asks the host, with the rule's caption, and
    // RemovePopupRule then removes the popup rule.
    logic_.SetPopupRule(rules_.RuleList[0].get());
    logic_.AskRemovePopupRule();
    logic_.RemovePopupRule();
    EXPECT_TRUE(rules_.RuleList.empty());
    EXPECT_EQ(host_.calls, (QStringList{u"changed"_s, u"ask Set important label (kind 34)"_s, u"changed"_s}));
    EXPECT_TRUE(logic_.NewRuleMenu().entries.contains(NewRuleEntry::Important));
}

TEST_F(RulesEditorLogicTest, ColourSquaresAddOneRulePerColour) {
    // Square 3 adds the red rule. The repeat finds red already used, and 11 names no colour, so
    // only one rule results.
    logic_.ChooseNewRuleColour(3);
    logic_.ChooseNewRuleColour(3);
    logic_.ChooseNewRuleColour(11);
    ASSERT_EQ(rules_.RuleList.size(), 1u);
    EXPECT_EQ(rules_.RuleList[0]->Value(), u"red"_s);
    EXPECT_EQ(rules_.RuleList[0]->Title(), u"Label color - Red"_s);
}

// Each chooser leaves out the values that rules of its type already use: CLG1 for clients, nothing
// for categories. The group page is given the groups without GRP1.
TEST_F(RulesEditorLogicTest, ChoosersAndTheGroupPageLeaveOutWhatRulesAlreadyUse) {
    Rule(trClient, u"CLG1"_s);
    Rule(trGroup, u"GRP1"_s);
    logic_.ChooseNewRule(NewRuleEntry::Client);
    logic_.ChooseNewRule(NewRuleEntry::Category);
    logic_.ChooseNewRule(NewRuleEntry::Group);
    EXPECT_EQ(host_.calls,
              (QStringList{u"clients [] without [CLG1] (kind 7)"_s, u"categories [] without [] (kind 8)"_s,
                           u"groups GRP0 GRP2 (kind 40)"_s}));
}

TEST_F(RulesEditorLogicTest, PageResultsAddRulesButNeverTwiceTheSame) {
    // A page result that repeats a rule of the same type and value is dropped. Titles come from
    // the store's names, and RulesChanged comes once for each rule added.
    logic_.AddRule(trClient, u"CLG2"_s);
    logic_.AddRule(trClient, u"CLG2"_s);
    logic_.AddRule(trGroup, u"GRP2"_s);
    ASSERT_EQ(rules_.RuleList.size(), 2u);
    EXPECT_EQ(rules_.RuleList[0]->Title(), u"Solo"_s);
    EXPECT_EQ(rules_.RuleList[1]->Title(), u"Home"_s);
    EXPECT_EQ(host_.calls.count(u"changed"_s), 2);
}

// The settings file reads back only so many rules: at the cap, every way to a new rule says so
// instead of opening its page or adding the rule.
TEST_F(RulesEditorLogicTest, NoRuleIsAddedPastTheCap) {
    // Fills the list up to kMaxRules with distinct colour values, so no later refusal comes from a
    // duplicate.
    for (qsizetype n = 0; n < kMaxRules; ++n)
        Rule(trLabelColor, u"x%1"_s.arg(n));
    const QString told = u"full at %1 (kind 0)"_s.arg(kMaxRules);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"important", [this] { logic_.ChooseNewRule(NewRuleEntry::Important); }},
        {"client", [this] { logic_.ChooseNewRule(NewRuleEntry::Client); }},
        {"group", [this] { logic_.ChooseNewRule(NewRuleEntry::Group); }},
        {"colour", [this] { logic_.ChooseNewRuleColour(3); }},
        {"page result", [this] { logic_.AddRule(trClient, u"CLG2"_s); }},
    };
    for (const auto& [name, choose] : ways) {
        // Cleared for each way, so every way must on its own tell the host the list is full, and
        // nothing else.
        host_.calls.clear();
        choose();
        EXPECT_EQ(host_.calls, QStringList{told}) << name;
        EXPECT_EQ(qsizetype(rules_.RuleList.size()), kMaxRules) << name;
    }

    // One rule fewer, and a rule can be added again.
    rules_.RuleList.pop_back();
    host_.calls.clear();
    // With one place free, the important rule is added again and the list is back at the cap.
    logic_.ChooseNewRule(NewRuleEntry::Important);
    EXPECT_EQ(host_.calls, QStringList{u"changed"_s});
    EXPECT_EQ(qsizetype(rules_.RuleList.size()), kMaxRules);
}

// A trigger with no value is added to the popup rule at once, with its title. A second new-task
// trigger is disabled, and so is Archived while signed out of Trello.
TEST_F(RulesEditorLogicTest, TriggersWithoutAValueAreAddedAtOnce) {
    TRules& rule = Rule(trClient, u"CLG1"_s);
    logic_.SetPopupRule(&rule);
    logic_.ChooseTrigger(TriggerEntry::NewTask);
    ASSERT_EQ(rule.TriggerList().size(), 1u);
    EXPECT_EQ(rule.TriggerList()[0]->Action(), raNewTask);
    EXPECT_EQ(rule.TriggerList()[0]->Title(), u"This is a new task"_s);
    EXPECT_EQ(host_.calls, QStringList{u"changed"_s});

    logic_.ChooseTrigger(TriggerEntry::NewTask);
    logic_.ChooseTrigger(TriggerEntry::Archived);
    EXPECT_EQ(rule.TriggerList().size(), 1u) << "disabled entries, the second new task and Trello signed out";
}

TEST_F(RulesEditorLogicTest, ValueTriggersOpenTheirPageWithTheRulesOwnValuesLeftOut) {
    TRules& rule = Rule(trGroup, u"GRP1"_s, {{raTitle, u"Bank"_s}, {raClient, u"CLG1"_s}});
    // Signed in, so that the Trello entries are enabled and open their pages.
    host_.signedIn = true;
    logic_.SetPopupRule(&rule);
    for (TriggerEntry entry :
         {TriggerEntry::Title, TriggerEntry::Client, TriggerEntry::TrelloBoard, TriggerEntry::TrelloList,
          TriggerEntry::TrelloLabel, TriggerEntry::TrelloListTitle})
        logic_.ChooseTrigger(entry);
    // Title exclusions are upper-cased (Bank becomes BANK). The client page leaves out the rule's
    // own client trigger value, and the board pages get empty lists since the rule has no Trello
    // triggers.
    EXPECT_EQ(host_.calls,
              (QStringList{u"text [] refusing [BANK] (kind 18)"_s, u"clients [] without [CLG1] (kind 9)"_s,
                           u"boards [] without [] (kind 17)"_s, u"board items [] without [] (kind 16)"_s,
                           u"board items [] without [] (kind 15)"_s, u"text [] refusing [] (kind 19)"_s}));
}

TEST_F(RulesEditorLogicTest, AddedTriggerGoesToTheRuleWhoseMenuWasOpen) {
    Rule(trImportantTask);
    TRules& second = Rule(trCompleted);
    logic_.SetPopupRule(&second);
    // The false flag adds a new trigger, and it goes to the popup rule and not to the first rule.
    logic_.SetTrigger(raTitle, u"done"_s, false);
    ASSERT_EQ(second.TriggerList().size(), 1u);
    EXPECT_EQ(second.TriggerList()[0]->Title(), u"If the task name contains \"done\"."_s);
    EXPECT_TRUE(rules_.RuleList[0]->TriggerList().empty());
}

TEST_F(RulesEditorLogicTest, EditingOpensThePageWithTheValueAndReplacesIt) {
    TRules& rule = Rule(trImportantTask, {}, {{raTitle, u"bank"_s}, {raTitle, u"tax"_s}, {raNewTask, {}}});
    TRuleTrigger* bank = rule.TriggerList()[0].get();
    // Editing works on the selected trigger. The text page opens with its value, refuses the
    // rule's other title values, and reports the edit flag.
    logic_.SelectTrigger(bank);
    ASSERT_TRUE(logic_.CanEditSelected());
    logic_.EditSelectedTrigger();
    EXPECT_EQ(host_.calls, QStringList{u"text [bank] refusing [TAX] (kind 18, edit)"_s});

    // A result with the edit flag replaces the selected trigger's value only when the result's
    // action matches the trigger's. A category result therefore leaves the title trigger
    // unchanged.
    logic_.SetTrigger(raCategory, u"CTG1"_s, true);
    EXPECT_EQ(bank->Value(), u"bank"_s) << "a page of another kind changes nothing";
    logic_.SetTrigger(raTitle, u"bank fees"_s, true);
    EXPECT_EQ(bank->Value(), u"bank fees"_s);
    EXPECT_EQ(bank->Title(), u"If the task name contains \"bank fees\"."_s);
    EXPECT_EQ(rule.TriggerList().size(), 3u);

    logic_.SelectTrigger(rule.TriggerList()[2].get());
    EXPECT_FALSE(logic_.CanEditSelected()) << "a new-task trigger has nothing to edit";
}

TEST_F(RulesEditorLogicTest, RemovingTheSelectedTriggerOrItsRuleLeavesNothingSelected) {
    TRules& rule = Rule(trImportantTask, {}, {{raTitle, u"bank"_s}, {raTitle, u"tax"_s}});
    logic_.SelectTrigger(rule.TriggerList()[0].get());
    // Removing a trigger clears the selection. Removing the popup rule also clears a selection
    // that points into it.
    logic_.RemoveSelectedTrigger();
    ASSERT_EQ(rule.TriggerList().size(), 1u);
    EXPECT_EQ(rule.TriggerList()[0]->Value(), u"tax"_s);
    EXPECT_EQ(logic_.SelectedTrigger(), nullptr);

    logic_.SelectTrigger(rule.TriggerList()[0].get());
    logic_.SetPopupRule(&rule);
    logic_.RemovePopupRule();
    EXPECT_TRUE(rules_.RuleList.empty());
    EXPECT_EQ(logic_.SelectedTrigger(), nullptr);

    // Results that arrive for a rule or trigger that is gone change nothing.
    host_.calls.clear();
    // After the removals, neither an add nor an edit result, nor a repeated removal, reaches the
    // rules or the host.
    logic_.SetTrigger(raTitle, u"late"_s, false);
    logic_.SetTrigger(raTitle, u"late"_s, true);
    logic_.RemovePopupRule();
    logic_.RemoveSelectedTrigger();
    EXPECT_TRUE(host_.calls.isEmpty());
}

} // namespace
