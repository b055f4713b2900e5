// A double click on a row of the list with nothing selected, through the real window: its first
// click opens the side panel, which narrows the list, so that at the right quarter of a row the
// second click lands on the panel. It is still the row's double click, and the panel's control
// under it does nothing.
#include "core/rules/RulesSeam.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "ui/list/TaskListModel.h"
#include "ui/list/TaskRowDelegate.h"
#include "ui/main/FrmMain.h"
#include "ui/panels/SidePanelFrame.h"

#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/panels/SidePanelWindowFixture.h"

#include <QListView>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

class NoRules final : public RulesSeam {
public:
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task&, bool) override { return nullptr; }
    void CheckForBroken() override {}
};

struct WindowSize {
    const char* name;
    int width;
    int height;
};

void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.name;
}

class ListDoubleClickUnderThePanel : public SidePanelWindowFixture,
                                     public ::testing::WithParamInterface<WindowSize> {
public:
    ListDoubleClickUnderThePanel() : SidePanelWindowFixture(rules_) {}

    NoRules rules_;
};

// Every task row and group header, each at four points of its right quarter clear of the star:
// the task the row shows starts (or stops) and no other, the header's group folds (or unfolds)
// and no other, and nothing opens where the second click lands.
TEST_P(ListDoubleClickUnderThePanel, StartsTheTaskOrFoldsTheGroupAimedAt) {
    const WindowSize& size = GetParam();
    Window().resize(size.width, size.height);
    pointer::Settle();
    TaskListModel* rows = Window().TaskList();
    const auto* painter = qobject_cast<const TaskRowDelegate*>(List()->itemDelegate());
    int onThePanel = 0;
    // The rows as they stand now, found again before each double click: a fold moves the rows
    // below it, and four double clicks leave each group as it was.
    const std::vector<TaskListEntry> entries = rows->Entries();
    for (const TaskListEntry& entry : entries) {
        for (const int percent : {76, 82, 88, 94}) {
            SelectNothing();
            ASSERT_EQ(Window().f_CurrentPanel(), spNone) << "the side panel hides with nothing selected";
            const bool header = entry.kind == TaskListEntryKind::GroupHeader;
            const int row = header ? rows->RowOfGroup(entry.group) : rows->RowOfTask(entry.task);
            ASSERT_GE(row, 0);
            const QModelIndex index = rows->index(row, 0);
            const QRect rect = List()->visualRect(index);
            const QPoint at(rect.left() + rect.width() * percent / 100, rect.center().y());
            if (painter->IsOnStar(index, rect, at))
                continue;
            const std::string aimed = RowTexts({entry}) + " at " + std::to_string(percent) + "%";
            TZB_Task* running = TaskStore->fActiveTask;
            const std::string folds = header ? Folds(entry.group) : Folds();
            const SecondClick second = DoubleClickThroughTheWindow(at, [] {});
            if (second.landedOn)
                ++onThePanel;
            EXPECT_EQ(Folds(), folds) << aimed;
            EXPECT_EQ(TitleOf(TaskStore->fActiveTask), TitleOf(header                  ? running
                                                               : running == entry.task ? nullptr
                                                                                       : entry.task))
                << aimed;
            EXPECT_EQ(second.opened, "")
                << aimed << ", the second click on "
                << (second.landedOn ? second.landedOn->objectName().toStdString() : std::string("the list"));
        }
    }
    EXPECT_GT(onThePanel, 0) << "no second click landed on the side panel";
}

INSTANTIATE_TEST_SUITE_P(SidePanelDoubleClickWindow, ListDoubleClickUnderThePanel,
                         ::testing::Values(WindowSize{"Wide", 1390, 880}, WindowSize{"Narrow", 1060, 700}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
