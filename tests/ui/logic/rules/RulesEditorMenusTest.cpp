/*
 * Tests the pure functions behind the rules editor's menus and pages. They decide which
 * add-trigger entries a rule may still take, which new-rule entries and colour squares stay
 * enabled, which triggers can be edited, and which values a page must leave out. Make builds rules
 * straight into a TQVL_Rules list and adds triggers without building their titles. The add-trigger
 * cases run as a parameterised table, each naming its own test.
 */
#include "ui/logic/rules/RulesEditorMenus.h"

#include "core/rules/RulesEngine.h"
#include "lang/BuiltinLanguage.h"

#include "tests/support/TaskStoreFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using TE = TriggerEntry;
using Triggers = std::initializer_list<std::pair<TRulesTriggerType, QString>>;

// Appends a rule owned by rules and returns it. The reference stays valid while the rule stays in
// the list.
TRules& Make(TQVL_Rules& rules, TRulesType type, const QString& value = {}, Triggers triggers = {}) {
    rules.RuleList.push_back(std::make_unique<TRules>(QString(), value, type, &rules));
    TRules& rule = *rules.RuleList.back();
    for (const auto& [action, triggerValue] : triggers)
        rule.AddTrigger(action, triggerValue);
    return rule;
}

class RulesEditorMenusTest : public TaskStoreFixture {
protected:
    void SetUp() override { SetAppTextsEn(); }

    TRules& Rule(TRulesType type, const QString& value = {}, Triggers triggers = {}) {
        return Make(rules_, type, value, triggers);
    }

    TQVL_Rules rules_;
};

// ---- the add-trigger menu ----

struct TriggerMenuCase {
    const char* name;
    // Makes the rules and answers the one whose menu opens.
    std::function<TRules&(TQVL_Rules&)> arrange;
    bool signedIn;
    QList<TriggerEntry> enabled;
};

class AddTriggerMenuTable : public RulesEditorMenusTest,
                            public ::testing::WithParamInterface<TriggerMenuCase> {};

const QList<TriggerEntry> kTrelloFour = {TE::TrelloBoard, TE::TrelloList, TE::TrelloListTitle,
                                         TE::TrelloLabel};

// Per the table, an important or completing rule never offers New task. A rule of a type never
// offers its own type as a trigger. Trello entries need sign-in, and triggers a rule already has
// are dropped. New task is dropped for a client rule once another client rule has one.
const TriggerMenuCase kTriggerMenus[] = {
    {"ImportantSignedOutHasNoNewTaskAndNoTrello",
     [](TQVL_Rules& r) -> TRules& { return Make(r, trImportantTask); },
     false,
     {TE::Title, TE::Client, TE::Category}},
    {"ImportantSignedInOffersEveryTrelloTrigger",
     [](TQVL_Rules& r) -> TRules& { return Make(r, trImportantTask); },
     true,
     {TE::Title, TE::TrelloBoard, TE::TrelloList, TE::TrelloListTitle, TE::TrelloLabel, TE::CardAssigned,
      TE::Archived, TE::Client, TE::Category}},
    {"ClientRuleHasNoClientTrigger",
     [](TQVL_Rules& r) -> TRules& { return Make(r, trClient, u"CLG1"_s); },
     false,
     {TE::Title, TE::NewTask, TE::Category}},
    {"CategoryRuleHasNoCategoryTrigger",
     [](TQVL_Rules& r) -> TRules& { return Make(r, trCategory, u"CTG1"_s); },
     false,
     {TE::Title, TE::NewTask, TE::Client}},
    {"SecondClientRuleOnceOneHasANewTaskTrigger",
     [](TQVL_Rules& r) -> TRules& {
         // The first client rule already has the new-task trigger, so the second is not offered
         // one.
         Make(r, trClient, u"CLG1"_s, {{raNewTask, {}}});
         return Make(r, trClient, u"CLG2"_s);
     },
     false,
     {TE::Title, TE::Category}},
    {"TheNewTaskTriggerOfAnotherTypeDoesNotCount",
     [](TQVL_Rules& r) -> TRules& {
         // Here the new-task trigger is on a category rule, so the client rule is still offered
         // one.
         Make(r, trCategory, u"CTG1"_s, {{raNewTask, {}}});
         return Make(r, trClient, u"CLG2"_s);
     },
     false,
     {TE::Title, TE::NewTask, TE::Category}},
    {"ColourRuleWithItsAssignedAndArchivedTriggers",
     [](TQVL_Rules& r) -> TRules& {
         return Make(r, trLabelColor, u"red"_s, {{raTrelloUserInCard, {}}, {raTrelloArhivedCard, {}}});
     },
     true,
     QList<TriggerEntry>{TE::Title, TE::NewTask} + kTrelloFour +
         QList<TriggerEntry>{TE::Client, TE::Category}},
    {"GroupRule",
     [](TQVL_Rules& r) -> TRules& { return Make(r, trGroup, u"GRP1"_s); },
     false,
     {TE::Title, TE::NewTask, TE::Client, TE::Category}},
    {"CompletingRuleHasNoNewTaskTrigger",
     [](TQVL_Rules& r) -> TRules& { return Make(r, trCompleted); },
     false,
     {TE::Title, TE::Client, TE::Category}},
};

TEST_P(AddTriggerMenuTable, EnablesWhatTheRuleMayStillTake) {
    const TriggerMenuCase& c = GetParam();
    const TRules& rule = c.arrange(rules_);
    // The answer lists the enabled entries in menu order, so both order and content are compared.
    EXPECT_EQ(AddTriggerMenu(rules_, rule, c.signedIn), c.enabled);
}

// Each test is named by the case's name field, which must be a valid test name.
INSTANTIATE_TEST_SUITE_P(Rules, AddTriggerMenuTable, ::testing::ValuesIn(kTriggerMenus),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- the new-rule menu ----

TEST_F(RulesEditorMenusTest, NewRuleMenuDisablesImportantCompleteAndUsedColoursOnly) {
    // Squares are tagged 1 to 10. With no rules, every entry and every square is enabled.
    const QList<int> allTags = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const QList<NewRuleEntry> all = {NewRuleEntry::Important, NewRuleEntry::Client, NewRuleEntry::Category,
                                     NewRuleEntry::Group, NewRuleEntry::Complete};
    EXPECT_EQ(NewRuleMenu(rules_), (NewRuleMenuState{all, allTags}));

    Rule(trImportantTask);
    Rule(trCompleted);
    Rule(trLabelColor, u"red"_s);
    Rule(trLabelColor, u"purple"_s);
    Rule(trClient, u"CLG1"_s);
    Rule(trGroup, u"GRP1"_s);
    // Important and Complete go once used, and so do the red and purple squares (tags 3 and 10).
    // Client and Group stay, since more rules of those types may follow.
    EXPECT_EQ(NewRuleMenu(rules_),
              (NewRuleMenuState{{NewRuleEntry::Client, NewRuleEntry::Category, NewRuleEntry::Group},
                                {1, 2, 4, 5, 6, 7, 8, 9}}));
}

TEST(RulesEditorColours, SquareTagsNameTheColoursInMenuOrder) {
    // Tags name colours in menu order, and tags outside 1 to 10 give an empty name.
    EXPECT_EQ(NewRuleColourName(1), u"yellow"_s);
    EXPECT_EQ(NewRuleColourName(3), u"red"_s);
    EXPECT_EQ(NewRuleColourName(10), u"purple"_s);
    EXPECT_EQ(NewRuleColourName(0), QString());
    EXPECT_EQ(NewRuleColourName(11), QString());
}

// ---- the trigger menu ----

TEST(RulesEditorTriggerMenu, OnlyTriggersWithAChosenValueCanBeEdited) {
    // Triggers that carry a chosen value. Value-free triggers such as new task, archived and user
    // in card are not editable.
    const QList<TRulesTriggerType> editable = {raTrelloInBoard, raTrelloInList, raTrelloLabel,    raTitle,
                                               raClient,        raCategory,     raTrelloListTitle};
    for (TRulesTriggerType action :
         {raNone, raTrelloInBoard, raTrelloInList, raTrelloLabel, raTrelloArhivedCard, raTitle, raClient,
          raCategory, raTrelloUserInCard, raTrelloListTitle, raNewTask})
        EXPECT_EQ(TriggerEditable(action), editable.contains(action))
            << RulesTriggerTypeName(action).toStdString();
}

// ---- what the pages leave out ----

TEST_F(RulesEditorMenusTest, ExclusionsAreTheRulesOwnValuesOfThatKind) {
    TRules& client =
        Rule(trClient, u"CLG1"_s, {{raCategory, u"CTG1"_s}, {raTitle, u"Bank"_s}, {raCategory, u"CTG2"_s}});
    // Exclusions are the values of the rule's own triggers of that action, in order. Title values
    // are upper-cased, and an action the rule lacks gives an empty list.
    EXPECT_EQ(TriggerExclusions(client, raCategory, nullptr), Split("CTG1 CTG2"));
    EXPECT_EQ(TriggerExclusions(client, raTitle, nullptr), Split("BANK")) << "text pages compare upper-cased";
    EXPECT_EQ(TriggerExclusions(client, raTrelloInBoard, nullptr), QStringList());

    TRules& category = Rule(trCategory, u"CTG5"_s, {{raCategory, u"CTG6"_s}});
    // A category rule's own value is left out first, before its category triggers.
    EXPECT_EQ(TriggerExclusions(category, raCategory, nullptr), Split("CTG5 CTG6")) << "its own category too";
}

TEST_F(RulesEditorMenusTest, TheEditedTriggerKeepsItsOwnValueSelectable) {
    TRules& rule = Rule(trGroup, u"GRP1"_s, {{raTitle, u"bank"_s}, {raTitle, u"Invoice"_s}});
    const TRuleTrigger* edited = rule.TriggerList()[0].get();
    // The edited trigger's own value is not excluded, so the page can show it as chosen.
    EXPECT_EQ(TriggerExclusions(rule, raTitle, edited), Split("INVOICE"));
}

TEST_F(RulesEditorMenusTest, ValuesInUseAreThoseOfTheRulesOfThatType) {
    Rule(trClient, u"CLG1"_s);
    Rule(trCategory, u"CTG1"_s);
    Rule(trClient, u"CLG2"_s);
    // Only rules of the given type count, in list order. A type with no rules gives an empty list.
    EXPECT_EQ(RuleValuesInUse(rules_, trClient), Split("CLG1 CLG2"));
    EXPECT_EQ(RuleValuesInUse(rules_, trGroup), QStringList());
}

} // namespace
