/*
 * Tests DialogLayer twice: alone over a plain client widget, and inside the real main window. The
 * standalone fixture puts a press counter and a field under the layer and two fields on its page.
 * It checks where the page goes for fixed and margin sizes, and that a press on the dim emits
 * cancelRequested without reaching the widget below. It also checks that a notice over the dim
 * keeps its press, that Esc cancels, and that focus and Tab stay on an open page. The window tests
 * register a RecordingPage with the forms and check what each way of closing writes to it.
 */
#include "ui/main/DialogLayer.h"

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "lang/BuiltinLanguage.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/notify/Notify.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Sends only a press, synchronously, so its effect can be checked on the next line; no release
// follows.
void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// A widget that counts the presses that reach it.
class PressCounter : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    // Accepting the press keeps it from going on to the parent.
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

// The layer over a stand-in client area with a field of its own underneath.
class DialogLayerTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    // Children made later stack above earlier ones, so the counter and the field lie under the
    // layer, and the two fields at y 50 and 100 sit on the page.
    void SetUp() override {
        client_.resize(1000, 600);
        below_ = new PressCounter(&client_);
        below_->setGeometry(client_.rect());
        fieldBelow_ = new QLineEdit(&client_);
        layer_ = new DialogLayer(&client_);
        first_ = new QLineEdit(layer_->RealDialog());
        first_->setGeometry(10, 50, 200, 30);
        second_ = new QLineEdit(layer_->RealDialog());
        second_->setGeometry(10, 100, 200, 30);
        client_.show();
    }

    // The widgets below are children of client_ and are deleted with it; the pointers here do not
    // own them.
    QWidget client_;
    PressCounter* below_ = nullptr;
    QLineEdit* fieldBelow_ = nullptr;
    DialogLayer* layer_ = nullptr;
    QLineEdit* first_ = nullptr;
    QLineEdit* second_ = nullptr;
};

// With fixed true, w and h are the page's size and the page is centred; otherwise they are the
// margins left and right and top and bottom.
struct GeometryCase {
    const char* name;
    bool fixed;
    int w;
    int h;
    QRect page;
};

void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogLayerGeometry : public DialogLayerTest, public ::testing::WithParamInterface<GeometryCase> {};

// Worked from the 1000 by 600 client: fixed 500 by 237 is centred at (250, 181), since 363/2 drops
// its half pixel. Margins 200 and 70 leave 600 by 460. Margins 600 and 400 exceed the window and
// give an empty page at (600, 400).
TEST_P(DialogLayerGeometry, PlacesThePageAndFollowsResizes) {
    const GeometryCase& c = GetParam();

    layer_->ShowDialog(c.fixed, c.w, c.h);

    EXPECT_TRUE(layer_->isVisible());
    EXPECT_EQ(layer_->geometry(), client_.rect()) << "the layer covers the whole client area";
    EXPECT_EQ(layer_->Dim()->geometry(), layer_->rect());
    EXPECT_EQ(layer_->RealDialog()->geometry(), c.page);
    EXPECT_EQ(layer_->RealDialog()->layout(), nullptr) << "the page frame places the parts itself";

    // After a resize the page is placed again, matching the static PageRect for the new size.
    layer_->setGeometry(0, 0, 1200, 800);
    EXPECT_EQ(layer_->RealDialog()->geometry(), DialogLayer::PageRect({1200, 800}, c.fixed, c.w, c.h));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DialogLayerGeometry,
    ::testing::Values(GeometryCase{"FixedInTheMiddle", true, 500, 237, QRect(250, 181, 500, 237)},
                      GeometryCase{"ReportMargins", false, 200, 70, QRect(200, 70, 600, 460)},
                      GeometryCase{"SummaryMargins", false, 140, 35, QRect(140, 35, 720, 530)},
                      GeometryCase{"MarginsWiderThanTheWindow", false, 600, 400, QRect(600, 400, 0, 0)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DialogLayerTest, APressOnTheDimCancelsAndNeverReachesTheWindowBelow) {
    layer_->ShowDialog(true, 500, 200);
    int cancels = 0;
    QObject::connect(layer_, &DialogLayer::cancelRequested, [&cancels] { ++cancels; });

    // (20, 20) on the dim lies outside the centred page.
    pointer::Press(layer_->Dim(), QPointF(20, 20));
    EXPECT_EQ(cancels, 1);

    // Presses on the page, on its empty parts or on its fields, are the page's own.
    pointer::Press(layer_->RealDialog(), QPointF(400, 10));
    pointer::Press(first_);
    EXPECT_EQ(cancels, 1);
    // Neither page press cancelled, and the counter under the layer got no press at all.
    EXPECT_EQ(below_->presses, 0);
}

// A case names one way of closing the notice, given as a plain function over it.
struct NoticeCloseCase {
    const char* name;
    void (*close)(TQVL_NotifyItem& notice);
};

void PrintTo(const NoticeCloseCase& c, std::ostream* out) {
    *out << c.name;
}

class ANoticeOverTheDim : public DialogLayerTest, public ::testing::WithParamInterface<NoticeCloseCase> {
protected:
    // Installs notify_ as the process-wide notifier for the test; TearDown clears it and lets
    // pending pointer events settle.
    void SetUp() override {
        DialogLayerTest::SetUp();
        // The notices stand over the client area, as over a maximised window.
        notify_.SetDesktopSource([this] { return QRect(client_.mapToGlobal(QPoint(0, 0)), client_.size()); });
        NotifyManager = &notify_;
    }
    void TearDown() override {
        NotifyManager = nullptr;
        pointer::Settle();
    }

    // links_ is declared first because notify_ is built from it.
    TQVL_Controls links_;
    TQVL_Notify notify_{links_};
};

// A press where a notice stands, or stood a moment ago (it closed as the hand arrived, or with the
// press on its close glyph), is the notice's: the page beneath stays open. Elsewhere the dim cancels.
TEST_P(ANoticeOverTheDim, KeepsItsPressFromThePageBeneath) {
    layer_->ShowDialog(true, 500, 200);
    int cancels = 0;
    QObject::connect(layer_, &DialogLayer::cancelRequested, [&cancels] { ++cancels; });
    notify_.New_Simple(u"Report"_s, u"The selected report has been successfully prepared."_s, 5);
    ASSERT_EQ(notify_.Items().size(), 1);
    TQVL_NotifyItem* notice = notify_.Items().first();
    // The notice's centre in global coordinates, mapped into the dim so the later press lands
    // exactly where the notice stood.
    const QPoint noticeCentre = QRect(notice->Position(), notice->Size()).center();
    const QPoint onTheDim = layer_->Dim()->mapFromGlobal(noticeCentre);
    ASSERT_TRUE(layer_->Dim()->rect().contains(onTheDim));

    // The notice is gone before the press, so only the place it stood can keep the press from the
    // dim.
    GetParam().close(*notice);
    ASSERT_TRUE(notify_.Items().isEmpty());
    pointer::Press(layer_->Dim(), onTheDim);
    EXPECT_EQ(cancels, 0);

    pointer::Press(layer_->Dim(), QPointF(20, 20));
    EXPECT_EQ(cancels, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ANoticeOverTheDim,
                         ::testing::Values(NoticeCloseCase{"CloseGlyph",
                                                           [](TQVL_NotifyItem& notice) {
                                                               pointer::Click(notice.Window()->CloseGlyph());
                                                           }},
                                           NoticeCloseCase{"ItsTime",
                                                           [](TQVL_NotifyItem& notice) {
                                                               // At most ten ticks, stopping once the notice's
                                                               // window is gone; a notice that outlives them fails
                                                               // the emptiness check.
                                                               for (int second = 0;
                                                                    second < 10 && notice.Window(); ++second)
                                                                   notice.ShowTimerTick();
                                                           }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DialogLayerTest, EscInThePageCancels) {
    layer_->ShowDialog(true, 500, 200);
    int cancels = 0;
    QObject::connect(layer_, &DialogLayer::cancelRequested, [&cancels] { ++cancels; });

    // Esc from a field of the page cancels; another key does not.
    Key(first_, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    Key(first_, Qt::Key_A);
    EXPECT_EQ(cancels, 1);
}

// A page opened while the focus is below it: Esc still reaches the page.
TEST_F(DialogLayerTest, OpeningTakesTheFocusFromBelow) {
    // Activation arrives through events, so they are processed up to 20 times until the client is
    // the active window; the focus checks need an active window.
    client_.activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != &client_; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &client_);
    fieldBelow_->setFocus();
    ASSERT_EQ(client_.focusWidget(), fieldBelow_);
    int cancels = 0;
    QObject::connect(layer_, &DialogLayer::cancelRequested, [&cancels] { ++cancels; });

    layer_->ShowDialog(true, 500, 200);
    // Opening moves the focus from the field below to the page's first field.
    EXPECT_EQ(client_.focusWidget(), first_);

    // A page without fields: the layer itself holds the focus.
    delete first_;
    delete second_;
    layer_->hide();
    fieldBelow_->setFocus();
    layer_->ShowDialog(true, 500, 200);
    ASSERT_EQ(client_.focusWidget(), layer_);
    Key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(DialogLayerTest, TabGoesRoundThePageOnly) {
    client_.activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != &client_; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &client_);
    layer_->ShowDialog(true, 500, 200);
    second_->setFocus();
    ASSERT_EQ(client_.focusWidget(), second_);

    // Tab from the last field wraps to the first, and Backtab wraps back, never leaving the page.
    Key(second_, Qt::Key_Tab);
    EXPECT_EQ(client_.focusWidget(), first_) << "after the last field comes the first";
    Key(first_, Qt::Key_Backtab);
    EXPECT_EQ(client_.focusWidget(), second_);

    // Focus that strays below the open layer comes back to the page.
    fieldBelow_->setFocus();
    // Focus set below while the layer is open is taken back to the first field.
    EXPECT_EQ(client_.focusWidget(), first_);

    layer_->hide();
    fieldBelow_->setFocus();
    EXPECT_EQ(client_.focusWidget(), fieldBelow_) << "a closed layer keeps nothing";
}

// ---- in the main window ----

// A page of the dialog pages' form that records how it was closed.
class RecordingPage : public DialogPage {
public:
    // Wraps an existing page widget; its size matches the fixed case above.
    explicit RecordingPage(QWidget* widget) : widget_(widget) {}
    QWidget* PageWidget() const override { return widget_; }
    QSize PageSize() const override { return {500, 237}; }
    // Records what the frame passes on closing: the button's result, or an empty string for a
    // cancel.
    void WriteResults(const QString& button) override { closedWith.append(button); }
    QStringList closedWith;

private:
    QWidget* widget_;
};

class DialogLayerInWindow : public WindowTestBase {
protected:
    // Quit does nothing here; the window is shown so its pages can become visible.
    void SetUp() override {
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        forms_ = std::make_unique<AppForms>(std::move(seams));
        forms_->Main().FormShow();
        forms_->Main().show();
    }

    void TearDown() override {
        forms_.reset();
        WindowTestBase::TearDown();
        ResetDialogState();
    }

    TfrmMain& Window() const { return forms_->Main(); }
    QWidget* Find(const QString& name) const { return Window().findChild<QWidget*>(name); }

    // Opens a page of the form through the frame, as the page openers do.
    RecordingPage& OpenPage(int kind) {
        // Wraps the window's text page, hands it to the forms through RegisterPage, sets the kind
        // and shows it; the returned reference lives as long as the forms.
        auto page = std::make_unique<RecordingPage>(Window().f_DialogPage(u"lyTextDialog"_s));
        RecordingPage& opened = *page;
        frmForms->RegisterPage(std::move(page));
        DialogKind = kind;
        frmForms->ShowPage(&opened, nullptr);
        return opened;
    }

    std::unique_ptr<AppForms> forms_;
};

TEST_F(DialogLayerInWindow, CoversTheClientAreaAndSizesThePage) {
    QWidget* layer = Find(u"lyDialogBlack"_s);
    QWidget* page = Find(u"lyRealDialog"_s);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Window().f_DialogPage(u"lyTextDialog"_s)->parentWidget(), page)
        << "the pages live in the page area";

    // Margins 150 and 70 shrink the layer's rect by those amounts on each side.
    Window().ShowDialog(false, 150, 70);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->geometry(), Window().centralWidget()->rect());
    EXPECT_EQ(page->geometry(), layer->rect().adjusted(150, 70, -150, -70));

    // The fixed size 500 by 237 is centred on the layer.
    Window().ShowDialog(true, 500, 237);
    EXPECT_EQ(page->geometry().size(), QSize(500, 237));
    EXPECT_EQ(page->geometry().center(), layer->rect().center());
}

struct CancelCase {
    const char* name;
    bool byEsc;
};

void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

class CancelOpenPage : public DialogLayerInWindow, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelOpenPage, ClosesItWithoutAButtonAndClosesTheLayer) {
    RecordingPage& page = OpenPage(0);
    QWidget* layer = Find(u"lyDialogBlack"_s);
    ASSERT_TRUE(layer->isVisible());
    // Mode 0, unlike the 1 of the last test, closes the layer outright.
    DialogReturnMode = 0;

    if (GetParam().byEsc)
        Key(Find(u"lyTextDialog"_s), Qt::Key_Escape);
    else
        pointer::Press(Find(u"rctBlack"_s), QPointF(5, 5));

    EXPECT_EQ(page.closedWith, QStringList{QString()}) << "closed once, as cancelled";
    EXPECT_TRUE(layer->isHidden());
    EXPECT_TRUE(Find(u"lyTextDialog"_s)->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelOpenPage,
                         ::testing::Values(CancelCase{"DimClick", false}, CancelCase{"Esc", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DialogLayerInWindow, EnterOnAFocusedButtonClicksIt) {
    // Each case names a button by a pointer to its getter, the key pressed on it and the result
    // the page should record.
    const struct {
        const char* name;
        QPushButton* (TfrmForms::*button)() const;
        Qt::Key key;
        const char* recorded;
    } cases[] = {{"Return on the second", &TfrmForms::btnTwo, Qt::Key_Return, "2"},
                 {"keypad Enter on the first", &TfrmForms::btnOne, Qt::Key_Enter, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page is opened per case, so each records only its own close.
        RecordingPage& page = OpenPage(0);
        frmForms->SetButtons(u"Yes"_s, u"No"_s, QString());
        QPushButton* button = (frmForms->*c.button)();
        button->setFocus();
        QTest::keyClick(button, c.key);
        EXPECT_EQ(page.closedWith, QStringList{QString::fromLatin1(c.recorded)});
        EXPECT_TRUE(Find(u"lyDialogBlack"_s)->isHidden());
    }
}

TEST_F(DialogLayerInWindow, ADisabledCloseGlyphKeepsThePageOpen) {
    RecordingPage& page = OpenPage(0);
    // With the close glyph disabled, a dim click neither closes the page nor writes its results.
    frmForms->glyCloseDialog()->setEnabled(false);

    Window().rctBlackClick();

    EXPECT_TRUE(page.closedWith.isEmpty());
    EXPECT_TRUE(Find(u"lyDialogBlack"_s)->isVisible());
}

TEST_F(DialogLayerInWindow, AChooserBackToTheReportKeepsTheLayer) {
    OpenPage(0);
    // Mode 1 returns to the report page: the layer stays, the report shows in the page area, and
    // the mode is back to 0.
    DialogReturnMode = 1;

    Window().CloseDialog();

    EXPECT_TRUE(Find(u"lyDialogBlack"_s)->isVisible());
    EXPECT_TRUE(Find(u"lyReport"_s)->isVisibleTo(Find(u"lyRealDialog"_s)));
    EXPECT_EQ(DialogReturnMode, 0);
}

} // namespace
