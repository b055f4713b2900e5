/*
 * Tests the client chooser and editor page TfrmCatCli on its own, over a temporary store holding
 * two client folders and three items. DialogKind decides whether the page opens as the chooser or
 * the editor. RecordingHost stands in as the dialog host and records the UID each close reports.
 * CountingRules counts how often the page asks for a broken-rules check. The tests drive the page
 * through its click handlers, key events and the list's row widgets, then check the store, the
 * rows shown and what the host recorded.
 */
#include "ui/forms/FrmCatCli.h"

#include "core/rules/RulesSeam.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/DialogHostWindow.h"

#include "tests/support/TempStoreFixture.h"
#include "tests/support/TestGuiApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Fixed UIDs, so tests can find rows with Row() and check the store with GetCategoryByUID.
const QString AcmeFolder = u"CLF202403120900001111"_s;
const QString HomeFolder = u"CLF202403120900002222"_s;
const QString Alice = u"CLG202403120900004444"_s;
const QString Abby = u"CLG202403120900005555"_s;
const QString Bob = u"CLG202403120900006666"_s;

// ShowDialog does nothing. CloseDialog appends the chosen category's UID, or "-" when
// DialogResultCatCli is null, so closedWith lists every close in order.
class RecordingHost : public DialogHostWindow {
public:
    void ShowDialog(bool, int, int) override {}
    void CloseDialog() override { closedWith.append(DialogResultCatCli ? DialogResultCatCli->fUID : u"-"_s); }
    QStringList closedWith;
};

// ApplyRulesToTask returns nothing. CheckForBroken only counts, so tests can see how many
// deletions triggered the check.
class CountingRules : public RulesSeam {
public:
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task&, bool) override { return nullptr; }
    void CheckForBroken() override { ++checks; }
    int checks = 0;
};

// The chooser's page on its own over a small client tree: Acme (Alice), Home (abby, Bob).
class CatCliPageTest : public TempStoreFixture {
protected:
    // The GUI application must exist before any widget of the suite is created.
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    void SetUp() override {
        TempStoreFixture::SetUp();
        ResetDialogState();
        // "abby" is lowercase on purpose: the filter test types "AB" and still expects this item
        // to match.
        store_.CreateCategory(AcmeFolder, u"Acme"_s, QString(), true);
        store_.CreateCategory(HomeFolder, u"Home"_s, QString(), true);
        store_.CreateCategory(Alice, u"Alice"_s, AcmeFolder, true);
        store_.CreateCategory(Abby, u"abby"_s, HomeFolder, true);
        store_.CreateCategory(Bob, u"Bob"_s, HomeFolder, true);
        // Both blank entries, folder and item, are titled "Default", so they appear as the rows
        // "F:Default" and "I:Default".
        for (bool folder : {true, false})
            store_.GetBlankCategory(folder, true)->fTitle = u"Default"_s;
        // Closing reaches the recorder through DialogHost. TearDown clears it again because host_
        // is destroyed with the fixture.
        DialogHost = &host_;
        form_.SetRules(&rules_);
        form_.PageWidget()->resize(500, 600);
    }

    void TearDown() override {
        DialogHost = nullptr;
        ResetDialogState();
        TempStoreFixture::TearDown();
    }

    // DialogKind is set before ShowIt so the page opens in the intended mode. `current` names the
    // item to show as checked.
    void Open(int kind, const QString& current = {}) {
        DialogKind = kind;
        form_.ShowIt(true, current, {});
    }

    // The rows as the list shows them: "F:title" for folders, "I:title" for items.
    QStringList Rows() const {
        // A row without an entry shows as "I:?", which makes any stray row visible in comparisons.
        QStringList out;
        for (int i = 0; i < form_.List()->count(); ++i) {
            const QListWidgetItem* row = form_.List()->item(i);
            const TZB_Category* entry = TfrmCatCli::EntryOf(row);
            out << (entry && entry->fIsFolder ? u"F:"_s : u"I:"_s) + (entry ? entry->fTitle : u"?"_s);
        }
        return out;
    }

    // Returns nullptr when no row carries the UID, which is how the tests check that a deleted row
    // is gone.
    QListWidgetItem* Row(const QString& uid) const {
        for (int i = 0; i < form_.List()->count(); ++i)
            if (const TZB_Category* entry = TfrmCatCli::EntryOf(form_.List()->item(i));
                entry && entry->fUID == uid)
                return form_.List()->item(i);
        return nullptr;
    }

    // Sends only a key press, straight to the target, without moving the focus.
    static void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // Looks for the radio button named "rb" in the row's item widget. `uid` must have a row, since
    // Row's result is used without a check.
    bool Checked(const QString& uid) const {
        const auto* rb = form_.List()->itemWidget(Row(uid))->findChild<QRadioButton*>(u"rb"_s);
        return rb && rb->isChecked();
    }

    RecordingHost host_;
    CountingRules rules_;
    TfrmCatCli form_;
};

// The first Return applies the filter and leaves no current row. The second moves to the first
// item row, skipping folders.
TEST_F(CatCliPageTest, FilterThenTwoEntersChoosesTheFirstItemShown) {
    Open(DialogKinds::ClientChooser, Alice);
    EXPECT_EQ(Rows(), (QStringList{u"F:Acme"_s, u"I:Alice"_s, u"F:Default"_s, u"I:Default"_s, u"F:Home"_s,
                                   u"I:abby"_s, u"I:Bob"_s}));
    EXPECT_TRUE(Checked(Alice));
    EXPECT_TRUE(form_.ApplyButton()->isEnabled());

    // The search bar is opened before text is typed into the filter field.
    form_.acSearchExecute();
    form_.FilterField()->setText(u"AB"_s);
    Key(form_.FilterField(), Qt::Key_Return);
    EXPECT_EQ(Rows(), (QStringList{u"F:Home"_s, u"I:abby"_s})) << "folders without a match go";
    EXPECT_EQ(form_.List()->currentItem(), nullptr);

    Key(form_.FilterField(), Qt::Key_Return);
    EXPECT_EQ(TfrmCatCli::EntryOf(form_.List()->currentItem())->fUID, Abby) << "folder rows are passed over";

    form_.ApplyButton()->click();
    EXPECT_EQ(host_.closedWith, QStringList{Abby});
    EXPECT_TRUE(form_.FilterField()->text().isEmpty()) << "closing hides the search bar";
    EXPECT_EQ(Rows().size(), 7);
}

TEST_F(CatCliPageTest, DoubleClickOnAnItemConfirmsIt) {
    Open(DialogKinds::ClientChooser, Alice);
    auto* rb = form_.List()->itemWidget(Row(Bob))->findChild<QRadioButton*>(u"rb"_s);
    // The double-click is built by hand at (5, 5) inside the item's radio button.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), rb->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rb, &twice);
    EXPECT_EQ(host_.closedWith, QStringList{Bob});
}

TEST_F(CatCliPageTest, EnterOnAnItemConfirmsItOnlyInTheChooser) {
    // Opened as the editor, Return on an item row closes nothing.
    Open(DialogKinds::ClientEditor);
    form_.List()->setCurrentItem(Row(Bob));
    Key(form_.List(), Qt::Key_Return);
    EXPECT_TRUE(host_.closedWith.isEmpty()) << "the editor has nothing to choose";

    Open(DialogKinds::ClientChooser, Alice);
    form_.List()->setCurrentItem(Row(Bob));
    Key(form_.List(), Qt::Key_Return);
    EXPECT_EQ(host_.closedWith, QStringList{Bob});
}

TEST_F(CatCliPageTest, RenameInPlaceEnterKeepsEscDropsEmptyStays) {
    Open(DialogKinds::ClientEditor);
    // PrepareMenu picks the row the menu actions work on, so it must come before lbRenameClick.
    form_.PrepareMenu(Row(Bob));
    form_.lbRenameClick();
    ASSERT_NE(form_.InPlaceEdit(), nullptr);
    EXPECT_EQ(form_.InPlaceEdit()->text(), u"Bob"_s);

    form_.InPlaceEdit()->setText(u"Robert"_s);
    Key(form_.InPlaceEdit(), Qt::Key_Escape);
    EXPECT_EQ(form_.InPlaceEdit(), nullptr);
    EXPECT_EQ(store_.GetCategoryByUID(Bob)->fTitle, u"Bob"_s);

    form_.PrepareMenu(Row(Bob));
    form_.lbRenameClick();
    // A name of spaces only is refused and the edit stays open. " Robert " is trimmed, stored,
    // shown in the row, and queues a category save.
    form_.InPlaceEdit()->setText(u"   "_s);
    Key(form_.InPlaceEdit(), Qt::Key_Return);
    ASSERT_NE(form_.InPlaceEdit(), nullptr) << "an empty name is not taken";
    form_.InPlaceEdit()->setText(u" Robert "_s);
    Key(form_.InPlaceEdit(), Qt::Key_Return);
    EXPECT_EQ(form_.InPlaceEdit(), nullptr);
    EXPECT_EQ(store_.GetCategoryByUID(Bob)->fTitle, u"Robert"_s);
    EXPECT_EQ(form_.List()->itemWidget(Row(Bob))->findChild<QRadioButton*>(u"rb"_s)->text(), u"Robert"_s);
    EXPECT_NE(std::find(queued_.begin(), queued_.end(), ssCategory), queued_.end());

    // The blank entries cannot be renamed or removed.
    form_.PrepareMenu(Row(u"CLG0"_s));
    EXPECT_FALSE(form_.RowMenu()->actions().at(3)->isEnabled());
    EXPECT_FALSE(form_.RowMenu()->actions().at(4)->isEnabled());
}

TEST_F(CatCliPageTest, NewItemGoesIntoTheSelectedFolderAndEscDropsAnUnfinishedRow) {
    Open(DialogKinds::ClientEditor);
    // As the editor, the page hides Apply and labels Cancel as the exit button.
    EXPECT_TRUE(form_.ApplyButton()->isHidden());
    EXPECT_EQ(form_.CancelButton()->text(), lib_lng_btn_Exit);

    form_.PrepareMenu(Row(AcmeFolder));
    form_.lbNewCatCliClick();
    ASSERT_NE(form_.InPlaceEdit(), nullptr);
    Key(form_.InPlaceEdit(), Qt::Key_Escape);
    EXPECT_EQ(Rows().size(), 7) << "the unfinished row is gone";

    form_.PrepareMenu(Row(AcmeFolder));
    form_.lbNewCatCliClick();
    form_.InPlaceEdit()->setText(u"Carol"_s);
    Key(form_.InPlaceEdit(), Qt::Key_Return);
    // An item created under Acme lands at row 1, directly below the folder's own row.
    const TZB_Category* carol = TfrmCatCli::EntryOf(form_.List()->item(1));
    ASSERT_NE(carol, nullptr);
    EXPECT_EQ(carol->fTitle, u"Carol"_s);
    EXPECT_EQ(carol->fParentUID, AcmeFolder);

    // The new folder is created without another PrepareMenu. It is a client folder and is listed
    // last.
    form_.lbNewFolderClick();
    form_.InPlaceEdit()->setText(u"Clients 2027"_s);
    Key(form_.InPlaceEdit(), Qt::Key_Return);
    const TZB_Category* folder = TfrmCatCli::EntryOf(form_.List()->item(form_.List()->count() - 1));
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->fIsFolder);
    EXPECT_TRUE(folder->IsClient());

    form_.CancelButton()->click();
    EXPECT_EQ(host_.closedWith, QStringList{u"-"_s}) << "the editor chooses nothing";
}

TEST_F(CatCliPageTest, DeletedFolderShowsItsItemsUnderTheBlankFolderAndMarksRules) {
    Open(DialogKinds::ClientEditor);
    form_.PrepareMenu(Row(HomeFolder));
    form_.lbToDeleteClick();
    // Deleting first asks through a callout that quotes the folder's title. Its Cancel button
    // leaves the folder in the store.
    ASSERT_FALSE(form_.DeleteCallout()->isHidden());
    EXPECT_TRUE(form_.DeleteCalloutText()->text().contains(u"\"Home\""_s));
    form_.findChild<QPushButton*>(u"btnCatCancel"_s)->click();
    EXPECT_TRUE(form_.DeleteCallout()->isHidden());
    EXPECT_NE(store_.GetCategoryByUID(HomeFolder), nullptr);

    form_.PrepareMenu(Row(HomeFolder));
    form_.lbToDeleteClick();
    form_.findChild<QPushButton*>(u"btnCatDel"_s)->click();
    EXPECT_EQ(store_.GetCategoryByUID(HomeFolder), nullptr);
    // Home's items now appear after the Default folder, ahead of the blank item. The deletion
    // triggers exactly one rules check.
    EXPECT_EQ(Rows(), (QStringList{u"F:Acme"_s, u"I:Alice"_s, u"F:Default"_s, u"I:abby"_s, u"I:Bob"_s,
                                   u"I:Default"_s}));
    EXPECT_EQ(rules_.checks, 1);

    form_.PrepareMenu(Row(Bob));
    form_.lbToDeleteClick();
    form_.findChild<QPushButton*>(u"btnCatDel"_s)->click();
    EXPECT_EQ(store_.GetCategoryByUID(Bob), nullptr);
    EXPECT_EQ(Row(Bob), nullptr);
    EXPECT_EQ(rules_.checks, 2);
}

TEST_F(CatCliPageTest, DroppingAnItemMovesItsRowAndOnlyAcrossFoldersItsFolder) {
    Open(DialogKinds::ClientEditor);
    queued_.clear();
    // A drop inside the same folder keeps the parent and queues nothing. A drop across folders
    // moves the row below Acme and queues one category save.
    form_.f_DragDrop(Row(Bob), Row(Abby));
    EXPECT_EQ(store_.GetCategoryByUID(Bob)->fParentUID, HomeFolder);
    EXPECT_TRUE(queued_.empty());

    form_.f_DragDrop(Row(Bob), Row(AcmeFolder));
    EXPECT_EQ(store_.GetCategoryByUID(Bob)->fParentUID, AcmeFolder);
    EXPECT_EQ(form_.List()->row(Row(Bob)), 1);
    EXPECT_EQ(queued_, std::vector<TSaveSettings>{ssCategory});

    form_.f_DragDrop(Row(u"CLG0"_s), Row(HomeFolder));
    EXPECT_EQ(store_.GetBlankCategory(false, true)->fParentUID, u"CLF0"_s) << "the blank item stays";
}

// The checked item stays checked when its row is dragged, renamed or its edit abandoned, and
// "Select" then chooses it.
TEST_F(CatCliPageTest, TheCheckSurvivesADragARenameAndEsc) {
    // Each case is an action run on a freshly opened chooser with Alice checked.
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"dragged to another folder", [this] { form_.f_DragDrop(Row(Alice), Row(HomeFolder)); }},
        {"renamed",
         [this] {
             form_.PrepareMenu(Row(Alice));
             form_.lbRenameClick();
             form_.InPlaceEdit()->setText(u"Alicia"_s);
             Key(form_.InPlaceEdit(), Qt::Key_Return);
         }},
        {"rename abandoned with Esc",
         [this] {
             form_.PrepareMenu(Row(Alice));
             form_.lbRenameClick();
             Key(form_.InPlaceEdit(), Qt::Key_Escape);
         }},
        {"new item abandoned with Esc",
         [this] {
             form_.lbNewCatCliClick();
             Key(form_.InPlaceEdit(), Qt::Key_Escape);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.closedWith.clear();
        // The record is cleared so each case sees only its own close.
        Open(DialogKinds::ClientChooser, Alice);
        ASSERT_TRUE(Checked(Alice));
        c.act();
        EXPECT_TRUE(Checked(Alice));
        EXPECT_TRUE(form_.ApplyButton()->isEnabled());
        QTest::mouseClick(form_.ApplyButton(), Qt::LeftButton);
        EXPECT_EQ(host_.closedWith, QStringList{Alice});
    }
}

// "Select" takes the checked item only: a folder row is not selected by a left click, and a row
// highlighted by the keyboard is no choice.
TEST_F(CatCliPageTest, SelectTakesOnlyTheCheckedItem) {
    // Opened with no current UID, nothing is checked and Apply is disabled.
    Open(DialogKinds::ClientChooser);
    QListWidget* list = form_.List();
    EXPECT_FALSE(form_.ApplyButton()->isEnabled());

    // A left click on a folder row neither makes it current nor selects it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(Row(HomeFolder)).center());
    EXPECT_NE(list->currentItem(), Row(HomeFolder));
    EXPECT_FALSE(Row(HomeFolder)->isSelected());
    EXPECT_FALSE(form_.ApplyButton()->isEnabled());

    // The keyboard moves the current row from abby to Bob, but Apply stays disabled. Clicking it
    // anyway closes nothing.
    list->setFocus();
    list->setCurrentItem(Row(Abby));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentItem(), Row(Bob));
    EXPECT_FALSE(form_.ApplyButton()->isEnabled());
    QTest::mouseClick(form_.ApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(host_.closedWith.isEmpty()) << "nothing checked, nothing chosen";

    // Clicks on folder rows before and after checking abby's radio button leave that check in
    // place, so Apply chooses abby.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(Row(AcmeFolder)).center());
    form_.List()->itemWidget(Row(Abby))->findChild<QRadioButton*>(u"rb"_s)->click();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(Row(HomeFolder)).center());
    EXPECT_TRUE(form_.ApplyButton()->isEnabled());
    QTest::mouseClick(form_.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(host_.closedWith, QStringList{Abby});
}

} // namespace
