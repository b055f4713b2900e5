/*
 * Holds one caption and one choice box, which the constructor publishes as the shared
 * DialogComboBox for callers to fill. Open clears the shared result, shows the caption and applies
 * the stored row images. ConfirmChecks refuses an empty choice; otherwise it turns the chosen
 * item's UID into a result by DialogKind. WriteResults drops the object on any close but the first
 * button, and Release empties the box unless keepContents is set.
 */
#include "ui/pages/ComboPage.h"

#include "core/trello/TrelloChoiceSource.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/ChoicePageResults.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/ChoicePageControls.h"

#include <QComboBox>
#include <QLabel>

ComboPage::ComboPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    lblComboBox = ChoicePageControls::NewCaption(page_, QStringLiteral("lblComboBox"), 30, 30);
    cbComboBox = ChoicePageControls::NewChoiceBox(page_, QStringLiteral("cbComboBox"), 30, 48);
    // Picking an item clears a refused look at once.
    QObject::connect(cbComboBox, &QComboBox::activated, page_,
                     [this] { TfrmForms::SetValidStyle(cbComboBox, true); });
    DialogComboBox = cbComboBox;
}

ComboPage::~ComboPage() {
    // The shared pointer is cleared only while it still names this page's box, so a box published
    // since then stays.
    if (DialogComboBox == cbComboBox)
        DialogComboBox = nullptr;
}

void ComboPage::Open(const QString& text) {
    DialogResultObject = {};
    DialogResultOK = false;
    lblComboBox->setText(text);
    TfrmForms::SetValidStyle(cbComboBox, true);
    ChoicePageControls::ApplyImages(cbComboBox, images);
}

bool ComboPage::ConfirmChecks() {
    TfrmForms::SetValidStyle(cbComboBox, true);
    if (cbComboBox->currentIndex() < 0) {
        form_.RefuseValue(cbComboBox);
        return false;
    }
    const auto chosen = ChoicePageControls::ChosenUID(cbComboBox);
    // Without a UID the result is an empty ChoiceResult: the page still closes, but with
    // DialogResultOK false.
    const ChoiceResult result = chosen ? OneComboResult(DialogKind, chosen->UID) : ChoiceResult{};
    DialogResultObject = result.object;
    DialogResultOK = result.found;
    return true;
}

void ComboPage::WriteResults(const QString& button) {
    if (button != QLatin1StringView("1"))
        DialogResultObject = {};
}

void ComboPage::Release() {
    if (keepContents)
        return;
    if (TrelloChoices)
        TrelloChoices->SetBlockTimer(false);
    TfrmForms::f_ClearCombo(cbComboBox);
}

void ComboPage::SetImages(const ImageList& ilBlue18) {
    images = ilBlue18;
}
