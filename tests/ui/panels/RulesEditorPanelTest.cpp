/*
 * Tests the rules editor panel on its own, with a recording host in place of the window: each
 * request the panel makes of its host is logged as a string in calls, and a rules change refills
 * the panel at once. SetUp creates one category, builds the panel over the empty rules_ list and
 * sets the language, icons and size. Each test adds rules through Rule before calling Show, then
 * drives the panel with presses at row positions and reads the rows back as label texts.
 * host_.panel must be set before any change can reach RulesChanged, and TearDown closes the three
 * menus before destroying the panel.
 */
#include "ui/panels/RulesEditorPanel.h"

#include "core/rules/RulesEngine.h"
#include "core/settings/SettingsLimits.h"
#include "core/tasks/Category.h"
#include "lang/BuiltinLanguage.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/rules/RulesEditorHost.h"

#include "tests/support/TaskStoreFixture.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Records the pages the page asks for; a change shows at once, as in the window.
class RecordingHost final : public RulesEditorHost {
public:
    // Request names in the order they arrived; tests compare the whole list, so one extra or
    // missing request fails them.
    QStringList calls;
    RulesEditorPanel* panel = nullptr;

    bool TrelloSignedIn() const override { return false; }
    void RulesChanged() override {
        calls.append(u"changed"_s);
        // The refill follows the record at once, so the rows already show the change when the test
        // reads them. panel must be set before the first change arrives.
        panel->Refill();
    }
    void OpenChooser(bool isClient, const QString&, const QStringList&) override {
        calls.append(isClient ? u"clients"_s : u"categories"_s);
    }
    void OpenGroupPage(const QList<TZB_Group*>&) override { calls.append(u"groups"_s); }
    void OpenTextPage(const QString& current, const QStringList&) override {
        calls.append(u"text "_s + current);
    }
    void OpenBoardPage(const QString&, const QStringList&) override { calls.append(u"boards"_s); }
    void OpenBoardItemPage(const QString&, const QStringList&) override { calls.append(u"board items"_s); }
    void AskRemoveRule(const QString& caption) override { calls.append(u"ask "_s + caption); }
    // Logs the cap passed in, so a test can check both that the panel refused and at which count.
    void TellRulesFull(qsizetype most) override { calls.append(u"full at %1"_s.arg(most)); }
};

class RulesEditorPanelTest : public TaskStoreFixture {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    void SetUp() override {
        SetAppTextsEn();
        ResetDialogState();
        // Only CLG1 exists in the store; the rules below name CLG404, which is never created.
        TaskStore->CreateCategory(u"CLG1"_s, u"ACME"_s, {}, true);
        panel_ = std::make_unique<RulesEditorPanel>(nullptr, rules_, host_);
        // The host refills through this pointer, so it is set before any step that could change
        // the rules.
        host_.panel = panel_.get();
        panel_->Build();
        panel_->ApplyLanguage();
        panel_->SetIcons(PaintedBlueIcons());
        panel_->resize(326, 600);
    }
    void TearDown() override {
        // A test may leave any of these menus open; each is closed while the panel still exists.
        for (QMenu* menu : {panel_->NewRuleMenu(), panel_->RuleMenu(), panel_->TriggerMenu()})
            menu->close();
        panel_.reset();
        ResetDialogState();
    }

    // Appends a rule owned by rules_.RuleList with the given type and value, then adds the
    // triggers in the order listed. The returned reference points at the heap object, not at the
    // list slot, so later appends leave it valid.
    TRules& Rule(TRulesType type, const QString& value,
                 std::initializer_list<std::pair<TRulesTriggerType, QString>> triggers = {}) {
        rules_.RuleList.push_back(std::make_unique<TRules>(QString(), value, type, &rules_));
        TRules& rule = *rules_.RuleList.back();
        for (const auto& [action, triggerValue] : triggers)
            rule.AddTrigger(action, triggerValue);
        return rule;
    }
    void Show() {
        // ShowFor fills the rows before the panel is shown; Settle lets the pending events run
        // before the test reads or presses anything.
        panel_->ShowFor(nullptr);
        panel_->show();
        pointer::Settle();
    }
    // The text of each row: the head's or the trigger's label, "+" for the add row, "" for the spacer.
    QStringList RowTexts() const {
        QStringList texts;
        QListWidget* list = panel_->List();
        for (int i = 0; i < list->count(); ++i) {
            const QWidget* row = panel_->RowWidget(i);
            const auto* label = row->findChild<QLabel*>(u"HeadLabel"_s);
            if (!label)
                label = row->findChild<QLabel*>(u"TriggerLabel"_s);
            // A row with neither label is the add row, named RulesAddNew, or else the spacer,
            // which reads as an empty string.
            texts.append(label ? label->text() : row->objectName() == u"RulesAddNew"_s ? u"+"_s : QString());
        }
        return texts;
    }
    void PressRow(int row, Qt::MouseButton button) {
        QListWidget* list = panel_->List();
        // visualItemRect is in viewport coordinates, which is what the press handler takes, so the
        // centre of that rectangle lands on the row.
        panel_->lstBoxRulesMouseDown(list->visualItemRect(list->item(row)).center(), button);
    }

    TQVL_Rules rules_;
    RecordingHost host_;
    std::unique_ptr<RulesEditorPanel> panel_;
};

TEST_F(RulesEditorPanelTest, ListsTheRulesAsPlainTextAndAddsAColourRuleAboveTheAddRow) {
    Rule(trImportantTask, {}, {{raTitle, u"<b>bank</b>"_s}, {raNewTask, {}}});
    Rule(trClient, u"CLG404"_s);
    // Without this check the client rule's head would read "-", as the last test shows.
    rules_.CheckForBroken();
    Show();

    // Row 0 is the spacer; the important rule's head is followed by its two triggers, the broken
    // client rule has no trigger rows, and the add row comes last.
    EXPECT_EQ(RowTexts(), (QStringList{{},
                                       u"Set important label"_s,
                                       u"If the task name contains \"<b>bank</b>\"."_s,
                                       u"This is a new task"_s,
                                       u"Invalid rule value"_s,
                                       u"+"_s}));
    // Plain text is why the markup in the title trigger is shown literally rather than rendered
    // bold.
    for (const QLabel* label : panel_->List()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();

    // The last row is the add row; a left press on it opens the new-rule menu.
    PressRow(panel_->List()->count() - 1, Qt::LeftButton);
    ASSERT_TRUE(panel_->NewRuleMenu()->isVisible());
    EXPECT_FALSE(panel_->NewRuleAction(NewRuleEntry::Important)->isEnabled()) << "an important rule exists";
    EXPECT_TRUE(panel_->NewRuleAction(NewRuleEntry::Complete)->isEnabled());
    EXPECT_TRUE(panel_->ColourSquare(3)->isEnabled());

    // Square 3 adds a "Label color - Red" rule and closes the menu; the host sees only the change.
    pointer::Click(panel_->ColourSquare(3));
    EXPECT_FALSE(panel_->NewRuleMenu()->isVisible());
    EXPECT_EQ(host_.calls, QStringList{u"changed"_s});
    // From row 4 on: the broken head, then the new colour rule inserted just above the add row.
    EXPECT_EQ(RowTexts().mid(4), (QStringList{u"Invalid rule value"_s, u"Label color - Red"_s, u"+"_s}));

    PressRow(panel_->List()->count() - 1, Qt::LeftButton);
    EXPECT_FALSE(panel_->ColourSquare(3)->isEnabled()) << "one rule per colour";
    // The add row is at full opacity while its menu is open and falls back to 0.6 once the menu
    // closes.
    EXPECT_EQ(WidgetOpacity(panel_->RowWidget(panel_->List()->count() - 1)), 1.0)
        << "lit while its menu is open";
    panel_->NewRuleMenu()->close();
    EXPECT_EQ(WidgetOpacity(panel_->RowWidget(panel_->List()->count() - 1)), 0.6);
}

// At the cap the new-rule menu's entries say that no rule can be added, and add nothing.
TEST_F(RulesEditorPanelTest, NewRuleMenuAtTheCapAddsNothingAndSaysWhy) {
    // kMaxRules colour rules with distinct values, so the list is exactly at the cap.
    for (qsizetype n = 0; n < kMaxRules; ++n)
        Rule(trLabelColor, u"x%1"_s.arg(n));
    Show();
    const QString told = u"full at %1"_s.arg(kMaxRules);

    PressRow(panel_->List()->count() - 1, Qt::LeftButton);
    ASSERT_TRUE(panel_->NewRuleMenu()->isVisible());
    // At the cap a colour square still responds, but it reports the cap to the host instead of
    // adding a rule.
    pointer::Click(panel_->ColourSquare(3));
    EXPECT_EQ(host_.calls, QStringList{told});

    PressRow(panel_->List()->count() - 1, Qt::LeftButton);
    panel_->NewRuleAction(NewRuleEntry::Complete)->trigger();
    EXPECT_EQ(host_.calls, (QStringList{told, told}));
    // Neither refused entry added a rule: the count is still the cap.
    EXPECT_EQ(qsizetype(rules_.RuleList.size()), kMaxRules);
}

TEST_F(RulesEditorPanelTest, RightClicksOpenTheTriggerAndRuleMenus) {
    // Rows: 0 spacer, 1 important head, 2 "bank", 3 "tax", 4 colour head, 5 its new-task trigger,
    // 6 the add row.
    Rule(trImportantTask, {}, {{raTitle, u"bank"_s}, {raTitle, u"tax"_s}});
    Rule(trLabelColor, u"red"_s, {{raNewTask, {}}});
    Show();
    QListWidget* list = panel_->List();

    // A right press selects the trigger row before opening its menu.
    PressRow(2, Qt::RightButton);
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(2)});
    ASSERT_TRUE(panel_->TriggerMenu()->isVisible());
    QAction* edit = panel_->TriggerMenu()->findChild<QAction*>(u"glyRulesMainEdit"_s);
    EXPECT_TRUE(edit->isEnabled());
    edit->trigger();
    // Edit passes the trigger's current value to the text page and marks the dialog as editing an
    // existing title trigger.
    EXPECT_EQ(host_.calls, QStringList{u"text bank"_s});
    EXPECT_EQ(DialogKind, DialogKinds::TitleTrigger);
    EXPECT_TRUE(DialogEditExisting);
    panel_->TriggerMenu()->close();

    PressRow(5, Qt::RightButton);
    EXPECT_FALSE(panel_->TriggerMenu()->findChild<QAction*>(u"glyRulesMainEdit"_s)->isEnabled())
        << "a new-task trigger has no value to edit";
    // Removal goes through RulesChanged, and the refill drops row 5, so the colour head stays at
    // row 4.
    panel_->TriggerMenu()->findChild<QAction*>(u"glyRulesMainRemove"_s)->trigger();
    EXPECT_EQ(RowTexts(), (QStringList{{},
                                       u"Set important label"_s,
                                       u"If the task name contains \"bank\"."_s,
                                       u"If the task name contains \"tax\"."_s,
                                       u"Label color - Red"_s,
                                       u"+"_s}));

    PressRow(2, Qt::LeftButton);
    // A point 5 px in from the left and 2 px above the viewport's bottom, below the last row of a
    // 600-pixel-high panel.
    panel_->lstBoxRulesMouseDown(QPoint(5, list->viewport()->height() - 2), Qt::LeftButton);
    EXPECT_TRUE(list->selectedItems().isEmpty()) << "a press outside the rows clears the selection";

    PressRow(4, Qt::LeftButton);
    EXPECT_FALSE(panel_->RuleMenu()->isVisible()) << "a left press on a head's caption does nothing";
    const QWidget* glyph = panel_->RowWidget(4)->findChild<QWidget*>(u"RulesHead"_s);
    // The glyph's centre is mapped into viewport coordinates, because the press handler takes a
    // point in that space.
    panel_->lstBoxRulesMouseDown(glyph->mapTo(list->viewport(), glyph->rect().center()), Qt::LeftButton);
    EXPECT_TRUE(panel_->RuleMenu()->isVisible()) << "its menu glyph opens the rule's menu";
    panel_->RuleMenu()->close();

    PressRow(4, Qt::RightButton);
    ASSERT_TRUE(panel_->RuleMenu()->isVisible()) << "a right click on a head opens the rule's menu";
    panel_->RuleMenu()->findChild<QAction*>(u"glyRulesRemoveHead"_s)->trigger();
    EXPECT_EQ(host_.calls.last(), u"ask Label color - Red"_s);
    // Removing a head only asks the host, with the rule's caption; the logic keeps the colour
    // rule, RuleList[1], as the rule the menu belongs to.
    EXPECT_EQ(panel_->Logic().PopupRule(), rules_.RuleList[1].get());
}

TEST_F(RulesEditorPanelTest, RefreshingTheHeadsShowsARuleThatBrokeMeanwhile) {
    // No CheckForBroken has run yet, so the unknown client value is not marked and its head reads
    // "-".
    Rule(trClient, u"CLG404"_s, {{raTitle, u"bank"_s}});
    Show();
    EXPECT_EQ(RowTexts().mid(1, 2), (QStringList{u"-"_s, u"If the task name contains \"bank\"."_s}));

    rules_.CheckForBroken();
    // Only a refresh of the rows shows the mark set by CheckForBroken; the trigger row under the
    // head is unchanged.
    panel_->f_RefreshRulesRows();
    EXPECT_EQ(RowTexts().mid(1, 2),
              (QStringList{u"Invalid rule value"_s, u"If the task name contains \"bank\"."_s}));
}

} // namespace
