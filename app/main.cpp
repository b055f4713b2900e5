#include "core/folders/DataFolder.h"
#include "core/folders/DataFolderLock.h"
#include "core/log/LogFile.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SecretServiceTokenStore.h"
#include "core/settings/SecretStore.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "lang/HeapTuning.h"
#include "lang/LangTexts.h"
#include "lang/LanguageFile.h"
#include "platform/SecretStore.h"
#include "platform/ShellOpen.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/AppStyle.h"
#include "ui/main/FrmMain.h"
#include "ui/main/UiProcessObjects.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The settings store for the program's run; freed before the model's objects it refers to.
class SettingsGlobal {
public:
    explicit SettingsGlobal(TrelloTokenStore* tokens) {
        TQVL_Settings::CreateGlobal()->SetTrelloTokenStore(tokens);
    }
    ~SettingsGlobal() { TQVL_Settings::FreeGlobal(); }
    SettingsGlobal(const SettingsGlobal&) = delete;
    SettingsGlobal& operator=(const SettingsGlobal&) = delete;
};

// Everything that lives while the windows do, made in order and freed in reverse.
int RunWindows(bool& restart, std::unique_ptr<TaskDatabasePrefetch> prefetch, DataFolderLock& folderLock) {
    const ScopedProcessObjects processObjects;
    TaskStore->SetDatabasePrefetch(std::move(prefetch));
    SecretServiceTokenStore tokenStore;
    const SettingsGlobal settings(&tokenStore);
    const ScopedUiProcessObjects uiObjects;

    // Logout, `kill` and Ctrl+C close the way the window's own close button does. The handlers
    // come before the windows, whose creation loads the data: a signal meanwhile waits for the
    // event loop instead of ending the program half-way, and the start-up sees it.
    TerminationSignals termination;
    MainWindowSeams seams;
    seams.dataFolderLock = &folderLock;
    seams.terminationPending = [&termination] { return termination.Pending(); };
    AppForms forms(std::move(seams));
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &forms.Main(), &QWidget::close);
    forms.ShowMain();
    // Once the window is up, what the load and the first show no longer need goes back.
    QTimer::singleShot(0, [] { SettleHeapAfterStartUp(); });
    const int exitCode = QApplication::exec();
    restart = RestartOnClose;
    return exitCode;
}

// The program's folder found as the application object will find it, and the data folder there.
QString DataFolderOfThisStart() {
    const QString executableFolder =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return WithTrailingSlash(ChooseDataFolder(SystemDataFolderRoots(executableFolder)));
}

// The database the start-up will load, read on a thread of its own while the application object
// and the windows are made; the load takes that reading only when it loads the same, unchanged
// file.
std::unique_ptr<TaskDatabasePrefetch> StartReadingDatabase(const QString& dataFolder) {
    return std::make_unique<TaskDatabasePrefetch>(dataFolder + TaskDatabaseFileName());
}

// A line for the data folder's log before the settings, which set the log up, exist.
void LogBeforeStart(const QString& text) {
    const QString logFolder = DataFolderOfThisStart() + QStringLiteral("Log/");
    if (!AppendLogLine(LogFileName(logFolder, CurrentClock().Now()), text))
        qWarning("%s", qPrintable(text));
}

// The start ends here, with nothing in the folder read or written. The settings that name the
// user's language lie in that folder, so the system's language speaks.
int RefuseFolderInUse(int& argc, char* argv[], const QString& dataFolder) {
    ApplyLanguage(QString(), true, QString(), SystemLanguageID());
    const QString text = DataFolderInUseText(dataFolder);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    const QApplication app(argc, argv);
    QMessageBox::warning(nullptr, lib_lng_Dlg_Title_Warning, text);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    PrepareHeapForLargeData();
    // One copy per user: a second start ends at once, silently, before any window exists. The
    // lock is held until just before a restart.
    std::optional<InstanceLock> instanceLock;
    instanceLock.emplace(DefaultInstanceLockPath());
    const QStringList arguments = CommandLineArguments(argc, argv);
    if (!MayStartInstance(arguments, *instanceLock)) {
        // A restart whose old copy did not end: two copies on one data folder lose each other's saves.
        if (IsForceArgument(arguments))
            LogBeforeStart(QStringLiteral("Restart given up: the running copy kept its lock"));
        return 0;
    }

    // Held until the program ends, and taken before the read-ahead below touches the folder. Even
    // "/Force" does not pass a folder in use: its old copy lets go of the folder before it starts
    // the new one. A folder not there yet is claimed when the first-run wizard has made it.
    const QString dataFolder = DataFolderOfThisStart();
    DataFolderLock folderLock;
    switch (folderLock.Acquire(dataFolder)) {
    case DataFolderLock::Result::Acquired:
    case DataFolderLock::Result::NoFolder:
        break;
    case DataFolderLock::Result::InUse:
        return RefuseFolderInUse(argc, argv, dataFolder);
    case DataFolderLock::Result::Unavailable:
        // A folder that cannot hold the lock cannot hold the data either: the start goes on and
        // reports that as ever.
        LogBeforeStart(QStringLiteral("Data folder lock: ") + folderLock.Error() +
                       QStringLiteral("; going on without it"));
        break;
    }

    std::unique_ptr<TaskDatabasePrefetch> prefetch = StartReadingDatabase(dataFolder);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorbatik"));
    QApplication::setOrganizationName(QStringLiteral("Quintavel"));
    // Closing a popup while the window sits in the tray must not end the program: only the
    // main window's close does.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyAppStyle();

    KeychainSecretStore secrets;
    SetSecretStore(&secrets);
    bool restart = false;
    const int exitCode = RunWindows(restart, std::move(prefetch), folderLock);
    SetSecretStore(nullptr);

    if (restart) {
        // After a restore: the new process starts with "/Force" and takes the free locks.
        instanceLock.reset();
        folderLock.Release();
        OpenWithShell(QApplication::applicationFilePath(), {QStringLiteral("/Force")});
    }
    return exitCode;
}
