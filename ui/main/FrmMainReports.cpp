/*
 * Opens the report, summary and charts pages of the main window. Each opener clears the dialog
 * kind, has the forms show its page, and then hides the client and category chooser block, which
 * it finds by object name. The charts opener first shows the hosted charts page. It then gives the
 * charts form a callback that opens the chooser on the current filter's client or category.
 */
#include "ui/main/FrmMain.h"

#include "lang/LangTexts.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int kChartsImage = 48;
constexpr QSize kChartsMargins(150, 70);

// Does nothing for a null host or when no widget of that name exists. findChild searches all
// descendants, not just direct children.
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

void TfrmMain::f_OpenCharts() {
    // If either form is missing, the opener stops before the callback is set or the charts dialog
    // runs.
    if (!f_ShowChartsPage())
        return;
    frmCharts->openChooser = [this](bool client) {
        DialogReturnMode = client ? 6 : 7;
        DialogKind = client ? DialogKinds::ReportClient : DialogKinds::ReportCategory;
        // The filter now set is the item chosen when the chooser opens.
        f_CatCli(client, client ? frmCharts->Filter().client : frmCharts->Filter().category, {});
    };
    frmCharts->dlg_Charts();
}

bool TfrmMain::f_ShowChartsPage() {
    if (!frmForms || !frmCharts)
        return false;
    DialogKind = DialogKinds::None;
    // Hides the chooser too.
    frmForms->HideAllDialogs();
    frmForms->dlg_SetTitle(lng_frmCharts_Title, kChartsImage);
    HideChooser(lyRealDialog);
    // The hosted page is placed with the fixed margins of 150 by 70.
    frmForms->ShowHostedPageByMargins(frmCharts->lyCharts(), kChartsMargins);
    return true;
}
