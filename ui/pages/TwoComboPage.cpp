/*
 * Runs a two-step choice in which the second box depends on the first. A change in the first box
 * goes through the form's cbTwoCombo1Change, and FillSecondBox refills the second box from the
 * chosen board's Trello items for three dialog kinds. ConfirmChecks needs a choice in both boxes,
 * then either creates cards or looks up a result object, and WriteResults drops that object unless
 * the first button closed the page. For the page's lifetime the boxes are published through
 * DialogComboBox1 and DialogComboBox2.
 */
#include "ui/pages/TwoComboPage.h"

#include "core/trello/TrelloChoiceSource.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/ChoicePageResults.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/ChoicePageControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TwoComboPage::TwoComboPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    lblTwoCombo1 = ChoicePageControls::NewCaption(page_, QStringLiteral("lblTwoCombo1"), 30, 30);
    cbTwoCombo1 = ChoicePageControls::NewChoiceBox(page_, QStringLiteral("cbTwoCombo1"), 30, 48);
    lblTwoCombo2 = ChoicePageControls::NewCaption(page_, QStringLiteral("lblTwoCombo2"), 30, 100);
    cbTwoCombo2 = ChoicePageControls::NewChoiceBox(page_, QStringLiteral("cbTwoCombo2"), 30, 118);
    QObject::connect(cbTwoCombo1, &QComboBox::currentIndexChanged, page_,
                     [this] { form_.cbTwoCombo1Change(cbTwoCombo1); });
    QObject::connect(cbTwoCombo2, &QComboBox::activated, page_,
                     [this] { TfrmForms::SetValidStyle(cbTwoCombo2, true); });
    DialogComboBox1 = cbTwoCombo1;
    DialogComboBox2 = cbTwoCombo2;
}

// The shared pointers are cleared only while they still name this page's boxes, so any other boxes
// stored there meanwhile are left alone.
TwoComboPage::~TwoComboPage() {
    if (DialogComboBox1 == cbTwoCombo1)
        DialogComboBox1 = nullptr;
    if (DialogComboBox2 == cbTwoCombo2)
        DialogComboBox2 = nullptr;
}

void TwoComboPage::Open(const QString& text, const QString& text2) {
    // Every opening starts with no result and not confirmed, so nothing from an earlier use
    // survives a cancel.
    DialogResultObject = {};
    DialogResultOK = false;
    lblTwoCombo1->setText(text);
    lblTwoCombo2->setText(text2);
    TfrmForms::SetValidStyle(cbTwoCombo1, true);
    TfrmForms::SetValidStyle(cbTwoCombo2, true);
    ChoicePageControls::ApplyImages(cbTwoCombo1, images);
    ChoicePageControls::ApplyImages(cbTwoCombo2, images);
}

void TwoComboPage::FillSecondBox() {
    TfrmForms::SetValidStyle(cbTwoCombo1, true);
    TfrmForms::SetValidStyle(cbTwoCombo2, true);
    const int kind = DialogKind;
    // For any other kind, the second box keeps whatever the caller put in it.
    if (kind != DialogKinds::TrelloListTrigger && kind != DialogKinds::CreateCards &&
        kind != DialogKinds::TrelloLabelTrigger)
        return;
    // The box is emptied before the board check, so with no board chosen it stays empty instead of
    // showing the previous board's items.
    TfrmForms::f_ClearCombo(cbTwoCombo2);
    const auto board = ChoicePageControls::ChosenUID(cbTwoCombo1);
    if (!board)
        return;
    // Repainting is off while the items go in, so the box is drawn once after the whole list is
    // added.
    cbTwoCombo2->setUpdatesEnabled(false);
    for (const ChoiceItem& item : TrelloSecondBoxItems(kind, board->UID, DialogExcludeList))
        ChoicePageControls::AddItem(cbTwoCombo2, item.text, item.image, item.uid);
    ChoicePageControls::ApplyImages(cbTwoCombo2, images);
    cbTwoCombo2->setUpdatesEnabled(true);
}

bool TwoComboPage::ConfirmChecks() {
    TfrmForms::SetValidStyle(cbTwoCombo1, true);
    TfrmForms::SetValidStyle(cbTwoCombo2, true);
    for (QComboBox* box : {cbTwoCombo1, cbTwoCombo2}) {
        // A box with nothing chosen (index -1) is marked and refused. The first box is checked
        // first, so only one box is ever marked at a time.
        if (box->currentIndex() < 0) {
            form_.RefuseValue(box);
            return false;
        }
    }
    // For other kinds this stays true. For the list and label triggers it becomes whether the
    // chosen item's object was found, yet the page still closes in both cases.
    DialogResultOK = true;
    const int kind = DialogKind;
    if (kind == DialogKinds::CreateCards) {
        CreateCards();
    } else if (kind == DialogKinds::TrelloListTrigger || kind == DialogKinds::TrelloLabelTrigger) {
        const auto chosen = ChoicePageControls::ChosenUID(cbTwoCombo2);
        const ChoiceResult result = chosen ? TwoComboResult(kind, chosen->UID) : ChoiceResult{};
        DialogResultObject = result.object;
        DialogResultOK = result.found;
    }
    return true;
}

void TwoComboPage::CreateCards() {
    const auto board = ChoicePageControls::ChosenUID(cbTwoCombo1);
    const auto list = ChoicePageControls::ChosenUID(cbTwoCombo2);
    // The dialog's buttons, close glyph and page are disabled while the write runs, so nothing can
    // be pressed meanwhile. They are all enabled again afterwards, whether or not anything was
    // written.
    QWidget* const held[] = {form_.btnOne(), form_.btnTwo(), form_.glyCloseDialog(), page_};
    for (QWidget* control : held)
        control->setEnabled(false);
    // The write runs only when both boxes have a choice and the board and list are still found;
    // otherwise the page closes with nothing written.
    if (TrelloChoices && board && list && TrelloChoices->FindBoardByID(board->UID) &&
        TrelloChoices->FindListByID(list->UID))
        TrelloChoices->WriteTasksToTrello(board->UID, list->UID);
    for (QWidget* control : held)
        control->setEnabled(true);
}

void TwoComboPage::WriteResults(const QString& button) {
    // Any button other than "1" leaves no result object, even after a successful check.
    if (button != QLatin1StringView("1"))
        DialogResultObject = {};
}

void TwoComboPage::Release() {
    if (keepContents)
        return;
    if (TrelloChoices)
        TrelloChoices->SetBlockTimer(false);
    TfrmForms::f_ClearCombo(cbTwoCombo1);
    TfrmForms::f_ClearCombo(cbTwoCombo2);
}

void TwoComboPage::SetImages(const ImageList& ilBlue18) {
    images = ilBlue18;
}
