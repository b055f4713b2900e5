// The rules in the settings file.
#include "core/Log.h"
#include "core/RulesData.h"
#include "core/Settings.h"
#include "core/SettingsIniValues.h"
#include "core/SettingsSections.h"
#include "lang/IniDocument.h"

#include <QSet>

namespace {

// Each rule is a key in Rules (its identifier, valued with its type name), plus
// Rule_Settings_<uid> with Value and Rule_Values_<uid> with T1/V1, T2/V2 and so on.
const QString kRules = QStringLiteral("Rules");
const QString kRuleSettingsPrefix = QStringLiteral("Rule_Settings_");
const QString kRuleValuesPrefix = QStringLiteral("Rule_Values_");

// Only one rule of each of these types may act on a task being created.
bool NewTaskTriggerIsUnique(TRulesType type) {
    return type == trClient || type == trCategory || type == trLabelColor || type == trGroup;
}

} // namespace

// Rewrites from scratch: the sections of every rule listed in the file are erased first, so a rule
// gone from memory leaves none behind. Always returns true.
bool SaveRulesSection(IniDocument& ini, const TQVL_Settings& settings) {
    // Without an engine there is nothing in memory to write: the file keeps its rules.
    const RulesStore* store = settings.Rules();
    if (!store)
        return true;
    const QStringList oldRules = ini.Keys(kRules);
    for (const QString& uid : oldRules) {
        ini.EraseSection(kRuleValuesPrefix + uid);
        ini.EraseSection(kRuleSettingsPrefix + uid);
    }
    ini.EraseSection(kRules);
    const QList<RuleRecord> rules = store->RuleRecords();
    for (const RuleRecord& rule : rules) {
        // An identifier that cannot be a key is logged and skipped; nothing of that rule is
        // written.
        if (!IsStorableIniKey(rule.uid)) {
            LogRefusedIniKey(rule.uid);
            continue;
        }
        ini.WriteString(kRules, rule.uid, RulesTypeName(rule.type));
        ini.WriteString(kRuleSettingsPrefix + rule.uid, QStringLiteral("Value"), rule.value);
        const QString values = kRuleValuesPrefix + rule.uid;
        // Triggers are numbered from 1 without gaps, because the loader stops at the first missing
        // Tn.
        int n = 1;
        for (const RuleTriggerRecord& trigger : rule.triggers) {
            ini.WriteString(values, QStringLiteral("T%1").arg(n), RulesTriggerTypeName(trigger.action));
            ini.WriteString(values, QStringLiteral("V%1").arg(n), trigger.value);
            ++n;
        }
    }
    return true;
}

void LoadRulesSection(const IniDocument& ini, TQVL_Settings& settings, SettingsLoadIssues& issues) {
    RulesStore* store = settings.Rules();
    if (!store)
        return;
    QSet<TRulesType> typesWithNewTask;
    bool bad = false;
    const QStringList uids = ini.Keys(kRules);
    for (const QString& uid : uids) {
        TRulesType type = trNone;
        // A rule already in the store keeps its stored type and is not appended again; only its
        // triggers are appended.
        if (!store->FindRuleByID(uid, &type)) {
            const QString typeName = ini.ReadString(kRules, uid);
            type = RulesTypeFromName(typeName);
            // An empty type name gives trNone without counting as damage.
            if (type == trNone && !typeName.isEmpty()) {
                // Kept as a rule that does nothing, so its identifier and triggers survive.
                LogIt(QStringLiteral("Rule of unknown type: ") + uid);
                bad = true;
            }
            store->AppendRule(RuleRecord{
                uid, type, ini.ReadString(kRuleSettingsPrefix + uid, QStringLiteral("Value")), {}});
        }
        const QString values = kRuleValuesPrefix + uid;
        bool newTaskTaken = false;
        // Reads T1, T2, ... until the first missing key, so a gap ends the list.
        for (int n = 1; ini.ValueExists(values, QStringLiteral("T%1").arg(n)); ++n) {
            const QString actionName = ini.ReadString(values, QStringLiteral("T%1").arg(n));
            const TRulesTriggerType action = RulesTriggerTypeFromName(actionName);
            if (action == raNone && !actionName.isEmpty()) {
                LogIt(QStringLiteral("Rule trigger of unknown kind: ") + uid);
                bad = true;
            }
            // For these types, only the first rule of a type that has a new-task trigger keeps
            // them; that rule may keep several. Example: two client rules with raNewTask each: the
            // first records trClient, and the second finds it taken with newTaskTaken false, so
            // its new-task trigger is skipped while its other triggers stay.
            if (action == raNewTask && NewTaskTriggerIsUnique(type)) {
                if (typesWithNewTask.contains(type) && !newTaskTaken)
                    continue;
                typesWithNewTask.insert(type);
                newTaskTaken = true;
            }
            store->AppendTrigger(
                uid, RuleTriggerRecord{action, ini.ReadString(values, QStringLiteral("V%1").arg(n))});
        }
    }
    // Flagged once, after all rules, for any unknown type or trigger kind.
    if (bad)
        issues.Bad();
}
