#pragma once

#include "ui/main/MainWindowSeams.h"

#include <memory>

class TfrmCatCli;
class TfrmCharts;
class TfrmForms;
class TfrmMain;
class TfrmRichView;
class TfrmWizard;

// The program's six forms, made in their order: the main window first (its creation handler
// starts the program and may not use the others), then the client/category chooser, the dialog
// pages, the wizard, the note editor and the charts. Freed in the reverse order.
class AppForms {
public:
    explicit AppForms(MainWindowSeams seams = {});
    ~AppForms();
    AppForms(const AppForms&) = delete;
    AppForms& operator=(const AppForms&) = delete;

    // Shows the main window; call once all six exist (that is, after construction).
    void ShowMain();
    TfrmMain& Main() const { return *main_; }

private:
    std::unique_ptr<TfrmMain> main_;
    std::unique_ptr<TfrmCatCli> catCli_;
    std::unique_ptr<TfrmForms> forms_;
    std::unique_ptr<TfrmWizard> wizard_;
    std::unique_ptr<TfrmRichView> richView_;
    std::unique_ptr<TfrmCharts> charts_;
};
