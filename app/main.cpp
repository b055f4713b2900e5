#include "core/folders/DataFolder.h"
#include "core/log/LogFile.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SecretServiceTokenStore.h"
#include "core/settings/SecretStore.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "lang/HeapTuning.h"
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
#include <QTimer>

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
int RunWindows(bool& restart, std::unique_ptr<TaskDatabasePrefetch> prefetch) {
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
std::unique_ptr<TaskDatabasePrefetch> StartReadingDatabase() {
    return std::make_unique<TaskDatabasePrefetch>(DataFolderOfThisStart() + TaskDatabaseFileName());
}

// A line for the data folder's log before the settings, which set the log up, exist.
void LogBeforeStart(const QString& text) {
    const QString logFolder = DataFolderOfThisStart() + QStringLiteral("Log/");
    if (!AppendLogLine(LogFileName(logFolder, CurrentClock().Now()), text))
        qWarning("%s", qPrintable(text));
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

    std::unique_ptr<TaskDatabasePrefetch> prefetch = StartReadingDatabase();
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
    const int exitCode = RunWindows(restart, std::move(prefetch));
    SetSecretStore(nullptr);

    if (restart) {
        // After a restore: the new process starts with "/Force" and takes the free lock.
        instanceLock.reset();
        OpenWithShell(QApplication::applicationFilePath(), {QStringLiteral("/Force")});
    }
    return exitCode;
}
