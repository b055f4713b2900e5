/*
 * Opens the form's simple question and input dialogs: OK, Yes/No, one text, one choice box, two
 * linked choice boxes and two edits. Callers fill the combo pages' boxes through ChoiceBox,
 * BoardBox and BoardItemBox before the opener runs. For that reason those openers wrap
 * HideAllDialogs in a KeepContents guard. The two-edit page's chooser opener may be set before or
 * after the page exists, and either order ends with the page holding the latest opener.
 */
#include "ui/forms/FrmForms.h"

#include "core/trello/TrelloChoiceSource.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/logic/pages/DialogState.h"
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

// Picture indexes for dlg_SetTitle; the question and choice dialogs share the same value.
constexpr int kQuestionImage = 48;
constexpr int kTextImage = 23;
constexpr int kChoiceImage = 48;

// The page's own opener replaces it while the caller's items are already in its boxes.
template <typename Page> class KeepContents {
public:
    // Sets keepContents for the life of one guard object and clears it in the destructor, so the
    // flag drops even if HideAllDialogs leaves by an exception; copying is deleted so the flag is
    // cleared exactly once.
    explicit KeepContents(Page* page) : page_(page) { page_->keepContents = true; }
    ~KeepContents() { page_->keepContents = false; }
    KeepContents(const KeepContents&) = delete;
    KeepContents& operator=(const KeepContents&) = delete;

private:
    Page* page_;
};

} // namespace

QuestionPage* TfrmForms::questionPage() {
    return BuiltOnce(questionPage_, QStringLiteral("lyTextDialog"));
}

TextPage* TfrmForms::textPage() {
    return BuiltOnce(textPage_, QStringLiteral("lySetText"), *this);
}

ComboPage* TfrmForms::comboPage() {
    return BuiltOnce(comboPage_, QStringLiteral("lyComboBox"), *this);
}

TwoComboPage* TfrmForms::twoComboPage() {
    return BuiltOnce(twoComboPage_, QStringLiteral("lyTwoComboBox"), *this);
}

TwoEditPage* TfrmForms::twoEditPage() {
    // Built on the first call; an opener stored earlier by SetMassReplaceChooserOpener, which had
    // no page to give it to then, is handed over here.
    if (!twoEditPage_) {
        twoEditPage_ = Build<TwoEditPage>(QStringLiteral("lyTwoEditBox"), *this);
        if (massReplaceChooser_)
            twoEditPage_->SetChooserOpener(massReplaceChooser_);
    }
    return twoEditPage_;
}

void TfrmForms::SetMassReplaceChooserOpener(
    std::function<void(const MassReplaceChoice::ChooserRequest&)> opener) {
    // Stored even when no page exists yet, and a page already built gets it at once; an empty
    // function is stored and passed on just the same.
    massReplaceChooser_ = std::move(opener);
    if (twoEditPage_)
        twoEditPage_->SetChooserOpener(massReplaceChooser_);
}

QComboBox* TfrmForms::ChoiceBox() {
    return comboPage()->cbComboBox;
}

QComboBox* TfrmForms::BoardBox() {
    return twoComboPage()->cbTwoCombo1;
}

QComboBox* TfrmForms::BoardItemBox() {
    return twoComboPage()->cbTwoCombo2;
}

void TfrmForms::dlg_Ok(const QString& nTitle, const QString& nText) {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    // The OK text is a fixed literal, not a translated string; the page gets the same text as the
    // single button.
    const QString ok = QStringLiteral("OK");
    dlg_SetTitle(nTitle, kQuestionImage);
    SetButtons(ok);
    QuestionPage* page = questionPage();
    page->Open(nText, ok);
    ShowPage(page, btnOne());
}

void TfrmForms::dlg_YesNo(const QString& nTitle, const QString& nText, bool nDefaultYes) {
    // DialogKind is left as it was and only the result text is cleared; nDefaultYes picks which
    // button takes the focus, the first (Yes) or the second (No).
    HideAllDialogs();
    DialogResultText.clear();
    dlg_SetTitle(nTitle, kQuestionImage);
    SetButtons(lib_lng_btn_Yes, lib_lng_btn_No);
    QuestionPage* page = questionPage();
    page->Open(nText, lib_lng_btn_Yes);
    ShowPage(page, nDefaultYes ? btnOne() : btnTwo());
}

void TfrmForms::dlg_SetText(const QString& nTitle, const QString& nText, const QString& nValue,
                            int nMaxLength) {
    HideAllDialogs();
    DialogResultText.clear();
    DialogResultOK = false;
    dlg_SetTitle(nTitle, kTextImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    TextPage* page = textPage();
    page->Open(nText, nValue, nMaxLength);
    ShowPage(page, page->edSetText);
    // Focus may select the whole text; the user continues at its end.
    page->edSetText->deselect();
}

void TfrmForms::dlg_SetComboBox(const QString& nTitle, const QString& nText) {
    // The page is fetched before hiding so the guard can mark it while HideAllDialogs runs; the
    // braces end the guard before the page is opened.
    ComboPage* page = comboPage();
    {
        KeepContents keep(page);
        HideAllDialogs();
    }
    dlg_SetTitle(nTitle, kChoiceImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    page->Open(nText);
    ShowPage(page, page->cbComboBox);
}

void TfrmForms::dlg_SetTwoComboBox(const QString& nTitle, const QString& nText, const QString& nText2) {
    TwoComboPage* page = twoComboPage();
    {
        KeepContents keep(page);
        HideAllDialogs();
    }
    // When a Trello choice source is present, its timer is set to blocked before the page opens.
    if (TrelloChoices)
        TrelloChoices->SetBlockTimer(true);
    dlg_SetTitle(nTitle, kChoiceImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    page->Open(nText, nText2);
    ShowPage(page, page->cbTwoCombo1);
}

// The sender argument is unused; refilling the second box is left to the page.
void TfrmForms::cbTwoCombo1Change(QObject*) {
    // Only the built page's own box calls this.
    if (twoComboPage_)
        twoComboPage_->FillSecondBox();
}

void TfrmForms::dlg_SetTwoEditBox(const QString& nTitle, const QString& nText, const QString& nText2,
                                  const QString& nNoneText, int nImgIndex, bool bRestore) {
    HideAllDialogs();
    dlg_SetTitle(nTitle, kChoiceImage);
    // On a restore the form's current buttons are kept as they are; the flag also reaches the
    // page's Open.
    if (!bRestore)
        SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    TwoEditPage* page = twoEditPage();
    page->Open(nText, nText2, nNoneText, nImgIndex, bRestore);
    // Focus goes to the second button in either case.
    ShowPage(page, btnTwo());
}
