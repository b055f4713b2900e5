#include "ui/FrmForms.h"

#include "core/Log.h"

void TfrmForms::BuildRestorePages() {}

void TfrmForms::dlg_ExtRestore(const QString& stamp) {
    // Interim until the emergency-restore page exists: the copy keeps waiting, nothing is lost.
    LogIt(QStringLiteral("Emergency copy waiting: ") + stamp);
}
