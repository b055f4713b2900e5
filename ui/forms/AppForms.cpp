/*
 * Owns the program's six forms through unique pointers. The constructor creates them in
 * declaration order and gives the seams only to the main window. The destructor frees them
 * explicitly, in an order of its own.
 */
#include "ui/forms/AppForms.h"

#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/forms/FrmWizard.h"
#include "ui/main/FrmMain.h"

AppForms::AppForms(MainWindowSeams seams)
    : main_(std::make_unique<TfrmMain>(std::move(seams))), catCli_(std::make_unique<TfrmCatCli>()),
      forms_(std::make_unique<TfrmForms>()), wizard_(std::make_unique<TfrmWizard>()),
      richView_(std::make_unique<TfrmRichView>()), charts_(std::make_unique<TfrmCharts>()) {}

AppForms::~AppForms() {
    // The main window holds the others' pages once shown: it goes first, with them.
    main_.reset();
    // The rest are freed in the reverse of their creation order. Left to member destruction, the
    // main window, declared first, would be freed last.
    charts_.reset();
    richView_.reset();
    wizard_.reset();
    forms_.reset();
    catCli_.reset();
}

void AppForms::ShowMain() {
    main_->show();
}
