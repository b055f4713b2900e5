#pragma once

#include "core/rules/RulesData.h"

#include <QString>

#include <memory>
#include <vector>

class RulesTrelloMirror;
class TQVL_Rules;
class TZB_Task;
class TZB_TaskSettings;

// One condition of a rule.
class TRuleTrigger {
public:
    TRuleTrigger(TRulesTriggerType nAction, const QString& nValue)
        : FAction(nAction), FTriggerValue(nValue) {}

    TRulesTriggerType Action() const { return FAction; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    const QString& Value() const { return FTriggerValue; }
    void SetValue(const QString& value) { FTriggerValue = value; }
    // The value upper-cased as the locale does, kept until the value changes: the title tests
    // read it once per task.
    const QString& UpperValue() const;

    // The display text in the current language; boards, lists and labels come from the mirror
    // (none: they show as "-"). A raNone trigger keeps its title.
    void BuildTitle(const RulesTrelloMirror* trello = nullptr);

private:
    TRulesTriggerType FAction;
    QString FTitle;
    QString FTriggerValue;
    mutable QString upperOf_;
    mutable QString upperValue_;
};

// One rule: what it does and the triggers of which the first that holds makes it act.
class TRules {
public:
    // An empty nUID draws a new identifier no rule of `uniqueIn` holds. The caption is built at
    // once; the caller adds the rule to the engine's list.
    TRules(const QString& nUID, const QString& nValue, TRulesType nType, const TQVL_Rules* uniqueIn);
    TRules(const TRules&) = delete;
    TRules& operator=(const TRules&) = delete;

    const QString& Title() const { return FTitle; }
    TRulesType RuleType() const { return FType; }
    std::vector<std::unique_ptr<TRuleTrigger>>& TriggerList() { return FTriggers; }
    const std::vector<std::unique_ptr<TRuleTrigger>>& TriggerList() const { return FTriggers; }
    const QString& Value() const { return FValue; }
    void SetValue(const QString& value) { FValue = value; }
    const QString& UID() const { return FUID; }
    bool Broken() const { return fBroken; }

    // Appends a trigger and answers it.
    TRuleTrigger* AddTrigger(TRulesTriggerType action, const QString& value);
    // Recomputes Title in the current language.
    void BuildCaption();

private:
    friend class TQVL_Rules;

    QString FTitle;
    TRulesType FType;
    std::vector<std::unique_ptr<TRuleTrigger>> FTriggers;
    QString FValue;
    QString FUID;
    bool fBroken = false;
};

// The rules engine: holds the rules in their order, evaluates them against one task at a time
// and answers with a change request the caller applies (it never changes a task itself). It is
// also where the settings store reads and writes the rules.
class TQVL_Rules final : public RulesStore {
public:
    TQVL_Rules() = default;
    ~TQVL_Rules() override;
    TQVL_Rules(const TQVL_Rules&) = delete;
    TQVL_Rules& operator=(const TQVL_Rules&) = delete;

    std::vector<std::unique_ptr<TRules>> RuleList;

    // Where the Trello triggers look for a task's card; null (the default) means no mirror, so
    // no Trello trigger holds. Not owned.
    void SetTrelloMirror(const RulesTrelloMirror* mirror) { trello_ = mirror; }
    const RulesTrelloMirror* TrelloMirror() const { return trello_; }

    // Null for a missing or completed task or one marked not to be synchronised; otherwise the
    // task's values with what the rules change, RulesUpdate telling whether they changed any.
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(const TZB_Task* nTask, bool nIsNew) const;
    // A client, category or group rule whose item no longer exists is broken (and skipped).
    void CheckForBroken();
    TRules* FindRuleByID(const QString& nID) const;
    TRules* GetRuleByTrigger(const TRuleTrigger* nTrigger) const;
    // Captions and trigger titles in the current language (after a language change).
    void RebuildRulesCaption();
    void ClearRules();
    // "TRL" + the creation stamp + four digits, drawn again while a rule here has it.
    QString NewRuleUID() const;

    // --- the settings store's view ---
    QList<RuleRecord> RuleRecords() const override;
    bool FindRuleByID(const QString& uid, TRulesType* type) const override;
    void AppendRule(const RuleRecord& rule) override;
    void AppendTrigger(const QString& uid, const RuleTriggerRecord& trigger) override;

private:
    const RulesTrelloMirror* trello_ = nullptr;
};

// The one rules engine of the program: made and freed with the other process-wide objects.
extern TQVL_Rules* RulesEngine;
