/*
 * Tests the checklist tab in a real shown window against a recording host. Fill builds a task's
 * lists from text such as "Home: milk bread* eggs | Work: …", where * marks a ticked item, and
 * Describe writes the task back in the same form. Each test can therefore compare the data after
 * clicks, keys, drops and refreshes. Row finds rows by their title, and ExpectRowsMatchTheData
 * rebuilds rows from the task with BuildCheckListRows and compares them with the model row by row.
 * The host's recorded calls count the changes reported to it. The last two tests use the
 * process-wide task store and the window host instead.
 */
#include "ui/panels/CheckListTab.h"

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "ui/main/CheckListTabWindowHost.h"
#include "ui/panels/CheckListModel.h"
#include "ui/panels/CheckListRowDelegate.h"
#include "ui/panels/CheckListView.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/CheckListText.h"
#include "tests/support/RecordingCheckListHost.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using checklist_text::Describe;
using checklist_text::Fill;

namespace {

// GuiApplicationFirst is the first base, so it is constructed before ::testing::Test and before
// every member, the QWidget window_ among them.
class CheckListTabTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    RecordingCheckListHost host_;
    TZB_Task task_;
    // Declared after task_ and host_, so it is destroyed before them, and the tab (its child) goes
    // before the task and host it uses.
    QWidget window_;
    QLineEdit* elsewhere_ = nullptr; // somewhere else for the focus to go
    CheckListTab* tab_ = nullptr;

    void SetUp() override {
        task_.fUID = u"T1"_s;
        host_.known = &task_;
        Fill(task_, u"Home: milk bread* eggs | Work: mail* call"_s);
        auto* column = new QVBoxLayout(&window_);
        elsewhere_ = new QLineEdit(&window_);
        column->addWidget(elsewhere_);
        tab_ = new CheckListTab(host_, &window_);
        column->addWidget(tab_);
        window_.resize(330, 700);
        // The window must be shown and active for the focus checks below to hold.
        ASSERT_TRUE(ShowActive(window_));
        tab_->ShowFor(&task_);
    }

    QWidget* Viewport() const { return tab_->List()->viewport(); }
    QRect RectOf(int row) const { return tab_->List()->visualRect(tab_->Model()->index(row)); }
    // The row showing `title` ("+Home" the "Add element" row of Home, "[+]" "New checklist").
    int Row(const QString& title) const {
        for (int row = 0; row < tab_->Model()->rowCount(); ++row) {
            const CheckListRow* at = tab_->Model()->RowAt(row);
            // Headers and items match by title, an add row by '+' followed by its list's title,
            // and the new-list row by "[+]". The first match from the top wins, and -1 means no
            // row matched.
            if ((at->kind == CheckListRowKind::ListHeader || at->kind == CheckListRowKind::Item) &&
                at->title == title)
                return row;
            if (at->kind == CheckListRowKind::AddItem && title == u'+' + at->list->Title())
                return row;
            if (at->kind == CheckListRowKind::NewList && title == u"[+]"_s)
                return row;
        }
        return -1;
    }
    // A press followed by a release at the same point, which is how a click reaches the view.
    void ClickAt(const QPoint& at) {
        pointer::Press(Viewport(), at);
        pointer::Release(Viewport(), at);
    }
    // Sends only the double-click event, unlike a full click sequence; the tests rely on the tab
    // reacting to that event alone.
    void DoubleClick(int row) {
        const QPoint at = RectOf(row).center();
        QMouseEvent event(QEvent::MouseButtonDblClick, at, Viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &event);
    }
    int SelectedRow() const {
        const QModelIndexList selected = tab_->List()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.first().row();
    }
    // Editing means the inline edit widget is not hidden.
    bool Editing() const { return !tab_->Edit()->isHidden(); }
    // Rows shown match the data, row for row.
    void ExpectRowsMatchTheData() const {
        // Built with the tab's current OnlyUnticked setting, so the hidden-ticked mode is compared
        // as well.
        const std::vector<CheckListRow> built = BuildCheckListRows(&task_, tab_->Logic().OnlyUnticked());
        ASSERT_EQ(tab_->Model()->rowCount(), static_cast<int>(built.size()));
        for (std::size_t i = 0; i < built.size(); ++i) {
            const CheckListRow* shown = tab_->Model()->RowAt(static_cast<int>(i));
            // Title and tick are checked separately as well, so a failure shows which of them
            // differs.
            EXPECT_TRUE(*shown == built[i]) << "row " << i;
            EXPECT_EQ(shown->title, built[i].title) << "row " << i;
            EXPECT_EQ(shown->ticked, built[i].ticked) << "row " << i;
        }
    }
    QAction* MenuEntry(const char* name) const {
        // Menu entries are found by object name; this returns null if the menu has no action with
        // that name.
        return tab_->Menu()->findChild<QAction*>(QString::fromLatin1(name));
    }
    // What the platform delivers when a drag carrying `mime` is let go over `row`.
    bool DropOn(int row, QMimeData* mime) {
        // The events only point at the data, so the test frees it once both events are done. A
        // refused enter ends the drop with no drop event sent.
        std::unique_ptr<QMimeData> owned(mime);
        const QPoint at = RectOf(row).center();
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &drop);
        return drop.isAccepted();
    }
};

TEST_F(CheckListTabTest, EnterAddsItemsOneAfterAnotherAndEscapeLeavesTheRowAsItWas) {
    // Clicking the add row of Work starts an empty edit with the focus in it.
    ClickAt(RectOf(Row(u"+Work"_s)).center());
    ASSERT_TRUE(Editing());
    EXPECT_TRUE(tab_->Edit()->hasFocus());
    EXPECT_EQ(tab_->Edit()->text(), QString());
    for (const QString& title : {u"a"_s, u"b"_s, u"c"_s}) {
        // Leading spaces are dropped from the title: "  a" is stored as "a".
        QTest::keyClicks(tab_->Edit(), u"  "_s + title);
        QTest::keyClick(tab_->Edit(), Qt::Key_Return);
        ASSERT_FALSE(Editing());
        EXPECT_TRUE(tab_->List()->hasFocus());
        // After each Enter the new item sits directly above the add row, which stays selected, so
        // Enter in the list starts the next item.
        EXPECT_EQ(SelectedRow(), Row(u"+Work"_s)) << "the add row stays selected under the new item";
        EXPECT_EQ(Row(u"+Work"_s), Row(title) + 1);
        // Enter in the list starts the next one.
        QTest::keyClick(tab_->List(), Qt::Key_Return);
        ASSERT_TRUE(Editing());
    }
    QTest::keyClick(tab_->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Describe(task_), u"Home: milk bread* eggs | Work: mail* call a b c"_s);
    // Eight items with bread and mail ticked give "2/8". Each of the three adds makes one host
    // call.
    EXPECT_EQ(task_.ChkLst_GetString(), u"2/8"_s);
    EXPECT_EQ(host_.calls.size(), 3);

    // A double click edits an item's title; Escape keeps it.
    DoubleClick(Row(u"milk"_s));
    ASSERT_TRUE(Editing());
    EXPECT_EQ(tab_->Edit()->text(), u"milk"_s);
    EXPECT_EQ(tab_->Edit()->selectedText(), u"milk"_s);
    // The whole title is selected when editing starts, so typing replaces it; Escape then discards
    // the change and makes no host call.
    QTest::keyClicks(tab_->Edit(), u"butter"_s);
    QTest::keyClick(tab_->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Describe(task_), u"Home: milk bread* eggs | Work: mail* call a b c"_s);
    EXPECT_EQ(host_.calls.size(), 3);
    ExpectRowsMatchTheData();

    // Enter on a selected header renames the list.
    tab_->List()->selectionModel()->setCurrentIndex(tab_->Model()->index(Row(u"Home"_s)),
                                                    QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(tab_->List(), Qt::Key_Return);
    ASSERT_TRUE(Editing());
    tab_->Edit()->setText(QString(300, u'h'));
    QTest::keyClick(tab_->Edit(), Qt::Key_Return);
    // A 300-character title is cut to 252 characters plus "...", 255 in all.
    EXPECT_EQ(task_.fCheckLists[0]->Title(), QString(252, u'h') + u"..."_s);
    ExpectRowsMatchTheData();
}

TEST_F(CheckListTabTest, AnEmptyTitleDoesNotConfirmEvenAfterEnterAndALostFocus) {
    const struct {
        const char* row;
        bool doubleClick;
    } cases[] = {{"[+]", false}, {"+Home", false}, {"Work", true}, {"call", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const int row = Row(QString::fromUtf8(c.row));
        if (c.doubleClick)
            DoubleClick(row);
        else
            ClickAt(RectOf(row).center());
        ASSERT_TRUE(Editing());
        // A title made only of spaces never confirms. Enter keeps the edit open, losing focus
        // closes it, and neither changes the data or calls the host.
        tab_->Edit()->setText(u"   "_s);
        QTest::keyClick(tab_->Edit(), Qt::Key_Return);
        EXPECT_TRUE(Editing()) << "Enter in an empty edit keeps editing";
        EXPECT_TRUE(tab_->Edit()->hasFocus());
        elsewhere_->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(Editing()) << "the lost focus ends the edit";
        EXPECT_EQ(Describe(task_), u"Home: milk bread* eggs | Work: mail* call"_s);
        EXPECT_TRUE(host_.calls.isEmpty());
        ExpectRowsMatchTheData();
    }
}

TEST_F(CheckListTabTest, AnEditUnderWaySurvivesEveryRefresh) {
    DoubleClick(Row(u"call"_s));
    ASSERT_TRUE(Editing());
    tab_->Edit()->setText(u"phone the"_s);
    // The running clock refills the editor every second; a tick elsewhere changes a row above.
    for (int second = 0; second < 5; ++second) {
        tab_->Refresh();
        tab_->ShowFor(&task_);
    }
    // Ticking milk directly changes a row above the edited one, and the edit must still sit over
    // "call" afterwards.
    task_.fCheckLists[0]->Items[0]->IsChecked = true;
    tab_->Refresh();
    ASSERT_TRUE(Editing());
    EXPECT_TRUE(tab_->Edit()->hasFocus());
    EXPECT_EQ(tab_->Edit()->text(), u"phone the"_s);
    EXPECT_TRUE(RectOf(Row(u"call"_s)).contains(tab_->Edit()->geometry().center()))
        << "the edit stays over its row";
    QTest::keyClicks(tab_->Edit(), u" bank"_s);
    QTest::keyClick(tab_->Edit(), Qt::Key_Return);
    // The confirmed title is the text typed before the refreshes with " bank" added to it. The
    // tick made directly on milk shows up too.
    EXPECT_EQ(Describe(task_), u"Home: milk* bread* eggs | Work: mail* phone the bank"_s);
    ExpectRowsMatchTheData();

    // Another task's refill ends it.
    DoubleClick(Row(u"eggs"_s));
    ASSERT_TRUE(Editing());
    TZB_Task other;
    // Showing a different task ends the edit without confirming it.
    tab_->ShowFor(&other);
    EXPECT_FALSE(Editing());
}

TEST_F(CheckListTabTest, DragHandlesReorderAndTheTabIsBuiltFromTheDataAfterEveryDrop) {
    // Move mode is turned on through its menu entry.
    tab_->lblChkLstEditClick(MenuEntry("lbChkLstMoveMode"));
    ASSERT_TRUE(tab_->Logic().MoveMode());
    tab_->List()->selectionModel()->setCurrentIndex(tab_->Model()->index(Row(u"call"_s)),
                                                    QItemSelectionModel::ClearAndSelect);

    // Dropping milk on eggs puts it after eggs. The drop also clears the call selection made
    // above.
    ASSERT_TRUE(DropOn(Row(u"eggs"_s), tab_->MimeForRow(Row(u"milk"_s))));
    EXPECT_EQ(Describe(task_), u"Home: bread* eggs milk | Work: mail* call"_s);
    EXPECT_EQ(SelectedRow(), -1) << "a drop clears the selection";
    ExpectRowsMatchTheData();

    // Dropping an item on a list header puts it first in that list, even when it comes from
    // another list.
    ASSERT_TRUE(DropOn(Row(u"Home"_s), tab_->MimeForRow(Row(u"call"_s))));
    EXPECT_EQ(Describe(task_), u"Home: call bread* eggs milk | Work: mail*"_s);
    ExpectRowsMatchTheData();

    // Dropping a header on an item of another list moves the whole list ahead of that list. Each
    // of the three moves makes one host call.
    ASSERT_TRUE(DropOn(Row(u"bread"_s), tab_->MimeForRow(Row(u"Work"_s))));
    EXPECT_EQ(Describe(task_), u"Work: mail* | Home: call bread* eggs milk"_s);
    ExpectRowsMatchTheData();
    EXPECT_EQ(host_.calls.size(), 3);

    // Let go on itself or on an add row: nothing moves, the rows still match.
    EXPECT_TRUE(DropOn(Row(u"milk"_s), tab_->MimeForRow(Row(u"milk"_s))));
    EXPECT_TRUE(DropOn(Row(u"+Home"_s), tab_->MimeForRow(Row(u"milk"_s))));
    EXPECT_EQ(Describe(task_), u"Work: mail* | Home: call bread* eggs milk"_s);
    EXPECT_EQ(host_.calls.size(), 3);
    ExpectRowsMatchTheData();

    // Data that is not one of its rows is refused; a row that went meanwhile is not followed.
    QMimeData* stale = tab_->MimeForRow(Row(u"eggs"_s));
    Fill(task_, u"New: one two"_s);
    tab_->Refresh();
    EXPECT_FALSE(DropOn(Row(u"one"_s), stale));
    auto* text = new QMimeData;
    text->setText(u"two"_s);
    EXPECT_FALSE(DropOn(Row(u"one"_s), text));
    EXPECT_EQ(Describe(task_), u"New: one two"_s);
}

TEST_F(CheckListTabTest, TicksByClickAndSpaceAndHiddenTickedRowsLeave) {
    // Clicking the box ticks eggs (3 of 5) and selects its row, so Space then toggles the same
    // item back.
    ClickAt(CheckListRowDelegate::CheckBoxRect(RectOf(Row(u"eggs"_s))).center());
    EXPECT_EQ(task_.ChkLst_GetString(), u"3/5"_s);
    EXPECT_EQ(SelectedRow(), Row(u"eggs"_s));
    QTest::keyClick(tab_->List(), Qt::Key_Space);
    EXPECT_EQ(task_.ChkLst_GetString(), u"2/5"_s);

    // This entry hides ticked rows, and a second click shows them again. While they are hidden,
    // ticking an item removes its row at once.
    tab_->lblChkLstEditClick(MenuEntry("lbChkLstFullList"));
    EXPECT_EQ(Row(u"bread"_s), -1);
    ClickAt(CheckListRowDelegate::CheckBoxRect(RectOf(Row(u"call"_s))).center());
    EXPECT_EQ(Row(u"call"_s), -1);
    EXPECT_EQ(task_.ChkLst_GetString(), u"3/5"_s);
    ExpectRowsMatchTheData();
    tab_->lblChkLstEditClick(MenuEntry("lbChkLstFullList"));
    EXPECT_NE(Row(u"call"_s), -1);
    ExpectRowsMatchTheData();
}

TEST_F(CheckListTabTest, RemovingAListAsksFirstAndAnItemGoesAtOnce) {
    // The glyph on an item row removes the item at once, without asking.
    ClickAt(CheckListRowDelegate::GlyphRect(RectOf(Row(u"eggs"_s))).center());
    EXPECT_EQ(Describe(task_), u"Home: milk bread* | Work: mail* call"_s);

    // The glyph on a header only opens the confirmation popup and selects the header, with Cancel
    // focused. The list stays until Remove is pressed.
    ClickAt(CheckListRowDelegate::GlyphRect(RectOf(Row(u"Home"_s))).center());
    ASSERT_TRUE(tab_->RemovePopup()->isVisible());
    EXPECT_EQ(SelectedRow(), Row(u"Home"_s));
    EXPECT_EQ(Describe(task_), u"Home: milk bread* | Work: mail* call"_s);
    auto* cancel = tab_->RemovePopup()->findChild<QWidget*>(u"btnCheckListCancel"_s);
    EXPECT_TRUE(cancel->hasFocus());
    tab_->btnCheckListCancelClick();
    EXPECT_FALSE(tab_->RemovePopup()->isVisible());
    // After a cancel there is nothing pending, so Remove does nothing.
    tab_->btnCheckListRemoveClick();
    EXPECT_EQ(Describe(task_), u"Home: milk bread* | Work: mail* call"_s) << "cancelled: nothing to remove";

    ClickAt(CheckListRowDelegate::GlyphRect(RectOf(Row(u"Home"_s))).center());
    tab_->btnCheckListRemoveClick();
    EXPECT_EQ(Describe(task_), u"Work: mail* call"_s);
    // Only Work is left, with mail ticked out of two items: "1/2". Two host calls were made, one
    // for the item and one for the list.
    EXPECT_EQ(task_.ChkLst_GetString(), u"1/2"_s);
    EXPECT_EQ(host_.calls.size(), 2);
    ExpectRowsMatchTheData();
}

TEST_F(CheckListTabTest, TheMenuFollowsTheRowAndTheTrelloEntryNeedsACardAndASignedInClient) {
    const QPoint somewhere = Viewport()->mapToGlobal(QPoint(10, 10));
    tab_->ShowMenuFor(Row(u"milk"_s), somewhere);
    EXPECT_TRUE(MenuEntry("glyChkLstEdit")->isEnabled());
    EXPECT_TRUE(MenuEntry("glyChkLstRemove")->isEnabled());
    EXPECT_FALSE(MenuEntry("lbChkLstTrelloSync")->isEnabled()) << "not a Trello card";
    tab_->Menu()->close();
    // Row -1 means no row, so the entries that act on a row are disabled.
    tab_->ShowMenuFor(-1, somewhere);
    EXPECT_FALSE(MenuEntry("glyChkLstEdit")->isEnabled());
    EXPECT_FALSE(MenuEntry("glyChkLstRemove")->isEnabled());
    tab_->Menu()->close();

    // The sync entry is enabled only once the task is linked to Trello. Choosing it asks the host
    // to fetch by the task's UID and closes the menu.
    task_.fLinkType = lnk_Trello;
    tab_->ShowMenuFor(Row(u"milk"_s), somewhere);
    EXPECT_TRUE(MenuEntry("lbChkLstTrelloSync")->isEnabled());
    tab_->lblChkLstEditClick(MenuEntry("lbChkLstTrelloSync"));
    EXPECT_EQ(host_.calls, QStringList{u"fetch T1"_s});
    EXPECT_FALSE(tab_->Menu()->isVisible());

    tab_->ShowMenuFor(Row(u"milk"_s), somewhere);
    // The edit entry starts editing the row the menu was opened for.
    tab_->lblChkLstEditClick(MenuEntry("glyChkLstEdit"));
    EXPECT_TRUE(Editing());
    EXPECT_EQ(tab_->Edit()->text(), u"milk"_s);
}

TEST_F(CheckListTabTest, HundredsOfItemsKeepTheirPlaceThroughRefreshesAndTicks) {
    QString lists;
    for (int list = 0; list < 3; ++list) {
        // Three lists of 200 items each, written in Fill's text form.
        lists += u"L%1:"_s.arg(list);
        for (int item = 0; item < 200; ++item)
            lists += u" item%1_%2"_s.arg(list).arg(item);
        lists += u" |"_s;
    }
    Fill(task_, lists);
    // One long title among them wraps over several lines.
    task_.fCheckLists[2]->Items[199]->SetTitle(QString(10000, u'w'));
    tab_->Refresh();
    // One leading row, then for each list a header, 200 items and an add row (202), then the
    // new-list row: 1 + 606 + 1 = 608 rows.
    ASSERT_EQ(tab_->Model()->rowCount(), 1 + 3 * 202 + 1);
    EXPECT_GT(RectOf(Row(u"item0_5"_s)).height(), 0);

    const int last = Row(u"item2_198"_s);
    tab_->List()->scrollTo(tab_->Model()->index(last));
    // The scroll position must survive ten refreshes and a tick.
    const int scrolled = tab_->List()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    for (int second = 0; second < 10; ++second)
        tab_->Refresh();
    EXPECT_EQ(tab_->List()->verticalScrollBar()->value(), scrolled);
    ClickAt(CheckListRowDelegate::CheckBoxRect(RectOf(last)).center());
    EXPECT_TRUE(task_.fCheckLists[2]->Items[198]->IsChecked);
    // Only item2_198 is ticked out of 600 items.
    EXPECT_EQ(task_.ChkLst_GetString(), u"1/600"_s);
    EXPECT_EQ(tab_->List()->verticalScrollBar()->value(), scrolled) << "a tick keeps the place";
    // The 10000-character title wraps instead of widening the list, so there is no horizontal
    // scrolling.
    EXPECT_EQ(tab_->List()->horizontalScrollBar()->maximum(), 0);
    ExpectRowsMatchTheData();
}

TEST_F(CheckListTabTest, TitlesShowAsPlainText) {
    Fill(task_, u"<b>bold</b>: <i>x</i>"_s);
    tab_->Refresh();
    // Row 1 is the first header, because a leading row comes before the headers. The tags come
    // back unchanged as the displayed text.
    EXPECT_EQ(tab_->Model()->data(tab_->Model()->index(1), Qt::DisplayRole).toString(), u"<b>bold</b>"_s);
    DoubleClick(Row(u"<i>x</i>"_s));
    EXPECT_EQ(tab_->Edit()->text(), u"<i>x</i>"_s);
    auto* label = tab_->RemovePopup()->findChild<QLabel*>(u"lblCheckListRemove"_s);
    // The removal popup shows list titles as plain text too.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(CheckListTabStoreTest, ATaskDeletedWhileShownTakesItsRowsAlong) {
    EnsureGuiApplication();
    ScopedProcessObjects objects;
    auto owned = std::make_unique<TZB_Task>();
    owned->fUID = u"T7"_s;
    Fill(*owned, u"A: x y"_s);
    TZB_Task* task = owned.get();
    // The task is pushed straight into the store's items, and the UID index is invalidated before
    // anything looks it up by UID.
    TaskStore->fItems.push_back(std::move(owned));
    TaskStore->InvalidateUidIndex();
    CheckListTabWindowHost host;
    CheckListTab tab(host, nullptr);
    tab.ShowFor(task);
    // One leading row, the header of A, items x and y, its add row and the new-list row make 6
    // rows.
    ASSERT_EQ(tab.Model()->rowCount(), 6);
    // Deleting the shown task through the store leaves only the leading row and clears the tab's
    // task; a later refresh still finds nothing to show.
    TaskStore->DeleteTasks({task});
    EXPECT_EQ(tab.Model()->rowCount(), 1);
    EXPECT_EQ(tab.Logic().Task(), nullptr);
    tab.Refresh();
    EXPECT_EQ(tab.Model()->rowCount(), 1);
}

TEST(CheckListTabWindowHostTest, ChangesMarkTheTaskForTheSaveQueueAndTrelloWaitsForItsClient) {
    EnsureGuiApplication();
    ScopedProcessObjects objects;
    auto owned = std::make_unique<TZB_Task>();
    owned->fUID = u"T7"_s;
    TZB_Task* task = owned.get();
    TaskStore->fItems.push_back(std::move(owned));
    TaskStore->InvalidateUidIndex();
    // Cleared first, so the test can see the flag set by the change report below.
    TaskStore->fNeedSaveTasks = false;
    CheckListTabWindowHost host;
    EXPECT_EQ(host.TaskByUID(u"T7"_s), task);
    EXPECT_EQ(host.TaskByUID(u"T8"_s), nullptr);
    host.CheckListsChanged(*task);
    EXPECT_TRUE(task->fNeedToSave);
    EXPECT_TRUE(TaskStore->fNeedSaveTasks);
    task->fLinkType = lnk_Trello;
    // A Trello link alone does not make the window host report a signed-in client.
    EXPECT_FALSE(host.TrelloSignedIn());
}

} // namespace
