/*
 * Keeps the global frmCatCli pointing at the live form, clearing it only if it is this one.
 */
#include "ui/FrmCatCli.h"

TfrmCatCli* frmCatCli = nullptr;

TfrmCatCli::TfrmCatCli(QWidget* parent)
    : PageHostForm(QStringLiteral("frmCatCli"), {QStringLiteral("lyFullCatCliBlock")}, parent) {
    frmCatCli = this;
}

TfrmCatCli::~TfrmCatCli() {
    if (frmCatCli == this)
        frmCatCli = nullptr;
}
