// The window's callers of the rules engine: a typed task, ungrouping and the rules editor page.
#include "tests/ui/main/GroupWindowFixture.h"

#include "core/rules/RulesEngine.h"
#include "core/tasks/Category.h"
#include "core/tasks/ColorLabel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/panels/RulesEditorPanel.h"
#include "ui/panels/SettingsPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Adds two helpers to the group window fixture: one puts a rule straight into the engine's list,
// and one enters a task title the way the user does.
class RulesWindowTest : public GroupWindowFixture {
protected:
    // Appends a rule with an empty first argument and the given value and type, then gives it
    // exactly one trigger. The reference points at the rule owned by the list's unique_ptr, so it
    // stays valid until that rule is removed.
    TRules& Rule(TRulesType type, const QString& value, TRulesTriggerType trigger,
                 const QString& triggerValue) {
        RulesEngine->RuleList.push_back(std::make_unique<TRules>(QString(), value, type, RulesEngine));
        RulesEngine->RuleList.back()->AddTrigger(trigger, triggerValue);
        return *RulesEngine->RuleList.back();
    }
    // Sets the title field and then sends Return to that field directly, which is the path that
    // creates the task.
    void Type(const QString& title) {
        auto* field = window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s);
        field->setText(title);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
    }
};

TEST_F(RulesWindowTest, ATypedTaskTakesTheNewTaskRulesAndShowsInTheirGroup) {
    // The two raNewTask rules should act on the typed task. The title rule matches "bank", but it
    // must not complete the task.
    Rule(trGroup, u"GRP2"_s, raNewTask, {});
    Rule(trLabelColor, u"red"_s, raNewTask, {});
    Rule(trCompleted, {}, raTitle, u"bank"_s);
    Type(u"Call the bank"_s);

    // The typed task is taken as the store's last item.
    TZB_Task* task = TaskStore->fItems.back().get();
    EXPECT_EQ(task->fTitle, u"Call the bank"_s);
    EXPECT_EQ(task->fGroupID, u"GRP2"_s);
    EXPECT_EQ(task->fLabColors, QList<TZB_ColorLabel*>{ColorLabelRed});
    EXPECT_FALSE(task->fCompleted) << "a rule never completes a task being typed in";
    // The new task is expected first under GRP2, ahead of T004.
    EXPECT_EQ(ListRows(),
              Split("[GRP1] T001 T002 T003 [GRP2]") + QStringList{task->fUID} + Split("T004 [GRP0] T005"));
    EXPECT_TRUE(Queued(ssMainList));
}

TEST_F(RulesWindowTest, UngroupingMakesTheRulesNamingTheGroupBrokenButKeepsThem) {
    ShowWindow();
    const TRules& rule = Rule(trGroup, u"GRP1"_s, raTitle, u"x"_s);
    // Checked before ungrouping, so the rule starts out not broken while GRP1 still exists.
    RulesEngine->CheckForBroken();
    ASSERT_FALSE(rule.Broken());

    // The right click on the group's row opens the ppGroupEdit menu. Its ungroup action leads to
    // the apply button.
    PressRow(Row("GRP1"), Qt::RightButton);
    window_->findChild<QMenu*>(u"ppGroupEdit"_s)->findChild<QAction*>(u"lblGroupEditUngroup"_s)->trigger();
    window_->findChild<QPushButton*>(u"btnUngroupApply"_s)->click();

    ASSERT_EQ(Group("GRP1"), nullptr);
    EXPECT_TRUE(rule.Broken());
    EXPECT_EQ(rule.Value(), u"GRP1"_s);
}

// The page's results come back through the dispatcher, as the chooser and the pages leave them.
TEST_F(RulesWindowTest, TheEditorFromTheSettingsLinkTakesThePagesResultsAndAppliesItsRulesOnClosing) {
    ShowWindow();
    TZB_Category* clients = TaskStore->CreateCategory(u"CLF7"_s, u"Clients"_s, {}, true);
    TZB_Category* acme = TaskStore->CreateCategory(u"CLG7"_s, u"ACME"_s, clients->fUID, true);
    Task("T001")->fClient = acme->fUID;
    window_->loSettingsClick();
    emit window_->f_SettingsPanel()->rulesEditorClicked();
    ASSERT_EQ(window_->f_CurrentPanel(), spRulesEditor);
    RulesEditorPanel* page = window_->f_RulesEditorPanel();
    ASSERT_TRUE(page && page->isVisibleTo(window_.get()));
    const auto heads = [page] {
        QStringList texts;
        for (int row = 0; row < page->List()->count(); ++row)
            if (const auto* label = page->RowWidget(row)->findChild<QLabel*>(u"HeadLabel"_s))
                texts.append(label->text());
        return texts;
    };
    // Sends a right press at the row's centre through the page's own mouse-down handler. It then
    // closes the rule menu that opened, so no popup stays over the page.
    const auto pressHead = [page](int row) {
        QListWidget* list = page->List();
        page->lstBoxRulesMouseDown(list->visualItemRect(list->item(row)).center(), Qt::RightButton);
        page->RuleMenu()->close();
    };

    // Each CloseDialog call acts on DialogKind and the DialogResult globals, as the chooser leaves
    // them. The first call yields the ACME client rule, and the second yields the GRP2 group rule.
    DialogKind = DialogKinds::ClientRule;
    DialogResultCatCli = acme;
    window_->CloseDialog();
    DialogKind = DialogKinds::GroupRule;
    // Cleared so the group rule's close does not also see the client left from the first close.
    DialogResultCatCli = nullptr;
    DialogResultObject = Group("GRP2");
    window_->CloseDialog();
    ASSERT_EQ(RulesEngine->RuleList.size(), 2u);
    EXPECT_EQ(heads(), (QStringList{u"ACME"_s, u"GRP2"_s}));
    EXPECT_TRUE(Queued(ssRules));

    // The group rule's menu, then the client chooser's answer: a trigger of that rule.
    pressHead(2);
    DialogKind = DialogKinds::ClientTrigger;
    // Cleared so the client alone is the answer for the trigger.
    DialogResultObject = {};
    DialogResultCatCli = acme;
    window_->CloseDialog();
    const TRules& groupRule = *RulesEngine->RuleList[1];
    ASSERT_EQ(groupRule.TriggerList().size(), 1u);
    EXPECT_EQ(page->RowWidget(3)->findChild<QLabel*>(u"TriggerLabel"_s)->text(),
              u"If this is taks with client \"ACME\"."_s);

    // The client rule's menu: removing it asks first (the window's question says yes).
    pressHead(1);
    page->RuleMenu()->findChild<QAction*>(u"glyRulesRemoveHead"_s)->trigger();
    ASSERT_EQ(RulesEngine->RuleList.size(), 1u);
    EXPECT_EQ(heads(), QStringList{u"GRP2"_s});

    // Hiding the editor goes back to settings and applies the rules. T001's client is ACME, so the
    // GRP2 rule's client trigger matches and moves it into GRP2.
    window_->f_HidePanel(nullptr);
    EXPECT_EQ(window_->f_CurrentPanel(), spSettings);
    EXPECT_EQ(Task("T001")->fGroupID, u"GRP2"_s)
        << "the rules applied to the open tasks as the editor closed";
    // Clears the dialog globals set above so they do not reach later tests.
    ResetDialogState();
}

} // namespace
