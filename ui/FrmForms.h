#pragma once

#include "ui/PageHostForm.h"

// The form of the dialog pages (reports, summary, text, restore, language, choices, labels,
// groups, limits, attempts, idle and message pages); its pages join the main window's dialog
// layer at the first show.
class TfrmForms : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmForms(QWidget* parent = nullptr);
    ~TfrmForms() override;

    // The pages' texts after a language change.
    void f_SetLang();
    // Offers the emergency copy written at `stamp` (yyyymmddhhnnss).
    void dlg_ExtRestore(const QString& stamp);
    // The idle countdown: unless cancelled, the running task stops after a minute.
    void dlg_Inactive();
};

extern TfrmForms* frmForms;
