#pragma once

#include "core/rules/RulesData.h"
#include "ui/logic/rules/RulesEditorMenus.h"

#include <QList>
#include <QString>

class RulesEditorHost;
class TQVL_Rules;
class TRuleTrigger;
class TRules;

// One row of the rules page, top to bottom: a spacer, each rule's head followed by its triggers,
// and the row that adds a new rule.
enum class RulesRowKind { Spacer, Head, Trigger, AddNew };

struct RulesEditorRow {
    RulesRowKind kind = RulesRowKind::Spacer;
    QString text; // plain text: titles come from the user and from Trello
    int image = -1;
    TRules* rule = nullptr;          // head and trigger rows
    TRuleTrigger* trigger = nullptr; // trigger rows
};

// The rows for the rules as they stand; a broken rule's head says so. Rules without a type are
// left out. Captions and titles are read, not rebuilt.
QList<RulesEditorRow> RulesEditorRows(const TQVL_Rules& rules);
// The image of a rule type's head row.
int RuleTypeImage(TRulesType type);

// The decisions of the rules editor page: what its menus enable, what each entry does, and the
// edits the dialog pages' results ask for. The page holds the rule whose menu is open and the
// selected trigger here; the rule is held by its identifier, so a rule removed meanwhile is
// simply not found.
class RulesEditorLogic {
public:
    RulesEditorLogic(TQVL_Rules& rules, RulesEditorHost& host) : rules_(rules), host_(host) {}

    // --- the new-rule menu ---
    NewRuleMenuState NewRuleMenu() const;
    void ChooseNewRule(NewRuleEntry entry);
    void ChooseNewRuleColour(int tag);

    // --- the rule menu and the add-trigger menu ---
    void SetPopupRule(const TRules* rule);
    TRules* PopupRule() const;
    // Disabled entries for a rule that is gone.
    QList<TriggerEntry> AddTriggerMenu() const;
    void ChooseTrigger(TriggerEntry entry);
    void AskRemovePopupRule();

    // --- the trigger menu ---
    void SelectTrigger(TRuleTrigger* trigger) { selected_ = trigger; }
    // The selected trigger while a rule still holds it.
    TRuleTrigger* SelectedTrigger() const;
    bool CanEditSelected() const;
    void EditSelectedTrigger();
    void RemoveSelectedTrigger();

    // --- what the dialog pages chose ---
    // A new rule, unless one of that type and value exists.
    void AddRule(TRulesType type, const QString& value);
    // A new trigger of the popup rule, or the selected trigger's new value when `editExisting`.
    void SetTrigger(TRulesTriggerType action, const QString& value, bool editExisting);
    // The popup rule goes, with its triggers.
    void RemovePopupRule();

private:
    // Opens the page that chooses a value for `action`; `editing` is the trigger being changed.
    void OpenTriggerPage(const TRules& rule, TRulesTriggerType action, const TRuleTrigger* editing);
    // True, with the message, when the rules are at the cap and no rule may be added.
    bool RefuseWhenFull();

    TQVL_Rules& rules_;
    RulesEditorHost& host_;
    QString popupRuleUID_;
    TRuleTrigger* selected_ = nullptr;
};
