/*
 * Opens the attempt editor, the idle countdown and the limit setter on the shared dialog form.
 * Each opener hides whatever dialog is showing, records a DialogKind, sets the title and its
 * picture, gets its page through an accessor that returns the page kept in a member, opens that
 * page with the caller's values, sets the bottom buttons and shows the page with a control to take
 * the focus. Extra work, such as checking the attempt or starting the countdown, runs only once
 * the page is shown.
 */
#include "ui/forms/FrmForms.h"

#include "lang/LangTexts.h"
#include "ui/controls/DurationEdit.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/notify/Notify.h"
#include "ui/pages/AttemptPage.h"
#include "ui/pages/IdlePage.h"
#include "ui/pages/LimitsPage.h"

#include <QPushButton>

#include <memory>

namespace {

// Picture indexes passed to dlg_SetTitle; kTimeImage serves both the idle and the limit dialogs.
constexpr int kAttemptEditorImage = 16;
constexpr int kTimeImage = 19;

} // namespace

AttemptPage* TfrmForms::AttemptEditor() {
    return BuiltOnce(attemptPage_, QStringLiteral("lyAtt"), *this);
}

IdlePage* TfrmForms::IdleCountdownPage() {
    return BuiltOnce(idlePage_, QStringLiteral("lyInactive"), *this);
}

LimitsPage* TfrmForms::LimitPage() {
    return BuiltOnce(limitsPage_, QStringLiteral("lyLimits"), *this);
}

void TfrmForms::dlg_AttNew(TZB_Attempt* nCurrAtt, TZB_Task* nCurrTask) {
    // Without a task nothing is hidden or opened, so a dialog already showing stays as it is; a
    // null attempt is passed on to Open unchanged.
    if (!nCurrTask)
        return;
    HideAllDialogs();
    DialogKind = DialogKinds::Attempt;
    dlg_SetTitle(lng_frmDlg_AttEditorTitle, kAttemptEditorImage);
    AttemptPage* page = AttemptEditor();
    page->Open(nCurrAtt, nCurrTask);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    ShowPage(page, page->teAttValue);
    // Runs after ShowPage, with the page already open on the given attempt and task.
    page->f_CheckAttempt();
}

void TfrmForms::dlg_Inactive() {
    HideAllDialogs();
    DialogKind = DialogKinds::Idle;
    dlg_SetTitle(lng_frmNotify_TaskAutoStopTitle, kTimeImage);
    IdlePage* page = IdleCountdownPage();
    page->Open();
    SetButtons(lib_lng_btn_Cancel);
    // Cancel is the only button and takes the focus; the countdown starts only after the page is
    // visible.
    ShowPage(page, btnOne());
    page->StartCountdown();
    // The user is away: the window must be in front when they come back.
    if (NotifyManager && NotifyManager->ShowMainForm())
        NotifyManager->ShowMainForm()(nullptr);
}

void TfrmForms::dlg_SetLimit(DateTime nDTPlan, int nLimit, bool IsMass,
                             std::optional<SeveralTasksField> only) {
    HideAllDialogs();
    // IsMass picks the kind for the selected tasks instead of a single one; DialogResultOK is
    // reset before opening, so a value left by an earlier dialog is not read as this one's answer.
    DialogKind = IsMass ? DialogKinds::LimitsOfSelected : DialogKinds::Limits;
    DialogResultOK = false;
    dlg_SetTitle(lng_frmDlg_TitleSetLimit, kTimeImage);
    LimitsPage* page = LimitPage();
    page->Open(nDTPlan, nLimit, only);
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    // The focus goes to the second button, Cancel, instead of into the page.
    ShowPage(page, btnTwo());
}
