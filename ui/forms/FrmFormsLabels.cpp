/*
 * Opens the two color-label dialogs on the shared form. One sets a label pattern from nValue, for
 * one item or for several. The other edits the labels' names. Both hide any dialog that is
 * showing, clear the result object, set Apply and Cancel, and focus the first control of their
 * page.
 */
#include "ui/forms/FrmForms.h"

#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/ColorLabelNamesPage.h"
#include "ui/pages/ColorLabelPage.h"

#include <QCheckBox>
#include <QLineEdit>

#include <memory>

namespace {

constexpr int kLabelsImage = 34;

} // namespace

ColorLabelPage* TfrmForms::LabelPage() {
    return BuiltOnce(colorLabelPage_, QStringLiteral("lyColorLabelSet"), *this);
}

ColorLabelNamesPage* TfrmForms::LabelNamesPage() {
    return BuiltOnce(colorLabelNamesPage_, QStringLiteral("lyColorLabelsName"), *this);
}

void TfrmForms::dlg_SetColorLabels(bool bIsOne, const QString& nValue) {
    HideAllDialogs();
    DialogResultObject = {};
    DialogResultOK = false;
    // Only the pattern dialog resets DialogResultOK and takes a kind of its own; the names dialog
    // below uses DialogKinds::None.
    DialogKind = DialogKinds::LabelPattern;
    dlg_SetTitle(lng_frmDlg_ColorLabelsSetTitle, kLabelsImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    ColorLabelPage* page = LabelPage();
    page->Open(bIsOne, nValue);
    // Focus goes to the first color check box, so chkColor must hold at least one box.
    ShowPage(page, page->chkColor[0]);
}

void TfrmForms::dlg_SetColorLabelsName() {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    DialogResultObject = {};
    dlg_SetTitle(lng_frmDlg_ColorLabelsNameTitle, kLabelsImage);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    ColorLabelNamesPage* page = LabelNamesPage();
    page->Open();
    ShowPage(page, page->edColor[0]);
}
