/*
 * Tests the settings panel inside the real main window. SetUp opens the window with a no-op quit
 * and a RecordingRules seam, lists two tasks and clicks the settings link, so each test starts
 * with the settings panel current. RecordingRules counts CheckForBroken calls and logs the title
 * of each task passed to ApplyRulesToTask. Tests read captions by object name, drive the rows by
 * tag through f_PanelLinkClick or with real mouse clicks, and check which panel is current and
 * where each menu opens. TearDown destroys the window before clearing the global board flags that
 * a test may have set.
 */
#include "ui/main/FrmMain.h"

#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/update/ProgramVersion.h"
#include "ui/board/BoardKanban.h"
#include "ui/panels/SettingsPanel.h"
#include "ui/panels/SidePanelFrame.h"

#include "tests/support/WindowTestBase.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Remembers which tasks the rules were applied to.
class RecordingRules final : public RulesSeam {
public:
    // Titles in the order the rules were applied, so a test can check both which tasks were
    // covered and in what order.
    QStringList asked;
    int brokenChecks = 0;
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool) override {
        asked.append(task.fTitle);
        // Null gives no new settings for any task, so applying rules changes nothing in the
        // window.
        return nullptr;
    }
    void CheckForBroken() override { ++brokenChecks; }
};

// The real window (with the board) over two listed tasks, the settings panel open.
class SettingsPanelWindowTest : public WindowTestBase {
protected:
    SettingsPanelWindowTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        // A no-op, so nothing the window does can end the test process.
        seams.quitProgram = [](int) {};
        // rules_ is a member and outlives window_, which TearDown resets first.
        seams.rules = &rules_;
        OpenWindow(std::move(seams));
        CurrentFilter = FilterActive;
        TestWindow::AddListedTask(u"Alpha"_s);
        TestWindow::AddListedTask(u"Beta"_s);
        TestWindow::BuildList(*window_);
        // Each test starts from here, with the settings panel current.
        window_->loSettingsClick();
    }

    void TearDown() override {
        window_.reset();
        // Both flags are globals that switching to the board sets, so they are cleared before the
        // next test runs.
        NowUseKanban = false;
        st_Kanban = false;
        WindowTestBase::TearDown();
    }

    SettingsPanel& Panel() const { return *window_->f_SettingsPanel(); }
    QString Text(const char* name) const {
        // Caption of the panel's label with that object name.
        return Panel().findChild<QLabel*>(QLatin1StringView(name))->text();
    }

    RecordingRules rules_;
};

TEST_F(SettingsPanelWindowTest, TheSettingsLinkShowsEveryRowAndTheRealVersion) {
    ASSERT_EQ(window_->f_CurrentPanel(), spSettings);
    EXPECT_TRUE(Panel().isVisibleTo(window_.get()));
    const std::pair<const char*, QString> captions[] = {
        {"f_pnl_LabelRulesEditor", u"Open rules editor"_s},
        {"f_pnl_LabelColLabel", u"Open the label editor"_s},
        {"f_pnl_LabelKanban", u"Task display style"_s},
        {"f_pnl_LabelTrello", u"Trello - not connected"_s},
        {"f_pnl_MassEditor", u"Mass operations"_s},
        {"f_pnl_LabelOpenClient", u"Open client editor"_s},
        {"f_pnl_LabelOpenCategory", u"Open category editor"_s},
        {"f_pnl_LabelLanguage", u"Change application language"_s},
        {"f_pnl_LabelNotifi", u"Displaying notifications"_s},
        {"f_pnl_LabelSaveAndRestore", u"Save and restore app data"_s},
        {"f_pnl_LabelOpenService", u"Perform database maintenance"_s},
        {"f_pnl_LabelUpdate", u"App update"_s},
        {"f_pnl_LabelLinks", u"Additional links"_s},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Text(name), caption) << name;
    // The version row is checked by pattern, not by a fixed caption, since its text depends on the
    // build.
    const QString version = Text("f_pnl_LabelAppInfo");
    // The build's version as the version check compares it: four numbers.
    EXPECT_TRUE(version.startsWith(u"Quintavel Zorbatik "_s + ProgramVersion() + u"  ["_s))
        << version.toStdString();
    // Anchored at both ends: the name, four dot-separated numbers, two spaces, then "[64 bit]" or
    // "[32 bit]" and nothing after.
    EXPECT_TRUE(QRegularExpression(u"^Quintavel Zorbatik \\d+\\.\\d+\\.\\d+\\.\\d+  \\[(64|32) bit\\]$"_s)
                    .match(version)
                    .hasMatch())
        << version.toStdString();
    // A build with 8-byte pointers must report 64 bit; the other case is left to the pattern
    // above.
    if (sizeof(void*) == 8) {
        EXPECT_TRUE(version.endsWith(u"[64 bit]"_s));
    }
    Panel().SetTrelloUser(u"ann"_s);
    // Setting a user switches the caption to connected and appends the user name after "@".
    EXPECT_EQ(Text("f_pnl_LabelTrello"), u"Trello - connected  (@ann)"_s);
}

TEST_F(SettingsPanelWindowTest, OpeningTheStyleMenuTicksTheStoredChoiceAndOnlyTheUserSwitches) {
    QMenu* menu = window_->TaskStyleMenu();
    auto* board = menu->findChild<QAction*>(u"chkTaskStyleKanban"_s);
    ASSERT_NE(board, nullptr);
    // The tick and the stored value disagree, so the next check shows which of them the menu
    // follows.
    board->setChecked(true); // a stale tick from an earlier opening
    st_Kanban = false;

    // The link with tag 21 opens the task-style menu; opening it retakes the tick from st_Kanban
    // and changes nothing else.
    window_->f_PanelLinkClick(21);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(board->isChecked()) << "ticked from the stored value";
    EXPECT_FALSE(st_Kanban);
    EXPECT_FALSE(window_->f_BoardInUse()) << "opening the menu switches nothing";

    // Only choosing the entry stores the choice and switches the window to the board.
    board->trigger();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(st_Kanban);
    EXPECT_TRUE(window_->f_BoardInUse());

    window_->f_PanelLinkClick(21);
    // On the next opening the tick again follows the stored value, which is now true.
    EXPECT_TRUE(board->isChecked());
    EXPECT_TRUE(window_->f_BoardInUse());
}

TEST_F(SettingsPanelWindowTest, TheSettingsLinkOverTheRulesEditorAppliesTheRulesAndShowsTheSettings) {
    // Emitting the panel's signal has the same effect as clicking its row: the rules editor
    // becomes current.
    emit Panel().rulesEditorClicked();
    ASSERT_EQ(window_->f_CurrentPanel(), spRulesEditor);
    // Cleared so only what happens on leaving the editor is counted.
    rules_.asked.clear();

    window_->loSettingsClick();
    // Leaving the editor checks the rules once for broken ones, then applies them to each listed
    // task in list order.
    EXPECT_EQ(rules_.brokenChecks, 1);
    EXPECT_EQ(rules_.asked, (QStringList{u"Alpha"_s, u"Beta"_s})) << "every open task";
    EXPECT_EQ(window_->f_CurrentPanel(), spSettings);
    EXPECT_TRUE(Panel().isVisibleTo(window_.get()));

    window_->loSettingsClick();
    // With the settings already current, the same link closes them.
    EXPECT_EQ(window_->f_CurrentPanel(), spNone) << "the link closes the settings shown";
}

TEST_F(SettingsPanelWindowTest, TheMassOperationsRowAlwaysOpensItsMenu) {
    // Tag 15 opens the mass-operations menu; a second click keeps it open instead of toggling it.
    window_->f_PanelLinkClick(15);
    QMenu* menu = window_->MassEditorMenu();
    EXPECT_TRUE(menu->isVisible());
    window_->f_PanelLinkClick(15);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->findChild<QAction*>(u"lblMassEditorClient"_s)->text(), u"Replacing client for tasks"_s);
    EXPECT_EQ(menu->findChild<QAction*>(u"lblMassEditorCategory"_s)->text(),
              u"Replacing category for tasks"_s);
    menu->close();
}

// In a shown window every menu of the panel opens at its own row, never at the screen's corner:
// just under the row, or just above it where the screen has no room below.
TEST_F(SettingsPanelWindowTest, EachMenuOpensAtItsRow) {
    window_->move(20, 10);
    window_->resize(760, 580);
    // A real shown window at a set place and size, so the menus open on a screen and their
    // geometry can be measured.
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();
    // For each row: the caption's object name for the trace, the tag its link carries, and the
    // menu it should open.
    const struct {
        const char* caption;
        int tag;
        QMenu* menu;
    } rows[] = {
        {"f_pnl_LabelKanban", SettingsPanel::kTagDisplayStyle, window_->TaskStyleMenu()},
        {"f_pnl_LabelTrello", SettingsPanel::kTagTrello, window_->TrelloMenu()},
        {"f_pnl_MassEditor", SettingsPanel::kTagMassEditor, window_->MassEditorMenu()},
        {"f_pnl_LabelLanguage", SettingsPanel::kTagLanguage, window_->LangMenu()},
        {"f_pnl_LabelNotifi", SettingsPanel::kTagNotifications, window_->SettNotifyMenu()},
        {"f_pnl_LabelSaveAndRestore", SettingsPanel::kTagSaveAndRestore, window_->SaveAndArchiveMenu()},
        {"f_pnl_LabelUpdate", SettingsPanel::kTagAppUpdate, window_->AppUpdateMenu()},
    };
    auto* box = window_->findChild<QScrollArea*>(u"scrlBox"_s);
    ASSERT_NE(box, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        ASSERT_NE(row.menu, nullptr);
        QWidget* link = nullptr;
        // The link is the panel's widget whose Tag property equals the row's tag; with several
        // matches the last one found is used.
        for (QWidget* widget : Panel().findChildren<QWidget*>())
            if (widget->property("Tag").isValid() && widget->property("Tag").toInt() == row.tag)
                link = widget;
        ASSERT_NE(link, nullptr);
        // Scrolled into view with no margins, so the global rectangle taken next is where the
        // click lands.
        box->ensureWidgetVisible(link, 0, 0);
        QApplication::processEvents();
        const QRect place(link->mapToGlobal(QPoint(0, 0)), link->size());

        // Clicked 20 px in from the left, at half the row's height.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, link->height() / 2));
        ASSERT_TRUE(row.menu->isVisible());
        const QRect shown = row.menu->geometry();
        // The menu must touch the row: its top one pixel below the row's bottom, or its bottom one
        // pixel above the row's top.
        EXPECT_TRUE(shown.top() == place.bottom() + 1 || shown.bottom() + 1 == place.top())
            << "the menu stands at y " << shown.top() << ".." << shown.bottom() << ", its row at "
            << place.top() << ".." << place.bottom();
        // The screen's edge may push it left, never off its row.
        EXPECT_TRUE(shown.left() <= place.right() && shown.right() >= place.left())
            << "x " << shown.left() << ".." << shown.right() << ", its row at " << place.left() << ".."
            << place.right();
        // The menu's top-left corner must fall inside the window's frame.
        EXPECT_TRUE(window_->frameGeometry().contains(shown.topLeft()))
            << "within the window: " << shown.left() << "," << shown.top();
        row.menu->close();
    }
}

} // namespace
