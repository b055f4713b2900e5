/*
 * Tests the helpers that keep the archived-card trigger on completion (trCompleted) rules. Fill
 * builds a rule list from compact RuleShape descriptions and Shapes reads one back, so each test
 * compares whole lists by rule type and trigger order. EnsureArchivedCardRule changes nothing when
 * some completion rule already has the trigger. Otherwise it appends the trigger to every
 * completion rule, or adds a new completion rule when there is none and the cap allows one, and it
 * reports whether the list changed. RemoveArchivedCardRule and HasArchivedCardRule are checked on
 * the same lists.
 */
#include "core/rules/ArchivedCardRule.h"

#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/SettingsLimits.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Rules given as their type and the actions of their triggers.
struct RuleShape {
    TRulesType type;
    // Trigger actions in list order; the order counts when shapes are compared.
    std::vector<TRulesTriggerType> triggers;
    // The defaulted comparison checks the type and then the whole vector, so EXPECT_EQ fails on
    // any difference in order or count.
    bool operator==(const RuleShape&) const = default;
};

void Fill(TQVL_Rules& rules, const std::vector<RuleShape>& shapes) {
    for (const RuleShape& shape : shapes) {
        // Every rule gets the same 'v' text and every trigger the same 'x', so only the type and
        // the actions tell rules apart.
        auto rule = std::make_unique<TRules>(QString(), u"v"_s, shape.type, &rules);
        for (const TRulesTriggerType action : shape.triggers)
            rule->AddTrigger(action, u"x"_s);
        rules.RuleList.push_back(std::move(rule));
    }
}

// Reads back only types and trigger actions, leaving out texts and identifiers.
std::vector<RuleShape> Shapes(const TQVL_Rules& rules) {
    std::vector<RuleShape> shapes;
    for (const auto& rule : rules.RuleList) {
        RuleShape shape{rule->RuleType(), {}};
        for (const auto& trigger : rule->TriggerList())
            shape.triggers.push_back(trigger->Action());
        shapes.push_back(shape);
    }
    return shapes;
}

TEST(ArchivedCardRuleTest, AddedOnlyWhenNoCompletionRuleHasIt) {
    struct Case {
        const char* name;
        std::vector<RuleShape> before;
        std::vector<RuleShape> after;
    };
    // An archived-card trigger on a client rule does not count, and completion rules are extended
    // in place, with the trigger added at the end of each one's triggers.
    const Case cases[] = {
        {"NoRules", {}, {{trCompleted, {raTrelloArhivedCard}}}},
        {"OtherKindsOnly",
         {{trClient, {raTitle}}},
         {{trClient, {raTitle}}, {trCompleted, {raTrelloArhivedCard}}}},
        {"CompletionRulesAreExtended",
         {{trCompleted, {raTitle}}, {trClient, {raTitle}}, {trCompleted, {}}},
         {{trCompleted, {raTitle, raTrelloArhivedCard}},
          {trClient, {raTitle}},
          {trCompleted, {raTrelloArhivedCard}}}},
        // A second finish adds nothing more.
        {"AlreadyThere",
         {{trCompleted, {raTitle}}, {trCompleted, {raTitle, raTrelloArhivedCard}}},
         {{trCompleted, {raTitle}}, {trCompleted, {raTitle, raTrelloArhivedCard}}}},
        {"OnlyOnAnotherKind",
         {{trClient, {raTrelloArhivedCard}}},
         {{trClient, {raTrelloArhivedCard}}, {trCompleted, {raTrelloArhivedCard}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQVL_Rules rules;
        Fill(rules, c.before);
        // The result must be true exactly when the list changed, and a second call must find the
        // trigger and change nothing.
        EXPECT_EQ(EnsureArchivedCardRule(rules), c.before != c.after);
        EXPECT_EQ(Shapes(rules), c.after);
        EXPECT_TRUE(HasArchivedCardRule(rules));
        EXPECT_FALSE(EnsureArchivedCardRule(rules));
        EXPECT_EQ(Shapes(rules), c.after);
    }
}

TEST(ArchivedCardRuleTest, NewRuleGetsAnIdentifierOfItsOwn) {
    TQVL_Rules rules;
    Fill(rules, {{trClient, {raTitle}}});
    ASSERT_TRUE(EnsureArchivedCardRule(rules));
    ASSERT_EQ(rules.RuleList.size(), 2u);
    // The added rule must have a non-empty identifier that differs from the one of the rule built
    // by Fill.
    EXPECT_FALSE(rules.RuleList[1]->UID().isEmpty());
    EXPECT_NE(rules.RuleList[1]->UID(), rules.RuleList[0]->UID());
}

// At the cap on rules no completion rule is made (the file could not keep it); an existing
// completion rule still takes the trigger.
TEST(ArchivedCardRuleTest, NoNewRulePastTheCap) {
    QStringList logged;
    SetLogSink([&logged](const QString& text) { logged.append(text); });
    TQVL_Rules rules;
    // Exactly kMaxRules client rules without triggers: there is no completion rule to extend and
    // no room for a new one, so the call returns false, logs one line with the count and leaves
    // the size at the cap.
    Fill(rules, std::vector<RuleShape>(std::size_t(kMaxRules), RuleShape{trClient, {}}));
    EXPECT_FALSE(EnsureArchivedCardRule(rules));
    EXPECT_EQ(qsizetype(rules.RuleList.size()), kMaxRules);
    EXPECT_EQ(logged, QStringList{u"No room for the archived-card rule: %1 rules"_s.arg(kMaxRules)});

    // Replacing the last rule with a completion rule keeps the count at the cap, and the trigger
    // is then appended to that rule.
    rules.RuleList.back() = std::make_unique<TRules>(QString(), QString(), trCompleted, &rules);
    EXPECT_TRUE(EnsureArchivedCardRule(rules));
    EXPECT_EQ(Shapes(rules).back(), (RuleShape{trCompleted, {raTrelloArhivedCard}}));
    // Clears the sink so later logging does not reach the local list once it goes out of scope.
    SetLogSink({});
}

TEST(ArchivedCardRuleTest, RemovalTakesTheFirstSuchTriggerOfEachCompletionRule) {
    TQVL_Rules rules;
    Fill(rules, {{trCompleted, {raTrelloArhivedCard, raTitle, raTrelloArhivedCard}},
                 {trClient, {raTrelloArhivedCard}},
                 {trCompleted, {raTitle}}});
    // The first call removes only the leading archived-card trigger of the first completion rule.
    // The later one in that rule and the one on the client rule stay. The second call takes the
    // remaining one. Has is then false even though the client rule still holds the trigger, and a
    // third call finds nothing to remove.
    EXPECT_TRUE(RemoveArchivedCardRule(rules));
    EXPECT_EQ(Shapes(rules), (std::vector<RuleShape>{{trCompleted, {raTitle, raTrelloArhivedCard}},
                                                     {trClient, {raTrelloArhivedCard}},
                                                     {trCompleted, {raTitle}}}));
    EXPECT_TRUE(RemoveArchivedCardRule(rules));
    EXPECT_FALSE(HasArchivedCardRule(rules));
    EXPECT_FALSE(RemoveArchivedCardRule(rules));
}

} // namespace
