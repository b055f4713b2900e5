#include "ui/FrmWizard.h"

#include "core/Log.h"
#include "ui/FrmMain.h"

TfrmWizard* frmWizard = nullptr;

TfrmWizard::TfrmWizard(QWidget* parent)
    : PageHostForm(QStringLiteral("frmWizard"), {QStringLiteral("lyWizardFull")}, parent) {
    frmWizard = this;
}

TfrmWizard::~TfrmWizard() {
    if (frmWizard == this)
        frmWizard = nullptr;
}

void TfrmWizard::dlg_Wizard(int nWhatType) {
    if (nWhatType == 1)
        return; // the Trello connection needs the wizard's pages
    // Interim until the wizard's pages exist: a first run finishes at once with the defaults
    // (the data folder already chosen, the current language, no Trello), so the program works.
    LogIt(QStringLiteral("Wizard: first run with default settings"));
    if (frmMain)
        frmMain->SetAppToWork(true, false);
}
