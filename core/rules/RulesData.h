#pragma once

#include <QList>
#include <QString>

#include <memory>

// What a rule does.
enum TRulesType {
    trNone,
    trImportantTask,
    trCompleted,
    trClient,
    trCategory,
    trLabelColor,
    trGroup,
};

// When a rule's trigger holds.
enum TRulesTriggerType {
    raNone,
    raTrelloInBoard,
    raTrelloInList,
    raTrelloLabel,
    raTrelloArhivedCard,
    raTitle,
    raClient,
    raCategory,
    raTrelloUserInCard,
    raTrelloListTitle,
    raNewTask,
};

// The names the settings file stores ("trClient", "raTitle"); empty for trNone and raNone.
QString RulesTypeName(TRulesType type);
QString RulesTriggerTypeName(TRulesTriggerType type);
// A name not in the list (letter case counts) gives trNone / raNone.
TRulesType RulesTypeFromName(const QString& name);
TRulesTriggerType RulesTriggerTypeFromName(const QString& name);

struct RuleTriggerRecord {
    TRulesTriggerType action = raNone;
    QString value;
    bool operator==(const RuleTriggerRecord&) const = default;
};

// A rule as the settings file holds it.
struct RuleRecord {
    QString uid;
    TRulesType type = trNone;
    QString value;
    QList<RuleTriggerRecord> triggers;
    bool operator==(const RuleRecord&) const = default;
};

// The rules as the settings store sees them: the rules engine (TQVL_Rules).
class RulesStore {
public:
    virtual ~RulesStore() = default;
    // Every rule in list order, each with its triggers in order.
    virtual QList<RuleRecord> RuleRecords() const = 0;
    // True, with the rule's type, when a rule with this identifier exists (exact comparison).
    virtual bool FindRuleByID(const QString& uid, TRulesType* type) const = 0;
    // Appends a new rule (with the triggers the record holds).
    virtual void AppendRule(const RuleRecord& rule) = 0;
    // Appends a trigger to the rule with this identifier.
    virtual void AppendTrigger(const QString& uid, const RuleTriggerRecord& trigger) = 0;
};
