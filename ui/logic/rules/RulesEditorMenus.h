#pragma once

#include "core/rules/RulesData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TQVL_Rules;
class TRules;
class TRuleTrigger;

// The entries of the new-rule menu, the colour squares aside.
enum class NewRuleEntry { Important, Client, Category, Group, Complete };

// The ten colour squares of the new-rule menu: tag 1 to 10 names the colour at index tag - 1.
inline constexpr std::array<const char*, 10> kNewRuleColours = {"yellow", "blue", "red",  "orange", "black",
                                                                "sky",    "pink", "lime", "green",  "purple"};
// The colour name of a square's tag; empty outside 1 to 10.
QString NewRuleColourName(int tag);

// What the new-rule menu enables when it opens.
struct NewRuleMenuState {
    QList<NewRuleEntry> entries; // in menu order
    QList<int> colourTags;       // the squares that may still be chosen
    bool operator==(const NewRuleMenuState&) const = default;
};

// Each of important, complete and every colour has at most one rule, so its entry is disabled
// while that rule exists. Clients, categories and groups are left out of their choosers instead.
NewRuleMenuState NewRuleMenu(const TQVL_Rules& rules);

// The entries of the add-trigger menu, in menu order.
enum class TriggerEntry {
    Title,
    NewTask,
    TrelloBoard,
    TrelloList,
    TrelloListTitle,
    TrelloLabel,
    CardAssigned,
    Archived,
    Client,
    Category,
};
inline constexpr std::array<TriggerEntry, 10> kTriggerEntries = {
    TriggerEntry::Title,        TriggerEntry::NewTask,         TriggerEntry::TrelloBoard,
    TriggerEntry::TrelloList,   TriggerEntry::TrelloListTitle, TriggerEntry::TrelloLabel,
    TriggerEntry::CardAssigned, TriggerEntry::Archived,        TriggerEntry::Client,
    TriggerEntry::Category,
};
TRulesTriggerType TriggerOfEntry(TriggerEntry entry);

// The add-trigger entries enabled for `rule`: the Trello ones only while signed in to Trello;
// no trigger naming the rule's own kind of value; one "assigned to me" and one "archived" per
// rule; a new-task trigger only for client, category, colour and group rules, and only while no
// rule of the same type has one.
QList<TriggerEntry> AddTriggerMenu(const TQVL_Rules& rules, const TRules& rule, bool trelloSignedIn);

// The trigger menu's edit entry: only triggers that carry a value the user chose.
bool TriggerEditable(TRulesTriggerType action);

// The values a page must not offer (or, for the text triggers, must refuse, upper-cased) when a
// trigger of `action` is added to `rule`: the rule's other triggers of that kind, and for a client
// (category) trigger the rule's own client (category). The trigger being edited keeps its value
// selectable. Board, list and label ids are the ids themselves.
QStringList TriggerExclusions(const TRules& rule, TRulesTriggerType action, const TRuleTrigger* editing);

// The values the rules of `type` already use: the chooser or group page leaves them out.
QStringList RuleValuesInUse(const TQVL_Rules& rules, TRulesType type);
