// The window going away while the task editor's title field holds the focus: every way the
// window ends reaches the editor while what it uses still exists, and the title typed reaches
// its task. The sanitizer build catches a panel that outlives its host.
#include "ui/main/FrmMain.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "ui/list/TaskListModel.h"
#include "ui/notify/TrayIcon.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// One way of ending the window; its name also names the test instance.
struct CloseRoute {
    const char* name;
    std::function<void(TfrmMain&)> close; // how the window is asked to end before it is freed
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const CloseRoute& c, std::ostream* out) {
    *out << c.name;
}

class EditorTitleFocusAtTeardown : public WindowTestBase, public ::testing::WithParamInterface<CloseRoute> {
public:
    EditorTitleFocusAtTeardown() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        // quitProgram does nothing, so a route that would quit the program leaves the test process
        // running.
        seams.quitProgram = [](int) {};
        OpenWindow(std::move(seams));
        alpha_ = TestWindow::AddListedTask(u"Alpha"_s);
        TestWindow::AddListedTask(u"Beta"_s);
        window_->resize(1200, 700);
        ASSERT_TRUE(ShowActive(*window_));
        TestWindow::BuildList(*window_);
    }

    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    TZB_Task* alpha_ = nullptr;
};

// Clicks the row to open the editor and types over the whole title. The route then ends the
// window, and the window is freed while the title still holds the focus. The typed title must be
// on the task afterwards.
TEST_P(EditorTitleFocusAtTeardown, TheTitleTypedReachesItsTask) {
    auto* list = window_->findChild<QListView*>(u"lstBoxTasks"_s);
    const int row = window_->TaskList()->RowOfTask(alpha_);
    ASSERT_GE(row, 0);
    const QPoint at = list->visualRect(window_->TaskList()->index(row, 0)).center();
    pointer::Press(list->viewport(), at);
    pointer::Release(list->viewport(), at);
    ASSERT_EQ(window_->f_CurrentPanel(), spEditTask);
    auto* title = window_->findChild<QLineEdit*>(u"f_pnl_EditTaskName"_s);
    ASSERT_NE(title, nullptr);
    title->setFocus();
    ASSERT_TRUE(title->hasFocus());
    // selectAll makes the typed text replace "Alpha" instead of joining it.
    title->selectAll();
    QTest::keyClicks(title, u"Renamed"_s);

    GetParam().close(*window_);
    // Frees the window while the title edit still holds the focus; alpha_ is read afterwards, so
    // the task has to outlive the window.
    window_.reset();

    EXPECT_EQ(alpha_->fTitle, u"Renamed"_s);
}

INSTANTIATE_TEST_SUITE_P(
    TaskEditorWindow, EditorTitleFocusAtTeardown,
    ::testing::Values(CloseRoute{"FreedWithoutAClose", [](TfrmMain&) {}},
                      CloseRoute{"WindowClose",
                                 [](TfrmMain& window) {
                                     window.close();
                                     // The close timer's handler is called directly instead of
                                     // waiting for the timer to fire.
                                     window.tmrCloseTimer();
                                 }},
                      CloseRoute{"TrayExit",
                                 [](TfrmMain& window) {
                                     window.FormShow(); // the tray comes with the first show
                                     auto* tray = window.findChild<TrayMenu*>();
                                     ASSERT_NE(tray, nullptr);
                                     // Asks to exit as the tray's exit entry would, then runs the
                                     // close timer's handler, as the window-close route does.
                                     window.lblExitAppClick(tray->ExitEntry());
                                     window.tmrCloseTimer();
                                 }},
                      CloseRoute{"SessionEnd", [](TfrmMain& window) { window.SessionEnding(); }},
                      CloseRoute{"ApplicationQuit", [](TfrmMain& window) { window.CloseNow(); }}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
