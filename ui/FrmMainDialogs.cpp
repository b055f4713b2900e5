#include "ui/FrmMain.h"

#include "ui/logic/DialogState.h"

#include <QWidget>

// Interim: the layer shows and hides; the dispatcher only closes.

void TfrmMain::ShowDialog(bool, int, int) {
    if (lyDialogBlack) {
        lyDialogBlack->show();
        lyDialogBlack->raise();
    }
}

void TfrmMain::CloseDialog() {
    DialogReturnMode = 0;
    if (lyDialogBlack)
        lyDialogBlack->hide();
    f_HideAllDialogs();
}

void TfrmMain::f_HideAllDialogs() {}

void TfrmMain::rctBlackClick() {}
