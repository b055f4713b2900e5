/*
 * Drives the rules editor page. Choices from the page's menus either change rules_ directly or set
 * DialogKind and DialogEditExisting and open a host page. That page's answer comes back through
 * AddRule, SetTrigger or RemovePopupRule. The rule whose menu is open is held by UID and looked up
 * again on each use. The selected trigger pointer is used only while GetRuleByTrigger still finds
 * a rule holding it. Each change to the rules ends with host_.RulesChanged().
 */
#include "ui/logic/rules/RulesEditorLogic.h"

#include "core/rules/RulesEngine.h"
#include "core/settings/SettingsLimits.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/rules/RulesEditorHost.h"

#include <algorithm>
#include <memory>

namespace {

// Every trigger row shows this one image.
constexpr int kTriggerImage = 61;

// Actions with no value page map to None, so OpenTriggerPage opens nothing for them.
int TriggerPageKind(TRulesTriggerType action) {
    switch (action) {
    case raClient:
        return DialogKinds::ClientTrigger;
    case raCategory:
        return DialogKinds::CategoryTrigger;
    case raTrelloLabel:
        return DialogKinds::TrelloLabelTrigger;
    case raTrelloInList:
        return DialogKinds::TrelloListTrigger;
    case raTrelloInBoard:
        return DialogKinds::TrelloBoardTrigger;
    case raTitle:
        return DialogKinds::TitleTrigger;
    case raTrelloListTitle:
        return DialogKinds::ListTitleTrigger;
    default:
        return DialogKinds::None;
    }
}

} // namespace

int RuleTypeImage(TRulesType type) {
    switch (type) {
    case trImportantTask:
        return 9;
    case trCompleted:
        return 7;
    case trClient:
        return 18;
    case trCategory:
        return 17;
    case trLabelColor:
        return 66;
    case trGroup:
        return 51;
    case trNone:
        break;
    }
    // Reached for trNone and for values outside the enum.
    return -1;
}

// The pointers in the rows point into rules_ and stay usable only until the rule or trigger lists
// change. With no rules, the result is the spacer and the add row.
QList<RulesEditorRow> RulesEditorRows(const TQVL_Rules& rules) {
    QList<RulesEditorRow> rows;
    rows.append({RulesRowKind::Spacer, {}, -1, nullptr, nullptr});
    for (const auto& rule : rules.RuleList) {
        if (rule->RuleType() == trNone)
            continue;
        const QString caption = rule->Broken() ? lng_frmRules_BadRule : rule->Title();
        rows.append({RulesRowKind::Head, caption, RuleTypeImage(rule->RuleType()), rule.get(), nullptr});
        for (const auto& trigger : rule->TriggerList())
            rows.append({RulesRowKind::Trigger, trigger->Title(), kTriggerImage, rule.get(), trigger.get()});
    }
    rows.append({RulesRowKind::AddNew, lng_frmRules_AddRule, -1, nullptr, nullptr});
    return rows;
}

// ---- the new-rule menu ----

NewRuleMenuState RulesEditorLogic::NewRuleMenu() const {
    return ::NewRuleMenu(rules_);
}

bool RulesEditorLogic::RefuseWhenFull() {
    // Refuses once the count reaches kMaxRules, so the cap itself is never exceeded.
    if (qsizetype(rules_.RuleList.size()) < kMaxRules)
        return false;
    host_.TellRulesFull(kMaxRules);
    return true;
}

void RulesEditorLogic::ChooseNewRule(NewRuleEntry entry) {
    // Checks the entry against the menu as it stands now, so an entry from a stale menu does
    // nothing, for example Important once an Important rule exists.
    if (!NewRuleMenu().entries.contains(entry) || RefuseWhenFull())
        return;
    // A page opened from here creates a rule, never edits one.
    DialogEditExisting = false;
    switch (entry) {
    case NewRuleEntry::Important:
        AddRule(trImportantTask, QString());
        return;
    case NewRuleEntry::Complete:
        AddRule(trCompleted, QString());
        return;
    case NewRuleEntry::Client:
    case NewRuleEntry::Category: {
        const bool client = entry == NewRuleEntry::Client;
        DialogKind = client ? DialogKinds::ClientRule : DialogKinds::CategoryRule;
        // The chooser leaves out values that rules of this type already use.
        host_.OpenChooser(client, QString(), RuleValuesInUse(rules_, client ? trClient : trCategory));
        return;
    }
    case NewRuleEntry::Group: {
        // Groups that already have a rule are left out. Without TaskStore, the page opens with no
        // groups.
        const QStringList used = RuleValuesInUse(rules_, trGroup);
        QList<TZB_Group*> groups;
        if (TaskStore)
            for (const auto& group : TaskStore->fGroups)
                if (!used.contains(group->fUID))
                    groups.append(group.get());
        DialogKind = DialogKinds::GroupRule;
        host_.OpenGroupPage(groups);
        return;
    }
    }
}

void RulesEditorLogic::ChooseNewRuleColour(int tag) {
    if (!NewRuleMenu().colourTags.contains(tag) || RefuseWhenFull())
        return;
    // The tag check above keeps an empty colour name out of AddRule.
    AddRule(trLabelColor, NewRuleColourName(tag));
}

// ---- the rule menu and the add-trigger menu ----

void RulesEditorLogic::SetPopupRule(const TRules* rule) {
    // Only the UID is kept, so a rule deleted later is not found by PopupRule.
    popupRuleUID_ = rule ? rule->UID() : QString();
}

TRules* RulesEditorLogic::PopupRule() const {
    return popupRuleUID_.isEmpty() ? nullptr : rules_.FindRuleByID(popupRuleUID_);
}

QList<TriggerEntry> RulesEditorLogic::AddTriggerMenu() const {
    const TRules* rule = PopupRule();
    return rule ? ::AddTriggerMenu(rules_, *rule, host_.TrelloSignedIn()) : QList<TriggerEntry>();
}

void RulesEditorLogic::ChooseTrigger(TriggerEntry entry) {
    TRules* rule = PopupRule();
    // The entry is checked against the menu recomputed now, for the same reason as in
    // ChooseNewRule.
    if (!rule || !AddTriggerMenu().contains(entry))
        return;
    DialogEditExisting = false;
    const TRulesTriggerType action = TriggerOfEntry(entry);
    // These three actions carry no value; the trigger is added to the popup rule with an empty
    // value.
    if (action == raNewTask || action == raTrelloUserInCard || action == raTrelloArhivedCard) {
        // Nothing to choose: the trigger is there at once.
        SetTrigger(action, QString(), false);
        return;
    }
    OpenTriggerPage(*rule, action, nullptr);
}

void RulesEditorLogic::AskRemovePopupRule() {
    if (const TRules* rule = PopupRule()) {
        // This only asks; the rule is removed when the answer comes back through RemovePopupRule.
        DialogKind = DialogKinds::RemoveRule;
        host_.AskRemoveRule(rule->Title());
    }
}

void RulesEditorLogic::OpenTriggerPage(const TRules& rule, TRulesTriggerType action,
                                       const TRuleTrigger* editing) {
    const int kind = TriggerPageKind(action);
    // Returns before DialogKind changes, so the shared dialog state stays as it was.
    if (kind == DialogKinds::None)
        return;
    DialogKind = kind;
    DialogEditExisting = editing != nullptr;
    const QString current = editing ? editing->Value() : QString();
    const QStringList excluded = TriggerExclusions(rule, action, editing);
    switch (action) {
    case raClient:
    case raCategory:
        host_.OpenChooser(action == raClient, current, excluded);
        break;
    case raTitle:
    case raTrelloListTitle:
        host_.OpenTextPage(current, excluded);
        break;
    case raTrelloInBoard:
        host_.OpenBoardPage(current, excluded);
        break;
    // Only raTrelloInList and raTrelloLabel reach here with a page kind.
    default:
        host_.OpenBoardItemPage(current, excluded);
        break;
    }
}

// ---- the trigger menu ----

TRuleTrigger* RulesEditorLogic::SelectedTrigger() const {
    // A trigger no rule holds any more is never touched.
    return selected_ && rules_.GetRuleByTrigger(selected_) ? selected_ : nullptr;
}

bool RulesEditorLogic::CanEditSelected() const {
    const TRuleTrigger* trigger = SelectedTrigger();
    return trigger && TriggerEditable(trigger->Action());
}

void RulesEditorLogic::EditSelectedTrigger() {
    if (!CanEditSelected())
        return;
    // CanEditSelected has just confirmed that a rule holds selected_, so rule is not null.
    const TRules* rule = rules_.GetRuleByTrigger(selected_);
    OpenTriggerPage(*rule, selected_->Action(), selected_);
}

void RulesEditorLogic::RemoveSelectedTrigger() {
    TRuleTrigger* trigger = SelectedTrigger();
    if (!trigger)
        return;
    auto& triggers = rules_.GetRuleByTrigger(trigger)->TriggerList();
    // The trigger is taken out of its rule's list, and selected_ is cleared because it pointed at
    // that trigger.
    std::erase_if(triggers, [trigger](const auto& held) { return held.get() == trigger; });
    selected_ = nullptr;
    host_.RulesChanged();
}

// ---- what the pages chose ----

void RulesEditorLogic::AddRule(TRulesType type, const QString& value) {
    if (type == trNone)
        return;
    // Duplicates match on both type and value: a second Important rule with an empty value is
    // refused.
    const bool exists = std::any_of(rules_.RuleList.begin(), rules_.RuleList.end(), [&](const auto& rule) {
        return rule->RuleType() == type && rule->Value() == value;
    });
    if (exists || RefuseWhenFull())
        return;
    rules_.RuleList.push_back(std::make_unique<TRules>(QString(), value, type, &rules_));
    host_.RulesChanged();
}

void RulesEditorLogic::SetTrigger(TRulesTriggerType action, const QString& value, bool editExisting) {
    if (editExisting) {
        // An edit applies only while the selected trigger still exists and has the same action the
        // page was opened for.
        TRuleTrigger* trigger = SelectedTrigger();
        if (!trigger || trigger->Action() != action)
            return;
        trigger->SetValue(value);
        // The title is rebuilt from the new value, because rows read titles rather than rebuilding
        // them.
        trigger->BuildTitle(rules_.TrelloMirror());
        host_.RulesChanged();
        return;
    }
    TRules* rule = PopupRule();
    if (!rule)
        return;
    // A new trigger goes to the rule whose menu was open, found again by its UID.
    rule->AddTrigger(action, value)->BuildTitle(rules_.TrelloMirror());
    host_.RulesChanged();
}

void RulesEditorLogic::RemovePopupRule() {
    TRules* rule = PopupRule();
    // The UID is cleared even when the rule is already gone, so later menu calls find no rule.
    popupRuleUID_.clear();
    if (!rule)
        return;
    // The selected trigger is cleared when it belongs to the rule being removed, since that rule's
    // triggers go with it.
    if (selected_ && rules_.GetRuleByTrigger(selected_) == rule)
        selected_ = nullptr;
    std::erase_if(rules_.RuleList, [rule](const auto& held) { return held.get() == rule; });
    host_.RulesChanged();
}
