/*
 * Checks the delegate that sizes and paints list rows, against a QStandardItemModel whose items
 * carry TaskListModel's roles rather than a real store. Row 0 is a header for group GRP1, followed
 * by three tasks: plain, busy with many marks and twelve labels, and done, which is completed. The
 * delegate gets the running task and its seconds through a callback that reads the fixture's
 * running and runningSeconds at each call, so a test sets them before painting or asking. The
 * tests cover size hints per shape, hit rects for clickable marks, the focus outline, and how
 * model signals and the clock refresh the delegate's cached display of a task.
 */
#include "ui/list/TaskRowDelegate.h"

#include "core/tasks/ColorLabel.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/text/DurationText.h"
#include "lang/BuiltinLanguage.h"
#include "ui/list/TaskListModel.h"

#include "tests/support/ScopedLabelPack.h"
#include "tests/support/TestGuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

// GuiApplicationFirst is listed first so that, bases being built in declaration order, it is
// constructed before testing::Test and every member.
class TaskRowDelegateTest : private GuiApplicationFirst, public testing::Test {
protected:
    void SetUp() override {
        SetAppTextsEn();
        group.fUID = u"GRP1"_s;
        group.fTitle = u"Website"_s;
        group.SetColor(u"green"_s);

        plain = AddTask(u"Answer the support mail"_s, u"25 min."_s);
        busy = AddTask(u"Prepare the release notes for the spring update of the mobile app"_s, u"3:10 h."_s);
        // busy carries every mark set below plus twelve labels; its Row hint is 97, against 76 for
        // plain.
        busy->fImportant = true;
        busy->fHaveMemo = true;
        busy->fChkLst_All = 5;
        busy->fChkLst_Completed = 3;
        busy->fLinkType = lnk_Trello;
        busy->fTimeLimit = 120;
        busy->fTXT_TimeLimit = u"2:00 h."_s;
        busy->fLimitIsOver = true;
        for (int i = 0; i < 12; ++i)
            busy->fLabColors.append(LabelPack->Labels[static_cast<std::size_t>(i)].get());
        done = AddTask(u"Renew the domain"_s, u"5 min."_s);
        done->fCompleted = true;

        AddHeader();
        for (TZB_Task* task : {plain, busy, done})
            AddRow(task);
        // The lambda reads running and runningSeconds when it is called, not when it is set, so
        // later assignments in a test reach the delegate.
        delegate.SetContextSource([this] { return DisplayContext{running, runningSeconds, RowShape::Row}; });
        // Every group reports a count of three, whichever group is asked.
        delegate.SetGroupCountSource([](const TZB_Group&) { return 3; });
        // Attaching lets the delegate hear the model's dataChanged, which
        // ModelChangesRefreshTheCachedRow relies on.
        delegate.AttachModel(&model);
    }

    TZB_Task* AddTask(const QString& title, const QString& time) {
        auto task = std::make_unique<TZB_Task>();
        // The identifiers are TSK0, TSK1 and TSK2, in order of creation.
        task->fUID = u"TSK"_s + QString::number(tasks.size());
        task->fTXT_Title = title;
        task->fTXT_TotalTime = time;
        // Each task takes its left-block colours from the group: the block colour while open, the
        // group colour once completed.
        task->fLeftBlockColor = group.fColorBlock;
        task->fLeftBlockCompletedColor = group.fColorGroup;
        // The vector owns the tasks. Moving a unique_ptr leaves the task where it is, so the
        // pointers stored in the model survive the vector growing.
        tasks.push_back(std::move(task));
        return tasks.back().get();
    }

    void AddHeader() {
        auto* item = new QStandardItem(group.fTitle);
        // Uses TaskListModel's role numbers, so the delegate reads this item as it would a header
        // from the real model.
        item->setData(int(TaskListEntryKind::GroupHeader), TaskListModel::EntryKindRole);
        item->setData(QVariant::fromValue(&group), TaskListModel::GroupRole);
        // appendRow gives ownership of the item to the model.
        model.appendRow(item);
    }

    void AddRow(TZB_Task* task) {
        auto* item = new QStandardItem(task->fTXT_Title);
        item->setData(int(TaskListEntryKind::Task), TaskListModel::EntryKindRole);
        item->setData(QVariant::fromValue(task), TaskListModel::TaskRole);
        model.appendRow(item);
    }

    QSize HintOf(int row, int width = 480) const {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 10);
        return delegate.sizeHint(option, model.index(row, 0));
    }

    void PaintAll(QImage& image) const {
        QPainter painter(&image);
        int y = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStyleOptionViewItem option;
            // Rows are stacked from the top, each as tall as its hint, and row 1 (plain) is drawn
            // selected.
            option.rect = QRect(0, y, image.width(), HintOf(row).height());
            option.state = row == 1 ? QStyle::State_Selected : QStyle::State_None;
            delegate.paint(&painter, option, model.index(row, 0));
            y += option.rect.height();
        }
    }

    // Fields are destroyed in reverse order, so the label pack and group outlive the tasks, model
    // and delegate that point into them.
    ScopedLabelPack labels;
    TZB_Group group;
    std::vector<std::unique_ptr<TZB_Task>> tasks;
    TZB_Task* plain = nullptr;
    TZB_Task* busy = nullptr;
    TZB_Task* done = nullptr;
    TZB_Task* running = nullptr;
    int runningSeconds = 0;
    QStandardItemModel model;
    // Declared last, so it is destroyed before the model it is attached to.
    TaskRowDelegate delegate;
};

TEST_F(TaskRowDelegateTest, SizeHintsPerKind) {
    // A header keeps GroupHeaderHeight in every shape, while busy shrinks from 97 in Row to 56 in
    // SlimRow.
    EXPECT_EQ(HintOf(0).height(), GroupHeaderHeight);
    EXPECT_EQ(HintOf(1).height(), 76);
    EXPECT_EQ(HintOf(2).height(), 97);
    delegate.SetShape(RowShape::SlimRow);
    EXPECT_EQ(HintOf(2).height(), 56);
    EXPECT_EQ(HintOf(0).height(), GroupHeaderHeight);
}

TEST_F(TaskRowDelegateTest, ClickableMarksSitWhereTheyAreDrawn) {
    const QRect entry(0, 100, 480, 76);
    // The star lies inside the entry, right of its centre, and only the Row shape has one.
    const QRect star = TaskRowDelegate::ImportantStarRect(entry, RowShape::Row);
    EXPECT_TRUE(entry.contains(star));
    EXPECT_GT(star.left(), entry.center().x());
    EXPECT_TRUE(TaskRowDelegate::ImportantStarRect(entry, RowShape::SlimRow).isNull());
    EXPECT_TRUE(TaskRowDelegate::ImportantStarRect(entry, RowShape::Card).isNull());

    // The star is painted where the hit test looks: bright for an important task.
    QImage image(480, 76, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 480, 76);
        // busy has fImportant set, so a star is drawn. Its labels are cleared before this paint.
        busy->fLabColors.clear();
        delegate.paint(&painter, option, model.index(2, 0));
    }
    const QPoint centre = TaskRowDelegate::ImportantStarRect(QRect(0, 0, 480, 76), RowShape::Row).center();
    // On the black fill, a red channel above 200 at the rect's centre shows that a bright star was
    // painted there.
    EXPECT_GT(image.pixelColor(centre).red(), 200);

    const QRect header(0, 0, 480, GroupHeaderHeight);
    EXPECT_TRUE(header.contains(TaskRowDelegate::GroupArrowRect(header)));
}

TEST_F(TaskRowDelegateTest, PaintsEveryShapeWithoutTrouble) {
    // plain runs with 42 seconds, so a running task is among the rows painted in both shapes.
    running = plain;
    runningSeconds = 42;
    for (const RowShape shape : {RowShape::Row, RowShape::SlimRow}) {
        delegate.SetShape(shape);
        QImage image(420, 700, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x25, 0x2A, 0x31));
        PaintAll(image);
        // The first task (selected) was drawn over the background.
        EXPECT_NE(image.pixelColor(12, HintOf(0).height() + 10), QColor(0x25, 0x2A, 0x31));
    }
}

// The entry the keyboard is on gets a light outline along its edge; the rest stays as it was.
TEST_F(TaskRowDelegateTest, FocusedEntryIsOutlined) {
    const struct {
        const char* name;
        int row;
        RowShape shape;
        bool selected;
    } cases[] = {
        {"row", 1, RowShape::Row, false},          {"completed row", 3, RowShape::Row, false},
        {"slim row", 1, RowShape::SlimRow, false}, {"selected row", 1, RowShape::Row, true},
        {"group header", 0, RowShape::Row, false},
    };
    // A plain fill, so the two paints of a case can be compared pixel by pixel.
    const QColor ground(0x1E, 0x22, 0x28);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.SetShape(c.shape);
        const int height = HintOf(c.row).height();
        // Paints the case's row on a fresh image, adding the given state to the case's selection.
        auto paint = [&](QStyle::State state) {
            QImage image(480, height, QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 480, height);
            option.state = state | (c.selected ? QStyle::State_Selected : QStyle::State_None);
            delegate.paint(&painter, option, model.index(c.row, 0));
            return image;
        };
        // The two images differ only in State_HasFocus, so any pixel that changes was changed by
        // focus.
        const QImage plainImage = paint(QStyle::State_None);
        const QImage focused = paint(QStyle::State_HasFocus);
        // The middle of the top edge, clear of any content, lightens.
        const QPoint top(240, 1);
        // A rise of more than 20 in lightness at the edge counts as the outline.
        EXPECT_GT(focused.pixelColor(top).lightness(), plainImage.pixelColor(top).lightness() + 20);
        const QPoint inside(240, height / 2);
        // The middle stays identical with and without focus in every case, the header included.
        EXPECT_EQ(focused.pixelColor(inside), plainImage.pixelColor(inside));
    }
}

TEST_F(TaskRowDelegateTest, ModelChangesRefreshTheCachedRow) {
    // The first DisplayOf caches what it reads; the edits below reach that cache only through the
    // model's dataChanged.
    EXPECT_EQ(delegate.DisplayOf(*plain).title, plain->fTXT_Title);
    plain->fTXT_Title = u"Answer the billing mail"_s;
    plain->fImportant = true;
    const QModelIndex at = model.index(1, 0);
    // A dataChanged with no roles rebuilds the whole cached display, title and important mark
    // alike.
    emit model.dataChanged(at, at);
    EXPECT_EQ(delegate.DisplayOf(*plain).title, u"Answer the billing mail"_s);
    EXPECT_TRUE(delegate.DisplayOf(*plain).important);

    // A time-only change rewrites the time and leaves the rest as it was drawn.
    plain->fTXT_TotalTime = u"26 min."_s;
    // Changed together with the time, so the check below can show that the memo was not picked up.
    plain->fHaveMemo = true;
    emit model.dataChanged(at, at, {Qt::DisplayRole});
    EXPECT_EQ(delegate.DisplayOf(*plain).timeText, u"26 min."_s);
    EXPECT_FALSE(delegate.DisplayOf(*plain).hasMemo);
}

TEST_F(TaskRowDelegateTest, RunningClockRefreshesOnlyWhenTheTextChanges) {
    running = plain;
    plain->fAllSec = 600;
    runningSeconds = 10;
    // 600 stored seconds plus 10 running give 610.
    EXPECT_EQ(delegate.DisplayOf(*plain).timeText, SecondsToString(610, false));
    runningSeconds = 20;
    // 620 seconds give the same text as 610 did, so nothing is refreshed.
    EXPECT_FALSE(delegate.RefreshTimeOnly(*plain));
    runningSeconds = 75;
    // 675 seconds give a new text, so the refresh reports true.
    EXPECT_TRUE(delegate.RefreshTimeOnly(*plain));
    // A task never painted has nothing to refresh.
    EXPECT_FALSE(delegate.RefreshTimeOnly(*done));
}

// Painted inside a real list view; with ZB_ROW_PREVIEW set the picture is saved there for a look.
TEST_F(TaskRowDelegateTest, ListViewShowsTheRows) {
    running = plain;
    runningSeconds = 75;
    for (const RowShape shape : {RowShape::Row, RowShape::SlimRow}) {
        delegate.SetShape(shape);
        QListView view;
        QPalette dark = view.palette();
        dark.setColor(QPalette::Base, QColor(0x25, 0x2A, 0x31));
        // A dark base and a blue highlight, so the selected row stands out in a saved preview.
        dark.setColor(QPalette::Highlight, QColor(0x3B, 0x82, 0xC4));
        view.setPalette(dark);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.resize(560, 420);
        // Row 2 (busy) is selected.
        view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::Select);
        // grab() renders the view into a pixmap without the view being shown.
        const QImage image = view.grab().toImage();
        EXPECT_FALSE(image.isNull());
        const QString folder = qEnvironmentVariable("ZB_ROW_PREVIEW");
        if (!folder.isEmpty())
            image.save(folder + u"/shape"_s + QString::number(int(shape)) + u".png"_s);
    }
}

} // namespace
