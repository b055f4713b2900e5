#include "ui/logic/main/StartupSequence.h"

#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "lang/LangTexts.h"

void StartupSequence::FormCreate(StartupHost& host) {
    needWizard_ = false;
    host.PrepareWindow();
    host.ChooseDataFolder();
    needWizard_ = host.DataFolderNeedsWizard();
    host.CreateTrelloClient();
    // The settings are not read yet: this picks the system's language.
    host.SelectStoredLanguage();
    host.BuildPanels();
    host.ApplyLanguage();
    host.ConfigurePopupsAndLinks();
    // Without data nothing is read or loaded until the wizard has chosen where the data live.
    if (!needWizard_)
        SetAppToWork(host, false, false);
    host.BindNoteEditorActions();
}

void StartupSequence::SetAppToWork(StartupHost& host, bool bAfterWizard, bool bNeedLoadSettings) {
    setToWork_ = true;
    host.CreateVersionChecker();
    host.SetDataPaths();
    host.RecoverInterruptedRestore();
    host.InstallIdleSource();
    host.WireVersionChecker();
    host.SetPopupCloseGlyph();
    host.DayRestart();
    host.WireNotifyManager();
    host.WireTaskStoreEvents();

    if (!bAfterWizard || bNeedLoadSettings) {
        host.LoadSettings();
        host.StartUpUpdateCheck();
    }

    host.FullLoad();
    // A termination asked for while the data loaded closes the program as soon as the event loop
    // runs. Nothing more of the start is done and nothing is saved on the way out: nothing has
    // changed yet, and the files stay exactly as they were read.
    if (host.TerminationPending()) {
        interrupted_ = true;
        NoSaveOnClose = true;
        LogIt(QStringLiteral("App start: a termination signal came during the load, closing without saving"));
        return;
    }
    if (host.DatabaseUnreadable()) {
        // The question needs the dialog pages; at a normal start they come with the first show.
        if (firstShowDone_) {
            if (!ResolveUnreadableDatabase(host))
                return;
        } else {
            unreadablePending_ = true;
        }
    }

    host.SetTrelloConnected();

    if (!bAfterWizard) {
        // The language the settings name; the wizard has already set its own.
        host.SelectStoredLanguage();
        host.ApplyLanguage();
        host.UnblockTrelloTimer();
        host.TellInterruptedRestore();
        host.TellJournalSetAside();
        return;
    }
    host.SaveAllSettings();
    // The window is up: a profile found in the reused data may have its token read.
    if (bNeedLoadSettings)
        host.ReadStoredTrelloSignIn();
    // The first show is long past: a database that failed is reported now.
    host.TellInterruptedRestore();
    host.TellJournalSetAside();
    ReportFailureOrOfferCopy(host);
}

void StartupSequence::ReportFailureOrOfferCopy(StartupHost& host) {
    if (DBCreateFailed) {
        host.ShowMessagePage(lng_frmDlg_CriticalTitle, lng_frmDlg_CriticalCreateDB);
    } else if (DBOpenFailed) {
        host.ShowMessagePage(lng_frmDlg_CriticalTitle, lng_frmDlg_CriticalOpenDB);
    } else {
        const QString stamp = host.EmergencyCopyStamp();
        if (stamp != NoEmergencyStamp())
            host.OpenEmergencyRestore(stamp);
    }
}

bool StartupSequence::ResolveUnreadableDatabase(StartupHost& host) {
    unreadablePending_ = false;
    if (!host.AskReplaceUnreadableDatabase()) {
        ended_ = true;
        host.EndWithoutSaving();
        return false;
    }
    // A file that cannot be replaced is reported like one that cannot be opened.
    if (!host.ReplaceUnreadableDatabase())
        DBOpenFailed = true;
    host.FullLoad();
    host.TellJournalSetAside();
    return true;
}

void StartupSequence::FormShow(StartupHost& host) {
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    // The program is about to close: no question, offer or wizard opens.
    if (interrupted_)
        return;

    host.CreateTrayIcon();
    host.PrepareDialogPages();
    // Before anything uses the list.
    if (unreadablePending_ && !ResolveUnreadableDatabase(host))
        return;
    host.ApplyRulesToOpenTasks();
    AppStarting = false;
    host.ShowTodayAndActiveTask();
    // Only now that the window shows, and without waiting: the secret service may take seconds
    // or ask the user something.
    if (setToWork_)
        host.ReadStoredTrelloSignIn();

    if (needWizard_)
        host.OpenWizard();
    else
        ReportFailureOrOfferCopy(host);
}

void StartupSequence::StoredTrelloSignInRead(StartupHost& host, const TrelloSignIn& signIn) {
    host.ApplyTrelloSignIn(signIn);
    host.SetTrelloConnected();
}
