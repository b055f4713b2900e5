#include "ui/main/FrmMain.h"

#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "ui/controls/Controls.h"
#include "ui/forms/FrmRichView.h"
#include "ui/notify/Notify.h"
#include "ui/notify/TrayIcon.h"

#include "core/store/Notifier.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The popups' picture for a failure.
constexpr int kSaveFailedIcon = 3;

} // namespace

void TfrmMain::tmrCloseTimer() {
    closing_.CloseTimerTick(CurrentClock().NowUtcMs());
}

void TfrmMain::CloseNow() {
    if (closing_.Closed())
        return;
    StopActiveTask();
    closing_.FormClose();
}

void TfrmMain::SessionEnding() {
    // The session may end this process soon after asking: the running attempt is saved now,
    // then the window closes the usual way.
    if (!NoSaveOnClose && !closing_.Closed()) {
        StopActiveTask();
        SaveTasks();
        SaveSettings();
    }
    close();
}

// ---- CloseHost ----

void TfrmMain::StopActiveTask() {
    if (TaskStore && TaskStore->fActiveTask)
        TaskStore->StopActiveTask(false);
}

void TfrmMain::HideWindow() {
    hide();
}

void TfrmMain::SetCloseTimerEnabled(bool enabled) {
    if (enabled)
        tmrClose_.start();
    else
        tmrClose_.stop();
}

void TfrmMain::CloseWindowAgain() {
    close();
}

void TfrmMain::TellLinksGoingDown() {
    if (LinkRegistry)
        LinkRegistry->SetDestroy();
}

void TfrmMain::ShutdownPopups() {
    if (NotifyManager)
        NotifyManager->Shutdown();
}

void TfrmMain::FreeVersionCheckerAndScheduler() {
    // Seam: the version checker is freed here once it exists. The scheduler is freed with the
    // other shared objects when the event loop has ended; no timer fires after the close.
}

bool TfrmMain::DatabaseFileVanished() const {
    // Before the application was set to work (the first-run wizard still open) there is no
    // database, and nothing to rescue.
    return TaskStore && !TaskStore->fDB_Filename.isEmpty() && !QFileInfo::exists(TaskStore->fDB_Filename);
}

void TfrmMain::MakeEmergencyCopy() {
    LogIt(QStringLiteral("Close: database file missing, emergency copy"));
    if (Settings)
        Settings->ExtreamSaveDB();
}

bool TfrmMain::SaveTasks() {
    // A note still open goes with the tasks (and the working note with the settings after).
    if (frmRichView)
        frmRichView->f_CompressNoteRV();
    if (!TaskStore)
        return true;
    TaskStore->SaveAllTasks();
    // The program ends soon after: the last change is on the disk, or its failure logged.
    return TaskStore->WaitForDatabaseWrites();
}

bool TfrmMain::SaveSettings() {
    if (!Settings)
        return true;
    // A backup still being written decides the next backup's index, kept by this save.
    Settings->WaitForBackup();
    return Settings->SaveIt();
}

QString TfrmMain::SaveFolderShown() const {
    const QString database = TaskStore ? TaskStore->fDB_Filename : QString();
    return QDir::toNativeSeparators(database.isEmpty() ? dataFolder_ : QFileInfo(database).absolutePath());
}

void TfrmMain::f_SaveDone(SaveFailureReport::File file, bool ok, const QString& reason) {
    if (ok) {
        saveFailures_.Saved(file);
        if (!saveFailures_.Failing())
            tmrSaveRetry_->stop();
        return;
    }
    // While closing, the close itself tells the user and asks.
    if (saveFailures_.Failed(file, reason) && !AppClosing)
        CurrentNotifier().New_Simple(lib_lng_Dlg_Title_Warning,
                                     FormatText(lng_frmNotify_SaveFailed, {reason, SaveFolderShown()}),
                                     kSaveFailedIcon);
    // The next try counts from this failure, so tries never pile up behind a slow disk.
    if (!AppClosing && !NoSaveOnClose && !closing_.Closed())
        tmrSaveRetry_->start();
}

void TfrmMain::f_DatabaseSaveDone(bool ok, const QString& reason, bool wholeFile) {
    // Changes only appended to the journal leave the file behind: a failing save stays failing,
    // and is tried again, until a whole write succeeds.
    if (ok && !wholeFile)
        return;
    f_SaveDone(SaveFailureReport::File::Database, ok, reason);
}

void TfrmMain::f_RetryFailedSaves() {
    if (AppClosing || NoSaveOnClose || closing_.Closed())
        return;
    if (saveFailures_.Failing(SaveFailureReport::File::Database) && TaskStore)
        TaskStore->SaveAllTasks();
    if (saveFailures_.Failing(SaveFailureReport::File::SettingsFile) && Settings)
        Settings->SaveIt();
}

bool TfrmMain::AskRetrySave() {
    const QString text =
        FormatText(lng_frmNotify_SaveFailedOnClose, {saveFailures_.Reason(), SaveFolderShown()});
    if (seams_.askRetrySave)
        return seams_.askRetrySave(this, lib_lng_Dlg_Title_Warning, text);
    QMessageBox box(QMessageBox::Warning, lib_lng_Dlg_Title_Warning, text, QMessageBox::NoButton);
    QPushButton* retry = box.addButton(lib_lng_Update_lnkRetry, QMessageBox::AcceptRole);
    box.addButton(lib_lng_btn_Close, QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.exec();
    return box.clickedButton() == retry;
}

void TfrmMain::StopStores() {
    tmrAutobackup_.stop();
    tmrSaveRetry_->stop();
    if (Settings) {
        Settings->fTimer.stop();
        Settings->fTimerSaveSoon.stop();
        Settings->fTimerBackup.stop();
    }
    if (TaskStore) {
        TaskStore->DisableAllTimers();
        TaskStore->SetIdleSource(nullptr);
    }
    idleSource_.reset();
}

void TfrmMain::FreeTray() {
    delete f_Tray.data();
    delete ppTrayMenu.data();
    f_TaskBar.reset();
}

void TfrmMain::Log(const QString& text) {
    LogIt(text);
}
