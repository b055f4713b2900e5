/*
 * Computes what the new-rule and add-trigger menus offer from the current rules, maps menu entries
 * to trigger actions, and lists the values a value page must refuse. Each function only reads the
 * rules it is given. RulesEditorLogic calls them both to build the menus and to check a chosen
 * entry again before acting on it.
 */
#include "ui/logic/rules/RulesEditorMenus.h"

#include "core/rules/RulesEngine.h"

#include <algorithm>

namespace {

// A match needs the same type and an exactly equal value.
bool HasRule(const TQVL_Rules& rules, TRulesType type, const QString& value) {
    return std::any_of(rules.RuleList.begin(), rules.RuleList.end(),
                       [&](const auto& rule) { return rule->RuleType() == type && rule->Value() == value; });
}

bool HasTrigger(const TRules& rule, TRulesTriggerType action) {
    const auto& triggers = rule.TriggerList();
    return std::any_of(triggers.begin(), triggers.end(),
                       [action](const auto& trigger) { return trigger->Action() == action; });
}

bool TakesNewTaskTrigger(TRulesType type) {
    // Only these four rule types accept the new-task trigger.
    return type == trClient || type == trCategory || type == trLabelColor || type == trGroup;
}

bool IsTrelloEntry(TriggerEntry entry) {
    return entry == TriggerEntry::TrelloBoard || entry == TriggerEntry::TrelloList ||
           entry == TriggerEntry::TrelloListTitle || entry == TriggerEntry::TrelloLabel ||
           entry == TriggerEntry::CardAssigned || entry == TriggerEntry::Archived;
}

bool EntryEnabled(const TQVL_Rules& rules, const TRules& rule, TriggerEntry entry, bool trelloSignedIn) {
    // Trello entries are disabled whenever Trello is not signed in, whatever the rule.
    if (IsTrelloEntry(entry) && !trelloSignedIn)
        return false;
    switch (entry) {
    case TriggerEntry::NewTask:
        // The new-task trigger is allowed once per rule type across all rules: if one Client rule
        // has it, no Client rule is offered it again.
        return TakesNewTaskTrigger(rule.RuleType()) &&
               std::none_of(rules.RuleList.begin(), rules.RuleList.end(), [&](const auto& other) {
                   return other->RuleType() == rule.RuleType() && HasTrigger(*other, raNewTask);
               });
    case TriggerEntry::CardAssigned:
        return !HasTrigger(rule, raTrelloUserInCard);
    case TriggerEntry::Archived:
        return !HasTrigger(rule, raTrelloArhivedCard);
    case TriggerEntry::Client:
        // A client rule takes no client trigger, and a category rule takes no category trigger.
        return rule.RuleType() != trClient;
    case TriggerEntry::Category:
        return rule.RuleType() != trCategory;
    default:
        return true;
    }
}

} // namespace

QString NewRuleColourName(int tag) {
    // Tags are 1-based: tag 0 and tag size + 1 both give an empty name.
    if (tag < 1 || tag > int(kNewRuleColours.size()))
        return {};
    return QString::fromLatin1(kNewRuleColours[std::size_t(tag - 1)]);
}

NewRuleMenuState NewRuleMenu(const TQVL_Rules& rules) {
    NewRuleMenuState state;
    if (!HasRule(rules, trImportantTask, QString()))
        state.entries.append(NewRuleEntry::Important);
    // Client, category and group are always offered; values already used are left out later, on
    // the page that chooses the value.
    state.entries.append({NewRuleEntry::Client, NewRuleEntry::Category, NewRuleEntry::Group});
    if (!HasRule(rules, trCompleted, QString()))
        state.entries.append(NewRuleEntry::Complete);
    // Each colour tag whose rule already exists is left out.
    for (int tag = 1; tag <= int(kNewRuleColours.size()); ++tag)
        if (!HasRule(rules, trLabelColor, NewRuleColourName(tag)))
            state.colourTags.append(tag);
    return state;
}

TRulesTriggerType TriggerOfEntry(TriggerEntry entry) {
    switch (entry) {
    case TriggerEntry::Title:
        return raTitle;
    case TriggerEntry::NewTask:
        return raNewTask;
    case TriggerEntry::TrelloBoard:
        return raTrelloInBoard;
    case TriggerEntry::TrelloList:
        return raTrelloInList;
    case TriggerEntry::TrelloListTitle:
        return raTrelloListTitle;
    case TriggerEntry::TrelloLabel:
        return raTrelloLabel;
    case TriggerEntry::CardAssigned:
        return raTrelloUserInCard;
    case TriggerEntry::Archived:
        return raTrelloArhivedCard;
    case TriggerEntry::Client:
        return raClient;
    case TriggerEntry::Category:
        return raCategory;
    }
    // Reached only for values outside the enum.
    return raNone;
}

QList<TriggerEntry> AddTriggerMenu(const TQVL_Rules& rules, const TRules& rule, bool trelloSignedIn) {
    QList<TriggerEntry> enabled;
    // The enabled entries keep the order of kTriggerEntries.
    for (TriggerEntry entry : kTriggerEntries)
        if (EntryEnabled(rules, rule, entry, trelloSignedIn))
            enabled.append(entry);
    return enabled;
}

bool TriggerEditable(TRulesTriggerType action) {
    // Only actions that have a value page are editable; new-task, card-assigned and archived
    // triggers are not.
    switch (action) {
    case raTrelloInBoard:
    case raTrelloInList:
    case raTrelloLabel:
    case raTitle:
    case raClient:
    case raCategory:
    case raTrelloListTitle:
        return true;
    default:
        return false;
    }
}

QStringList TriggerExclusions(const TRules& rule, TRulesTriggerType action, const TRuleTrigger* editing) {
    // Text triggers are refused upper-cased, so "Bug" blocks "BUG" and "bug" alike.
    const bool text = action == raTitle || action == raTrelloListTitle;
    QStringList excluded;
    // A client trigger on a client rule may not repeat the rule's own client; the same holds for
    // categories.
    if ((action == raClient && rule.RuleType() == trClient) ||
        (action == raCategory && rule.RuleType() == trCategory))
        excluded.append(rule.Value());
    for (const auto& trigger : rule.TriggerList()) {
        // The trigger being edited is skipped, so its current value stays allowed.
        if (trigger->Action() != action || trigger.get() == editing)
            continue;
        excluded.append(text ? trigger->Value().toUpper() : trigger->Value());
    }
    // A value appearing both as the rule's value and as a trigger value is listed once.
    excluded.removeDuplicates();
    return excluded;
}

QStringList RuleValuesInUse(const TQVL_Rules& rules, TRulesType type) {
    QStringList values;
    for (const auto& rule : rules.RuleList)
        if (rule->RuleType() == type)
            values.append(rule->Value());
    return values;
}
