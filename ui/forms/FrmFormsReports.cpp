/*
 * Opens the report chooser and the summary on the shared form, and lays out pages shown in a
 * hosted window under the title bar. The report page is built with two callbacks. Choosing a
 * category or client goes to the main window's chooser, and closing the page calls dlg_Close on
 * this form. The report and summary dialogs set an empty button text and pass false as the third
 * ShowPage argument.
 */
#include "ui/forms/FrmForms.h"

#include "lang/LangTexts.h"
#include "ui/logic/pages/CatCliChoice.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/DialogFrameBars.h"
#include "ui/pages/DialogHostWindow.h"
#include "ui/pages/ReportPage.h"
#include "ui/pages/SummaryPage.h"

#include <QListWidget>
#include <algorithm>

#include <memory>

namespace {

constexpr int kReportImage = 44;
constexpr int kSummaryImage = 48;

} // namespace

ReportPage* TfrmForms::ReportChooserPage() {
    if (!reportPage_) {
        reportPage_ = Build<ReportPage>(QStringLiteral("lyReport"));
        // The kind is turned into a client flag by ChooserKindIsClient; with no main window the
        // request is dropped.
        reportPage_->openChooser = [](int kind, const QString& current) {
            if (frmMain)
                frmMain->f_CatCli(ChooserKindIsClient(kind), current, {});
        };
        // Captures this, so the page must not call it once the form is gone.
        reportPage_->closePage = [this] { dlg_Close(); };
    }
    return reportPage_;
}

SummaryPage* TfrmForms::SvodPage() {
    return BuiltOnce(summaryPage_, QStringLiteral("lySvod"));
}

void TfrmForms::dlg_Report() {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    dlg_SetTitle(lng_frmReport_Title, kReportImage);
    // The page has its own Prepare and Cancel.
    SetButtons(QString());
    ReportPage* page = ReportChooserPage();
    page->Open();
    ShowPage(page, page->lstBoxReport, false);
}

void TfrmForms::dlg_ReportAgain() {
    // Hides the chooser too.
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    dlg_SetTitle(lng_frmReport_Title, kReportImage);
    SetButtons(QString());
    ReportPage* page = ReportChooserPage();
    // Uses ComeBack instead of Open on the same kept page.
    page->ComeBack();
    ShowPage(page, page->lstBoxReport, false);
}

void TfrmForms::f_UpdateReportData() {
    // Builds the report page first if it does not exist yet, then passes the update on to it.
    ReportChooserPage()->f_UpdateReportData();
}

void TfrmForms::dlg_Svod() {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    dlg_SetTitle(lng_frmSvod_Title, kSummaryImage);
    SetButtons(QString());
    SummaryPage* page = SvodPage();
    page->Open();
    ShowPage(page, page->lstBoxSvod, false);
}

void TfrmForms::PlaceUnderTitle(QWidget* page) {
    // Fits the top bar and the page to the page's parent: the title takes the top kTitleHeight
    // pixels and the page the rest, never with a negative height. With a 30-pixel title, a 400×300
    // host gives the page (0, 30, 400, 270), and a 20-pixel-high host gives it height 0.
    QWidget* host = page ? page->parentWidget() : nullptr;
    if (!host)
        return;
    constexpr int titleHeight = DialogFrameBars::kTitleHeight;
    lyTopView_->setGeometry(0, 0, host->width(), titleHeight);
    page->setGeometry(0, titleHeight, host->width(), std::max(0, host->height() - titleHeight));
}

void TfrmForms::ShowHostedPage(QWidget* page, QSize size) {
    if (!page)
        return;
    constexpr int titleHeight = DialogFrameBars::kTitleHeight;
    // Here size is the page's own size, so the host window is asked for that size plus the title
    // height; the bottom button bar is hidden.
    lyTopView_->setGeometry(0, 0, size.width(), titleHeight);
    lyTopView_->show();
    page->setGeometry(0, titleHeight, size.width(), size.height());
    page->show();
    lyBottomButtons_->hide();
    if (DialogHost)
        DialogHost->ShowDialog(true, size.width(), titleHeight + size.height());
}

void TfrmForms::ShowHostedPageByMargins(QWidget* page, QSize margins) {
    if (!page)
        return;
    lyTopView_->show();
    page->show();
    lyBottomButtons_->hide();
    // The page follows the window less the given margins through FollowWindow, instead of taking a
    // fixed size; no host window is asked to show here.
    FollowWindow(page, margins);
}
