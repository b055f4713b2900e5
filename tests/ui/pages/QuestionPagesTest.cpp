/*
 * Exercises the question, text, one-combo, two-combo and two-edit pages of TfrmForms against a
 * temporary task store. A recording host captures closes, a recording notifier captures popups,
 * and a fake Trello source supplies boards and lists. SetUp loads the store, resets the globals
 * and hooks in the host and notifier before it builds a fresh form; TearDown drops the form before
 * unhooking them. Pages report only through the global dialog slots, which RecordingHost copies at
 * each close. A page that refuses its input stays open, gives the control a bad style and opens
 * the callout with the reason.
 */
#include "core/tasks/Category.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/ChoicePageResults.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/ChoicePageControls.h"
#include "ui/pages/ComboPage.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/DialogHostWindow.h"
#include "ui/pages/QuestionPage.h"
#include "ui/pages/TextPage.h"
#include "ui/pages/TwoComboPage.h"
#include "ui/pages/TwoEditPage.h"

#include "tests/support/RecordingNotifier.h"
#include "tests/support/TempStoreFixture.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/ui/logic/pages/QuestionPagesFakeTrello.h"
#include "tests/ui/main/PointerEvents.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The result slots as the dispatcher finds them when a page closes.
struct Dispatched {
    int kind = 0;
    QString text;
    bool ok = false;
    DialogObject object;
};

class RecordingHost : public DialogHostWindow {
public:
    // shows counts openings; each close appends a snapshot of the four globals in Dispatched's
    // field order.
    void ShowDialog(bool, int, int) override { ++shows; }
    void CloseDialog() override {
        dispatched.push_back({DialogKind, DialogResultText, DialogResultOK, DialogResultObject});
    }
    int shows = 0;
    std::vector<Dispatched> dispatched;
};

QString StyleOf(const QWidget* control) {
    // Pages mark a control by its "styleLookup" property, and the tests compare it with the normal
    // name and the name ending in "_bad".
    return control->property("styleLookup").toString();
}

void PressKey(QWidget* field, int key) {
    // Only a press is sent, with no release. sendEvent is synchronous, so the page's handler has
    // run when PressKey returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
}

class QuestionPagesTest : public TempStoreFixture {
protected:
    // Runs once before any fixture, so the application exists before SetUp builds the form.
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    void SetUp() override {
        TempStoreFixture::SetUp();
        store_.LoadDatabase();
        ResetDialogState();
        DialogHost = &host;
        SetCurrentNotifier(&popups);
        // The form is built last, after the host and notifier are in place, so it sees them from
        // the start.
        form = std::make_unique<TfrmForms>();
    }
    void TearDown() override {
        // The form goes first so that it is gone before the host, notifier and store it used are
        // unhooked.
        form.reset();
        SetCurrentNotifier(nullptr);
        DialogHost = nullptr;
        ResetDialogState();
        TempStoreFixture::TearDown();
    }

    // Only valid after at least one close; the tests assert the size or Closed() first.
    const Dispatched& Last() const { return host.dispatched.back(); }
    bool Closed() const { return !host.dispatched.empty(); }
    QString CalloutText() const {
        // Gives an empty string when no callout is open, so a test can compare it with an expected
        // refusal either way.
        return form->Callout().IsOpen() ? form->Callout().Label()->text() : QString();
    }

    TZB_Task* NewTask(const QString& title, const QString& client = u"CLG0"_s,
                      const QString& category = u"CTG0"_s) {
        TZB_TaskSettings values;
        values.Title = title;
        values.Client = client;
        values.Category = category;
        return store_.CreateNewTask(values);
    }

    RecordingHost host;
    RecordingNotifier popups;
    FakeTrelloChoices trello;
    // Declared after trello, so the fake is built before it is installed, and it is uninstalled
    // before the fake is destroyed.
    ScopedTrelloChoices installed{&trello};
    std::unique_ptr<TfrmForms> form;
};

// ---- question page ----

TEST_F(QuestionPagesTest, QuestionAnswersByItsButtonAndEmptyWithoutOne) {
    struct Case {
        const char* name;
        bool defaultYes;
        std::function<void(TfrmForms&)> close;
        QString answer;
    };
    const Case cases[] = {
        {"Yes", false, [](TfrmForms& f) { f.btnOne()->click(); }, u"Yes"_s},
        {"No", true, [](TfrmForms& f) { f.btnTwo()->click(); }, u"No"_s},
        {"close glyph", true, [](TfrmForms& f) { pointer::Click(f.glyCloseDialog()); }, QString()},
        {"dim background", false, [](TfrmForms& f) { f.glyCloseDialogClick(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the snapshots so the size check sees only its own close.
        host.dispatched.clear();
        DialogKind = 32;
        // The opening must reset the answer; the check below proves the stale "Yes" is gone before
        // any button is pressed.
        DialogResultText = u"Yes"_s; // an earlier answer must not leak into this one
        form->dlg_YesNo(u"Delete"_s, u"Delete 3 tasks?"_s, c.defaultYes);
        EXPECT_EQ(DialogResultText, QString());
        EXPECT_EQ(form->questionPage()->txtDialog->text(), u"Delete 3 tasks?"_s);
        EXPECT_EQ(form->btnOne()->text(), lib_lng_btn_Yes);
        EXPECT_EQ(form->btnTwo()->text(), lib_lng_btn_No);
        EXPECT_TRUE(form->btnThr()->isHidden());
        // defaultYes decides which button starts with focus.
        EXPECT_EQ(form->focusWidget(), c.defaultYes ? form->btnOne() : form->btnTwo());

        // Both the close glyph and a click on the dim background close with an empty answer rather
        // than "No".
        c.close(*form);
        ASSERT_EQ(host.dispatched.size(), 1u);
        EXPECT_EQ(Last().kind, 32);
        EXPECT_EQ(Last().text, c.answer);
    }
}

TEST_F(QuestionPagesTest, MessageHasOnlyOkAndDispatchesNothing) {
    // DialogKind is set before opening, yet the close carries kind 0, so a message page resets the
    // kind and no earlier handler acts on it.
    DialogKind = 23;
    form->dlg_Ok(lng_frmDlg_CriticalTitle, lng_frmDlg_CriticalOpenDB);
    EXPECT_EQ(form->lblTitle()->text(), lng_frmDlg_CriticalTitle);
    EXPECT_EQ(form->glyTitle()->ImageIndex(), 48);
    EXPECT_EQ(form->btnOne()->text(), u"OK"_s);
    EXPECT_TRUE(form->btnTwo()->isHidden());
    EXPECT_EQ(form->focusWidget(), form->btnOne());
    // Markup in a message stays text.
    form->dlg_Ok(u"t"_s, u"<b>C:\\data</b>"_s);
    EXPECT_EQ(form->questionPage()->txtDialog->textFormat(), Qt::PlainText);

    form->btnOne()->click();
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Last().kind, 0);
}

TEST_F(QuestionPagesTest, DelayedYesComesBackAsYes) {
    form->dlg_YesNo(u"Reset"_s, u"Reset everything?"_s, false);
    // The timer adds a countdown of 5 to Yes; each direct call to tmrButtonTimer is one tick, so
    // after five the plain caption is back and the button is enabled.
    form->dlg_SetButtonTimer();
    EXPECT_EQ(form->btnOne()->text(), lib_lng_btn_Yes + u" (5)"_s);
    for (int tick = 0; tick < 5; ++tick)
        form->tmrButtonTimer();
    EXPECT_EQ(form->btnOne()->text(), lib_lng_btn_Yes);
    EXPECT_TRUE(form->btnOne()->isEnabled());
}

// ---- text page ----

TEST_F(QuestionPagesTest, TextPageRefusesWithTheReasonThenAcceptsTheCorrection) {
    struct Case {
        const char* name;
        QStringList excluded;
        QString entered;
        QString refusal; // empty: accepted as entered
    };
    const Case cases[] = {
        {"empty", {}, QString(), lng_frmDlg_txtEmptyValue},
        {"lower case of an excluded value", {u"ABC"_s}, u"abc"_s, lng_frmDlg_txtValueDubl},
        {"mixed case of an excluded value", {u"ABC"_s}, u"Abc"_s, lng_frmDlg_txtValueDubl},
        {"spaces are text", {u"ABC"_s}, u"   "_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.dispatched.clear();
        // The page uses up the list: it is empty again after the close, as the last check shows.
        DialogExcludeList = c.excluded;
        form->dlg_SetText(u"Rename"_s, u"Title:"_s, u"old"_s, 50);
        QLineEdit* field = form->textPage()->edSetText;
        EXPECT_EQ(form->focusWidget(), field);
        // The old value is not selected, unlike the group title, so typing adds to it.
        EXPECT_FALSE(field->hasSelectedText());
        field->setText(c.entered);

        form->btnOne()->click();
        QString expectedText = c.entered;
        // After a refusal the field gets a valid value and Apply again, so each case ends with
        // exactly one close.
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(Closed());
            EXPECT_EQ(CalloutText(), c.refusal);
            EXPECT_EQ(StyleOf(field), u"editstyle_lr_bad"_s);
            field->setText(u"Fresh"_s);
            form->btnOne()->click();
            expectedText = u"Fresh"_s;
        }
        ASSERT_EQ(host.dispatched.size(), 1u);
        EXPECT_EQ(Last().text, expectedText);
        EXPECT_TRUE(Last().ok);
        EXPECT_EQ(StyleOf(field), u"editstyle_lr"_s);
        EXPECT_TRUE(DialogExcludeList.isEmpty());
    }
}

TEST_F(QuestionPagesTest, TextPageOpensWithItsValueAndLength) {
    const QString longValue(300, u'x');
    struct Case {
        int maxLength;
        QString shown;
    };
    const Case cases[] = {
        {5, u"xxxxx"_s},
        // No limit given: the whole value, not an empty field.
        {0, longValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLength);
        form->dlg_SetText(u"t"_s, u"Value:"_s, longValue, c.maxLength);
        EXPECT_EQ(form->textPage()->lblSetText->text(), u"Value:"_s);
        EXPECT_EQ(form->textPage()->edSetText->text(), c.shown);
        EXPECT_EQ(form->glyTitle()->ImageIndex(), 23);
        EXPECT_EQ(form->btnOne()->text(), lib_lng_btn_Apply);
        EXPECT_EQ(form->btnTwo()->text(), lib_lng_btn_Cancel);
    }
}

TEST_F(QuestionPagesTest, TextPageCancelKeepsTheTextButNotTheConfirmation) {
    struct Case {
        const char* name;
        std::function<void(TfrmForms&)> close;
    };
    const Case cases[] = {
        {"Cancel", [](TfrmForms& f) { f.btnTwo()->click(); }},
        {"Esc", [](TfrmForms& f) { PressKey(f.textPage()->edSetText, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.dispatched.clear();
        // Set beforehand so the close has to clear it; Cancel and Esc both leave the typed text in
        // DialogResultText.
        DialogResultOK = true;
        form->dlg_SetText(u"t"_s, u"Title:"_s, u"draft"_s, 50);
        c.close(*form);
        ASSERT_EQ(host.dispatched.size(), 1u);
        EXPECT_EQ(Last().text, u"draft"_s);
        EXPECT_FALSE(Last().ok);
    }
}

TEST_F(QuestionPagesTest, EnterInTheTextFieldGoesToApply) {
    form->dlg_SetText(u"t"_s, u"Title:"_s, u"value"_s, 50);
    // Return only moves focus to Apply; the page must not close on it.
    PressKey(form->textPage()->edSetText, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->btnOne());
    EXPECT_FALSE(Closed());
}

// ---- one-combo page ----

TEST_F(QuestionPagesTest, ComboPageNeedsAChoiceAndGivesTheChosenObject) {
    TZB_Group* group = TZB_Group::CreateFast(QString(), u"Sprint"_s, u"red"_s, false, &store_);
    TZB_Task* task = NewTask(u"Report"_s);
    struct Case {
        const char* name;
        int kind;
        QString uid;
        // The board case expects the title "Home" rather than the item's text "Chosen", so the
        // result comes from resolving the id, not from copying the item.
        DialogObject expected; // monostate: nothing found
    };
    const Case cases[] = {
        {"move to group", DialogKinds::MoveToGroup, group->fUID, group},
        {"group rule", DialogKinds::GroupRule, group->fUID, group},
        {"move attempt", DialogKinds::MoveAttempt, task->fUID, task},
        {"board trigger", DialogKinds::TrelloBoardTrigger, u"B2"_s, TZB_SimpleUID{u"B2"_s, u"Home"_s}},
        {"group gone", DialogKinds::MoveToGroup, u"GR-gone"_s, {}},
        {"task gone", DialogKinds::MoveAttempt, u"TS-gone"_s, {}},
    };
    // The box callers fill is the page's own.
    ASSERT_EQ(form->ChoiceBox(), form->comboPage()->cbComboBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.dispatched.clear();
        DialogKind = c.kind;
        // Both items are added before the opening, which keeps them and leaves no row chosen.
        ChoicePageControls::AddItem(form->ChoiceBox(), u"Other"_s, 3, {u"other"_s, u"Other"_s});
        ChoicePageControls::AddItem(form->ChoiceBox(), u"Chosen"_s, 3, {c.uid, u"Chosen"_s});
        form->dlg_SetComboBox(u"Choose"_s, u"Where to:"_s);
        ASSERT_EQ(form->ChoiceBox()->count(), 2);
        EXPECT_EQ(form->ChoiceBox()->currentIndex(), -1);
        EXPECT_EQ(form->focusWidget(), form->ChoiceBox());

        // With no row chosen, Apply is refused with the invalid-value text.
        form->btnOne()->click();
        EXPECT_FALSE(Closed());
        EXPECT_EQ(CalloutText(), lib_lng_Dlg_Text_InvalidValue);
        EXPECT_EQ(StyleOf(form->ChoiceBox()), u"comboboxstyle_bad"_s);

        form->ChoiceBox()->setCurrentIndex(1);
        form->btnOne()->click();
        ASSERT_EQ(host.dispatched.size(), 1u);
        EXPECT_EQ(Last().object, c.expected);
        // A uid that no longer resolves still closes the page, but with ok false and no object.
        EXPECT_EQ(Last().ok, HasDialogObject(c.expected));
        // A close empties the box, so the next case starts with only its own two items.
        EXPECT_EQ(form->ChoiceBox()->count(), 0);
    }
}

TEST_F(QuestionPagesTest, ComboPageCancelledLeavesNoObject) {
    TZB_Group* group = TZB_Group::CreateFast(QString(), u"Sprint"_s, u"red"_s, false, &store_);
    DialogKind = DialogKinds::MoveToGroup;
    // Left over from an earlier page; Cancel must clear it.
    DialogResultObject = group; // from an earlier page
    ChoicePageControls::AddItem(form->ChoiceBox(), u"Sprint"_s, 3, {group->fUID, u"Sprint"_s});
    form->ChoiceBox()->setCurrentIndex(0);
    form->dlg_SetComboBox(u"Choose"_s, u"Group:"_s);
    // The caller's choice survives the opening.
    EXPECT_EQ(form->ChoiceBox()->currentIndex(), 0);
    form->btnTwo()->click();
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(HasDialogObject(Last().object));
    EXPECT_EQ(form->ChoiceBox()->count(), 0);
}

TEST_F(QuestionPagesTest, ComboPageOpenedOverItselfKeepsTheCallersNewItems) {
    DialogKind = DialogKinds::MoveToGroup;
    ChoicePageControls::AddItem(form->ChoiceBox(), u"First"_s, 3, {u"g1"_s, u"First"_s});
    form->dlg_SetComboBox(u"Choose"_s, u"Group:"_s);
    // The caller fills the box anew while the page still shows, then opens it again.
    TfrmForms::f_ClearCombo(form->ChoiceBox());
    ChoicePageControls::AddItem(form->ChoiceBox(), u"Second"_s, 3, {u"g2"_s, u"Second"_s});
    form->dlg_SetComboBox(u"Choose"_s, u"Group:"_s);
    ASSERT_EQ(form->ChoiceBox()->count(), 1);
    EXPECT_EQ(form->ChoiceBox()->itemText(0), u"Second"_s);
}

// ---- two-combo page ----

class TwoComboTest : public QuestionPagesTest {
protected:
    void OpenBoards(int kind, const QStringList& excluded = {}) {
        // Kind and exclusions are set before the opening, and every fake board is added to the
        // first box.
        DialogKind = kind;
        DialogExcludeList = excluded;
        for (const TrelloBoardRecord& board : trello.boards)
            ChoicePageControls::AddItem(form->BoardBox(), board.title, 33, {board.id, board.title});
        form->dlg_SetTwoComboBox(u"Trigger"_s, u"Board:"_s, u"List:"_s);
    }
    QStringList SecondBoxTexts() const {
        QStringList texts;
        for (int row = 0; row < form->BoardItemBox()->count(); ++row)
            texts << form->BoardItemBox()->itemText(row);
        return texts;
    }
};

TEST_F(TwoComboTest, BoardChoiceFillsTheListsAndBothBoxesAreRequired) {
    OpenBoards(DialogKinds::TrelloListTrigger, {u"L2"_s});
    // The fake sync is blocked while the page is open.
    EXPECT_TRUE(trello.blocked);
    EXPECT_EQ(form->focusWidget(), form->BoardBox());
    EXPECT_EQ(form->BoardItemBox()->count(), 0);

    form->btnOne()->click();
    EXPECT_EQ(StyleOf(form->BoardBox()), u"comboboxstyle_bad"_s);

    form->BoardBox()->setCurrentIndex(0);
    EXPECT_EQ(StyleOf(form->BoardBox()), u"comboboxstyle"_s);
    // Choosing a board fills the second box from that board's lists; the excluded id L2 is kept
    // out.
    EXPECT_EQ(SecondBoxTexts(), (QStringList{u"To do"_s, u"Done"_s}));
    form->BoardItemBox()->setCurrentIndex(1);
    // Another board replaces the lists and the choice in them.
    form->BoardBox()->setCurrentIndex(1);
    EXPECT_EQ(SecondBoxTexts(), QStringList{u"Shopping"_s});
    // Another board drops the earlier list choice, so the second box needs a new one.
    EXPECT_EQ(form->BoardItemBox()->currentIndex(), -1);

    form->btnOne()->click();
    EXPECT_FALSE(Closed());
    EXPECT_EQ(StyleOf(form->BoardItemBox()), u"comboboxstyle_bad"_s);
    // The refusal points at the empty list box, which is the one still missing.
    EXPECT_EQ(form->Callout().Target(), form->BoardItemBox());

    form->BoardItemBox()->setCurrentIndex(0);
    form->btnOne()->click();
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Last().ok);
    EXPECT_EQ(Last().object, DialogObject(TZB_SimpleUID{u"L9"_s, u"Shopping"_s}));
    // The close releases the sync block and empties both boxes.
    EXPECT_FALSE(trello.blocked);
    EXPECT_EQ(form->BoardBox()->count(), 0);
    EXPECT_EQ(form->BoardItemBox()->count(), 0);
}

TEST_F(TwoComboTest, ListGoneSinceOfferedFindsNothing) {
    OpenBoards(DialogKinds::TrelloListTrigger);
    form->BoardBox()->setCurrentIndex(0);
    form->BoardItemBox()->setCurrentIndex(0);
    // The list is removed after it was chosen; Apply looks it up again, finds nothing, and closes
    // with ok false.
    trello.boards[0].lists.clear(); // a sync removed it meanwhile
    form->btnOne()->click();
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(Last().ok);
    EXPECT_FALSE(HasDialogObject(Last().object));
}

TEST_F(TwoComboTest, CreatingCardsHoldsThePageAndRunsBeforeItCloses) {
    OpenBoards(DialogKinds::CreateCards);
    form->BoardBox()->setCurrentIndex(0);
    form->BoardItemBox()->setCurrentIndex(2);
    std::vector<bool> enabledDuring;
    // Runs during the card write. The page must still be open, and Apply, Cancel, the close glyph
    // and the page body must all be disabled.
    trello.whileWriting = [&] {
        EXPECT_FALSE(Closed());
        for (QWidget* control :
             {static_cast<QWidget*>(form->btnOne()), static_cast<QWidget*>(form->btnTwo()),
              static_cast<QWidget*>(form->glyCloseDialog()), form->twoComboPage()->PageWidget()})
            enabledDuring.push_back(control->isEnabled());
    };
    form->btnOne()->click();
    EXPECT_EQ(trello.written, (QList<QPair<QString, QString>>{{u"B1"_s, u"L3"_s}}));
    EXPECT_EQ(enabledDuring, std::vector<bool>(4, false));
    // The controls are enabled again after the write, and only then does the page close with ok.
    EXPECT_TRUE(form->btnOne()->isEnabled());
    EXPECT_TRUE(form->twoComboPage()->PageWidget()->isEnabled());
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Last().ok);
}

TEST_F(TwoComboTest, CancelledOrReplacedPageLetsTheSyncRunAgain) {
    OpenBoards(DialogKinds::TrelloLabelTrigger);
    form->BoardBox()->setCurrentIndex(0);
    form->BoardItemBox()->setCurrentIndex(0);
    // Cancel releases the sync block and leaves no object.
    form->btnTwo()->click();
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(HasDialogObject(Last().object));
    EXPECT_FALSE(trello.blocked);

    OpenBoards(DialogKinds::TrelloLabelTrigger);
    ASSERT_TRUE(trello.blocked);
    // Opening another page over a two-combo page also releases the block and empties the board
    // box.
    form->dlg_Ok(u"t"_s, u"Something else"_s);
    EXPECT_FALSE(trello.blocked);
    EXPECT_EQ(form->BoardBox()->count(), 0);
}

// ---- two-edit (mass-replace) page ----

class MassReplaceTest : public QuestionPagesTest {
protected:
    void SetUp() override {
        QuestionPagesTest::SetUp();
        // One folder of client entries (last argument true) and one of category entries (false);
        // the shown names include the folder, as in "Acme > Alice".
        const QString clientFolder = store_.CreateCategory(QString(), u"Acme"_s, QString(), true)->fUID;
        alice = store_.CreateCategory(QString(), u"Alice"_s, clientFolder, true)->fUID;
        bob = store_.CreateCategory(QString(), u"Bob"_s, clientFolder, true)->fUID;
        carol = store_.CreateCategory(QString(), u"Carol"_s, clientFolder, true)->fUID;
        const QString categoryFolder = store_.CreateCategory(QString(), u"Work"_s, QString(), false)->fUID;
        design = store_.CreateCategory(QString(), u"Design"_s, categoryFolder, false)->fUID;
        review = store_.CreateCategory(QString(), u"Review"_s, categoryFolder, false)->fUID;
    }

    void OpenFirst(int kind) {
        DialogKind = kind;
        // The last argument false marks a first opening, which clears both sides.
        if (kind == DialogKinds::MassReplaceClient)
            form->dlg_SetTwoEditBox(lng_frmDlg_TitleReplaceClient, lng_frmDlg_ClientSource,
                                    lng_frmDlg_ClientNew, lng_frmDlg_ClientNoValue, 18, false);
        else
            form->dlg_SetTwoEditBox(lng_frmDlg_TitleReplaceCategory, lng_frmDlg_CategorySource,
                                    lng_frmDlg_CategoryNew, lng_frmDlg_CategoryNoValue, 17, false);
    }
    // What the dispatcher does when a chooser opened from the page returns.
    void ChooserReturns(int returnMode, const QString& uid) {
        // The kind is read before the reopening, which gets empty labels and true for a return
        // from a chooser.
        const int kind = DialogKind;
        // The return mode says which side the uid fills: 2 and 3 for the client source and target,
        // 4 and 5 for the category ones.
        form->twoEditPage()->Choice().StoreChosen(returnMode, uid);
        const bool client = kind == DialogKinds::MassReplaceClient;
        form->dlg_SetTwoEditBox(
            client ? lng_frmMain_MassClientChange : lng_frmMain_MassCategoryChange, QString(), QString(),
            client ? lng_frmDlg_ClientNoValue : lng_frmDlg_CategoryNoValue, client ? 18 : 17, true);
    }

    QString alice, bob, carol, design, review;
};

TEST_F(MassReplaceTest, FirstOpeningClearsBothSidesAndHoldsApply) {
    // A choice left from an earlier replacement must not survive a first opening.
    form->twoEditPage()->Choice().fMassClient1 = alice; // left from an earlier replacement
    OpenFirst(DialogKinds::MassReplaceClient);
    TwoEditPage& page = *form->twoEditPage();
    EXPECT_EQ(page.lblTwoEditBox1->text(), lng_frmDlg_ClientSource);
    EXPECT_EQ(page.lblTwoEditBox2->text(), lng_frmDlg_ClientNew);
    EXPECT_EQ(page.edTwoEdit1->text(), lng_frmDlg_ClientNoValue);
    EXPECT_EQ(page.edTwoEdit2->text(), lng_frmDlg_ClientNoValue);
    EXPECT_EQ(page.glyTwoEdit1->ImageIndex(), 18);
    EXPECT_TRUE(page.Choice().fMassClient1.isEmpty());
    EXPECT_TRUE(page.edTwoEdit1->isReadOnly());
    EXPECT_FALSE(form->btnOne()->isEnabled());
}

TEST_F(MassReplaceTest, ApplyWaitsForTwoDifferentChoices) {
    struct Step {
        int returnMode;
        const QString* uid;
        const char* shown1;
        const char* shown2;
        bool applyEnabled;
    };
    OpenFirst(DialogKinds::MassReplaceClient);
    const QString none = lng_frmDlg_ClientNoValue;
    const Step steps[] = {
        {2, &alice, "Acme > Alice", nullptr, false},
        {3, &alice, "Acme > Alice", "Acme > Alice", false},
        {3, &bob, "Acme > Alice", "Acme > Bob", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.returnMode);
        ChooserReturns(s.returnMode, *s.uid);
        EXPECT_EQ(form->twoEditPage()->edTwoEdit1->text(), s.shown1 ? QString::fromUtf8(s.shown1) : none);
        EXPECT_EQ(form->twoEditPage()->edTwoEdit2->text(), s.shown2 ? QString::fromUtf8(s.shown2) : none);
        EXPECT_EQ(form->btnOne()->isEnabled(), s.applyEnabled);
        // Labels and buttons keep their texts when the page comes back.
        EXPECT_EQ(form->twoEditPage()->lblTwoEditBox1->text(), lng_frmDlg_ClientSource);
        EXPECT_EQ(form->btnOne()->text(), lib_lng_btn_Apply);
    }
}

TEST_F(MassReplaceTest, ApplyReplacesInEveryTaskAndTellsTheCount) {
    struct Case {
        const char* name;
        int kind;
        QString* source;
        QString* target;
        int count;
    };
    Case cases[] = {
        {"client", DialogKinds::MassReplaceClient, &alice, &bob, 2},
        {"category", DialogKinds::MassReplaceCategory, &design, &review, 1},
        {"client no task uses", DialogKinds::MassReplaceClient, &carol, &alice, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.dispatched.clear();
        popups.popups.clear();
        const bool client = c.kind == DialogKinds::MassReplaceClient;
        TZB_Task* a = NewTask(u"A"_s, alice, design);
        TZB_Task* b = NewTask(u"B"_s, alice, review);
        TZB_Task* other = NewTask(u"Other"_s, bob, review);
        OpenFirst(c.kind);
        ChooserReturns(client ? 2 : 4, *c.source);
        ChooserReturns(client ? 3 : 5, *c.target);
        form->btnOne()->click();

        ASSERT_EQ(host.dispatched.size(), 1u);
        ASSERT_EQ(popups.popups.size(), 1u);
        EXPECT_EQ(popups.popups[0].title,
                  client ? lng_frmDlg_TitleReplaceClient : lng_frmDlg_TitleReplaceCategory);
        // The popup gives the count even when nothing was replaced.
        EXPECT_EQ(popups.popups[0].text, u"A replacement was made in the tasks: %1."_s.arg(c.count));
        EXPECT_EQ(popups.popups[0].icon, 0);
        // The tasks are saved and reloaded only when something changed, to show the replacement
        // was stored and the other task kept Bob.
        if (c.count > 0) {
            store_.SaveAllTasks();
            const auto saved = Reloaded();
            const TZB_Task* savedA = saved->GetTaskByUID(a->fUID);
            ASSERT_NE(savedA, nullptr);
            EXPECT_EQ(client ? savedA->fClient : savedA->fCategory, *c.target);
            EXPECT_EQ(saved->GetTaskByUID(other->fUID)->fClient, bob);
        }
        (void)b;
        // The three tasks are deleted so the next case counts only its own.
        store_.DeleteTasks({a, b, other});
    }
}

TEST_F(MassReplaceTest, ApplyWithoutBothSidesIsRefusedAtTheTarget) {
    OpenFirst(DialogKinds::MassReplaceCategory);
    ChooserReturns(4, design);
    // Held back by the page, yet a direct check still guards the replacement.
    form->btnOne()->setEnabled(true);
    form->btnOne()->click();
    EXPECT_FALSE(Closed());
    EXPECT_EQ(form->Callout().Target(), form->twoEditPage()->edTwoEdit2);
    EXPECT_EQ(StyleOf(form->twoEditPage()->edTwoEdit2), u"editstyle_lr_bad"_s);
    EXPECT_TRUE(popups.popups.empty());
}

TEST_F(MassReplaceTest, ChooserGlyphsOpenTheChooserWithTheOtherSideLeftOut) {
    OpenFirst(DialogKinds::MassReplaceCategory);
    TwoEditPage& page = *form->twoEditPage();
    // No chooser to open yet: the glyphs do nothing.
    EXPECT_FALSE(page.glyTwoEditSel1->isEnabled());
    page.ChooseSide(MassReplaceChoice::Side::Source);
    EXPECT_EQ(DialogReturnMode, 0);

    std::vector<MassReplaceChoice::ChooserRequest> opened;
    page.SetChooserOpener([&](const MassReplaceChoice::ChooserRequest& r) { opened.push_back(r); });
    ChooserReturns(5, review);
    pointer::Click(page.glyTwoEditSel1);
    ASSERT_EQ(opened.size(), 1u);
    // The source glyph sets mode 4 and leaves the target's entry out of the chooser, so both sides
    // cannot end up the same.
    EXPECT_EQ(DialogReturnMode, 4);
    EXPECT_FALSE(opened[0].isClient);
    EXPECT_TRUE(opened[0].current.isEmpty());
    EXPECT_EQ(opened[0].excluded, QStringList{review});
}

} // namespace
