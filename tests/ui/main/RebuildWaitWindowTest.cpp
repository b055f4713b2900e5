// A build of the view that the program asks for by itself (a Trello scan made a task) waits
// while a page or a menu is open, and runs once after it has closed: the page or menu still has
// its selection and its side panel when the user answers, and the answer acts on them.
#include "core/rules/RulesSeam.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "ui/controls/DurationEdit.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/AttemptPage.h"
#include "ui/pages/GroupPage.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/ChangesBetweenInputs.h"
#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/panels/SidePanelWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// What is open while the program changes things.
enum class Opened {
    AttemptPage, // the attempt editor on Beta's only attempt, 00:03:00 typed
    GroupPage,   // "Merge into a group" for Alpha and Beta, titled "Merged"
    TaskMenu,    // the task menu on Beta, Alpha and Beta selected; "Set important" picked
};

// One run: what is open, and the change the program makes while it is open.
struct WaitCase {
    Opened opened;
    BetweenInputs change;
};

// Used in test names and in PrintTo; "?" comes back only for a value outside the three
// enumerators.
const char* NameOf(Opened opened) {
    switch (opened) {
    case Opened::AttemptPage:
        return "AttemptPage";
    case Opened::GroupPage:
        return "GroupPage";
    case Opened::TaskMenu:
        return "TaskMenu";
    }
    return "?";
}

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << NameOf(c.opened) << " " << NameOf(c.change);
}

// The side-panel window with NoRules as its rules and a fake clock at 10:00; one instance runs for
// each pairing of what is open with a change between inputs.
class RebuildWaitWindowTest : public SidePanelWindowFixture, public ::testing::WithParamInterface<WaitCase> {
public:
    RebuildWaitWindowTest() : SidePanelWindowFixture(rules_) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SidePanelWindowFixture::SetUp());
        // Made after the base setup because it needs the window, and held in an optional so
        // TearDown can end it before the base fixture takes the window down.
        changes_.emplace(Window(), clock_);
    }
    void TearDown() override {
        changes_.reset();
        SidePanelWindowFixture::TearDown();
    }

    TZB_Task* Task(const char* title) const {
        for (const auto& task : TaskStore->fItems)
            if (task->fTitle == QString::fromLatin1(title))
                return task.get();
        return nullptr;
    }

    // A press and release on the task's row.
    void ClickRow(TZB_Task* task, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton) {
        // A task with no row stops the test and names the task; otherwise press and release go to
        // the list's viewport at a point inside the row, with the given modifiers and button.
        const int row = Window().TaskList()->RowOfTask(task);
        ASSERT_GE(row, 0) << task->fTitle.toStdString();
        const QRect rect = List()->visualRect(Window().TaskList()->index(row, 0));
        const QPoint at(rect.left() + rect.width() / 3, rect.center().y());
        Mouse(List()->viewport(), QEvent::MouseButtonPress, at, button, modifiers);
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, button, modifiers);
    }

    void SelectAlphaAndBeta() {
        ClickRow(Task("Alpha"));
        ClickRow(Task("Beta"), Qt::ControlModifier);
        // Ctrl on the second click adds Beta, so the selection must be exactly Alpha and Beta.
        ASSERT_EQ(Titles(Window().f_GetSelectedTasks()), (QStringList{u"Alpha"_s, u"Beta"_s}));
    }

    // Beta's editor, its attempts, and a double click on its only attempt.
    void OpenAttemptPage() {
        // Added here and not in the fixture, so only this case has an attempt: five minutes from
        // 09:00, with UpdateDataFromAtt called before the row is clicked.
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = *DateTime::FromParts(2024, 3, 12, 9, 0, 0);
        attempt->iAllSec = 300;
        TZB_Task* beta = Task("Beta");
        beta->fAttempts.push_back(std::move(attempt));
        beta->UpdateDataFromAtt();
        ClickRow(beta);
        ASSERT_EQ(Window().f_CurrentPanel(), spEditTask);
        pointer::Click(TestWindow::EditorLink(*Editor(), TaskEditorPanel::kTagAttempts));
        ASSERT_EQ(Window().f_CurrentPanel(), spAttTask);
        auto* panel = Window().findChild<AttemptsPanel*>();
        panel->List()->doItemsLayout();
        const QModelIndex row = panel->Model()->index(panel->Model()->RowOfAttempt(beta->fAttempts[0].get()));
        const QPoint at = panel->List()->visualRect(row).center();
        QWidget* viewport = panel->List()->viewport();
        // Press, release, double click, release: the order in which a double click reaches a
        // widget, so the list handles it as a real double click on the row.
        Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        ASSERT_TRUE(frmForms->AttemptEditor()->PageWidget()->isVisible());
        // Three minutes are typed but not confirmed; the answer confirms them later, and the test
        // then expects Beta's only attempt and its total to be 180 seconds.
        frmForms->AttemptEditor()->teAttValue->SetSeconds(3 * 60);
    }

    void OpenGroupPage() {
        ASSERT_NO_FATAL_FAILURE(SelectAlphaAndBeta());
        Window().f_OpenGroupPage(nullptr, true); // Ctrl+G, "Merge into a group"
        ASSERT_TRUE(frmForms->GroupEditPage()->PageWidget()->isVisible());
        frmForms->GroupEditPage()->edGroupEditTitle->setText(u"Merged"_s);
    }

    // Uses EXPECT rather than ASSERT because the function returns a value; the caller asserts that
    // the menu is not null.
    QMenu* OpenTaskMenu() {
        SelectAlphaAndBeta();
        ClickRow(Task("Beta"), Qt::NoModifier, Qt::RightButton);
        auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
        EXPECT_TRUE(menu && menu->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        return menu;
    }

    // The page counts as open while the widget lyDialogBlack is visible.
    bool PageOpen() const { return Named("lyDialogBlack")->isVisible(); }

    NoRules rules_;
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    std::optional<ChangesBetweenInputs> changes_;
};

TEST_P(RebuildWaitWindowTest, TheAnswerActsOnWhatWasOpenAndTheViewFollowsOnceItCloses) {
    const WaitCase& c = GetParam();
    QMenu* menu = nullptr;
    switch (c.opened) {
    case Opened::AttemptPage:
        ASSERT_NO_FATAL_FAILURE(OpenAttemptPage());
        break;
    case Opened::GroupPage:
        ASSERT_NO_FATAL_FAILURE(OpenGroupPage());
        break;
    case Opened::TaskMenu:
        menu = OpenTaskMenu();
        ASSERT_NE(menu, nullptr);
        break;
    }
    // Recorded before the change, so the checks after it can show that neither the selection nor
    // the side panel moved.
    const QStringList selected = Titles(Window().f_GetSelectedTasks());
    const TShowPanel panel = Window().f_CurrentPanel();

    changes_->Run(c.change);

    // Nothing the page or menu was opened for has gone from under it.
    EXPECT_EQ(Titles(Window().f_GetSelectedTasks()), selected);
    EXPECT_EQ(Window().f_CurrentPanel(), panel);
    // A Trello scan makes exactly one task, and while the page or menu is open that task has no
    // row yet.
    if (c.change == BetweenInputs::TrelloScan) {
        ASSERT_EQ(changes_->Made().size(), 1);
        EXPECT_LT(Window().TaskList()->RowOfTask(changes_->Made()[0]), 0) << "the build waits for the answer";
    }

    switch (c.opened) {
    case Opened::AttemptPage: {
        frmForms->btnOneClick(frmForms->btnOne());
        TZB_Task* beta = Task("Beta");
        ASSERT_EQ(beta->fAttempts.size(), 1u) << "the edit was added as a new attempt";
        EXPECT_EQ(beta->fAttempts[0]->iAllSec, 3 * 60);
        EXPECT_EQ(beta->fAllSec, 3 * 60);
        break;
    }
    case Opened::GroupPage: {
        frmForms->btnOneClick(frmForms->btnOne());
        const TZB_Group* merged = nullptr;
        for (const auto& group : TaskStore->fGroups)
            if (group->fTitle == u"Merged"_s)
                merged = group.get();
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(TaskStore->GroupOf(*Task("Alpha")), merged);
        EXPECT_EQ(TaskStore->GroupOf(*Task("Beta")), merged);
        break;
    }
    case Opened::TaskMenu: {
        QAction* important = menu->findChild<QAction*>(u"glyTaskSetImportant"_s);
        ASSERT_NE(important, nullptr);
        menu->close(); // a menu hides before its entry acts
        important->trigger();
        EXPECT_TRUE(Task("Alpha")->fImportant);
        EXPECT_TRUE(Task("Beta")->fImportant);
        break;
    }
    }
    // The answer acts on Alpha and Beta only; none of the other tasks may be marked important,
    // whatever was open.
    for (const char* other : {"Gamma", "Delta", "Epsilon", "Zeta"})
        EXPECT_FALSE(Task(other)->fImportant) << other;
    // Runs the queued events, where the build that waited is expected to run now that nothing is
    // open.
    pointer::Settle();

    ASSERT_FALSE(PageOpen());
    if (c.change == BetweenInputs::TrelloScan) {
        EXPECT_GE(Window().TaskList()->RowOfTask(changes_->Made()[0]), 0) << "the build that waited ran";
    }
    // An empty text means the list holds the same rows a build would give.
    EXPECT_EQ(RowsUnlikeABuild(), "");
}

// Each of the three openings is paired with every change in kEveryChangeBetweenInputs, each pair
// as its own case.
std::vector<WaitCase> WaitCases() {
    std::vector<WaitCase> cases;
    for (const Opened opened : {Opened::AttemptPage, Opened::GroupPage, Opened::TaskMenu})
        for (const BetweenInputs change : kEveryChangeBetweenInputs)
            cases.push_back({opened, change});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RebuildWaitWindow, RebuildWaitWindowTest, ::testing::ValuesIn(WaitCases()),
                         [](const auto& param) {
                             return std::string(NameOf(param.param.opened)) + NameOf(param.param.change);
                         });

} // namespace
