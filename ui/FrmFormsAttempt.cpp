/*
 * Builds the attempt editor, idle countdown and limit pages and opens each of them through the
 * frame. Each opener hides the current page, sets the shared DialogKind and the title, fills its
 * page, sets the buttons and shows the page.
 */
#include "ui/FrmForms.h"

#include "lang/LangTexts.h"
#include "ui/logic/DialogState.h"
#include "ui/notify/Notify.h"
#include "ui/pages/AttemptPage.h"
#include "ui/pages/IdlePage.h"
#include "ui/pages/LimitsPage.h"

#include <QPushButton>
#include <QTimeEdit>

#include <memory>

namespace {

constexpr int kAttemptEditorImage = 16;
constexpr int kTimeImage = 19;

} // namespace

void TfrmForms::BuildAttemptPages() {
    auto attempt = std::make_unique<AttemptPage>(*this, Page(QStringLiteral("lyAtt")));
    auto idle = std::make_unique<IdlePage>(*this, Page(QStringLiteral("lyInactive")));
    auto limits = std::make_unique<LimitsPage>(*this, Page(QStringLiteral("lyLimits")));
    // The raw pointers are taken before the moves. The pages stay owned by pages_, so these
    // pointers are valid as long as the form exists.
    attemptPage_ = attempt.get();
    idlePage_ = idle.get();
    limitsPage_ = limits.get();
    RegisterPage(std::move(attempt));
    RegisterPage(std::move(idle));
    RegisterPage(std::move(limits));
}

void TfrmForms::dlg_AttNew(TZB_Attempt* nCurrAtt, TZB_Task* nCurrTask) {
    // Without a task nothing opens, and the page that is showing stays as it is.
    if (!nCurrTask)
        return;
    HideAllDialogs();
    DialogKind = DialogKinds::Attempt;
    dlg_SetTitle(lng_frmDlg_AttEditorTitle, kAttemptEditorImage);
    attemptPage_->Open(nCurrAtt, nCurrTask);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    ShowPage(attemptPage_, attemptPage_->teAttValue);
    // The check runs after ShowPage, on the values that Open put into the page.
    attemptPage_->f_CheckAttempt();
}

void TfrmForms::dlg_Inactive() {
    HideAllDialogs();
    DialogKind = DialogKinds::Idle;
    dlg_SetTitle(lng_frmNotify_TaskAutoStopTitle, kTimeImage);
    idlePage_->Open();
    SetButtons(lib_lng_btn_Cancel);
    // The only button, Cancel, gets the focus.
    ShowPage(idlePage_, btnOne());
    idlePage_->StartCountdown();
    // The user is away: the window must be in front when they come back.
    if (NotifyManager && NotifyManager->ShowMainForm())
        NotifyManager->ShowMainForm()(nullptr);
}

void TfrmForms::dlg_SetLimit(DateTime nDTPlan, int nLimit, bool IsMass) {
    HideAllDialogs();
    // IsMass chooses the selected-tasks kind. DialogResultOK is reset before the page opens, so a
    // result left by an earlier dialog is not read.
    DialogKind = IsMass ? DialogKinds::LimitsOfSelected : DialogKinds::Limits;
    DialogResultOK = false;
    dlg_SetTitle(lng_frmDlg_TitleSetLimit, kTimeImage);
    limitsPage_->Open(nDTPlan, nLimit);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    ShowPage(limitsPage_, btnTwo());
}
