// The rules in the settings file.
#include "core/log/Log.h"
#include "core/rules/RulesData.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsIniValues.h"
#include "core/settings/SettingsLimits.h"
#include "core/settings/SettingsSections.h"
#include "lang/IniDocument.h"

#include <QHash>
#include <QSet>

namespace {

const QString kRules = QStringLiteral("Rules");
const QString kRuleSettingsPrefix = QStringLiteral("Rule_Settings_");
const QString kRuleValuesPrefix = QStringLiteral("Rule_Values_");

// Only one rule of each of these types may act on a task being created.
bool NewTaskTriggerIsUnique(TRulesType type) {
    return type == trClient || type == trCategory || type == trLabelColor || type == trGroup;
}

} // namespace

bool SaveRulesSection(IniDocument& ini, const TQVL_Settings& settings) {
    // Without an engine there is nothing in memory to write: the file keeps its rules.
    const RulesStore* store = settings.Rules();
    if (!store)
        return true;
    const QStringList oldRules = ini.Keys(kRules);
    QStringList gone;
    gone.reserve(oldRules.size() * 2 + 1);
    for (const QString& uid : oldRules) {
        gone.append(kRuleValuesPrefix + uid);
        gone.append(kRuleSettingsPrefix + uid);
    }
    gone.append(kRules);
    ini.EraseSections(gone);
    const QList<RuleRecord> rules = store->RuleRecords();
    qsizetype written = 0;
    for (const RuleRecord& rule : rules) {
        if (!IsStorableIniKey(rule.uid)) {
            LogRefusedIniKey(rule.uid);
            continue;
        }
        // The editor keeps to the cap; a file past it could not be read back whole.
        if (written == kMaxRules) {
            LogIt(QStringLiteral("Rules past %1 not saved").arg(kMaxRules));
            break;
        }
        ++written;
        ini.WriteString(kRules, rule.uid, RulesTypeName(rule.type));
        ini.WriteString(kRuleSettingsPrefix + rule.uid, QStringLiteral("Value"), rule.value);
        const QString values = kRuleValuesPrefix + rule.uid;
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
    // Rules the store holds already (none at a start) take the file's triggers too. Looked up
    // by identifier: a search of the list per rule made a large file load in quadratic time.
    QHash<QString, TRulesType> known;
    const QList<RuleRecord> held = store->RuleRecords();
    for (const RuleRecord& rule : held)
        known.insert(rule.uid, rule.type);

    QSet<TRulesType> typesWithNewTask;
    bool bad = false;
    const QStringList uids = ini.Keys(kRules);
    qsizetype added = 0;
    for (const QString& uid : uids) {
        const auto found = known.constFind(uid);
        const bool isNew = found == known.cend();
        if (isNew && held.size() + added >= kMaxRules) {
            // More than the program keeps: the file keeps them until the rules are saved again.
            LogIt(QStringLiteral("Rules past %1 left out").arg(kMaxRules));
            issues.Incomplete(ssRules);
            break;
        }
        RuleRecord rule{uid, isNew ? trNone : *found, {}, {}};
        if (isNew) {
            const QString typeName = ini.ReadString(kRules, uid);
            rule.type = RulesTypeFromName(typeName);
            if (rule.type == trNone && !typeName.isEmpty()) {
                // Kept as a rule that does nothing, so its identifier and triggers survive.
                LogIt(QStringLiteral("Rule of unknown type: ") + uid);
                bad = true;
            }
            rule.value = ini.ReadString(kRuleSettingsPrefix + uid, QStringLiteral("Value"));
        }
        const QString values = kRuleValuesPrefix + uid;
        bool newTaskTaken = false;
        for (int n = 1; ini.ValueExists(values, QStringLiteral("T%1").arg(n)); ++n) {
            const QString actionName = ini.ReadString(values, QStringLiteral("T%1").arg(n));
            const TRulesTriggerType action = RulesTriggerTypeFromName(actionName);
            if (action == raNone && !actionName.isEmpty()) {
                LogIt(QStringLiteral("Rule trigger of unknown kind: ") + uid);
                bad = true;
            }
            if (action == raNewTask && NewTaskTriggerIsUnique(rule.type)) {
                if (typesWithNewTask.contains(rule.type) && !newTaskTaken)
                    continue;
                typesWithNewTask.insert(rule.type);
                newTaskTaken = true;
            }
            rule.triggers.append(
                RuleTriggerRecord{action, ini.ReadString(values, QStringLiteral("V%1").arg(n))});
        }
        if (isNew) {
            store->AppendRule(rule);
            known.insert(uid, rule.type);
            ++added;
        } else {
            for (const RuleTriggerRecord& trigger : std::as_const(rule.triggers))
                store->AppendTrigger(uid, trigger);
        }
    }
    if (bad)
        issues.Bad();
}
