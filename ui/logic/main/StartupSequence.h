#pragma once

#include <QString>

struct TrelloSignIn;

// The steps of starting the program, as the main window carries them out. The order lives in
// StartupSequence; the window only does each step. Tests record the calls with a fake.
class StartupHost {
public:
    virtual ~StartupHost() = default;

    // --- the main window's creation handler ---
    // Window state, the dialog layer, the header glyph, the system language, the panels' places.
    virtual void PrepareWindow() = 0;
    // The language folder, the place files and the data folder.
    virtual void ChooseDataFolder() = 0;
    virtual bool DataFolderNeedsWizard() const = 0;
    virtual void CreateTrelloClient() = 0;
    // Selects the language the settings store names (before the settings are read, the system's).
    virtual void SelectStoredLanguage() = 0;
    // The side panels and the left column.
    virtual void BuildPanels() = 0;
    virtual void ApplyLanguage() = 0;
    // Image lists of the popups and the links.
    virtual void ConfigurePopupsAndLinks() = 0;
    virtual void BindNoteEditorActions() = 0;

    // --- setting the application to work ---
    virtual void CreateVersionChecker() = 0;
    // The log, the backup file, the database, the settings file and the backup list.
    virtual void SetDataPaths() = 0;
    // Finishes or rolls back a restore a crash interrupted, and logs it: before the settings or the
    // database are read.
    virtual void RecoverInterruptedRestore() = 0;
    // Tells the user what that found, in the language chosen by then.
    virtual void TellInterruptedRestore() = 0;
    // Tells the user where a journal of changes the load could not replay was set aside.
    virtual void TellJournalSetAside() = 0;
    // Idle detection; its choice is logged, so it comes after the log is enabled.
    virtual void InstallIdleSource() = 0;
    virtual void WireVersionChecker() = 0;
    virtual void SetPopupCloseGlyph() = 0;
    // Schedules the next day change and sets the ends of the week and month views.
    virtual void DayRestart() = 0;
    virtual void WireNotifyManager() = 0;
    virtual void WireTaskStoreEvents() = 0;
    virtual void LoadSettings() = 0;
    // A silent version check when the last one is long enough ago.
    virtual void StartUpUpdateCheck() = 0;
    // Points the task store at the database again, loads it and builds the list.
    virtual void FullLoad() = 0;
    virtual void SetTrelloConnected() = 0;
    // Queues every part of the settings file and writes it at once.
    virtual void SaveAllSettings() = 0;
    // The stamp of an emergency copy waiting to be offered, or "-".
    virtual QString EmergencyCopyStamp() = 0;
    virtual void OpenEmergencyRestore(const QString& stamp) = 0;
    virtual void UnblockTrelloTimer() = 0;

    // --- the unreadable database ---
    virtual bool DatabaseUnreadable() const = 0;
    // The question "continue with an empty database?"; true for "Yes".
    virtual bool AskReplaceUnreadableDatabase() = 0;
    // Moves the damaged file aside and writes an empty database; false when that failed.
    virtual bool ReplaceUnreadableDatabase() = 0;
    // Ends the program at once; nothing is saved.
    virtual void EndWithoutSaving() = 0;

    // --- a termination signal during the start ---
    // A signal has arrived that the event loop will turn into the usual close.
    virtual bool TerminationPending() const = 0;

    // --- first show ---
    virtual void CreateTrayIcon() = 0;
    // Readies the other forms' dialog pages for their first opening (they join the dialog layer
    // only then).
    virtual void PrepareDialogPages() = 0;
    virtual void ApplyRulesToOpenTasks() = 0;
    // Today's total and the active-task header.
    virtual void ShowTodayAndActiveTask() = 0;
    virtual void OpenWizard() = 0;
    virtual void ShowMessagePage(const QString& title, const QString& text) = 0;

    // --- the Trello sign-in kept outside the settings file ---
    // Asks for the loaded profile's token and returns at once; the answer comes later through
    // StartupSequence::StoredTrelloSignInRead. Nothing is asked when no profile waits for one.
    // Secrets the settings file still holds are moved into the secret service at the same time.
    virtual void ReadStoredTrelloSignIn() = 0;
    // Hands the Trello client the sign-in that was read.
    virtual void ApplyTrelloSignIn(const TrelloSignIn& signIn) = 0;
};

// The order of starting: the creation handler, setting the application to work (at once, or
// when the first-run wizard ends) and the first show.
class StartupSequence {
public:
    // The creation handler; sets the application to work unless the wizard must run first.
    void FormCreate(StartupHost& host);
    // bAfterWizard: called by the wizard's finish; bNeedLoadSettings: the wizard reuses the data
    // found in the folder, so the settings are read.
    void SetAppToWork(StartupHost& host, bool bAfterWizard, bool bNeedLoadSettings);
    // Runs once; later calls do nothing.
    void FormShow(StartupHost& host);
    // The token kept outside the settings file has come, after the start: the client takes the
    // sign-in and is marked signed in.
    void StoredTrelloSignInRead(StartupHost& host, const TrelloSignIn& signIn);

    bool f_NeedWizard() const { return needWizard_; }
    bool AppSetToWork() const { return setToWork_; }
    bool FirstShowDone() const { return firstShowDone_; }
    // The question about an unreadable database waits for the dialog pages.
    bool UnreadableQuestionPending() const { return unreadablePending_; }
    // The user chose to end rather than start with an empty database.
    bool EndedWithoutSaving() const { return ended_; }
    // A termination signal came while the data loaded: the start stopped there, the program
    // closes once the event loop runs and saves nothing.
    bool StartInterrupted() const { return interrupted_; }

private:
    // Asks the question now; false when the program ends.
    bool ResolveUnreadableDatabase(StartupHost& host);
    // A database that could not be created or opened is reported; else a waiting emergency
    // copy is offered.
    void ReportFailureOrOfferCopy(StartupHost& host);

    bool needWizard_ = false;
    bool setToWork_ = false;
    bool firstShowDone_ = false;
    bool unreadablePending_ = false;
    bool ended_ = false;
    bool interrupted_ = false;
};

// The stamp ExtreamCheck answers when no emergency copy waits.
inline const QString& NoEmergencyStamp() {
    static const QString none = QStringLiteral("-");
    return none;
}
