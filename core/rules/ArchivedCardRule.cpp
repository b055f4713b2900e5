/*
 * Looks for, adds and removes the raTrelloArhivedCard trigger on the rules whose type is
 * trCompleted. Adding puts the trigger on every such rule. A new rule is made only when there is
 * none and kMaxRules leaves room. Each added trigger's title is built against
 * rules.TrelloMirror().
 */
#include "core/rules/ArchivedCardRule.h"

#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/SettingsLimits.h"

#include <algorithm>

namespace {

bool IsArchivedCardTrigger(const std::unique_ptr<TRuleTrigger>& trigger) {
    return trigger->Action() == raTrelloArhivedCard;
}

bool HasTrigger(const TRules& rule) {
    return std::any_of(rule.TriggerList().cbegin(), rule.TriggerList().cend(), IsArchivedCardTrigger);
}

} // namespace

// Such a trigger on a rule of any other type does not count.
bool HasArchivedCardRule(const TQVL_Rules& rules) {
    return std::any_of(rules.RuleList.cbegin(), rules.RuleList.cend(),
                       [](const std::unique_ptr<TRules>& rule) {
                           return rule->RuleType() == trCompleted && HasTrigger(*rule);
                       });
}

// True only when a trigger or a rule was added.
bool EnsureArchivedCardRule(TQVL_Rules& rules) {
    if (HasArchivedCardRule(rules))
        return false;
    bool extended = false;
    for (const std::unique_ptr<TRules>& rule : rules.RuleList) {
        if (rule->RuleType() != trCompleted)
            continue;
        // Every completed rule gets the trigger, not only the first one.
        rule->AddTrigger(raTrelloArhivedCard, {})->BuildTitle(rules.TrelloMirror());
        extended = true;
    }
    // The limit matters only when a new rule is needed.
    if (!extended && qsizetype(rules.RuleList.size()) >= kMaxRules) {
        LogIt(QStringLiteral("No room for the archived-card rule: %1 rules").arg(kMaxRules));
        return false;
    }
    if (!extended) {
        auto rule = std::make_unique<TRules>(QString(), QString(), trCompleted, &rules);
        rule->AddTrigger(raTrelloArhivedCard, {})->BuildTitle(rules.TrelloMirror());
        rules.RuleList.push_back(std::move(rule));
    }
    return true;
}

// Erases at most one matching trigger per completed rule. The rule itself stays, even with no
// triggers left.
bool RemoveArchivedCardRule(TQVL_Rules& rules) {
    bool changed = false;
    for (const std::unique_ptr<TRules>& rule : rules.RuleList) {
        if (rule->RuleType() != trCompleted)
            continue;
        auto& triggers = rule->TriggerList();
        if (const auto found = std::find_if(triggers.begin(), triggers.end(), IsArchivedCardTrigger);
            found != triggers.end()) {
            triggers.erase(found);
            changed = true;
        }
    }
    return changed;
}
