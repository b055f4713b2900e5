/*
 * Checks the side panel's shared behaviour through a small subclass: that building happens once,
 * where blocks and rows land after layout, which tag a row's link reports when clicked, and how
 * showing a panel for a task and hiding it set the panel's task.
 */
#include "ui/panels/SidePanel.h"

#include "core/tasks/Task.h"
#include "ui/controls/Glyph.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A panel of two linked rows in one block and a row holding an edit in a second block.
class TinyPanel : public SidePanel {
public:
    using SidePanel::SidePanel;

    // Counts calls to BuildBlocks, so the test can see that a second Build does not build again.
    int builds = 0;
    SidePanelRow rows[3];
    QWidget* blocks[2] = {};

    void ApplyLanguage() override {
        rows[0].caption->setText(u"Language"_s);
        rows[1].caption->setText(u"Trello"_s);
    }

protected:
    void BuildBlocks() override {
        ++builds;
        blocks[0] = AddBlock(2);
        // The last argument is the tag linkClicked reports; rows[2] gets kNoLinkTag, so its link
        // stays silent.
        rows[0] = AddRow(blocks[0], 0, 55, 9);
        rows[1] = AddRow(blocks[0], 1, 13, 10);
        blocks[1] = AddBlock(1);
        rows[2] = AddRow(blocks[1], 0, 15, kNoLinkTag);
    }
};

class SidePanelTest : public GuiApplicationFirst, public ::testing::Test {};

TEST_F(SidePanelTest, RowsStand46ApartBlocks8ApartAndALinkReportsItsTag) {
    TinyPanel panel(nullptr);
    panel.Build();
    panel.Build();
    EXPECT_EQ(panel.builds, 1) << "a panel is built once";
    panel.ApplyLanguage();
    panel.resize(326, 400);
    panel.layout()->activate();

    // The sizes follow rows 46 apart plus one: two rows give 2*46+1 = 93, one row gives 47, and
    // the 8 between blocks puts the second at 93+8 = 101.
    EXPECT_EQ(panel.blocks[0]->geometry(), QRect(0, 0, 326, 93));
    EXPECT_EQ(panel.blocks[1]->geometry(), QRect(0, 93 + 8, 326, 47));
    const struct {
        int row;
        int y; // the row's top within its block
    } cases[] = {{0, 0}, {1, 46}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const SidePanelRow& row = panel.rows[c.row];
        EXPECT_EQ(row.icon->geometry(), QRect(22, 16 + c.y, 18, 18));
        EXPECT_EQ(row.caption->geometry(), QRect(52, 1 + c.y, 248, 45));
        EXPECT_TRUE(row.caption->wordWrap()) << "a caption too long for a line takes two";
        EXPECT_EQ(row.link->geometry(), QRect(9, 1 + c.y, 308, 45));
        // In front of the row's icon and caption, so it takes the clicks.
        EXPECT_EQ(row.link->parentWidget()->childAt(row.link->geometry().center()), row.link);
    }
    EXPECT_EQ(panel.rows[1].caption->text(), u"Trello"_s);

    QSignalSpy clicked(&panel, &SidePanel::linkClicked);
    pointer::Click(panel.rows[1].link);
    pointer::Click(panel.rows[2].link); // the edit's row reports nothing
    pointer::Click(panel.rows[0].link);
    // Rows 1, 2 and 0 are clicked in that order; row 2 reports nothing, so only tags 10 and 9
    // arrive, in that order.
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 10);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 9);

    // ShowFor shows the panel and records its task; HidePanel hides it and sets the task back to
    // null.
    TZB_Task task;
    panel.ShowFor(&task);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.Task(), &task);
    panel.HidePanel();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(panel.Task(), nullptr);
}

} // namespace
