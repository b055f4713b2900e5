#include "ui/FrmForms.h"

#include "core/Log.h"
#include "lang/LangTexts.h"
#include "ui/NTEvents.h"
#include "ui/Notify.h"

#include <QPointer>

#include <memory>

TfrmForms* frmForms = nullptr;

TfrmForms::TfrmForms(QWidget* parent)
    : PageHostForm(QStringLiteral("frmForms"),
                   {
                       QStringLiteral("lyReport"),
                       QStringLiteral("lySvod"),
                       QStringLiteral("lySetText"),
                       QStringLiteral("lyRestore"),
                       QStringLiteral("lyLang"),
                       QStringLiteral("lyComboBox"),
                       QStringLiteral("lyExtRestore"),
                       QStringLiteral("lyTwoComboBox"),
                       QStringLiteral("lyTwoEditBox"),
                       QStringLiteral("lyColorLabelsName"),
                       QStringLiteral("lyColorLabelSet"),
                       QStringLiteral("lyGroupEdit"),
                       QStringLiteral("lyLimits"),
                       QStringLiteral("lyAtt"),
                       QStringLiteral("lyTextDialog"),
                       QStringLiteral("lyBottomButtons"),
                       QStringLiteral("lyTopView"),
                       QStringLiteral("lyInactive"),
                   },
                   parent) {
    frmForms = this;
}

TfrmForms::~TfrmForms() {
    if (frmForms == this)
        frmForms = nullptr;
}

void TfrmForms::f_SetLang() {
    // The pages have no texts of their own yet.
}

void TfrmForms::dlg_ExtRestore(const QString& stamp) {
    // Interim until the emergency-restore page exists: the copy keeps waiting, nothing is lost.
    LogIt(QStringLiteral("Emergency copy waiting: ") + stamp);
}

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
