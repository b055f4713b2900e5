#include "ui/FrmForms.h"

#include "lang/LangTexts.h"
#include "ui/NTEvents.h"
#include "ui/Notify.h"

#include <QPointer>

#include <memory>

void TfrmForms::BuildAttemptPages() {}

void TfrmForms::dlg_Inactive() {
    if (!NotifyManager || !NTEvents)
        return;
    // Interim until the idle page exists: a countdown popup whose link cancels the stop.
    auto popup = std::make_shared<QPointer<TQVL_NotifyItem>>();
    NotifyManager->New_Timer(
        lng_frmNotify_TaskAutoStopTitle, lng_frmNotify_TaskAutoStopText, lib_lng_btn_Cancel, -1,
        [popup](QObject*) {
            if (*popup)
                (*popup)->Close();
        },
        [](QObject*) {
            if (NTEvents)
                NTEvents->NT_TaskAutoStop();
        },
        nullptr);
    if (!NotifyManager->Items().isEmpty())
        *popup = NotifyManager->Items().last();
}
