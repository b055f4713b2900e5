/*
 * Opens the report, summary and charts pages from the main window. Each time it hides the widget
 * named lyFullCatCliBlock that sits under lyRealDialog.
 */
#include "ui/FrmMain.h"

#include "lang/LangTexts.h"
#include "ui/FrmCharts.h"
#include "ui/FrmForms.h"
#include "ui/logic/DialogState.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int kChartsImage = 48;
constexpr QSize kChartsSize(760, 520);

// Searches all descendants of host by object name. A null host or no match does nothing.
void HideChooser(QWidget* host) {
    if (!host)
        return;
    if (QWidget* chooser = host->findChild<QWidget*>(u"lyFullCatCliBlock"_s))
        chooser->hide();
}

} // namespace

void TfrmMain::f_OpenReport() {
    if (!frmForms)
        return;
    DialogKind = DialogKinds::None;
    frmForms->dlg_Report();
    HideChooser(lyRealDialog);
}

void TfrmMain::f_OpenSummary() {
    if (!frmForms)
        return;
    DialogKind = DialogKinds::None;
    frmForms->dlg_Svod();
    HideChooser(lyRealDialog);
}

// Needs both forms. The charts page is shown hosted at 760 by 520.
void TfrmMain::f_OpenCharts() {
    if (!frmForms || !frmCharts)
        return;
    DialogKind = DialogKinds::None;
    frmForms->HideAllDialogs();
    frmForms->dlg_SetTitle(lng_frmCharts_Title, kChartsImage);
    HideChooser(lyRealDialog);
    // For a client the callback sets DialogReturnMode to 6 and for a category to 7, then opens the
    // chooser of that kind.
    frmCharts->openChooser = [this](bool client) {
        DialogReturnMode = client ? 6 : 7;
        f_OpenCatCli(client ? DialogKinds::ReportClient : DialogKinds::ReportCategory, nullptr);
    };
    frmForms->ShowHostedPage(frmCharts->lyCharts(), kChartsSize);
    frmCharts->dlg_Charts();
}
