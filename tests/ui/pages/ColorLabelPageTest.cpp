/*
 * Checks label editing for tasks, from the pattern of marks built from the selected tasks, through
 * the label page, to the labels written back on the main window. A pattern has one character per
 * base label, in the order Yellow, Blue, Red, Orange, Black, Sky, Pink, Lime, Green, Purple.
 * Opening with several tasks greys every box until it is clicked, and Apply then writes 'X' for
 * each untouched label so only the clicked ones change. The window tests go through the task menu
 * and the real dispatcher and read each task's fLabColors afterwards.
 */
#include "ui/pages/ColorLabelPage.h"
#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/LabelPatternMarks.h"
#include "ui/main/FrmMain.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/ScopedLabelPack.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Maps colour codes to their shared label objects, keeping order, so the result compares equal to
// a task's fLabColors.
QList<TZB_ColorLabel*> Labels(const std::vector<TLabelColors>& colors) {
    QList<TZB_ColorLabel*> labels;
    for (TLabelColors color : colors)
        labels.append(ColorLabelOf(color));
    return labels;
}

// ---- the starting pattern ----

struct MarksTask {
    std::vector<TLabelColors> labels;
    bool trello = false;
};

// One parameter row: the tasks to select, the expected pattern and whether the label entry is
// offered; name is only used for the displayed test name.
struct MarksCase {
    const char* name;
    std::vector<MarksTask> tasks;
    const char* pattern;
    bool offered;
};

void PrintTo(const MarksCase& c, std::ostream* out) {
    *out << c.name;
}

class LabelMarks : public ::testing::TestWithParam<MarksCase> {
protected:
    ScopedLabelPack pack_;
};

TEST_P(LabelMarks, MarkBaseLabelsOfTheNonTrelloTasks) {
    std::vector<std::unique_ptr<TZB_Task>> owned;
    QList<TZB_Task*> tasks;
    for (const MarksTask& wanted : GetParam().tasks) {
        owned.push_back(std::make_unique<TZB_Task>());
        owned.back()->fLabColors = Labels(wanted.labels);
        owned.back()->fIsTrelloTask = wanted.trello;
        tasks.append(owned.back().get());
    }
    EXPECT_EQ(LabelPatternMarksOf(tasks), QString::fromLatin1(GetParam().pattern));
    EXPECT_EQ(LabelPageOffered(tasks), GetParam().offered);
}

// Reading the patterns: red and yellow give positions 2 and 0; blue, sky and purple give 1, 5 and
// 9. Trello tasks add no marks, yet the page is offered unless the selection is empty or a single
// Trello task. Light and dark shades mark nothing, so only green (8) shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelMarks,
    ::testing::Values(
        MarksCase{"OneTask", {{{lcRed, lcYellow}}}, "1010000000", true},
        MarksCase{"UnionOfSeveral", {{{lcBlue}}, {{lcPurple, lcBlue}}, {{lcSky}}}, "0100010001", true},
        MarksCase{"TrelloTaskIgnored", {{{lcYellow}}, {{lcRed, lcLime}, true}}, "1000000000", true},
        MarksCase{"OnlyTrelloTasks", {{{lcRed}, true}, {{lcLime}, true}}, "0000000000", true},
        MarksCase{"LoneTrelloTask", {{{lcRed}, true}}, "0000000000", false},
        MarksCase{"ShadesNotMarked", {{{lcYellowLight, lcBlueDark, lcGreen}}}, "0000000010", true},
        MarksCase{"NoSelection", {}, "0000000000", false}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- the page ----

class ColorLabelPageTest : public ::testing::Test, public GuiApplicationFirst {
protected:
    ColorLabelPageTest() {
        SetCommonTextsEn();
        SetAppTextsEn();
        ResetDialogState();
    }
    ~ColorLabelPageTest() override { ResetDialogState(); }

    ColorLabelPage& Page() { return *forms_.LabelPage(); }
    QCheckBox* Box(int index) { return Page().chkColor[static_cast<std::size_t>(index)]; }

    ScopedLabelPack pack_;
    TfrmForms forms_;
};

TEST_F(ColorLabelPageTest, OpensWithTheLabelsNamesStatesAndUntouchedLook) {
    ColorLabelBlue->UserTitle = u"Waiting"_s;
    // false means several tasks; the value ticks Blue and Purple, and Blue's caption is its user
    // title.
    forms_.dlg_SetColorLabels(false, u"0100000001"_s);
    ASSERT_EQ(forms_.VisiblePage(), &Page());
    EXPECT_EQ(DialogKind, 38);
    EXPECT_EQ(forms_.lblTitle()->text(), u"Assigning labels to tasks"_s);
    EXPECT_EQ(Page().lblColorLabelSetDesk->text(), u"The operation does not apply to Trello tasks."_s);
    const char* const captions[] = {"Yellow", "Waiting", "Red",  "Orange", "Black",
                                    "Sky",    "Pink",    "Lime", "Green",  "Purple"};
    for (int i = 0; i < LabelPatternLength; ++i) {
        EXPECT_EQ(Box(i)->objectName(), u"chkColor%1"_s.arg(i + 1));
        EXPECT_EQ(Box(i)->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(Box(i)->isChecked(), i == 1 || i == 9) << i;
        // Half opacity marks a box the user has not touched yet.
        EXPECT_DOUBLE_EQ(WidgetOpacity(Box(i)), 0.5) << i;
    }

    // The user's change shows at once.
    Box(4)->click();
    EXPECT_DOUBLE_EQ(WidgetOpacity(Box(4)), 1.0);

    // A new opening forgets what was touched; for one task every box counts.
    forms_.dlg_SetColorLabels(true, u"1"_s);
    for (int i = 0; i < LabelPatternLength; ++i) {
        EXPECT_FALSE(Box(i)->isChecked()) << i;
        EXPECT_DOUBLE_EQ(WidgetOpacity(Box(i)), 1.0) << i;
    }
}

struct ApplyCase {
    const char* name;
    bool isOne;
    const char* value;
    std::vector<int> clicks;
    const char* pattern;
};

void PrintTo(const ApplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ColorLabelApply : public ColorLabelPageTest, public ::testing::WithParamInterface<ApplyCase> {};

// Clicks toggle boxes before Apply; the resulting pattern lands in DialogResultText with
// DialogResultOK set.
TEST_P(ColorLabelApply, WritesOnlyTheTouchedBoxesForSeveralTasks) {
    const ApplyCase& c = GetParam();
    forms_.dlg_SetColorLabels(c.isOne, QString::fromLatin1(c.value));
    for (int index : c.clicks)
        Box(index)->click();
    forms_.btnOneClick(forms_.btnOne());
    EXPECT_EQ(forms_.VisiblePage(), nullptr);
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultText, QString::fromLatin1(c.pattern));
}

// For one task the result is the boxes' 0/1 states, an empty value giving all zeros. For several,
// an untouched box gives 'X' and a clicked one its final state: ticking red gives 'XX1XXXXXXX',
// clearing yellow '0XXXXXXXXX'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorLabelApply,
    ::testing::Values(ApplyCase{"OneUntouched", true, "1010000000", {}, "1010000000"},
                      ApplyCase{"OneClearsRed", true, "1010000000", {2}, "1000000000"},
                      ApplyCase{"OneWithoutValue", true, "", {}, "0000000000"},
                      ApplyCase{"SeveralUntouched", false, "1100000000", {}, "XXXXXXXXXX"},
                      ApplyCase{"SeveralTickRed", false, "1100000000", {2}, "XX1XXXXXXX"},
                      ApplyCase{"SeveralClearYellow", false, "1100000000", {0}, "0XXXXXXXXX"},
                      // Back to where it started is still the user's choice for every task.
                      ApplyCase{"SeveralTickAndUntick", false, "1100000000", {9, 9}, "XXXXXXXXX0"}),
    [](const auto& param) { return std::string(param.param.name); });

// Each way of closing runs after a successful Apply, to show that a cancel clears both
// DialogResultOK and DialogResultText instead of leaving the earlier result.
TEST_F(ColorLabelPageTest, CancelLeavesNoPatternEvenAfterAnEarlierApply) {
    const std::pair<const char*, std::function<void()>> closes[] = {
        {"Cancel", [this] { forms_.btnOneClick(forms_.btnTwo()); }},
        {"close glyph", [this] { forms_.glyCloseDialogClick(); }},
    };
    for (const auto& [name, close] : closes) {
        forms_.dlg_SetColorLabels(true, u"0000000000"_s);
        forms_.btnOneClick(forms_.btnOne());
        ASSERT_TRUE(DialogResultOK);

        forms_.dlg_SetColorLabels(false, u"0000000000"_s);
        Box(3)->click();
        close();
        EXPECT_EQ(forms_.VisiblePage(), nullptr) << name;
        EXPECT_FALSE(DialogResultOK) << name;
        EXPECT_TRUE(DialogResultText.isEmpty()) << name;
    }
}

// ---- "Edit labels" through the dispatcher on the real window ----

class EditLabelsWindowTest : public WindowTestBase {
protected:
    // The dialog state is reset before the window is built, and quitProgram is replaced by a no-op
    // so quitting does nothing during the test.
    void SetUp() override {
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        CurrentFilter = FilterActive;
        Window().show();
    }

    // The forms are destroyed before the base class tears down, and the dialog state is reset last
    // so the next test starts clean.
    void TearDown() override {
        forms_.reset();
        WindowTestBase::TearDown();
        ResetDialogState();
    }

    TfrmMain& Window() const { return forms_->Main(); }
    // Used as the sign that a dialog is open on the main window.
    bool LayerOpen() const { return Window().findChild<QWidget*>(u"lyDialogBlack"_s)->isVisible(); }

    TZB_Task* AddListed(const QString& title, const std::vector<TLabelColors>& labels, bool trello = false) {
        TZB_Task* task = TestWindow::AddListedTask(title);
        task->fLabColors = Labels(labels);
        task->fIsTrelloTask = trello;
        return task;
    }

    // After rebuilding the list, a press at row -1 with false comes first so no earlier selection
    // remains; each task's row is then pressed with true to add it.
    void Select(std::initializer_list<const TZB_Task*> tasks) {
        TestWindow::BuildList(Window());
        Window().lstBoxTasksMouseDown(-1, Qt::LeftButton, false);
        for (const TZB_Task* task : tasks)
            Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(task), Qt::LeftButton, true);
    }

    // The menu entry after a right press on `task`, with the current selection kept.
    QAction* MenuEntry() {
        // Opens the task menu as a right press would, finds the label entry and closes the menu
        // again so it does not stay open; returns null when no menu was made.
        Window().f_ShowTaskMenu(QPoint(0, 0));
        auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
        QAction* entry = menu ? menu->findChild<QAction*>(u"lbTaskSetLabels"_s) : nullptr;
        if (menu)
            menu->close();
        return entry;
    }

    QCheckBox* Box(int index) { return frmForms->LabelPage()->chkColor[static_cast<std::size_t>(index)]; }

    std::unique_ptr<AppForms> forms_;
};

TEST_F(EditLabelsWindowTest, SeveralTasksChangeOnlyTheTouchedLabels) {
    TZB_Task* first = AddListed(u"First"_s, {lcYellow, lcBlue});
    TZB_Task* second = AddListed(u"Second"_s, {lcBlue, lcRedLight});
    TZB_Task* card = AddListed(u"Card"_s, {lcGreen}, true);
    Select({first, second, card});
    QAction* entry = MenuEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"Edit labels"_s);
    ASSERT_TRUE(entry->isEnabled());

    entry->trigger();
    ASSERT_TRUE(LayerOpen());
    // Only the two plain tasks are read: Yellow and Blue come from them, and the card's Green is
    // left out.
    ASSERT_EQ(frmForms->VisiblePage(), frmForms->LabelPage());
    // The union of the two plain tasks; the card's green is not offered.
    for (int i = 0; i < LabelPatternLength; ++i)
        EXPECT_EQ(Box(i)->isChecked(), i <= 1) << i;

    Box(2)->click(); // red on
    Box(1)->click(); // blue off
    frmForms->btnOneClick(frmForms->btnOne());

    EXPECT_FALSE(LayerOpen());
    // Yellow was not touched: the second task does not get it, the first keeps it.
    EXPECT_EQ(first->fLabColors, Labels({lcYellow, lcRed}));
    // Blue is removed and Red appended for both; the second task's light red shade is kept, and
    // the Trello card is untouched.
    EXPECT_EQ(second->fLabColors, Labels({lcRedLight, lcRed}));
    EXPECT_EQ(card->fLabColors, Labels({lcGreen}));
}

TEST_F(EditLabelsWindowTest, OneTaskOpensWithItsLabelsAndALoneTrelloTaskOpensNothing) {
    TZB_Task* plain = AddListed(u"Plain"_s, {lcPurple, lcPinkDark});
    TZB_Task* card = AddListed(u"Card"_s, {lcPurple}, true);

    Select({card});
    ASSERT_NE(MenuEntry(), nullptr);
    // A lone Trello task disables the entry, and calling the handler directly opens nothing
    // either.
    EXPECT_FALSE(MenuEntry()->isEnabled());
    Window().f_TaskMenuSetLabels();
    EXPECT_FALSE(LayerOpen());

    Select({plain});
    ASSERT_TRUE(MenuEntry()->isEnabled());
    Window().f_TaskMenuSetLabels();
    ASSERT_TRUE(LayerOpen());
    // PinkDark is a shade, so only Purple (9) is ticked.
    for (int i = 0; i < LabelPatternLength; ++i)
        EXPECT_EQ(Box(i)->isChecked(), i == 9) << i;
    // Cancelled: the task keeps its labels even after the boxes changed.
    Box(0)->click();
    Box(9)->click();
    // A press on the background cancels the page.
    Window().rctBlackClick();
    EXPECT_FALSE(LayerOpen());
    EXPECT_EQ(plain->fLabColors, Labels({lcPurple, lcPinkDark}));
}

TEST_F(EditLabelsWindowTest, TheEditorShowsTheLabelsJustApplied) {
    TZB_Task* plain = AddListed(u"Plain"_s, {lcPurple});
    Select({plain});
    ASSERT_EQ(Window().f_CurrentPanel(), spEditTask);
    const auto pills = [this] {
        // Replaced pills are only deleted later; flushing deferred deletes keeps the old ones out
        // of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // pills replaced
        return Window()
            .findChild<TaskEditorPanel*>()
            ->LabelsBlock()
            ->findChildren<QWidget*>(u"labelPill"_s)
            .size();
    };
    ASSERT_EQ(pills(), 1);

    Window().f_TaskMenuSetLabels();
    ASSERT_TRUE(LayerOpen());
    Box(2)->click(); // red on
    frmForms->btnOneClick(frmForms->btnOne());

    EXPECT_EQ(plain->fLabColors, Labels({lcPurple, lcRed}));
    // The editor panel now shows Purple and the new Red.
    EXPECT_EQ(pills(), 2);
}

} // namespace
