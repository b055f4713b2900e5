#include "ui/main/FrmMain.h"

#include "core/folders/DataFolder.h"
#include "core/folders/DataFolderLock.h"
#include "core/log/Log.h"
#include "core/rules/RulesApply.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/SecretStore.h"
#include "core/settings/Settings.h"
#include "core/store/IdleSource.h"
#include "core/store/MainListRepair.h"
#include "core/store/Notifier.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/TaskFilter.h"
#include "core/trello/TrelloConsumer.h"
#include "core/trello/TrelloData.h"
#include "core/update/ProgramVersion.h"
#include "lang/LangTexts.h"
#include "lang/LanguageFile.h"
#include "lang/TextFormat.h"
#include "online/TrelloClient.h"
#include "online/TrelloJobs.h"
#include "online/UpdateChecker.h"
#include "platform/IdleSourceFactory.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/Controls.h"
#include "ui/controls/PaintedIcons.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/forms/FrmWizard.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/main/WaitingRebuild.h"
#include "ui/logic/pages/ColorLabelTitles.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/NTEvents.h"
#include "ui/notify/Notify.h"
#include "ui/notify/TrayIcon.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/search/SearchBar.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kDatabaseName = TaskDatabaseFileName();
const QString kSettingsName = u"Zorbatik.ini"_s;
const QString kTrayTip = u"Quintavel Zorbatik"_s;
constexpr int kTwoHoursSeconds = 2 * 60 * 60;
// The popups' pictures for a restore put in order at start, and for one that could not be.
constexpr int kRestoreNoticeIcon = 1;
constexpr int kRestoreNoticeFailedIcon = 3;
// The same warning picture for changes the load could not replay.
constexpr int kJournalSetAsideIcon = kRestoreNoticeFailedIcon;

} // namespace

// ---- the routines the wizard and the program block call ----

void TfrmMain::SetAppToWork(bool bAfterWizard, bool bNeedLoadSettings) {
    startup_.SetAppToWork(*this, bAfterWizard, bNeedLoadSettings);
}

void TfrmMain::FormShow() {
    startup_.FormShow(*this);
}

// ---- creation handler ----

void TfrmMain::PrepareWindow() {
    // CurrentTaskListBox, the image lists and the check-list editor come with their own parts.
    lyDialogBlack->hide();
    TQVL_Controls::FST_GlyClick(glyStartButton, [this](QObject*) { f_StartButtonClick(); });
    lbSearchItem->hide();
    systemLanguageId_ = seams_.systemLanguageId ? seams_.systemLanguageId() : ::SystemLanguageID();
    pnlPopups->hide();
    f_HidePanel(nullptr);
    // Linux desktops share no taskbar overlay: the layer only remembers the request.
    f_TaskBar = std::make_unique<TaskbarOverlay>();
    f_TaskBarIcon = AppResourceIcon(u"TaskActive"_s);
    f_TrayIcon = AppResourceIcon(u"TrayDefault"_s);
    f_TrayIcon_Active = AppResourceIcon(u"TrayActive"_s);
    setWindowIcon(f_TrayIcon);
}

void TfrmMain::ChooseDataFolder() {
    folderRoots_ = seams_.folderRoots ? seams_.folderRoots() : SystemDataFolderRoots();
    const QString executableFolder = WithTrailingSlash(folderRoots_.executableFolder);
    Settings->SetLanguageFolder(executableFolder + u"Lang/"_s);
    Settings->SetPortableFilename(PortableMarkerPath(folderRoots_));
    // The place file in effect; the wizard writes a new one where it may.
    const QStringList placeFiles = PlaceFilePaths(folderRoots_);
    QString placeFile = placeFiles.value(0);
    for (const QString& candidate : placeFiles) {
        if (QFileInfo::exists(candidate)) {
            placeFile = candidate;
            break;
        }
    }
    Settings->SetLocationFilename(placeFile);
    dataFolder_ = ::ChooseDataFolder(folderRoots_);
    Settings->SetSettingsFolder(dataFolder_);
}

void TfrmMain::UseDataFolder(const QString& folder, const QString& placeFile) {
    dataFolder_ = WithTrailingSlash(folder);
    Settings->SetSettingsFolder(dataFolder_);
    Settings->SetLocationFilename(placeFile);
}

bool TfrmMain::ClaimDataFolder(const QString& folder) {
    if (!seams_.dataFolderLock)
        return true;
    DataFolderLock& lock = *seams_.dataFolderLock;
    switch (lock.Acquire(folder)) {
    case DataFolderLock::Result::Acquired:
    case DataFolderLock::Result::NoFolder:
        return true;
    case DataFolderLock::Result::InUse:
        LogIt(u"Data folder lock: "_s + folder + u" is in use by another program"_s);
        return false;
    case DataFolderLock::Result::Unavailable:
        // As at the start: a folder that cannot hold the lock cannot hold the data either.
        LogIt(u"Data folder lock: "_s + lock.Error() + u"; going on without it"_s);
        return true;
    }
    return true;
}

bool TfrmMain::DataFolderNeedsWizard() const {
    return ::DataFolderNeedsWizard(dataFolder_);
}

void TfrmMain::CreateTrelloClient() {
    // Its events join here with the Trello pages. The settings read later go straight into it.
    trelloClient_ = std::make_unique<TQVL_Trello>(seams_.trelloAddresses.value_or(TrelloAddresses::Public()));
    TrelloClient = trelloClient_.get();
    TrelloChoices = trelloClient_.get();
    if (Settings)
        Settings->SetTrelloStore(trelloClient_.get());
    CreateTrelloJobs();
}

void TfrmMain::ReadTrelloConsumer(std::function<void()> done) {
    const QString key = Settings ? Settings->TrelloApiKey() : QString();
    // Without a key there is nothing to pair a secret with: the service is not asked.
    if (key.isEmpty() || !Settings->TrelloSecretInFile().isEmpty()) {
        if (trelloClient_ && Settings)
            trelloClient_->SetConsumer(key, Settings->TrelloSecretInFile());
        if (done)
            done();
        return;
    }
    ReadTrelloConsumerSecret(
        [window = QPointer<TfrmMain>(this), done = std::move(done)](const QString& secret) {
            if (!window)
                return;
            if (window->trelloClient_ && Settings)
                window->trelloClient_->SetConsumer(Settings->TrelloApiKey(), secret);
            if (done)
                done();
        });
}

void TfrmMain::KeepTrelloConsumer(const QString& apiKey, const QString& secret) {
    if (!Settings)
        return;
    Settings->SetTrelloApiKey(apiKey);
    Settings->SetTrelloSecretInFile({});
    QueueSettingsSave(ssMain);
    // May be answered twice: not kept when the service's time ran out, then kept after all when the
    // write lands late (the user first had to create the keyring); the file copy then goes.
    KeepTrelloConsumerSecret(secret, [secret, apiKey](bool kept) {
        // Forgotten or replaced meanwhile: nothing more to keep.
        if (!Settings || Settings->TrelloApiKey() != apiKey)
            return;
        if (!Settings->TrelloSecretInFile().isEmpty() && Settings->TrelloSecretInFile() != secret)
            return;
        if (!kept)
            LogIt(u"No secret service took the Trello consumer secret: it is kept in the settings file"_s);
        Settings->SetTrelloSecretInFile(kept ? QString() : secret);
        QueueSettingsSave(ssMain);
    });
}

void TfrmMain::MoveTrelloConsumerFromFile() {
    if (!Settings || Settings->TrelloSecretInFile().isEmpty() || !CurrentSecretStore())
        return;
    // Answered twice when the write lands late: first not kept, then kept.
    KeepTrelloConsumerSecret(Settings->TrelloSecretInFile(), [secret = Settings->TrelloSecretInFile(),
                                                              apiKey = Settings->TrelloApiKey()](bool kept) {
        // Replaced or forgotten meanwhile: the file's copy is not this one.
        if (!kept || !Settings || Settings->TrelloApiKey() != apiKey ||
            Settings->TrelloSecretInFile() != secret)
            return;
        Settings->SetTrelloSecretInFile({});
        QueueSettingsSave(ssMain);
    });
}

void TfrmMain::ForgetTrelloConsumer() {
    if (trelloClient_)
        trelloClient_->SetConsumer({}, {});
    if (!Settings)
        return;
    Settings->SetTrelloApiKey({});
    Settings->SetTrelloSecretInFile({});
    ForgetTrelloConsumerSecret();
    QueueSettingsSave(ssMain);
}

bool TfrmMain::TrelloConsumerKept() const {
    return (Settings && !Settings->TrelloApiKey().isEmpty()) ||
           (trelloClient_ && trelloClient_->HasConsumer());
}

void TfrmMain::QueueTrelloBoardScan() {
    if (!trelloJobs_)
        return;
    TTrelloTaskSettings scan;
    scan.TaskType = ttUpdateTrelloBoards;
    scan.FullScan = true;
    // The wizard shows its own status: no notice of the scan's end.
    scan.Silent = true;
    trelloJobs_->AddNewTask(scan);
}

void TfrmMain::CreateTrelloJobs() {
    trelloJobs_ = std::make_unique<TrelloJobs>(*trelloClient_);
    TrelloJobs* jobs = trelloJobs_.get();
    if (!seams_.trelloJobs)
        trelloJobsSeam_.target = jobs;
    trelloClient_->ProfileCleared = [jobs] { jobs->ProfileCleared(); };
    trelloClient_->NestedRequestEnded = [jobs] { jobs->NestedRequestEnded(); };
    // The pages join here for a job's outcome; the notice of a job the user asked for is shown.
    jobs->JobFinished = [](const TTrelloTask& job) {
        if (!job.request.Silent && NTEvents)
            NTEvents->NT_TrelloNotify(&job);
        // The wizard waits for the board scan it queued after its sign-in.
        if (job.request.TaskType == ttUpdateTrelloBoards && frmWizard)
            frmWizard->f_TrelloDone();
    };
    tmrTrelloSync_.setObjectName(QStringLiteral("tmrTrelloSync"));
    tmrTrelloSync_.setInterval(jobs->SyncInterval());
    jobs->SyncIntervalChanged = [this](int intervalMs) { tmrTrelloSync_.start(intervalMs); };
    connect(&tmrTrelloSync_, &QTimer::timeout, this, [jobs] { jobs->TimerSyncTimer(); });
    tmrTrelloSync_.start();
    f_WireTrelloClient();
}

void TfrmMain::SelectStoredLanguage() {
    f_SetNormalLang(Settings->LanguageName(), Settings->LanguageLocal());
}

void TfrmMain::BuildPanels() {
    f_BuildSidePanels();
    f_BuildLeftPanel();
}

void TfrmMain::ApplyLanguage() {
    f_ApplyLanguage();
}

void TfrmMain::ConfigurePopupsAndLinks() {
    ilBlue18 = PaintedBlueIcons();
    glyNewTask->SetImages(ilBlue18);
    f_GiveSidePanelsImages();
    f_GiveToolLinksImages();
    lbSearchItem->SetImages(ilBlue18);
    if (NotifyManager)
        NotifyManager->SetILIcons(PaintedNotifyIcons());
    if (LinkRegistry) {
        LinkRegistry->SetImgs_TextLink(ilBlue18);
        LinkRegistry->SetIncTextLink(true);
    }
    GiveDialogPagesImages();
}

void TfrmMain::GiveDialogPagesImages() {
    if (frmWizard)
        frmWizard->SetImages(ilBlue18);
    if (!frmForms)
        return;
    frmForms->SetPageImages(ilBlue18);
    f_WireChooserCallers();
}

void TfrmMain::BindNoteEditorActions() {
    // The editor's form is made after this window, so each action finds it when it fires.
    using Handler = void (TfrmRichView::*)();
    const Handler handlers[] = {&TfrmRichView::acRVBoldExecute,       &TfrmRichView::acRVItalicExecute,
                                &TfrmRichView::acRVUnderlineExecute,  &TfrmRichView::acRVSaveExecute,
                                &TfrmRichView::acRVSaveToFileExecute, &TfrmRichView::acRVSelectAllExecute};
    for (std::size_t i = 0; i < rvActions_.size() && i < std::size(handlers); ++i)
        connect(rvActions_[i], &QAction::triggered, this, [handler = handlers[i]] {
            if (frmRichView)
                (frmRichView->*handler)();
        });
}

// ---- setting the application to work ----

void TfrmMain::CreateVersionChecker() {
    // Set to work again after a wizard: the checker made the first time stays.
    if (!appUpdate_)
        appUpdate_ = std::make_unique<TQVL_Update>();
}

void TfrmMain::SetDataPaths() {
    const QString database = dataFolder_ + kDatabaseName;
    const QString settingsFile = dataFolder_ + kSettingsName;
    Settings->SetLogEnabled(dataFolder_ + u"Log/"_s);
    LogIt(u"App start, version "_s + ProgramVersion() + u", data folder "_s + dataFolder_);
    // Only one copy runs, so nothing else can be writing these now.
    RemoveUnfinishedSaves({dataFolder_, dataFolder_ + u"Backup/"_s, EmergencyCopyFolder()});
    Settings->SetBackupFilename(dataFolder_ + u"Backup/ZB_Backup.zip"_s);
    TaskStore->SetDatabase(database, false);
    Settings->SetIniFile(settingsFile);
    Settings->SetBackupList({settingsFile, database});
}

void TfrmMain::RecoverInterruptedRestore() {
    interruptedRestore_ = FinishOrRollBackRestore(dataFolder_);
    using Result = InterruptedRestore::Result;
    switch (interruptedRestore_.result) {
    case Result::None:
        return;
    case Result::Finished:
        LogIt(u"App start: an interrupted restore finished: "_s + interruptedRestore_.detail);
        return;
    case Result::RolledBack:
        LogIt(u"App start: an interrupted restore rolled back: "_s + interruptedRestore_.detail);
        return;
    case Result::Failed:
        LogIt(u"App start: an interrupted restore could not be put in order: "_s +
              interruptedRestore_.detail);
        return;
    }
}

void TfrmMain::TellInterruptedRestore() {
    using Result = InterruptedRestore::Result;
    const InterruptedRestore found = std::exchange(interruptedRestore_, {});
    QString text;
    switch (found.result) {
    case Result::None:
        return;
    case Result::Finished:
        text = lng_frmNotify_RestoreFinished;
        break;
    case Result::RolledBack:
        text = lng_frmNotify_RestoreRolledBack;
        break;
    case Result::Failed:
        text = FormatText(lng_frmNotify_RestoreUnfinished,
                          {found.detail, QDir::toNativeSeparators(dataFolder_)});
        break;
    }
    CurrentNotifier().New_Simple(lib_lng_RestoreBackup_frmTitleRestore, text,
                                 found.result == Result::Failed ? kRestoreNoticeFailedIcon
                                                                : kRestoreNoticeIcon);
}

void TfrmMain::TellJournalSetAside() {
    const QString aside = TaskStore ? TaskStore->TakeJournalSetAside() : QString();
    if (aside.isEmpty())
        return;
    CurrentNotifier().New_Simple(lib_lng_Dlg_Title_Warning,
                                 FormatText(lng_frmNotify_JournalSetAside, {QDir::toNativeSeparators(aside)}),
                                 kJournalSetAsideIcon);
}

void TfrmMain::InstallIdleSource() {
    QString description;
    idleSource_ = seams_.idleSource
                      ? seams_.idleSource(&description)
                      : CreateSystemIdleSource(&description, [](const QString& text) { LogIt(text); });
    if (!description.isEmpty())
        LogIt(description);
    TaskStore->SetIdleSource(idleSource_.get());
}

void TfrmMain::WireVersionChecker() {
    if (!appUpdate_)
        return;
    // The index address comes with the settings (LoadSettings); until one is set nothing is checked.
    const QString folder = dataFolder_ + u"Update/"_s;
    const std::pair<QString, QString> items[] = {{u"Application"_s, u"Quintavel_Zorbatik.exe"_s},
                                                 {u"Beta"_s, u"Quintavel_Zorbatik_Beta.exe"_s}};
    for (qsizetype i = 0; i < 2; ++i) {
        // Set to work again after a wizard: the items stay, the data folder may have moved.
        if (TQVL_UpdateItem* existing = appUpdate_->Item(i)) {
            existing->SetSaveTo(folder + items[i].second);
            continue;
        }
        auto item = std::make_unique<TQVL_UpdateItem>();
        item->SetVersion(ProgramVersion());
        item->SetIniSection(items[i].first);
        item->SetSaveTo(folder + items[i].second);
        item->SetOn_DownloadFinished([](TQVL_UpdateItem* finished) {
            if (NTEvents)
                NTEvents->NT_UpdateDownComplete(finished);
        });
        appUpdate_->AddItem(std::move(item));
    }
    appUpdate_->SetOn_CheckFinished([] {
        if (NTEvents)
            NTEvents->NT_UpdateCheck();
    });
    // A silent check offers the beta build only while beta checks are on.
    appUpdate_->SetWanted([checker = appUpdate_.get()](const TQVL_UpdateItem& item) {
        return &item != checker->Item(1) || st_AppBetaCheck;
    });
    if (NTEvents)
        NTEvents->SetUpdateChecker(appUpdate_.get());
}

void TfrmMain::SetPopupCloseGlyph() {
    if (!NotifyManager)
        return;
    ImageList ilWhitePack;
    ilWhitePack.Set(4, PaintedCloseGlyph());
    NotifyManager->SetTopPanel(ilWhitePack, 4);
}

void TfrmMain::DayRestart() {
    if (!NTEvents)
        return;
    // The handlers reach the window from here on.
    NTEvents->SetMainWindow(this);
    NTEvents->NT_DayRestart();
}

void TfrmMain::WireNotifyManager() {
    if (NotifyManager)
        NotifyManager->SetShowMainForm([this](QObject*) { f_TrayClick(); });
}

void TfrmMain::WireTaskStoreEvents() {
    // Unique: the wizard may set the application to work after a first attempt.
    const auto unique = Qt::UniqueConnection;
    if (NTEvents) {
        connect(TaskStore, &TZB_Main::NT_OnUpdateTodayTime, NTEvents, &TQVL_NTEvents::NT_UpdateTimeToday,
                unique);
        connect(TaskStore, &TZB_Main::NT_OnTaskIdle, NTEvents, &TQVL_NTEvents::NT_TaskIdle, unique);
    }
    // Each tick of the running clock: the header's time and the editor's total and count.
    connect(TaskStore, &TZB_Main::NT_OnUpdateCurrentTaskTime, this, &TfrmMain::RefreshActiveTaskTime, unique);
    connect(TaskStore, &TZB_Main::NT_OnRemoveItem, this, &TfrmMain::f_RemoveItemFromList, unique);
    connect(TaskStore, &TZB_Main::NT_OnStartStopTask, this, &TfrmMain::f_StartStopTask, unique);
    connect(TaskStore, &TZB_Main::NT_AddTaskToList, this, &TfrmMain::f_AddNewTaskToList, unique);
    connect(TaskStore, &TZB_Main::NT_OnTaskModified, this, &TfrmMain::f_TaskModified, unique);
    connect(TaskStore, &TZB_Main::NT_OnTaskLimit, this, &TfrmMain::f_NTOnTaskLimit, unique);
    connect(TaskStore, &TZB_Main::DatabaseSaveDone, this, &TfrmMain::f_DatabaseSaveDone, unique);
    if (Settings)
        connect(Settings, &TQVL_Settings::SaveDone, this, &TfrmMain::f_SettingsSaveDone, unique);
}

void TfrmMain::LoadSettings() {
    Settings->LoadMain();
    if (appUpdate_)
        appUpdate_->SetIniUrl(Settings->UpdateIndexUrl());
}

void TfrmMain::StartUpUpdateCheck() {
    if (NTEvents)
        NTEvents->StartUpUpdateCheck();
}

void TfrmMain::FullLoad() {
    TaskStore->SetDatabase(dataFolder_ + kDatabaseName, false);
    f_FullLoad();
}

void TfrmMain::SetTrelloConnected() {
    if (trelloClient_)
        trelloClient_->SetConnected();
    f_SyncRulesMirror();
    f_ShowTrelloConnection();
}

void TfrmMain::ReadStoredTrelloSignIn() {
    // The registration the requests are signed with, only for a profile that signs requests: the
    // secret service may ask the user something, so a signed-out start never asks it.
    TrelloTokenStore* tokens = Settings ? Settings->TokenStore() : nullptr;
    const bool signedIn =
        (trelloClient_ && trelloClient_->Connected()) || (tokens && tokens->AwaitingStoredSignIn());
    if (signedIn && trelloClient_ && !trelloClient_->HasConsumer())
        ReadTrelloConsumer({});
    // Secrets the file still holds are secrets to write: they move now, not at some later save.
    MoveTrelloConsumerFromFile();
    if (!tokens)
        return;
    tokens->FetchStoredSignIn([window = QPointer<TfrmMain>(this)](const TrelloSignIn& signIn) {
        if (window)
            window->startup_.StoredTrelloSignInRead(*window, signIn);
    });
}

void TfrmMain::ApplyTrelloSignIn(const TrelloSignIn& signIn) {
    if (!Settings)
        return;
    TrelloStore& trello = Settings->Trello();
    // A sign-in made while the stored one was read is the newer one.
    if (!trello.Snapshot().signIn.token.isEmpty())
        return;
    trello.SetSettings(signIn.token, signIn.tokenSecret, signIn.fullName, signIn.userName, signIn.userId);
}

void TfrmMain::SaveAllSettings() {
    Settings->AddTask(ssAll);
    Settings->AddTask(ssTrello);
    Settings->SaveIt();
}

QString TfrmMain::EmergencyCopyStamp() {
    return Settings->ExtreamCheck();
}

void TfrmMain::OpenEmergencyRestore(const QString& stamp) {
    if (frmForms)
        frmForms->dlg_ExtRestore(stamp);
}

void TfrmMain::UnblockTrelloTimer() {
    if (trelloClient_)
        trelloClient_->SetBlockTimer(false);
}

// ---- the unreadable database ----

bool TfrmMain::DatabaseUnreadable() const {
    return TaskStore->DatabaseUnreadable();
}

bool TfrmMain::AskReplaceUnreadableDatabase() {
    LogIt(u"DB unreadable: asking to start with an empty database"_s);
    // The question page is not modal, so the start-up waits here for the dispatcher's answer.
    std::optional<bool> answer;
    QEventLoop wait;
    unreadableAnswered_ = [&answer, &wait](bool yes) {
        answer = yes;
        wait.quit();
    };
    f_AskQuestion(DialogKinds::UnreadableDatabase, lib_lng_Dlg_Title_Warning, lng_frmDlg_DBCorrupt, false,
                  false);
    // A program that quits meanwhile ends the wait unanswered: that is not a "Yes".
    if (!answer)
        wait.exec();
    unreadableAnswered_ = {};
    return answer.value_or(false);
}

bool TfrmMain::ReplaceUnreadableDatabase() {
    return TaskStore->ReplaceUnreadableDatabase();
}

void TfrmMain::EndWithoutSaving() {
    LogIt(u"DB unreadable: closing without saving"_s);
    NoSaveOnClose = true;
    close();
}

bool TfrmMain::TerminationPending() const {
    return seams_.terminationPending && seams_.terminationPending();
}

// ---- first show ----

void TfrmMain::CreateTrayIcon() {
    f_Tray = new TTrayIcon(this);
    ppTrayMenu = new TrayMenu(this);
    ppTrayMenu->SetImages(ilBlue18);
    ppTrayMenu->SetOnEntryClick([this](QObject* sender) { lblExitAppClick(sender); });
    f_Tray->Show(kTrayTip);
    f_Tray->SetOnClick([this](QObject*) { f_TrayClick(); });
    f_Tray->SetMenu(ppTrayMenu);
    f_Tray->SetNewIcon(TaskStore && TaskStore->fActiveTask ? f_TrayIcon_Active : f_TrayIcon);
}

void TfrmMain::PrepareDialogPages() {
    // The note editor inserts a Trello card's description as the client knows it.
    if (frmRichView)
        frmRichView->SetCardDescriptionSource(
            [this](const TZB_Task& task) { return f_CardDescription(task); });
    // The dialog pages' form is made after this window: its pages get their images here, not when
    // first opened, as an opener fills its page (combo rows with pictures) before it reaches the
    // layer. The pages themselves stay with their forms until then (FrmMainDialogPages.cpp).
    GiveDialogPagesImages();
}

void TfrmMain::ApplyRulesToOpenTasks() {
    if (!RulesEngine || !TaskStore)
        return;
    const QList<TZB_Task*> changed =
        ApplyRulesAtFirstShow(*RulesEngine, *TaskStore, Settings ? &Settings->Trello() : nullptr);
    // One list update for all of them (a completed task leaves the view, a moved one its group).
    if (!changed.isEmpty())
        f_BuildFilter();
}

void TfrmMain::ShowTodayAndActiveTask() {
    if (NTEvents)
        NTEvents->NT_UpdateTimeToday();
    f_UpdateActiveTaskLabel();
}

void TfrmMain::OpenWizard() {
    if (frmWizard)
        frmWizard->dlg_Wizard(0);
}

void TfrmMain::ShowMessagePage(const QString& title, const QString& text) {
    // A window made without the dialog pages can only log the message.
    if (frmForms)
        frmForms->dlg_Ok(title, text);
    else
        LogIt(u"No dialog pages for the message: "_s + text);
}

// ---- language ----

void TfrmMain::f_SetNormalLang(const QString& nFilename, bool nIsLocal) {
    if (!Settings)
        return;
    const LanguageChoice choice =
        ::ApplyLanguage(nFilename, nIsLocal, Settings->LanguageFolder(), systemLanguageId_);
    Settings->SetLanguageName(choice.languageName);
    Settings->SetLanguageLocal(choice.local);
    qtOwnTexts_.Use(QtTranslationLocale(choice.languageName, choice.local));
}

void TfrmMain::f_ChangeAllLang() {
    f_ApplyLanguage();
    if (TaskStore)
        TaskStore->UpdateLanguage();
    f_UpdateTimeActive();
    if (frmForms)
        frmForms->f_SetLang();
    if (frmRichView)
        frmRichView->f_SetLang();
    if (frmCharts)
        frmCharts->SetLanguageToForm();
    if (frmCatCli)
        frmCatCli->SetLanguageToForm();
    if (NTEvents)
        NTEvents->NT_UpdateTimeToday();
}

void TfrmMain::f_ApplyLanguage() {
    f_SetColorLabelTitles();
    const QString* const hints[] = {
        &lng_frmHint_FilterAllTasks,  &lng_frmHint_FilterImportant, &lng_frmHint_FilterWeek,
        &lng_frmHint_FilterMonth,     &lng_frmHint_FilterTrello,    &lng_frmHint_FilterSettings,
        &lng_frmHint_FilterCompleted, &lng_frmHint_FilterReport,    &lng_frmHint_FilterCharts,
        &lng_frmHint_FilterSvod,      &lng_frmHint_FilterMemo,
    };
    for (qsizetype i = 0; i < leftLinks_.size() && i < qsizetype(std::size(hints)); ++i)
        leftLinks_[i]->setToolTip(*hints[i]);
    if (DefaultGroup) {
        DefaultGroup->fTitle = lng_Group_DefaultGroup;
        // The list paints the header from the model: without this it keeps the old text until
        // the list is built again.
        if (taskListModel_)
            taskListModel_->RefreshGroup(DefaultGroup);
    }
    if (taskListModel_)
        taskListModel_->RefreshMonthHeaders();
    if (kanban_)
        kanban_->View()->RefreshHeaders();
    lblTimeToday->setText(lng_frmMain_SpentToday);
    sidePanels_->ApplyLanguage();
    if (edNewTaskTitle)
        edNewTaskTitle->setPlaceholderText(lng_frmMain_TaskNew);
    lbSearchItem->ApplyLanguage();
    const int running = TaskStore && TaskStore->fActiveTask ? TaskStore->GetActiveAttSec() : 0;
    lblTimeActiveTask->setText(
        FormatText(lng_frmMain_SpentCurrentTask, {TZB_Main::SecondsToString(running, false)}));
    f_ShowTrelloConnection();
    f_NTUpdateTrello();
    f_UpdateActiveTaskLabel();
    FitTimeTodayBlock();
    if (TaskStore)
        TaskStore->UpdateLanguage();
}

void TfrmMain::f_SetColorLabelTitles() {
    SetColorLabelTitles();
}

void TfrmMain::FitTimeTodayBlock() {
    const QFontMetrics caption(lblTimeToday->font());
    const QFontMetrics total(lblTimeTodaySec->font());
    const int widest = std::max(caption.horizontalAdvance(lblTimeToday->text()),
                                total.horizontalAdvance(TZB_Main::SecondsToString(kTwoHoursSeconds, false)));
    lyTimeToday->setMinimumWidth(30 + widest);
}

// ---- the list ----

void TfrmMain::f_FullLoad() {
    if (!TaskStore)
        return;
    // Building the list raises no selection events; the rows go before the tasks they point to.
    const QSignalBlocker quiet(lstBoxTasks->selectionModel());
    taskListModel_->SetStore(TaskStore);
    taskListModel_->Clear();
    f_SetCurrentTask(nullptr);
    TaskStore->LoadDatabase();
    if (TaskStore->DatabaseUnreadable())
        LogIt(u"DB Load: the file is unreadable"_s);
    else if (DBCreateFailed)
        LogIt(u"DB Load: the file could not be created"_s);
    else if (DBOpenFailed)
        LogIt(u"DB Load: the file could not be opened"_s);
    else
        LogIt(u"DB Loaded %1 tasks"_s.arg(TaskStore->fItems.size()));
    if (RepairMainList(*TaskStore, CurrentFilter) && Settings)
        Settings->AddTask(ssMainList);
    ApplyMainListGroups(*TaskStore);
    f_BuildFilter();
    TaskStore->CheckTasksForRepeat();
}

void TfrmMain::f_ClearSelectionForViewChange() {
    if (f_CurrentPanel() == spAttTask)
        f_HidePanel(nullptr);
    {
        const QSignalBlocker quiet(lstBoxTasks->selectionModel());
        lstBoxTasks->clearSelection();
    }
    f_SetCurrentTask(nullptr);
}

void TfrmMain::f_BuildFilter() {
    if (!TaskStore || !CurrentFilter)
        return;
    if (rebuildWait_)
        rebuildWait_->Built();
    f_ClearSelectionForViewChange();
    // The build raises no selection events either.
    const QSignalBlocker quiet(lstBoxTasks->selectionModel());
    // The field's text as it stands narrows the list; the bar stays usable throughout, as
    // disabling it would throw the focus out of the field the user is typing in.
    const TaskSearch& search = lbSearchItem->ApplyTypedText();
    TaskListBuild build = BuildView(*TaskStore, *CurrentFilter, search, lbSearchItem->Page());
    if (!build.removedFromOrder.isEmpty() && Settings)
        Settings->AddTask(ssMainList);
    const int allTasks = build.allTasks;
    taskListModel_->SetEntries(std::move(build.entries));
    // The period toggle and the pager follow the view.
    lbSearchItem->ListBuilt(ViewOf(CurrentFilter) == TaskView::Completed, allTasks);
    f_ViewChanged();
}

void TfrmMain::acSearchExecute() {
    // While the client and category chooser is open, Ctrl+F filters its list; while a note is
    // open, it searches the note.
    if (frmCatCli && frmCatCli->PageShown()) {
        frmCatCli->acSearchExecute();
        return;
    }
    if (frmRichView && frmRichView->IsOpen()) {
        frmRichView->acSearchExecute();
        return;
    }
    lbSearchItem->Toggle();
}
