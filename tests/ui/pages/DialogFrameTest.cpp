/*
 * Checks the frame shared by the dialog pages: how it stacks the title bar, a page and the button
 * bar, sizes the host window, validates and dispatches the buttons, and runs the button delay. Two
 * TinyPage instances are registered with one TfrmForms, and a FakeHost installed as DialogHost
 * records the calls meant for the window. Open runs the same steps as every opener: hide all
 * dialogs, set title and buttons, fill the first field, then ShowPage. A close passes through the
 * page's ConfirmChecks, WriteResults with the button number or an empty string, Release, and the
 * host's CloseDialog.
 */
#include "ui/forms/FrmForms.h"

#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/DialogHostWindow.h"
#include "ui/pages/DialogPage.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Records what the frame asks of the window hosting the pages.
class FakeHost : public DialogHostWindow {
public:
    // Each ShowDialog call is kept with its fixed flag and size; closes are only counted.
    void ShowDialog(bool Fixed, int W, int H) override { shows.emplace_back(Fixed, W, H); }
    void CloseDialog() override { ++closes; }

    std::vector<std::tuple<bool, int, int>> shows;
    int closes = 0;
};

// A page with three fields: the first is checked by the first button, the first two form an
// Enter chain ending at btnOne, the third has no chain.
class TinyPage : public DialogPage {
public:
    // Takes its widget from the frame by layout name and puts three fields on it, each registered
    // with WatchKeys so the frame sees their key presses.
    TinyPage(TfrmForms& form, const QString& layout, QSize size) : form_(form), size_(size) {
        widget_ = form.Page(layout);
        first = new QLineEdit(widget_);
        second = new QLineEdit(widget_);
        third = new QLineEdit(widget_);
        for (QLineEdit* field : {first, second, third})
            form.WatchKeys(field);
    }

    QWidget* PageWidget() const override { return widget_; }
    QSize PageSize() const override { return size_; }
    // An empty first field is refused with the refusal text; a filled one gets its valid style
    // back, clearing a bad style left by an earlier refusal.
    bool ConfirmChecks() override {
        if (first->text().isEmpty()) {
            form_.RefuseValue(first, refusal);
            return false;
        }
        TfrmForms::SetValidStyle(first, true);
        return true;
    }
    // Logs the button string: '1', '2', '3', or empty for a cancel.
    void WriteResults(const QString& button) override { written << button; }
    void Release() override { ++releases; }
    void SetLang() override { ++langCalls; }
    QWidget* NextInChain(QWidget* field) const override {
        if (field == first)
            return second;
        if (field == second)
            return form_.btnOne();
        return nullptr;
    }
    // Empty unless a test sets it; the delay then counts down btnOne's own caption.
    QString DelayedConfirmCaption() const override { return confirmCaption; }

    QLineEdit* first;
    QLineEdit* second;
    QLineEdit* third;
    QString refusal;
    QString confirmCaption;
    QStringList written;
    int releases = 0;
    int langCalls = 0;

private:
    TfrmForms& form_;
    QWidget* widget_;
    QSize size_;
};

void PressKey(QWidget* field, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
}

QString StyleOf(const QWidget* control) {
    return control->property("styleLookup").toString();
}

class DialogFrameTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    void SetUp() override {
        SetAppTextsEn();
        ResetDialogState();
        DialogHost = &host;
        // RegisterPage also runs the page's SetLang once, as the language test counts.
        auto made = std::make_unique<TinyPage>(form, u"lyTextDialog"_s, QSize(500, 130));
        pageA = made.get();
        form.RegisterPage(std::move(made));
        made = std::make_unique<TinyPage>(form, u"lyAtt"_s, QSize(500, 165));
        pageB = made.get();
        form.RegisterPage(std::move(made));
    }
    void TearDown() override {
        DialogHost = nullptr;
        ResetDialogState();
    }

    // The opening steps every opener runs.
    void Open(TinyPage* page, const QString& one = u"Yes"_s, const QString& two = u"No"_s) {
        // Filling the first field below makes ConfirmChecks pass unless a test clears it.
        form.HideAllDialogs();
        form.dlg_SetTitle(u"Title"_s, 3);
        form.SetButtons(one, two);
        page->first->setText(u"value"_s);
        form.ShowPage(page, page->first);
    }

    FakeHost host;
    TfrmForms form;
    TinyPage* pageA = nullptr;
    TinyPage* pageB = nullptr;
};

TEST_F(DialogFrameTest, OpeningStacksTheFrameAndSizesTheHost) {
    Open(pageA);

    ASSERT_EQ(host.shows.size(), 1u);
    // Height is title bar 42 plus page 130 plus button bar 65, i.e. 237; the page sits at y 42 and
    // the buttons at 42 + 130 = 172.
    EXPECT_EQ(host.shows[0], std::make_tuple(true, 500, 42 + 130 + 65));
    EXPECT_EQ(form.lyTopView()->geometry(), QRect(0, 0, 500, 42));
    EXPECT_EQ(pageA->PageWidget()->geometry(), QRect(0, 42, 500, 130));
    EXPECT_EQ(form.lyBottomButtons()->geometry(), QRect(0, 172, 500, 65));
    for (const QWidget* shown : {form.lyTopView(), pageA->PageWidget(), form.lyBottomButtons()})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    // Only the shown page is visible; the other registered page stays hidden.
    EXPECT_TRUE(pageB->PageWidget()->isHidden());
    EXPECT_EQ(form.focusWidget(), pageA->first);
    EXPECT_EQ(form.VisiblePage(), pageA);
    EXPECT_EQ(form.lblTitle()->text(), u"Title"_s);
    EXPECT_EQ(form.glyTitle()->ImageIndex(), 3);
    EXPECT_FALSE(form.btnTwo()->isHidden());
    // Two captions were given, so btnThr stays hidden.
    EXPECT_TRUE(form.btnThr()->isHidden());
    EXPECT_EQ(StyleOf(form.lyTopView()), u"pushpanel_seporator"_s);
}

TEST_F(DialogFrameTest, RefusedValueKeepsThePageOpenUntilCorrected) {
    Open(pageA);
    pageA->first->clear();
    pageA->refusal = u"A title is needed."_s;

    // A refusal stops the close path before WriteResults, the host close and the button record.
    form.btnOne()->click();
    EXPECT_EQ(host.closes, 0);
    EXPECT_TRUE(pageA->written.isEmpty());
    EXPECT_EQ(form.VisiblePage(), pageA);
    EXPECT_EQ(form.ButtonClicked(), QString());
    EXPECT_EQ(StyleOf(pageA->first), u"editstyle_lr_bad"_s);
    EXPECT_EQ(form.focusWidget(), pageA->first);
    ASSERT_TRUE(form.Callout().IsOpen());
    EXPECT_EQ(form.Callout().Label()->text(), u"A title is needed."_s);
    EXPECT_EQ(form.Callout().Target(), pageA->first);

    // Without a message of its own the page refuses with the invalid-value text.
    pageA->refusal.clear();
    form.btnOne()->click();
    EXPECT_EQ(form.Callout().Label()->text(), lib_lng_Dlg_Text_InvalidValue);

    pageA->first->setText(u"fixed"_s);
    form.btnOne()->click();
    // Once corrected, one click runs the full path: one close, '1' written, one release, normal
    // style, and the callout gone.
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(pageA->written, QStringList{u"1"_s});
    EXPECT_EQ(pageA->releases, 1);
    EXPECT_EQ(StyleOf(pageA->first), u"editstyle_lr"_s);
    EXPECT_FALSE(form.Callout().IsOpen());
    EXPECT_EQ(form.VisiblePage(), nullptr);

    // A late second click finds no page to confirm and dispatches nothing twice.
    form.btnOneClick(form.btnOne());
    EXPECT_EQ(pageA->written, QStringList{u"1"_s});
}

// Each way of closing the second page, after the first was confirmed with btnOne.
TEST_F(DialogFrameTest, ButtonsRecordAndTheOtherWaysCancel) {
    struct Case {
        const char* name;
        std::function<void(TfrmForms&, TinyPage&)> close;
        QString record;
    };
    // btnThr must be shown first since a two-button opening hides it; the glyph is clicked by
    // pointer, the dim background goes straight to the glyph's handler, and Esc is pressed in the
    // unchained third field.
    const Case cases[] = {
        {"btnTwo", [](TfrmForms& frame, TinyPage&) { frame.btnTwo()->click(); }, u"2"_s},
        {"btnThr",
         [](TfrmForms& frame, TinyPage&) {
             frame.btnThr()->show();
             frame.btnThr()->click();
         },
         u"3"_s},
        {"close glyph", [](TfrmForms& frame, TinyPage&) { pointer::Click(frame.glyCloseDialog()); },
         QString()},
        {"dim background", [](TfrmForms& frame, TinyPage&) { frame.glyCloseDialogClick(); }, QString()},
        {"Esc", [](TfrmForms&, TinyPage& page) { PressKey(page.third, Qt::Key_Escape); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pageA->written.clear();
        pageB->written.clear();
        Open(pageA);
        form.btnOne()->click();
        ASSERT_EQ(pageA->written, QStringList{u"1"_s});
        // Values left behind by the first page, so the checks below prove the frame clears them on
        // every close.
        DialogResultText = DialogYes;
        DialogExcludeList = QStringList{u"x"_s};
        const int closes = host.closes;

        Open(pageB);
        c.close(form, *pageB);
        EXPECT_EQ(host.closes, closes + 1);
        EXPECT_EQ(pageB->written, QStringList{c.record});
        EXPECT_EQ(form.ButtonClicked(), c.record);
        // The frame empties the text slot and the exclusions before the page writes its own.
        EXPECT_EQ(DialogResultText, QString());
        EXPECT_TRUE(DialogExcludeList.isEmpty());
    }
}

TEST_F(DialogFrameTest, DisabledCloseGlyphIgnoresTheDimBackground) {
    Open(pageA);
    form.glyCloseDialog()->setEnabled(false);
    // A disabled glyph turns its click handler, also used by the background, into a no-op.
    form.glyCloseDialogClick();
    EXPECT_EQ(host.closes, 0);
    // The next opening enables it again.
    Open(pageB);
    EXPECT_TRUE(form.glyCloseDialog()->isEnabled());
}

TEST_F(DialogFrameTest, ReplacingAPageReleasesItWithoutDispatching) {
    Open(pageA);
    form.dlg_SetButtonTimer();
    pageA->first->clear();
    // A pending delay and an open callout are left on page A before it is replaced.
    form.RefuseValue(pageA->first);
    ASSERT_TRUE(form.Callout().IsOpen());

    Open(pageB);
    EXPECT_EQ(pageA->releases, 1);
    EXPECT_TRUE(pageA->written.isEmpty());
    EXPECT_EQ(host.closes, 0);
    EXPECT_TRUE(pageA->PageWidget()->isHidden());
    EXPECT_EQ(form.VisiblePage(), pageB);
    // The first page's delay and callout do not follow onto the second.
    EXPECT_TRUE(form.btnOne()->isEnabled());
    EXPECT_EQ(form.btnOne()->text(), u"Yes"_s);
    EXPECT_FALSE(form.Callout().IsOpen());

    form.btnTwo()->click();
    EXPECT_EQ(pageA->releases, 1);
    EXPECT_EQ(pageB->releases, 1);
    // Each page is released once: A on replacement, B on its own close.
    EXPECT_EQ(host.closes, 1);
}

TEST_F(DialogFrameTest, ButtonDelayCountsDownAndHoldsBtnOne) {
    struct Case {
        QString pageCaption; // what the page tells, empty for none
        QString buttonCaption;
        QString base;
    };
    const Case cases[] = {
        {QString(), u"Yes"_s, u"Yes"_s},
        {u"Restore"_s, u"Restore"_s, u"Restore"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        pageA->written.clear();
        pageA->confirmCaption = c.pageCaption;
        Open(pageA, c.buttonCaption);
        const int closes = host.closes;
        // The delay disables btnOne and starts a five-step countdown in its caption; each
        // tmrButtonTimer call takes one step.
        form.dlg_SetButtonTimer();
        QStringList captions{form.btnOne()->text()};
        for (int tick = 0; tick < 4; ++tick) {
            EXPECT_FALSE(form.btnOne()->isEnabled());
            // Held back: even a direct call of the handler does nothing.
            form.btnOneClick(form.btnOne());
            EXPECT_EQ(host.closes, closes);
            form.tmrButtonTimer();
            captions << form.btnOne()->text();
        }
        // Five captions: the one set on opening and one after each of four ticks, from (5) down to
        // (1); the fifth tick restores the plain caption and enables the button.
        EXPECT_EQ(captions, QStringList({c.base + u" (5)"_s, c.base + u" (4)"_s, c.base + u" (3)"_s,
                                         c.base + u" (2)"_s, c.base + u" (1)"_s}));
        form.tmrButtonTimer();
        EXPECT_EQ(form.btnOne()->text(), c.base);
        EXPECT_TRUE(form.btnOne()->isEnabled());
        // Further ticks change nothing.
        form.tmrButtonTimer();
        EXPECT_EQ(form.btnOne()->text(), c.base);

        form.btnOne()->click();
        EXPECT_EQ(host.closes, closes + 1);
        EXPECT_EQ(pageA->written, QStringList{u"1"_s});
    }
}

TEST_F(DialogFrameTest, GlyphDuringTheDelayCancels) {
    Open(pageA);
    form.dlg_SetButtonTimer();
    pointer::Click(form.glyCloseDialog());
    // The glyph cancels even while btnOne is held, writing an empty result, and the countdown
    // stops with the page.
    EXPECT_EQ(pageA->written, QStringList{QString()});
    // The dead page's delay no longer ticks the button.
    form.tmrButtonTimer();
    EXPECT_EQ(form.btnOne()->text(), u"Yes"_s);
}

TEST_F(DialogFrameTest, EnterFollowsThePagesChain) {
    Open(pageA);
    // Return and Enter both follow NextInChain.
    PressKey(pageA->first, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), pageA->second);
    PressKey(pageA->second, Qt::Key_Enter);
    EXPECT_EQ(form.focusWidget(), form.btnOne());

    pageA->third->setFocus();
    PressKey(pageA->third, Qt::Key_Return);
    // A field without a chain keeps focus, and Return neither confirms nor closes.
    EXPECT_EQ(form.focusWidget(), pageA->third);
    EXPECT_EQ(host.closes, 0);
    EXPECT_TRUE(pageA->written.isEmpty());

    // At the end of the chain Enter presses the focused first button.
    PressKey(form.btnOne(), Qt::Key_Return);
    EXPECT_EQ(pageA->written, QStringList{u"1"_s});
}

TEST_F(DialogFrameTest, LanguageReachesEveryPageAndTheCloseHint) {
    // A page takes the texts when it is registered, and again at each change.
    EXPECT_EQ(pageA->langCalls, 1);
    lng_frmHint_Hide = u"Hide it"_s;
    // f_SetLang reaches both pages and takes the close glyph's tooltip from lng_frmHint_Hide.
    form.f_SetLang();
    EXPECT_EQ(pageA->langCalls, 2);
    EXPECT_EQ(pageB->langCalls, 2);
    EXPECT_EQ(form.glyCloseDialog()->toolTip(), u"Hide it"_s);
}

TEST_F(DialogFrameTest, WithoutAHostThePagesOnlyRecord) {
    DialogHost = nullptr;
    Open(pageA);
    // Without a host the page still writes its result, but nothing is shown or closed.
    form.btnTwo()->click();
    EXPECT_EQ(pageA->written, QStringList{u"2"_s});
    EXPECT_TRUE(host.shows.empty());
    EXPECT_EQ(host.closes, 0);
}

// Once the main window has taken the pages, the frame places them in its layout-less host and
// hides the other forms' pages sharing it.
TEST_F(DialogFrameTest, HostedPagesArePlacedInsideTheHost) {
    QWidget realDialog;
    auto* wizard = new QWidget(&realDialog);
    wizard->setObjectName(u"lyWizardFull"_s);
    // Moving the frame's widgets under another parent imitates the main window taking them;
    // lyWizardFull is a sibling belonging to another form.
    for (QWidget* moved :
         {form.lyTopView(), pageA->PageWidget(), pageB->PageWidget(), form.lyBottomButtons()})
        moved->setParent(&realDialog);

    // HideAllDialogs also hides lyWizardFull once it shares the parent.
    form.HideAllDialogs();
    EXPECT_TRUE(wizard->isHidden());
    form.SetButtons(u"OK"_s);
    form.ShowPage(pageB, pageB->first);
    // Without a layout the frame sets the geometry itself: page B at y 42, buttons at 42 + 165 =
    // 207, host height 272.
    EXPECT_EQ(pageB->PageWidget()->geometry(), QRect(0, 42, 500, 165));
    EXPECT_EQ(form.lyBottomButtons()->geometry(), QRect(0, 207, 500, 65));
    EXPECT_EQ(host.shows.back(), std::make_tuple(true, 500, 42 + 165 + 65));

    // realDialog lives on the stack and deletes its children when it goes out of scope, so the
    // widgets are returned to the form first.
    for (QWidget* moved :
         {form.lyTopView(), pageA->PageWidget(), pageB->PageWidget(), form.lyBottomButtons()})
        moved->setParent(&form);
}

TEST_F(DialogFrameTest, ValidationStyleFollowsTheControlKind) {
    QLineEdit edit;
    QComboBox combo;
    struct Case {
        QWidget* control;
        bool valid;
        QString style;
    };
    const Case cases[] = {
        {&edit, false, u"editstyle_lr_bad"_s},
        {&edit, true, u"editstyle_lr"_s},
        {&combo, false, u"comboboxstyle_bad"_s},
        {&combo, true, u"comboboxstyle"_s},
    };
    for (const Case& c : cases) {
        // Line edits and combo boxes take different style names, each with a _bad form when
        // invalid.
        TfrmForms::SetValidStyle(c.control, c.valid);
        EXPECT_EQ(StyleOf(c.control), c.style);
    }
    // Null is passed to show the call accepts it.
    TfrmForms::SetValidStyle(nullptr, false);

    combo.addItems({u"a"_s, u"b"_s});
    // Empties the combo's items; null is accepted as well.
    TfrmForms::f_ClearCombo(&combo);
    EXPECT_EQ(combo.count(), 0);
    TfrmForms::f_ClearCombo(nullptr);
}

} // namespace
