/*
 * Drives the search bar inside a real main window, backed by the real stores, with a fake clock
 * fixed at 10:00 on 12 March 2024. The fixture opens the window in SetUp, adds tasks through the
 * listed-task helper and finds the bar's widgets by object name across the whole window tree.
 * Tests act through pointer clicks, key events sent to the field, radio buttons and left-panel
 * view switches. They then check the shown task titles, each toggle's "Tag" property and opacity,
 * the period label, the pager and which widget has focus. Tasks added after the list is built only
 * appear once something rebuilds it.
 */
#include "ui/main/FrmMain.h"

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Glyph.h"
#include "ui/list/TaskListModel.h"
#include "ui/main/UiProcessObjects.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/DateAt.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A main window on the real stores, on Tuesday 12 March 2024, with the search bar's widgets at
// hand by name.
class SearchBarTest : public WindowTestBase {
protected:
    SearchBarTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        // If the base SetUp failed fatally, this returns early, so no window is opened on a broken
        // base.
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        OpenWindow();
    }

    static TZB_Task* AddTask(const QString& title) { return TestWindow::AddListedTask(title); }

    // Completed tasks with a completion time are what the completed view (ViewLink6) filters by
    // period. For example, 9:00 on 12 March falls in the default March period.
    TZB_Task* AddCompleted(const QString& title, DateTime when) {
        TZB_Task* task = AddTask(title);
        task->fCompleted = true;
        task->fDT_Completed = when;
        return task;
    }

    // A missing child records a failure naming it but still returns null, so callers that go on to
    // use it need their own ASSERT.
    template <typename T = QWidget> T* Child(const QString& name) const {
        T* child = window_->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    Glyph* Toggle(const QString& name) const { return Child<Glyph>(name); }
    // A missing "Tag" property yields an invalid QVariant, whose toInt() is 0, the same as an off
    // toggle. On toggles read 1.
    static int Tag(const QObject* object) { return object->property("Tag").toInt(); }

    void Key(int key, const QString& text = {}) {
        // sendEvent delivers synchronously and straight to the field, so it works whether or not
        // the field or window has focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Child<QLineEdit>(u"edFilter"_s), &press);
    }

    // Letters typed where the focus is, as a keyboard delivers them; with no focus they are lost.
    void TypeAtFocus(const QString& text) {
        for (const QChar letter : text) {
            QWidget* focus = QApplication::focusWidget();
            // Falls back to the window when nothing has focus, where the letter does not reach the
            // field.
            QTest::keyClick(focus ? focus : window_.get(), letter.toLatin1());
        }
    }

    // The member order matters: clock_ must be constructed before scopedClock_ installs it, and it
    // outlives it on destruction.
    FakeClock clock_{At(2024, 3, 12, 10)};
    ScopedClock scopedClock_{clock_};
};

TEST_F(SearchBarTest, ImportantAndZeroTogglesNarrowTheListUntilClickedAgain) {
    AddTask(u"Plain"_s);
    AddTask(u"Urgent"_s)->fImportant = true;
    AddTask(u"Timed"_s)->fAllSec = 60;
    window_->f_BuildFilter();
    // Builds the list first, so all three tasks are shown, then opens the bar.
    window_->acSearchExecute();
    const QStringList all{u"Plain"_s, u"Urgent"_s, u"Timed"_s};
    ASSERT_EQ(ShownTasks(), all);

    const struct {
        const char* glyph;
        QStringList narrowed;
    } cases[] = {{"glyFilterImportant", {u"Urgent"_s}}, {"glyFilterZero", {u"Timed"_s}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyph);
        Glyph* toggle = Toggle(QString::fromLatin1(c.glyph));
        ASSERT_NE(toggle, nullptr);
        // An off toggle is drawn at 0.6 opacity and an on toggle at 1.0.
        EXPECT_DOUBLE_EQ(toggle->Opacity(), 0.6);

        pointer::Click(toggle);
        EXPECT_EQ(ShownTasks(), c.narrowed);
        EXPECT_EQ(Tag(toggle), 1);
        EXPECT_DOUBLE_EQ(toggle->Opacity(), 1.0);

        pointer::Click(toggle);
        EXPECT_EQ(ShownTasks(), all);
        EXPECT_EQ(Tag(toggle), 0);
        // The pointer brightens an off toggle; leaving restores the off opacity.
        pointer::Enter(toggle);
        EXPECT_DOUBLE_EQ(toggle->Opacity(), 1.0);
        pointer::Leave(toggle);
        EXPECT_DOUBLE_EQ(toggle->Opacity(), 0.6);
    }
}

TEST_F(SearchBarTest, ClosingTheBarOutsideTheCompletedViewTurnsTheTogglesOff) {
    AddTask(u"Plain"_s);
    AddTask(u"Urgent"_s)->fImportant = true;
    window_->f_BuildFilter();
    window_->acSearchExecute();
    pointer::Click(Toggle(u"glyFilterImportant"_s));
    ASSERT_EQ(ShownTasks(), QStringList{u"Urgent"_s});

    // Outside the completed view, Esc closes the bar, and closing clears the toggles, so both
    // tasks return.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Child(u"lbSearchItem"_s)->isHidden());
    EXPECT_EQ(Tag(Toggle(u"glyFilterImportant"_s)), 0);
    EXPECT_DOUBLE_EQ(Toggle(u"glyFilterImportant"_s)->Opacity(), 0.6);
    EXPECT_EQ((QStringList{u"Plain"_s, u"Urgent"_s}), ShownTasks());
}

TEST_F(SearchBarTest, ClearGlyphResetsTextTogglesAndPeriodOfTheCompletedView) {
    AddCompleted(u"Done today"_s, At(2024, 3, 12, 9))->fImportant = true;
    AddCompleted(u"Done in January"_s, At(2024, 1, 20, 9));
    window_->f_LeftPanelClick(ViewLink6);
    auto* dates = Child<QLabel>(u"lblFilterDates"_s);
    EXPECT_FALSE(dates->isHidden());
    // On 12 March 2024, the default period of the completed view is the current month, 1 to 31
    // March.
    EXPECT_EQ(dates->text(), u"01.03.2024 31.03.2024"_s);
    EXPECT_DOUBLE_EQ(Toggle(u"glyFilterCompleted"_s)->Opacity(), 1.0);

    Child<QRadioButton>(u"rbFilterPeriodYear"_s)->click();
    // The year period widens to all of 2024, which takes in the task completed on 20 January.
    EXPECT_EQ(dates->text(), u"01.01.2024 31.12.2024"_s);
    EXPECT_EQ(ShownTasks(), (QStringList{u"Done today"_s, u"Done in January"_s}));
    pointer::Click(Toggle(u"glyFilterImportant"_s));
    auto* field = Child<QLineEdit>(u"edFilter"_s);
    field->setText(u"today"_s);
    Key(Qt::Key_Return);
    ASSERT_EQ(ShownTasks(), QStringList{u"Done today"_s});

    pointer::Click(Toggle(u"glyFilterCancel"_s));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(Tag(Toggle(u"glyFilterImportant"_s)), 0);
    EXPECT_TRUE(Child<QRadioButton>(u"rbFilterPeriodMonth"_s)->isChecked());
    EXPECT_EQ(FilterCompleted->DT_CompletedBegin, At(2024, 3, 1));
    EXPECT_EQ(dates->text(), u"01.03.2024 31.03.2024"_s);
    // Back on the month period with no text or toggles, only the March task qualifies, so the list
    // holds one title even though nothing narrows it.
    EXPECT_EQ(ShownTasks(), QStringList{u"Done today"_s});
    // The rebuild turns the period toggle on again.
    EXPECT_EQ(Tag(Toggle(u"glyFilterCompleted"_s)), 1);
    EXPECT_DOUBLE_EQ(Toggle(u"glyFilterCompleted"_s)->Opacity(), 1.0);
}

TEST_F(SearchBarTest, ChosenPeriodIsKeptForTheNextVisitAndThePeriodToggleOnlyInThatView) {
    AddTask(u"Open"_s);
    AddCompleted(u"Done in October"_s, At(2023, 10, 2, 9));
    window_->f_LeftPanelClick(ViewLink6);
    EXPECT_TRUE(ShownTasks().isEmpty());
    // On 12 March 2024, six months run from 1 October 2023, so the task completed on 2 October
    // comes in.
    Child<QRadioButton>(u"rbFilterPeriodMonth6"_s)->click();
    EXPECT_EQ(ShownTasks(), QStringList{u"Done in October"_s});

    window_->f_LeftPanelClick(ViewLink1);
    EXPECT_TRUE(Child(u"lblFilterDates"_s)->isHidden());
    // Outside the completed view, the period toggle is fully transparent and disabled, and the
    // dates label is hidden.
    EXPECT_DOUBLE_EQ(Toggle(u"glyFilterCompleted"_s)->Opacity(), 0.0);
    EXPECT_FALSE(Toggle(u"glyFilterCompleted"_s)->isEnabled());

    clock_.SetNow(At(2024, 4, 2, 10)); // October is now six months back: out
    window_->f_LeftPanelClick(ViewLink6);
    // The six-month choice is kept, so it is recomputed from the new date. Counting April back six
    // months gives November 2023 through April 2024, which leaves 2 October out.
    EXPECT_EQ(FilterCompleted->DT_CompletedBegin, At(2023, 11, 1));
    EXPECT_EQ(Child<QLabel>(u"lblFilterDates"_s)->text(), u"01.11.2023 30.04.2024"_s);
    EXPECT_TRUE(ShownTasks().isEmpty());
}

TEST_F(SearchBarTest, FirstEnterKeepsTheFieldSecondMovesToTheFirstTaskRow) {
    AddCompleted(u"Alpha"_s, At(2024, 3, 12, 9));
    AddCompleted(u"Beta"_s, At(2024, 3, 11, 9));
    window_->f_LeftPanelClick(ViewLink6);
    auto* field = Child<QLineEdit>(u"edFilter"_s);
    auto* list = Child<QListView>(u"lstBoxTasks"_s);

    const struct {
        const char* name;
        std::vector<int> keys;
        bool listFocused;
    } cases[] = {
        {"one Enter", {Qt::Key_Return}, false},
        {"two Enters", {Qt::Key_Return, Qt::Key_Return}, true},
        {"keypad Enter twice", {Qt::Key_Enter, Qt::Key_Enter}, true},
        {"a key between", {Qt::Key_Return, Qt::Key_Left, Qt::Key_Return}, false},
        {"three Enters", {Qt::Key_Return, Qt::Key_Return, Qt::Key_Return}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Esc forgets the last Enter; in the completed view it leaves the bar open.
        Key(Qt::Key_Escape);
        ASSERT_FALSE(Child(u"lbSearchItem"_s)->isHidden());
        // Clears the selection, so the current-row check below reflects where the second Enter put
        // it.
        list->clearSelection();
        field->setFocus();
        for (int key : c.keys) {
            // The third Enter arrives at the field again, as a user would click back into it.
            if (window_->focusWidget() != field)
                field->setFocus();
            Key(key);
        }
        EXPECT_EQ(window_->focusWidget() == list, c.listFocused);
        if (c.listFocused) {
            // Row 0 is the month header, which carries no task.
            EXPECT_EQ(list->currentIndex().row(), 1);
            EXPECT_EQ(list->currentIndex().data().toString(), u"Alpha"_s);
        }
    }
}

// Typing only edits the text; Enter applies it. No rebuild, wherever it comes from, takes the
// focus or a letter away from the field.
TEST_F(SearchBarTest, TypingWaitsForEnterAndRebuildsNeverLeaveTheField) {
    AddTask(u"Report"_s)->fImportant = true;
    AddTask(u"Repair"_s);
    AddTask(u"Lunch"_s)->fImportant = true;
    window_->f_BuildFilter();
    ASSERT_TRUE(ShowActive(*window_));
    // Ctrl+F opens the bar and puts the focus in the field.
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    auto* field = Child<QLineEdit>(u"edFilter"_s);
    auto* list = Child<QListView>(u"lstBoxTasks"_s);
    ASSERT_TRUE(field->hasFocus());
    int builds = 0;
    // Each model reset counts as one build of the list.
    QObject::connect(window_->TaskList(), &QAbstractItemModel::modelReset, [&builds] { ++builds; });

    TypeAtFocus(u"rep"_s);
    EXPECT_EQ(field->text(), u"rep"_s);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(builds, 0) << "typing alone rebuilds nothing";
    EXPECT_EQ(ShownTasks(), (QStringList{u"Report"_s, u"Repair"_s, u"Lunch"_s}));

    QTest::keyClick(field, Qt::Key_Return);
    // Applying "rep" keeps both titles that start with "Rep", so the match ignores case.
    EXPECT_EQ(ShownTasks(), (QStringList{u"Report"_s, u"Repair"_s}));
    EXPECT_TRUE(field->hasFocus());

    const struct {
        const char* name;
        std::function<void()> rebuild;
        QStringList shown;
    } rebuilds[] = {
        {"a toggle", [this] { pointer::Click(Toggle(u"glyFilterImportant"_s)); }, {u"Report"_s}},
        {"F5", [field] { QTest::keyClick(field, Qt::Key_F5); }, {u"Report"_s}},
        {"a view switch", [this] { window_->f_LeftPanelClick(ViewLink2); }, {u"Report"_s}},
    };
    for (const auto& step : rebuilds) {
        SCOPED_TRACE(step.name);
        const int before = builds;
        step.rebuild();
        // Each step must really rebuild, or the checks on text and focus below would prove
        // nothing.
        EXPECT_GT(builds, before);
        EXPECT_EQ(ShownTasks(), step.shown);
        EXPECT_EQ(field->text(), u"rep"_s);
        EXPECT_TRUE(field->hasFocus());
    }

    TypeAtFocus(u"o"_s);
    EXPECT_EQ(field->text(), u"repo"_s);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(field->hasFocus());
    // This is the second Enter in a row after applying "repo", so focus moves to the list, whose
    // only row is Report.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(list->hasFocus()) << "the second Enter goes to the list";
    EXPECT_EQ(list->currentIndex().data().toString(), u"Report"_s);
}

TEST_F(SearchBarTest, TheBarShowsTheMagnifierLeftOfTheField) {
    window_->f_BuildFilter();
    ASSERT_TRUE(ShowActive(*window_));
    window_->acSearchExecute();
    auto* magnifier = Child<Glyph>(u"glyFilterSearch"_s);
    ASSERT_NE(magnifier, nullptr);
    EXPECT_TRUE(magnifier->isVisible());
    // The magnifier's right edge must end before the field's left edge.
    EXPECT_LT(magnifier->geometry().right(), Child(u"edFilter"_s)->geometry().left());
    const QImage shown = magnifier->Images().Icon(magnifier->ImageIndex()).pixmap(kBlueIconSide).toImage();
    ASSERT_FALSE(shown.isNull());
    // Compares the rendered pixmap of the glyph's current image against the painted blue icon set
    // at the same side length.
    EXPECT_EQ(shown, PaintedBlueIcons().Icon(12).pixmap(kBlueIconSide).toImage()) << "the search picture";
}

TEST_F(SearchBarTest, PagerOfTheCompletedViewPagesThroughTwoHundredFiftyTasks) {
    const DateTime newest = At(2024, 3, 12, 9);
    for (int i = 1; i <= 250; ++i)
        AddCompleted(u"Done %1"_s.arg(i, 3, 10, QLatin1Char('0')), newest.AddMinutes(-i));
    window_->f_LeftPanelClick(ViewLink6);
    auto* pager = Child(u"pnlAmoListPag"_s);
    ASSERT_FALSE(pager->isHidden());

    const QString numbered[] = {u"btnAmoPagFirst"_s, u"btnAmoPag2"_s, u"btnAmoPag3"_s, u"btnAmoPag4"_s,
                                u"btnAmoPagLast"_s};
    const struct {
        const char* click; // null: the state on entering the view
        int page;
        int rows;
        const char* first;
        bool previous;
        bool next;
    } steps[] = {
        {nullptr, 1, 100, "Done 001", false, true},
        {"btnAmoPagRight", 2, 100, "Done 101", true, true},
        {"btnAmoPag3", 3, 50, "Done 201", true, false},
        // The current page's button rebuilds nothing: the task added before it stays off the list.
        {"btnAmoPag3", 3, 50, "Done 201", true, false},
        {"btnAmoPagLeft", 2, 100, "Done 100", true, true},
        {"btnAmoPagFirst", 1, 100, "Done 251", false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click ? step.click : "entry");
        if (step.click) {
            // True only when clicking page 3 while already on it. The new task is completed at
            // newest, ahead of every other task.
            if (step.page == 3 && window_->CompletedPage() == 3)
                AddCompleted(u"Done 251"_s, newest);
            Child<QPushButton>(QString::fromLatin1(step.click))->click();
        }
        EXPECT_EQ(window_->CompletedPage(), step.page);
        const QStringList shown = ShownTasks();
        EXPECT_EQ(shown.size(), step.rows);
        EXPECT_EQ(shown.value(0), QString::fromLatin1(step.first));
        EXPECT_EQ(Child(u"btnAmoPagLeft"_s)->isEnabled(), step.previous);
        EXPECT_EQ(Child(u"btnAmoPagRight"_s)->isEnabled(), step.next);
        // Five buttons: first, 2, 3, 4 and last. With three pages, only the first three show
        // numbers, and the current page's button carries the "on" style.
        for (int i = 0; i < 5; ++i) {
            auto* button = Child<QPushButton>(numbered[i]);
            // Three pages: the first three buttons, 1 to 3; the dots stay hidden.
            EXPECT_EQ(button->isHidden(), i >= 3) << i;
            if (i < 3) {
                EXPECT_EQ(button->text(), QString::number(i + 1));
                EXPECT_EQ(button->property("buttonstyle").toString(),
                          i + 1 == step.page ? u"buttonstyle_on"_s : u"buttonstyle_"_s);
            }
        }
        EXPECT_TRUE(Child(u"lblAmoPagLeft"_s)->isHidden());
        EXPECT_TRUE(Child(u"lblAmoPagRight"_s)->isHidden());
    }

    window_->f_LeftPanelClick(ViewLink1);
    // The pager belongs to the completed view and hides when another view is chosen.
    EXPECT_TRUE(pager->isHidden());
}

} // namespace
