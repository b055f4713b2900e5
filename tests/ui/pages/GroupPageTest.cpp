/*
 * Drives the group edit page through TfrmForms with a recording host in place of the dialog
 * window. The tests check what the page shows for a new or an existing group, how the colour boxes
 * answer the pointer, and what the global dialog slots hold when the page closes. The fixture
 * resets the shared dialog state and points DialogHost at its own RecordingHost. It undoes both
 * afterwards and also resets st_Kanban, which one test changes. A close is seen only through
 * RecordingHost::CloseDialog, which copies the slots at that moment.
 */
#include "ui/pages/GroupPage.h"

#include "core/settings/AppGlobals.h"
#include "core/tasks/Group.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/ColorSwatch.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/DialogHostWindow.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The group slots as the dispatcher finds them when the page closes.
struct Dispatched {
    int kind = 0;
    bool ok = false;
    bool selected = false;
    DialogObject object;
    QString title;
    QString color;
    bool closedOnStart = false;
};

// Showing is ignored, and each close appends a snapshot of the globals, so a test can count closes
// and read each one even after a later opening overwrites the slots.
class RecordingHost : public DialogHostWindow {
public:
    void ShowDialog(bool, int, int) override {}
    void CloseDialog() override {
        // The brace order must follow Dispatched's field order; two swapped bools or strings would
        // still compile.
        dispatched.push_back({DialogKind, DialogResultOK, DialogGroupSelected, DialogResultObject,
                              DialogResultText, DialogResultText2, DialogGroupClosedOnStart});
    }
    std::vector<Dispatched> dispatched;
};

// The language comes before the pages, as in the program: their captions are set as they are made.
struct EnglishTexts {
    EnglishTexts() {
        SetCommonTextsEn();
        SetAppTextsEn();
    }
};

// Base classes are built in declaration order, so the GUI application exists and the English texts
// are set before host_ and forms_ are made.
class GroupPageTest : public ::testing::Test, public GuiApplicationFirst, public EnglishTexts {
protected:
    // The body runs after the members are built, so forms_ already exists before DialogHost points
    // at the recorder; only later openings and closes reach it.
    GroupPageTest() {
        ResetDialogState();
        DialogHost = &host_;
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while host_ is still alive; st_Kanban is restored because the globals outlive each test.
    ~GroupPageTest() override {
        DialogHost = nullptr;
        ResetDialogState();
        st_Kanban = false;
    }

    GroupPage& Page() { return *forms_.GroupEditPage(); }
    QLineEdit* Title() { return Page().edGroupEditTitle; }
    // The page's box and tick collections take an unsigned index, hence the casts.
    ColorSwatch* Box(int index) { return Page().rctGrColor[static_cast<std::size_t>(index)]; }
    Glyph* Tick(int index) { return Page().rctGrColorCheck[static_cast<std::size_t>(index)]; }

    // The boxes as the user sees them: exactly `chosen` opaque with its tick, the rest faint.
    void ExpectChosen(int chosen) {
        EXPECT_EQ(Page().ChosenColor(), chosen);
        for (int i = 0; i < GroupColorCount; ++i) {
            // A box that is not chosen stays at 0.3, and its tick is fully hidden; streaming i
            // names the failing box in the message.
            EXPECT_DOUBLE_EQ(WidgetOpacity(Box(i)), i == chosen ? 1.0 : 0.3) << i;
            EXPECT_DOUBLE_EQ(WidgetOpacity(Tick(i)), i == chosen ? 1.0 : 0.0) << i;
        }
    }

    // The uid and title are fixed so the tests can read "Errands" back from the page and the
    // dispatched title.
    static std::unique_ptr<TZB_Group> MakeGroup(const QString& color, bool closed) {
        auto group = std::make_unique<TZB_Group>();
        group->fUID = u"GRP7"_s;
        group->fTitle = u"Errands"_s;
        group->SetColor(color);
        group->fClosedOnStart = closed;
        return group;
    }

    RecordingHost host_;
    TfrmForms forms_;
};

TEST_F(GroupPageTest, NewGroupOpensWithItsTitleARandomColourAndTheSwitchOff) {
    QSet<int> seen;
    // The second argument alternates so that both kinds of new-group opening draw a colour; every
    // draw must fall in the range from 0 to GroupColorCount - 1.
    for (int opening = 0; opening < 60; ++opening) {
        forms_.dlg_GroupEdit(nullptr, opening % 2 == 0);
        ASSERT_EQ(forms_.VisiblePage(), &Page());
        ASSERT_GE(Page().ChosenColor(), 0);
        ASSERT_LT(Page().ChosenColor(), GroupColorCount);
        ExpectChosen(Page().ChosenColor());
        seen.insert(Page().ChosenColor());
    }
    EXPECT_GT(seen.size(), 1) << "the colour is drawn at each opening";

    // When opened with true and no group, the flag is kept in DialogGroupSelected and no object is
    // attached.
    forms_.dlg_GroupEdit(nullptr, true);
    EXPECT_EQ(DialogKind, 39);
    EXPECT_TRUE(DialogGroupSelected);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(DialogResultObject));
    EXPECT_EQ(forms_.lblTitle()->text(), u"Tasks group"_s);
    EXPECT_EQ(forms_.btnOne()->text(), u"Add"_s);
    EXPECT_EQ(forms_.btnTwo()->text(), u"Cancel"_s);
    EXPECT_TRUE(forms_.btnThr()->isHidden());
    EXPECT_EQ(Title()->text(), u"New task group"_s);
    // The whole default title is selected, so the first keystroke replaces it.
    EXPECT_EQ(Title()->selectedText(), u"New task group"_s);
    EXPECT_EQ(Title()->maxLength(), 50);
    EXPECT_EQ(Page().lblGroupEditTitle->text(), u"Group title:"_s);
    EXPECT_EQ(Page().lblGroupEditClosed->text(), u"The group is collapsed at the start"_s);
    EXPECT_FALSE(Page().swGroupEditClosed->isChecked());
    EXPECT_TRUE(Page().swGroupEditClosed->isEnabled());
    EXPECT_EQ(Box(2)->toolTip(), u"Red"_s);
    EXPECT_EQ(Tick(2)->objectName(), u"rctGrColor3_"_s);
}

// The colour name decides the box: "lime" opens on box 7, and "none" falls back to box 1.
TEST_F(GroupPageTest, EditedGroupOpensWithItsValuesAndBlueForNoColour) {
    const auto lime = MakeGroup(u"lime"_s, true);
    forms_.dlg_GroupEdit(lime.get(), false);
    EXPECT_EQ(forms_.btnOne()->text(), u"Apply"_s);
    EXPECT_EQ(Title()->text(), u"Errands"_s);
    ASSERT_TRUE(std::holds_alternative<TZB_Group*>(DialogResultObject));
    EXPECT_EQ(std::get<TZB_Group*>(DialogResultObject), lime.get());
    ExpectChosen(7);
    EXPECT_TRUE(Page().swGroupEditClosed->isChecked());

    const auto none = MakeGroup(u"none"_s, false);
    forms_.dlg_GroupEdit(none.get(), false);
    ExpectChosen(1);
    EXPECT_FALSE(Page().swGroupEditClosed->isChecked());
}

TEST_F(GroupPageTest, ClickedBoxBecomesTheColourAndTheOthersFadeWhenThePointerLeaves) {
    const auto group = MakeGroup(u"yellow"_s, false);
    forms_.dlg_GroupEdit(group.get(), false);
    ExpectChosen(0);

    // Hovering raises a faint box to full opacity but shows no tick; leaving fades it again,
    // because hovering alone does not choose it.
    pointer::Enter(Box(4));
    EXPECT_DOUBLE_EQ(WidgetOpacity(Box(4)), 1.0);
    EXPECT_DOUBLE_EQ(WidgetOpacity(Tick(4)), 0.0) << "the pointer alone brings no tick";
    pointer::Leave(Box(4));
    EXPECT_DOUBLE_EQ(WidgetOpacity(Box(4)), 0.3);

    pointer::Enter(Box(2));
    pointer::Click(Box(2));
    pointer::Leave(Box(2));
    ExpectChosen(2);
    // The chosen box clicked again stays chosen.
    pointer::Click(Box(2));
    ExpectChosen(2);

    // The switch is set before the confirm so the snapshot proves that closedOnStart is carried
    // out.
    Page().swGroupEditClosed->setChecked(true);
    forms_.btnOneClick(forms_.btnOne());
    ASSERT_EQ(host_.dispatched.size(), 1u);
    const Dispatched& closed = host_.dispatched.back();
    EXPECT_EQ(closed.kind, 39);
    EXPECT_TRUE(closed.ok);
    // The page was opened with false, so the selected flag comes back false.
    EXPECT_FALSE(closed.selected);
    EXPECT_EQ(closed.title, u"Errands"_s);
    // Box 2, shown as "Red", is written back as the colour name "red".
    EXPECT_EQ(closed.color, u"red"_s);
    EXPECT_TRUE(closed.closedOnStart);
}

TEST_F(GroupPageTest, BlankTitleIsRefusedAndATitleWithBlanksGoesOnAsTyped) {
    forms_.dlg_GroupEdit(nullptr, false);
    // A title made only of spaces counts as blank here and is refused; the page stays open, and
    // nothing is dispatched.
    Title()->setText(u"   "_s);
    forms_.btnOneClick(forms_.btnOne());
    EXPECT_EQ(forms_.VisiblePage(), &Page());
    EXPECT_TRUE(host_.dispatched.empty());
    EXPECT_EQ(Title()->property("styleLookup").toString(), u"editstyle_lr_bad"_s);
    ASSERT_TRUE(forms_.Callout().IsOpen());
    EXPECT_EQ(forms_.Callout().Label()->text(), u"Incorrect value entered."_s);
    EXPECT_EQ(forms_.Callout().Target(), Title());

    // The spaces around the title are kept; f_SelectGroupColor(9) chooses the box whose name is
    // "purple".
    Title()->setText(u"  Sprint  "_s);
    Page().f_SelectGroupColor(9);
    forms_.btnOneClick(forms_.btnOne());
    EXPECT_EQ(forms_.VisiblePage(), nullptr);
    ASSERT_EQ(host_.dispatched.size(), 1u);
    EXPECT_TRUE(host_.dispatched.back().ok);
    EXPECT_EQ(host_.dispatched.back().title, u"  Sprint  "_s);
    EXPECT_EQ(host_.dispatched.back().color, u"purple"_s);
    EXPECT_FALSE(host_.dispatched.back().closedOnStart);
    // An accepted title brings the field back to its normal style.
    EXPECT_EQ(Title()->property("styleLookup").toString(), u"editstyle_lr"_s);
}

TEST_F(GroupPageTest, CancelConfirmsNothingEvenAfterAnEarlierConfirm) {
    forms_.dlg_GroupEdit(nullptr, false);
    forms_.btnOneClick(forms_.btnOne());
    ASSERT_TRUE(host_.dispatched.back().ok);

    forms_.dlg_GroupEdit(nullptr, false);
    // btnOneClick takes its sender, so passing btnTwo takes the Cancel path through the same
    // handler.
    forms_.btnOneClick(forms_.btnTwo());
    EXPECT_FALSE(host_.dispatched.back().ok);

    forms_.dlg_GroupEdit(nullptr, false);
    forms_.glyCloseDialogClick();
    EXPECT_FALSE(host_.dispatched.back().ok);
    // Each of the three openings produced exactly one close, and only the first was confirmed.
    EXPECT_EQ(host_.dispatched.size(), 3u);
}

TEST_F(GroupPageTest, BoardViewDisablesTheCollapsedAtStartSwitch) {
    // Board view turns the switch and its caption off, so a caption click cannot change the
    // group's flag.
    st_Kanban = true;
    const auto group = MakeGroup(u"green"_s, true);
    forms_.dlg_GroupEdit(group.get(), false);
    EXPECT_FALSE(Page().swGroupEditClosed->isEnabled());
    EXPECT_FALSE(Page().lblGroupEditClosed->isEnabled());
    pointer::Click(Page().lblGroupEditClosed);
    EXPECT_TRUE(Page().swGroupEditClosed->isChecked()) << "the flag stays as the group has it";

    st_Kanban = false;
    forms_.dlg_GroupEdit(group.get(), false);
    EXPECT_TRUE(Page().swGroupEditClosed->isEnabled());
    // Outside board view, a click on the caption toggles the switch, turning the stored true to
    // false.
    pointer::Click(Page().lblGroupEditClosed);
    EXPECT_FALSE(Page().swGroupEditClosed->isChecked()) << "the caption switches too";
}

} // namespace
