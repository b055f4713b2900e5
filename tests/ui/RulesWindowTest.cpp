// The window's callers of the rules engine: a typed task and ungrouping.
#include "tests/ui/GroupWindowFixture.h"

#include "core/ColorLabel.h"
#include "core/RulesEngine.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class RulesWindowTest : public GroupWindowFixture {
protected:
    // Appends a rule with the given type and value and one trigger to the engine's list and
    // returns a reference to it. The list owns the rule through its unique_ptr, so the reference
    // stays valid while the rule remains in the list.
    TRules& Rule(TRulesType type, const QString& value, TRulesTriggerType trigger,
                 const QString& triggerValue) {
        RulesEngine->RuleList.push_back(std::make_unique<TRules>(QString(), value, type, RulesEngine));
        RulesEngine->RuleList.back()->AddTrigger(trigger, triggerValue);
        return *RulesEngine->RuleList.back();
    }
    // Fills the new-task field and sends the Return key press straight to it, as typing a title
    // and pressing Enter would.
    void Type(const QString& title) {
        auto* field = window_->findChild<QLineEdit*>(u"edNewTaskTitle"_s);
        field->setText(title);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
    }
};

TEST_F(RulesWindowTest, ATypedTaskTakesTheNewTaskRulesAndShowsInTheirGroup) {
    Rule(trGroup, u"GRP2"_s, raNewTask, {});
    Rule(trLabelColor, u"red"_s, raNewTask, {});
    // A completing rule whose title trigger matches the typed text, present so the test can show
    // it is not applied to the new task.
    Rule(trCompleted, {}, raTitle, u"bank"_s);
    Type(u"Call the bank"_s);

    TZB_Task* task = TaskStore->fItems.back().get();
    EXPECT_EQ(task->fTitle, u"Call the bank"_s);
    EXPECT_EQ(task->fGroupID, u"GRP2"_s);
    EXPECT_EQ(task->fLabColors, QList<TZB_ColorLabel*>{ColorLabelRed});
    EXPECT_FALSE(task->fCompleted) << "a rule never completes a task being typed in";
    // The new task heads GRP2's block, ahead of T004.
    EXPECT_EQ(ListRows(),
              Split("[GRP1] T001 T002 T003 [GRP2]") + QStringList{task->fUID} + Split("T004 [GRP0] T005"));
    EXPECT_TRUE(Queued(ssMainList));
}

TEST_F(RulesWindowTest, UngroupingMakesTheRulesNamingTheGroupBrokenButKeepsThem) {
    ShowWindow();
    // The rule naming GRP1 starts out not broken, so the later Broken result comes from the
    // ungrouping.
    const TRules& rule = Rule(trGroup, u"GRP1"_s, raTitle, u"x"_s);
    RulesEngine->CheckForBroken();
    ASSERT_FALSE(rule.Broken());

    PressRow(Row("GRP1"), Qt::RightButton);
    // Ungrouping runs through the group header's context menu action and then the apply button.
    window_->findChild<QMenu*>(u"ppGroupEdit"_s)->findChild<QAction*>(u"lblGroupEditUngroup"_s)->trigger();
    window_->findChild<QPushButton*>(u"btnUngroupApply"_s)->click();

    ASSERT_EQ(Group("GRP1"), nullptr);
    EXPECT_TRUE(rule.Broken());
    EXPECT_EQ(rule.Value(), u"GRP1"_s);
}

} // namespace
