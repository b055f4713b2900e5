/*
 * Carries out the attempts panel's requests on the main window. It records the task and attempt on
 * the window first, then opens the attempt editor or fills the choice page with move targets.
 * After an attempt count changes, it refreshes the task's row and today's total.
 */
#include "ui/main/AttemptsPanelWindowHost.h"

#include "core/log/Log.h"
#include "core/store/TaskStore.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/panels/AttemptMoveTargets.h"
#include "ui/main/FrmMain.h"
#include "ui/main/NTEvents.h"
#include "ui/pages/ChoicePageControls.h"

#include <QComboBox>

void AttemptsPanelWindowHost::OpenAttemptEditor(TZB_Task& task, TZB_Attempt* attempt) {
    if (!frmForms) {
        LogIt(QStringLiteral("No dialog pages for the attempt editor"));
        return;
    }
    // Apply changes this attempt (or adds one to this task), whatever the panel shows by then.
    window_.f_SetPageAttempt(task, attempt);
    frmForms->dlg_AttNew(attempt, &task);
}

void AttemptsPanelWindowHost::ChooseMoveTarget(TZB_Task& task, TZB_Attempt& attempt) {
    if (!frmForms || !TaskStore) {
        LogIt(QStringLiteral("No dialog pages for moving an attempt"));
        return;
    }
    // The dispatcher moves this attempt to the chosen task.
    window_.f_SetPageAttempt(task, &attempt);
    // Sets the dialog kind so that the dispatcher treats the chosen combo item as the move target.
    DialogKind = DialogKinds::MoveAttempt;
    QComboBox* box = frmForms->ChoiceBox();
    // Repaints are held off while the box is cleared and refilled, then turned back on before the
    // page is shown.
    box->setUpdatesEnabled(false);
    TfrmForms::f_ClearCombo(box);
    for (const ChoiceItem& item : AttemptMoveTargets(*TaskStore, &task))
        ChoicePageControls::AddItem(box, item.text, item.image, item.uid);
    box->setUpdatesEnabled(true);
    frmForms->dlg_SetComboBox(lng_frmDlg_AttMoveTitle, lng_frmDlg_AttMoveText);
}

void AttemptsPanelWindowHost::AttemptCountChanged(TZB_Task& task) {
    window_.f_RefreshTaskItem(&task);
    // Today's total is refreshed only when the NTEvents object exists; the task row is refreshed
    // regardless.
    if (NTEvents)
        NTEvents->NT_UpdateTimeToday();
}
