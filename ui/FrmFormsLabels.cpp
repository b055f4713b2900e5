#include "ui/FrmForms.h"

#include "lang/LangTexts.h"
#include "ui/logic/DialogState.h"
#include "ui/pages/ColorLabelPage.h"

#include <QCheckBox>

#include <memory>

namespace {

constexpr int kLabelsImage = 34;

} // namespace

void TfrmForms::BuildLabelPages() {
    auto labels = std::make_unique<ColorLabelPage>(*this, Page(QStringLiteral("lyColorLabelSet")));
    colorLabelPage_ = labels.get();
    RegisterPage(std::move(labels));
}

void TfrmForms::dlg_SetColorLabels(bool bIsOne, const QString& nValue) {
    HideAllDialogs();
    DialogResultObject = {};
    DialogResultOK = false;
    DialogKind = DialogKinds::LabelPattern;
    dlg_SetTitle(lng_frmDlg_ColorLabelsSetTitle, kLabelsImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    colorLabelPage_->Open(bIsOne, nValue);
    ShowPage(colorLabelPage_, colorLabelPage_->chkColor[0]);
}
