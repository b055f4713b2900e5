#pragma once

#include "ui/PageHostForm.h"

// The first-run wizard's form; its page `lyWizardFull` joins the main window's dialog layer at
// the first show.
class TfrmWizard : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmWizard(QWidget* parent = nullptr);
    ~TfrmWizard() override;

    // Opens the wizard: 0 first run, 1 Trello connection; any value above 1 counts as 0.
    void dlg_Wizard(int nWhatType);
};

extern TfrmWizard* frmWizard;
