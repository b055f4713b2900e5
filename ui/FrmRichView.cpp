#include "ui/FrmRichView.h"

TfrmRichView* frmRichView = nullptr;

TfrmRichView::TfrmRichView(QWidget* parent)
    : PageHostForm(QStringLiteral("frmRichView"), {QStringLiteral("lyTRichView")}, parent) {
    frmRichView = this;
}

TfrmRichView::~TfrmRichView() {
    if (frmRichView == this)
        frmRichView = nullptr;
}

void TfrmRichView::f_SetLang() {
    // The editor page has no texts of its own yet.
}
