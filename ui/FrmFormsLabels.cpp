/*
 * Builds the two colour-label pages, one to set labels and one to name them, and opens each
 * through the frame.
 */
#include "ui/FrmForms.h"

#include "lang/LangTexts.h"
#include "ui/logic/DialogState.h"
#include "ui/pages/ColorLabelNamesPage.h"
#include "ui/pages/ColorLabelPage.h"

#include <QCheckBox>
#include <QLineEdit>

#include <memory>

namespace {

constexpr int kLabelsImage = 34;

} // namespace

void TfrmForms::BuildLabelPages() {
    auto labels = std::make_unique<ColorLabelPage>(*this, Page(QStringLiteral("lyColorLabelSet")));
    colorLabelPage_ = labels.get();
    RegisterPage(std::move(labels));
    auto names = std::make_unique<ColorLabelNamesPage>(*this, Page(QStringLiteral("lyColorLabelsName")));
    colorLabelNamesPage_ = names.get();
    RegisterPage(std::move(names));
}

// Resets the result object and the OK flag before opening. bIsOne and nValue are passed to the
// page unchanged.
void TfrmForms::dlg_SetColorLabels(bool bIsOne, const QString& nValue) {
    HideAllDialogs();
    DialogResultObject = {};
    DialogResultOK = false;
    DialogKind = DialogKinds::LabelPattern;
    dlg_SetTitle(lng_frmDlg_ColorLabelsSetTitle, kLabelsImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    colorLabelPage_->Open(bIsOne, nValue);
    // The first colour check box takes the focus.
    ShowPage(colorLabelPage_, colorLabelPage_->chkColor[0]);
}

void TfrmForms::dlg_SetColorLabelsName() {
    HideAllDialogs();
    // This opener sets the kind to None and leaves DialogResultOK untouched, unlike
    // dlg_SetColorLabels.
    DialogKind = DialogKinds::None;
    DialogResultObject = {};
    dlg_SetTitle(lng_frmDlg_ColorLabelsNameTitle, kLabelsImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    colorLabelNamesPage_->Open();
    // The first name edit takes the focus.
    ShowPage(colorLabelNamesPage_, colorLabelNamesPage_->edColor[0]);
}
