/*
 * Builds the question, text, one-combo, two-combo and two-edit pages and opens them through the
 * frame. Each opener hides the page that is showing, sets the title and the bottom buttons, fills
 * its page with Open and shows it with a chosen focus widget. The combo openers run HideAllDialogs
 * inside a KeepContents scope. The page's keepContents flag is true only while that hide runs and
 * is false again before Open fills the page.
 */
#include "ui/FrmForms.h"

#include "core/TrelloChoiceSource.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/logic/DialogState.h"
#include "ui/pages/ComboPage.h"
#include "ui/pages/QuestionPage.h"
#include "ui/pages/TextPage.h"
#include "ui/pages/TwoComboPage.h"
#include "ui/pages/TwoEditPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

constexpr int kQuestionImage = 48;
constexpr int kTextImage = 23;
constexpr int kChoiceImage = 48;

// The page's own opener replaces it while the caller's items are already in its boxes.
template <typename Page> class KeepContents {
public:
    // Sets the flag on construction and clears it on destruction, so the flag is cleared even if
    // the scope is left early. Copying is deleted, so only one guard clears the flag.
    explicit KeepContents(Page* page) : page_(page) { page_->keepContents = true; }
    ~KeepContents() { page_->keepContents = false; }
    KeepContents(const KeepContents&) = delete;
    KeepContents& operator=(const KeepContents&) = delete;

private:
    Page* page_;
};

} // namespace

void TfrmForms::BuildQuestionPages() {
    // The question page takes only its widget, not the form.
    auto question = std::make_unique<QuestionPage>(Page(QStringLiteral("lyTextDialog")));
    auto text = std::make_unique<TextPage>(*this, Page(QStringLiteral("lySetText")));
    auto combo = std::make_unique<ComboPage>(*this, Page(QStringLiteral("lyComboBox")));
    auto twoCombo = std::make_unique<TwoComboPage>(*this, Page(QStringLiteral("lyTwoComboBox")));
    auto twoEdit = std::make_unique<TwoEditPage>(*this, Page(QStringLiteral("lyTwoEditBox")));
    questionPage_ = question.get();
    textPage_ = text.get();
    comboPage_ = combo.get();
    twoComboPage_ = twoCombo.get();
    twoEditPage_ = twoEdit.get();
    RegisterPage(std::move(question));
    RegisterPage(std::move(text));
    RegisterPage(std::move(combo));
    RegisterPage(std::move(twoCombo));
    RegisterPage(std::move(twoEdit));
}

// The text and two-edit pages get the images on their glyphs. The two combo pages have the list
// assigned to their images field.
void TfrmForms::SetQuestionPageImages(const ImageList& ilBlue18) {
    textPage_->glySetText->SetImages(ilBlue18);
    for (Glyph* glyph : {twoEditPage_->glyTwoEdit1, twoEditPage_->glyTwoEdit2, twoEditPage_->glyTwoEditSel1,
                         twoEditPage_->glyTwoEditSel2})
        glyph->SetImages(ilBlue18);
    comboPage_->images = ilBlue18;
    twoComboPage_->images = ilBlue18;
}

void TfrmForms::dlg_Ok(const QString& nTitle, const QString& nText) {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    // The same string is the button caption and the page's second argument.
    const QString ok = QStringLiteral("OK");
    dlg_SetTitle(nTitle, kQuestionImage);
    SetButtons(ok);
    questionPage_->Open(nText, ok);
    ShowPage(questionPage_, btnOne());
}

// DialogKind is left as the caller set it. nDefaultYes chooses whether Yes (btnOne) or No (btnTwo)
// takes the focus.
void TfrmForms::dlg_YesNo(const QString& nTitle, const QString& nText, bool nDefaultYes) {
    HideAllDialogs();
    DialogResultText.clear();
    dlg_SetTitle(nTitle, kQuestionImage);
    SetButtons(lib_lng_btn_Yes, lib_lng_btn_No);
    questionPage_->Open(nText, lib_lng_btn_Yes);
    ShowPage(questionPage_, nDefaultYes ? btnOne() : btnTwo());
}

void TfrmForms::dlg_SetText(const QString& nTitle, const QString& nText, const QString& nValue,
                            int nMaxLength) {
    HideAllDialogs();
    DialogResultText.clear();
    DialogResultOK = false;
    dlg_SetTitle(nTitle, kTextImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    textPage_->Open(nText, nValue, nMaxLength);
    ShowPage(textPage_, textPage_->edSetText);
    // Focus may select the whole text; the user continues at its end.
    textPage_->edSetText->deselect();
}

void TfrmForms::dlg_SetComboBox(const QString& nTitle, const QString& nText) {
    {
        // The braces end the guard right after the hide, so Open below runs with keepContents
        // false again.
        KeepContents keep(comboPage_);
        HideAllDialogs();
    }
    dlg_SetTitle(nTitle, kChoiceImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    comboPage_->Open(nText);
    ShowPage(comboPage_, comboPage_->cbComboBox);
}

void TfrmForms::dlg_SetTwoComboBox(const QString& nTitle, const QString& nText, const QString& nText2) {
    {
        KeepContents keep(twoComboPage_);
        HideAllDialogs();
    }
    // When the choice source exists, its timer is blocked before the page opens.
    if (TrelloChoices)
        TrelloChoices->SetBlockTimer(true);
    dlg_SetTitle(nTitle, kChoiceImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    twoComboPage_->Open(nText, nText2);
    ShowPage(twoComboPage_, twoComboPage_->cbTwoCombo1);
}

// Each change of the first box refills the second box.
void TfrmForms::cbTwoCombo1Change(QObject*) {
    twoComboPage_->FillSecondBox();
}

void TfrmForms::dlg_SetTwoEditBox(const QString& nTitle, const QString& nText, const QString& nText2,
                                  const QString& nNoneText, int nImgIndex, bool bRestore) {
    HideAllDialogs();
    dlg_SetTitle(nTitle, kChoiceImage);
    // With bRestore the captions are not set here, so the ones set earlier stay. bRestore is also
    // passed to the page.
    if (!bRestore)
        SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    twoEditPage_->Open(nText, nText2, nNoneText, nImgIndex, bRestore);
    ShowPage(twoEditPage_, btnTwo());
}
