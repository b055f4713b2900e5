#include "ui/FrmCharts.h"

TfrmCharts* frmCharts = nullptr;

TfrmCharts::TfrmCharts(QWidget* parent)
    : PageHostForm(QStringLiteral("frmCharts"), {QStringLiteral("lyCharts")}, parent) {
    frmCharts = this;
}

TfrmCharts::~TfrmCharts() {
    if (frmCharts == this)
        frmCharts = nullptr;
}

void TfrmCharts::SetLanguageToForm() {
    // The charts page has no texts of its own yet.
}
