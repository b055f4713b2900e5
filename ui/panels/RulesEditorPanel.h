#pragma once

#include "ui/controls/ImageList.h"
#include "ui/logic/rules/RulesEditorLogic.h"
#include "ui/panels/SidePanel.h"

#include <QHash>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class RulesEditorHost;
class TQVL_Rules;

// The rules editor page ("pnlRules"): every rule as a head row followed by its triggers, and the
// row that adds a new rule, in the list "lstBoxRules". Its four menus add rules, open a rule's
// menu, add triggers and edit or remove a trigger; what they enable and do is RulesEditorLogic's.
class RulesEditorPanel final : public SidePanel {
    Q_OBJECT
public:
    RulesEditorPanel(QWidget* parent, TQVL_Rules& rules, RulesEditorHost& host);
    ~RulesEditorPanel() override;

    void ApplyLanguage() override;
    void SetIcons(const ImageList& images) override;

    RulesEditorLogic& Logic() { return logic_; }

    // Rebuilds the captions and titles in the current language, then the rows.
    void f_BuildRulesList();
    // The rows again from the rules as they are, keeping the scroll place and the selected trigger.
    void Refill();
    // Each head row's text again (a rule's caption or its broken state may have changed);
    // trigger rows keep theirs until the page is rebuilt.
    void f_RefreshRulesRows();

    // A press on the list at `pos` (viewport coordinates).
    void lstBoxRulesMouseDown(const QPoint& pos, Qt::MouseButton button);
    // A double click: a trigger row is edited.
    void lstBoxRulesDblClick(const QPoint& pos);

    QListWidget* List() const { return lstBoxRules; }
    QMenu* NewRuleMenu() const { return ppNewRule; }
    QMenu* RuleMenu() const { return ppRulesHead; }
    QMenu* AddTriggerMenu() const { return ppAddNewTrigger; }
    QMenu* TriggerMenu() const { return ppRulesMainEdit; }
    QAction* NewRuleAction(NewRuleEntry entry) const { return newRuleActions_.value(int(entry)); }
    QAction* TriggerAction(TriggerEntry entry) const { return triggerActions_.value(int(entry)); }
    // The colour square of tag 1 to 10.
    QWidget* ColourSquare(int tag) const;
    // The row widget of list row `row`.
    QWidget* RowWidget(int row) const;

protected:
    void BuildBlocks() override;
    void ShowTask(TZB_Task* task) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildColourLine();
    void AddRow(const RulesEditorRow& row);
    QWidget* HeadWidget(const RulesEditorRow& row);
    QWidget* TriggerWidget(const RulesEditorRow& row);
    QWidget* AddNewWidget();
    // Row `hovered` (-1: none) is under the pointer.
    void ShowHover(int hovered);
    const RulesEditorRow* RowAt(const QPoint& pos, int* index = nullptr) const;

    void ToggleNewRuleMenu(const QPoint& at);
    void ToggleRuleMenu(TRules* rule, const QPoint& at);
    void OpenAddTriggerMenu(const QPoint& at);
    void OpenTriggerMenu(int row, const QPoint& at);

    TQVL_Rules& rules_;
    RulesEditorLogic logic_;
    ImageList images_;
    QListWidget* lstBoxRules = nullptr;
    QList<RulesEditorRow> rows_;
    QMenu* ppNewRule = nullptr;
    QMenu* ppRulesHead = nullptr;
    QMenu* ppAddNewTrigger = nullptr;
    QMenu* ppRulesMainEdit = nullptr;
    QHash<int, QAction*> newRuleActions_;
    QHash<int, QAction*> triggerActions_;
    QAction* addTrigger_ = nullptr;
    QAction* removeRule_ = nullptr;
    QAction* editTrigger_ = nullptr;
    QAction* removeTrigger_ = nullptr;
    QLabel* colourCaption_ = nullptr;
    QList<QWidget*> colourSquares_;
};
