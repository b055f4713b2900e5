/*
 * Runs the frame that every dialog page of the form goes through. The constructor hands the form's
 * page widgets to the base class, sets the global frmForms and has each page group build and
 * register its pages. Each opener then hides the page that is showing, fills its own page and
 * calls ShowPage. The frame tracks one visible page at a time. Closing goes through dlg_Close,
 * which writes the visible page's results for the button that was clicked, releases the page and
 * then lets the global DialogHost close the dialog layer.
 */
#include "ui/FrmForms.h"

#include "core/Log.h"
#include "lang/LangTexts.h"
#include "ui/NTEvents.h"
#include "ui/Notify.h"
#include "ui/logic/DialogState.h"
#include "ui/pages/DialogHostWindow.h"

#include <QComboBox>
#include <QPushButton>

#include <QPointer>

#include <memory>

TfrmForms* frmForms = nullptr;

TfrmForms::TfrmForms(QWidget* parent)
    : PageHostForm(QStringLiteral("frmForms"),
                   {
                       QStringLiteral("lyReport"),
                       QStringLiteral("lySvod"),
                       QStringLiteral("lySetText"),
                       QStringLiteral("lyRestore"),
                       QStringLiteral("lyLang"),
                       QStringLiteral("lyComboBox"),
                       QStringLiteral("lyExtRestore"),
                       QStringLiteral("lyTwoComboBox"),
                       QStringLiteral("lyTwoEditBox"),
                       QStringLiteral("lyColorLabelsName"),
                       QStringLiteral("lyColorLabelSet"),
                       QStringLiteral("lyGroupEdit"),
                       QStringLiteral("lyLimits"),
                       QStringLiteral("lyAtt"),
                       QStringLiteral("lyTextDialog"),
                       QStringLiteral("lyBottomButtons"),
                       QStringLiteral("lyTopView"),
                       QStringLiteral("lyInactive"),
                   },
                   parent) {
    // The global is set first and the three page groups are built next; f_SetLang runs last, so it
    // reaches every page they registered.
    frmForms = this;
    BuildFrame();
    BuildQuestionPages();
    BuildAttemptPages();
    BuildRestorePages();
    f_SetLang();
}

TfrmForms::~TfrmForms() {
    // The global is cleared only while it still points at this form, so a later instance stays
    // registered.
    if (frmForms == this)
        frmForms = nullptr;
}

void TfrmForms::f_SetLang() {
    // Pages get their texts in the order they were registered.
    for (const auto& page : pages_)
        page->SetLang();
}

// ---- the frame (interim: pages are shown and closed without the frame's controls) ----

DialogHostWindow* DialogHost = nullptr;

void TfrmForms::BuildFrame() {}

// Does nothing when no page is showing. Otherwise the page is released and hidden, and
// visiblePage_ is reset, so a later dlg_Close skips WriteResults.
void TfrmForms::HideAllDialogs() {
    if (visiblePage_) {
        visiblePage_->Release();
        visiblePage_->PageWidget()->hide();
        visiblePage_ = nullptr;
    }
}

void TfrmForms::dlg_SetTitle(const QString&, int) {}

void TfrmForms::SetButtons(const QString&, const QString&, const QString&) {}

// Does not hide an earlier page, so callers run HideAllDialogs first. The host is sized from
// PageSize when DialogHost is set, and the focus moves only for a non-null widget.
void TfrmForms::ShowPage(DialogPage* page, QWidget* focus) {
    visiblePage_ = page;
    page->PageWidget()->show();
    if (DialogHost)
        DialogHost->ShowDialog(true, page->PageSize().width(), page->PageSize().height());
    if (focus)
        focus->setFocus();
}

DialogPage* TfrmForms::VisiblePage() const {
    return visiblePage_;
}

void TfrmForms::RegisterPage(std::unique_ptr<DialogPage> page) {
    pages_.push_back(std::move(page));
}

// Results are written before Release. DialogExcludeList is emptied on every close, even when no
// page is visible.
void TfrmForms::dlg_Close(QObject*) {
    if (visiblePage_) {
        visiblePage_->WriteResults(fButtonClicked);
        visiblePage_->Release();
    }
    DialogExcludeList.clear();
    if (DialogHost)
        DialogHost->CloseDialog();
}

// A visible page whose ConfirmChecks fails keeps the dialog open. Otherwise "1" is recorded before
// closing, so WriteResults sees it.
void TfrmForms::btnOneClick(QObject*) {
    if (visiblePage_ && !visiblePage_->ConfirmChecks())
        return;
    fButtonClicked = QStringLiteral("1");
    dlg_Close();
}

void TfrmForms::dlg_SetButtonTimer() {}

void TfrmForms::f_ShowInfo(const QString&, QWidget*) {}

void TfrmForms::RefuseValue(QWidget* control, const QString&) {
    if (control)
        control->setFocus();
}

void TfrmForms::WatchKeys(QWidget*) {}

void TfrmForms::SetValidStyle(QWidget*, bool) {}

void TfrmForms::f_ClearCombo(QComboBox* combo) {
    if (combo)
        combo->clear();
}
