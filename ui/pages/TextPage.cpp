/*
 * Runs a one-line text prompt. The constructor builds the caption and field once, and Open fills
 * them for each use. ConfirmChecks refuses an empty or excluded value through the form, and
 * WriteResults copies the text into the shared dialog state. The field returns to its valid style
 * whenever it is edited or reopened, so a refusal mark lasts only until the next change.
 */
#include "ui/pages/TextPage.h"

#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/TextValueCheck.h"
#include "ui/pages/ChoicePageControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kFieldImage = 15;
constexpr int kFieldHeight = 38;
// A line edit's own limit, for callers that give none.
constexpr int kFreeLength = 32767;

} // namespace

TextPage::TextPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    lblSetText = ChoicePageControls::NewCaption(page_, QStringLiteral("lblSetText"), 30, 30);
    const auto field =
        ChoicePageControls::NewGlyphField(page_, QStringLiteral("edSetText"), 30, 48, kFieldHeight);
    edSetText = field.edit;
    glySetText = field.glyph;
    glySetText->SetImageIndex(kFieldImage);
    QObject::connect(edSetText, &QLineEdit::textEdited, page_,
                     [this] { TfrmForms::SetValidStyle(edSetText, true); });
    form_.WatchKeys(edSetText);
}

void TextPage::Open(const QString& text, const QString& value, int maxLength) {
    TfrmForms::SetValidStyle(edSetText, true);
    lblSetText->setText(text);
    // A limit of zero or less falls back to the field's own limit: Open(t, v, 0) gives 32767,
    // while Open(t, v, 20) gives 20.
    edSetText->setMaxLength(maxLength > 0 ? maxLength : kFreeLength);
    edSetText->setText(value);
    // Leaves the cursor after the last character with nothing selected, so typing adds to the
    // given value instead of replacing it.
    edSetText->deselect();
    edSetText->end(false);
}

bool TextPage::ConfirmChecks() {
    // The style is reset before checking, so a mark from an earlier refusal does not stay once the
    // value passes.
    TfrmForms::SetValidStyle(edSetText, true);
    switch (CheckTextValue(edSetText->text(), DialogExcludeList)) {
    case TextValueProblem::Empty:
        form_.RefuseValue(edSetText, lng_frmDlg_txtEmptyValue);
        return false;
    case TextValueProblem::Duplicate:
        form_.RefuseValue(edSetText, lng_frmDlg_txtValueDubl);
        return false;
    case TextValueProblem::None:
        break;
    }
    return true;
}

void TextPage::WriteResults(const QString& button) {
    DialogResultText = edSetText->text();
    DialogResultOK = button == QLatin1StringView("1");
}

QWidget* TextPage::NextInChain(QWidget* field) const {
    return field == edSetText ? form_.btnOne() : nullptr;
}

void TextPage::SetImages(const ImageList& ilBlue18) {
    glySetText->SetImages(ilBlue18);
}
