#include "ui/main/FrmMain.h"

#include "core/database/TaskJournal.h"
#include "core/database/TaskTable.h"
#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskSettings.h"
#include "core/update/ProgramVersion.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmWizard.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/ExtRestorePage.h"

#include "tests/support/RandomBytes.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/RunEventLoopUntil.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestGuiApplication.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

DateTime At(int y, int mo, int d, int h, int mi, int s) {
    return *DateTime::FromParts(y, mo, d, h, mi, s);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real main window on the real stores, with every folder inside a temporary folder.
class MainWindowTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetAppDataRoot(AppDataRoot());
        SetAppTextsEn();
        objects_.emplace();
        TQVL_Settings::CreateGlobal();
    }

    void TearDown() override {
        forms_.reset();
        window_.reset();
        TQVL_Settings::FreeGlobal();
        objects_.reset();
        SetLogSink({});
        SetAppDataRoot(QString());
        SetAppTextsEn();
        NoSaveOnClose = false;
        RestartOnClose = false;
        AppClosing = false;
    }

    // A file or folder in the root that holds every folder of the test.
    QString InRoot(const QString& name) const { return QDir(root_).filePath(name); }
    QString AppDataRoot() const { return InRoot(u"appdata"_s); }
    QString DataFolder() const { return AppDataRoot() + u"/Quintavel Zorbatik/"_s; }
    QString DatabasePath() const { return DataFolder() + u"zb_Tasks.xml"_s; }
    QString SettingsPath() const { return DataFolder() + u"Zorbatik.ini"_s; }
    QString EmergencyFolder() const { return AppDataPath(u"Quintavel Zorbatik"_s, u"ExtSave"_s); }
    QString ExecutableFolder() const { return InRoot(u"exe"_s); }

    MainWindowSeams Seams() {
        MainWindowSeams seams;
        seams.folderRoots = [this] {
            return DataFolderRoots{ExecutableFolder(), InRoot(u"config"_s), AppDataRoot(),
                                   InRoot(u"documents"_s)};
        };
        seams.systemLanguageId = [this] { return systemLanguage_; };
        seams.idleSource = [](QString*) { return std::unique_ptr<IdleSource>(); };
        seams.askYesNo = [this](QWidget*, const QString&, const QString& text) {
            questions_.append(text);
            return answerYes_;
        };
        seams.quitProgram = [this](int code) { exitCodes_.append(code); };
        seams.terminationPending = [this] { return terminationPending_; };
        seams.askRetrySave = [this](QWidget*, const QString&, const QString& text) {
            retryQuestions_.append(text);
            return answerRetry_ && answerRetry_();
        };
        return seams;
    }

    // A data folder that is not empty, so no wizard runs: an empty settings file.
    void PrepareDataFolder() { ASSERT_TRUE(WriteFile(SettingsPath(), QByteArray())); }

    TfrmMain& Open() {
        window_ = std::make_unique<TfrmMain>(Seams());
        return *window_;
    }

    TZB_Task* NewRunningTask(const QString& title) {
        TZB_TaskSettings request;
        request.Title = title;
        TZB_Task* task = TaskStore->CreateNewTask(request);
        TaskStore->StartTask(task);
        return task;
    }

    QTemporaryDir dir_;
    QString root_ = dir_.path(); // or a small file system of the test's own
    FakeClock clock_{At(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    std::optional<ScopedProcessObjects> objects_;
    std::unique_ptr<TfrmMain> window_;
    std::unique_ptr<AppForms> forms_;
    QString systemLanguage_ = u"en"_s;
    bool answerYes_ = true;
    bool terminationPending_ = false;
    QStringList questions_;
    QStringList retryQuestions_;
    std::function<bool()> answerRetry_; // the answer to the close's failed save
    QList<int> exitCodes_;
};

TEST_F(MainWindowTest, HasTheNamedControls) {
    PrepareDataFolder();
    TfrmMain& window = Open();

    EXPECT_EQ(window.objectName(), u"frmMain"_s);
    EXPECT_EQ(window.windowTitle(), u"Quintavel Zorbatik"_s);
    EXPECT_NE(window.findChild<QListView*>(u"lstBoxTasks"_s), nullptr);
    EXPECT_NE(window.findChild<Glyph*>(u"glyStartButton"_s), nullptr);
    for (const QString& name : {u"lblActiveTaskName"_s, u"lblTimeActiveTask"_s, u"lblTimeToday"_s,
                                u"lblTimeTodaySec"_s, u"lyTimeToday"_s, u"lyStartButton"_s, u"loFilter1"_s,
                                u"loMemo"_s, u"scrlBox"_s, u"pnlTaskEdit"_s, u"pnlRules"_s})
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name.toStdString();
    QWidget* dialogLayer = window.findChild<QWidget*>(u"lyDialogBlack"_s);
    ASSERT_NE(dialogLayer, nullptr);
    EXPECT_TRUE(dialogLayer->isHidden());
    EXPECT_TRUE(window.findChild<QWidget*>(u"lbSearchItem"_s)->isHidden());
    // Nothing ran yet, so the header offers nothing to start.
    EXPECT_EQ(window.findChild<QLabel*>(u"lblActiveTaskName"_s)->text(), lng_frmMain_NoActiveTask);
}

TEST_F(MainWindowTest, TaskListFollowsTheSearchFieldOnEnter) {
    PrepareDataFolder();
    TfrmMain& window = Open();
    TZB_TaskSettings first;
    first.Title = u"Alpha report"_s;
    TZB_TaskSettings second;
    second.Title = u"Beta"_s;
    const QString alpha = TaskStore->CreateNewTask(first)->fUID;
    const QString beta = TaskStore->CreateNewTask(second)->fUID;
    TaskStore->fMainList = {u"GRP0"_s, alpha, beta};
    window.f_BuildFilter();
    auto* list = window.findChild<QListView*>(u"lstBoxTasks"_s);
    ASSERT_EQ(list->model(), window.TaskList());
    EXPECT_EQ(list->model()->rowCount(), 3) << "the default group's header and two tasks";

    window.acSearchExecute();
    auto* field = window.findChild<QLineEdit*>(u"edFilter"_s);
    ASSERT_NE(field, nullptr);
    for (const QString& letter : {u"R"_s, u"e"_s, u"p"_s}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(field, &key);
    }
    EXPECT_EQ(list->model()->rowCount(), 3) << "typing alone changes nothing";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), u"Alpha report"_s);

    // Esc closes the bar and shows every task again.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &escape);
    EXPECT_TRUE(window.findChild<QWidget*>(u"lbSearchItem"_s)->isHidden());
    EXPECT_EQ(list->model()->rowCount(), 3);
}

TEST_F(MainWindowTest, FullLoadRepairsTheStoredOrderBeforeBuilding) {
    PrepareDataFolder();
    TfrmMain& window = Open();
    TZB_TaskSettings values;
    values.Title = u"Kept"_s;
    const QString kept = TaskStore->CreateNewTask(values)->fUID;
    values.Title = u"Unlisted"_s;
    const QString unlisted = TaskStore->CreateNewTask(values)->fUID;
    TaskStore->SaveAllTasks();
    // Tasks before any group, a stranger, a repeat and no default group at all.
    TaskStore->fMainList = {kept, u"T404404"_s, u"GRP0"_s.chopped(1), kept};

    window.f_FullLoad();

    EXPECT_EQ(TaskStore->fMainList, (QStringList{u"GRP0"_s, kept, unlisted}));
    const QAbstractItemModel* rows = window.TaskList();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->index(1, 0).data().toString(), u"Kept"_s);
    EXPECT_EQ(rows->index(2, 0).data().toString(), u"Unlisted"_s);
}

TEST_F(MainWindowTest, NormalStartLoadsTheDataFolder) {
    PrepareDataFolder();
    TfrmMain& window = Open();

    EXPECT_FALSE(window.f_NeedWizard());
    EXPECT_EQ(Settings->SettingsFolder(), DataFolder());
    EXPECT_EQ(Settings->IniFile(), SettingsPath());
    EXPECT_EQ(TaskStore->fDB_Filename, DatabasePath());
    EXPECT_EQ(Settings->BackupList(), (QStringList{SettingsPath(), DatabasePath()}));
    EXPECT_EQ(Settings->LanguageFolder(), ExecutableFolder() + u"/Lang/"_s);
    // A missing database is created on load.
    EXPECT_TRUE(QFileInfo::exists(DatabasePath()));
    EXPECT_FALSE(DBCreateFailed);
}

TEST_F(MainWindowTest, EmptyDataFolderWaitsForTheWizard) {
    TfrmMain& window = Open();

    EXPECT_TRUE(window.f_NeedWizard());
    EXPECT_TRUE(TaskStore->fDB_Filename.isEmpty());
    EXPECT_TRUE(Settings->IniFile().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DataFolder()));
}

TEST_F(MainWindowTest, FirstRunWithAllFormsOpensTheWizardInTheDialogLayer) {
    forms_ = std::make_unique<AppForms>(Seams());
    TfrmMain& window = forms_->Main();
    ASSERT_TRUE(window.f_NeedWizard());

    window.FormShow();

    // Nothing is read or written before the wizard's finish.
    EXPECT_FALSE(window.Startup().AppSetToWork());
    EXPECT_FALSE(QFileInfo::exists(DatabasePath()));
    EXPECT_FALSE(QFileInfo::exists(SettingsPath()));
    EXPECT_FALSE(AppStarting);

    // The wizard's page shows in the dialog layer under the title bar; the pages not opened stay
    // with their forms.
    QWidget* dialog = window.findChild<QWidget*>(u"lyRealDialog"_s);
    ASSERT_NE(dialog, nullptr);
    for (const QString& name : {u"lyWizardFull"_s, u"lyTopView"_s}) {
        QWidget* page = dialog->findChild<QWidget*>(name);
        ASSERT_NE(page, nullptr) << name.toStdString();
        EXPECT_FALSE(page->isHidden()) << name.toStdString();
    }
    EXPECT_FALSE(window.findChild<QWidget*>(u"lyDialogBlack"_s)->isHidden());
    EXPECT_NE(frmCatCli->Page(u"lyFullCatCliBlock"_s), nullptr);
    EXPECT_NE(frmForms->Page(u"lyReport"_s), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>(u"lyReport"_s), nullptr);
}

TEST_F(MainWindowTest, DatabaseThatCannotBeOpenedIsReportedOnTheMessagePage) {
    PrepareDataFolder();
    // A folder in the database's place exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(DatabasePath()));
    forms_ = std::make_unique<AppForms>(Seams());
    TfrmMain& window = forms_->Main();
    ASSERT_TRUE(DBOpenFailed);

    window.FormShow();

    // The message is a page of the window's dialog layer, with "OK" alone; nothing is modal.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* layer = window.findChild<QWidget*>(u"lyDialogBlack"_s);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isHidden());
    auto* page = layer->findChild<QWidget*>(u"lyTextDialog"_s);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(frmForms->lblTitle()->text(), lng_frmDlg_CriticalTitle);
    EXPECT_EQ(page->findChild<QLabel*>(u"txtDialog"_s)->text(), lng_frmDlg_CriticalOpenDB);
    EXPECT_EQ(frmForms->btnOne()->text(), u"OK"_s);
    EXPECT_TRUE(frmForms->btnTwo()->isHidden());

    frmForms->btnOne()->click();
    EXPECT_TRUE(layer->isHidden());
}

TEST_F(MainWindowTest, CloseWithARunningTaskRecordsTheAttempt) {
    PrepareDataFolder();
    TfrmMain& window = Open();
    TZB_Task* task = NewRunningTask(u"Write the report"_s);
    const QString uid = task->fUID;
    clock_.AdvanceSeconds(90);

    window.close();

    // Recorded at the close request, before the close itself waits for its tick.
    EXPECT_EQ(TaskStore->fActiveTask, nullptr);
    ASSERT_EQ(task->fAttempts.size(), 1u);
    EXPECT_EQ(task->fAttempts.front()->iAllSec, 90);
    EXPECT_TRUE(window.tmrClose().isActive());
    EXPECT_TRUE(exitCodes_.isEmpty());

    window.tmrCloseTimer();

    EXPECT_EQ(exitCodes_, QList<int>{0});
    EXPECT_TRUE(AppClosing);
    TZB_Main reread;
    reread.SetDatabase(DatabasePath(), false);
    reread.LoadDatabase();
    TZB_Task* saved = reread.GetTaskByUID(uid);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->fAllSec, 90);
}

TEST_F(MainWindowTest, NoSaveOnCloseLeavesTheFilesUntouched) {
    PrepareDataFolder();
    TfrmMain& window = Open();
    NewRunningTask(u"Unsaved"_s);
    Settings->AddTask(ssAll);
    // Writes asked for before the close land on their thread; the close must add none.
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    const QByteArray database = ReadFile(DatabasePath());
    const QByteArray settings = ReadFile(SettingsPath());
    clock_.AdvanceSeconds(120);

    NoSaveOnClose = true;
    window.close();

    // No wait either: a reset or a restore closes at once.
    EXPECT_EQ(exitCodes_, QList<int>{0});
    EXPECT_EQ(ReadFile(DatabasePath()), database);
    EXPECT_EQ(ReadFile(SettingsPath()), settings);
    EXPECT_FALSE(QFileInfo::exists(EmergencyFolder()));
    // Nothing writes later from a timer either.
    EXPECT_FALSE(Settings->fTimer.isActive());
    EXPECT_FALSE(TaskStore->fTimer_SaveAllTasks.isActive());
}

// A disk that is full: the new task's save fails, and so do the saves after it. The user is told
// once, with the reason and the data folder; the close tries again, says that it failed and,
// asked to try again once there is room, saves the task.
TEST_F(MainWindowTest, SavesThatFailAreToldOnceAndTheCloseAsksBeforeItEnds) {
    const auto waitMs = [](int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    PrepareDataFolder();
    TfrmMain& window = Open();
    window.FormShow();
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    QStringList log;
    SetLogSink([&log](const QString& line) { log.append(line); });
    std::optional<ScopedFileSizeLimit> full(std::in_place, 64);
    ASSERT_TRUE(full->Active());

    auto* field = window.findChild<QLineEdit*>(u"edNewTaskTitle"_s);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, u"Call the bank"_s);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(TaskStore->fItems.size(), 1u);
    const QString uid = TaskStore->fItems.front()->fUID;
    Settings->AddTask(ssMain);
    waitMs(TZB_Main::SaveSoonMs + 800); // the early saves of both files fail too
    TaskStore->WaitForDatabaseWrites();
    EXPECT_GE(log.filter(u"DB "_s).size(), 1);
    EXPECT_GE(log.filter(u"Save settings ini"_s).size(), 1);
    ASSERT_EQ(notifier.popups.size(), 1u) << "told once";
    EXPECT_EQ(notifier.popups[0].title, lib_lng_Dlg_Title_Warning);
    EXPECT_TRUE(notifier.popups[0].text.contains(u"File too large"_s))
        << notifier.popups[0].text.toStdString();
    EXPECT_TRUE(
        notifier.popups[0].text.contains(QDir::toNativeSeparators(QFileInfo(DatabasePath()).absolutePath())))
        << notifier.popups[0].text.toStdString();

    // The user makes room while the close asks.
    answerRetry_ = [&full] {
        full.reset();
        return true;
    };
    window.close();
    window.tmrCloseTimer();
    EXPECT_EQ(exitCodes_, QList<int>{0});
    ASSERT_EQ(retryQuestions_.size(), 1);
    EXPECT_TRUE(retryQuestions_[0].contains(u"File too large"_s)) << retryQuestions_[0].toStdString();
    EXPECT_EQ(notifier.popups.size(), 1u);
    SetCurrentNotifier(nullptr);
    TZB_Main reread;
    reread.SetDatabase(DatabasePath(), false);
    reread.LoadDatabase();
    EXPECT_NE(reread.GetTaskByUID(uid), nullptr);
}

// A journal of changes the start cannot replay is set aside, never deleted, and the window says
// where it is.
TEST_F(MainWindowTest, AJournalSetAsideIsToldInTheWindow) {
    PrepareDataFolder();
    TaskTable table;
    table.AppendRow(TaskRow(u"TSK1"_s));
    ASSERT_TRUE(table.Save(DatabasePath()));
    const QByteArray journal("a journal of another program, long enough to hold a header");
    ASSERT_TRUE(WriteFile(DatabasePath() + u".journal"_s, journal));
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    TfrmMain& window = Open();
    window.FormShow();
    SetCurrentNotifier(nullptr);

    const QString aside = DatabasePath() + u".journal.stale"_s;
    EXPECT_EQ(ReadFile(aside), journal);
    ASSERT_EQ(notifier.popups.size(), 1u);
    EXPECT_EQ(notifier.popups[0].title, lib_lng_Dlg_Title_Warning);
    EXPECT_TRUE(notifier.popups[0].text.contains(QDir::toNativeSeparators(aside)))
        << notifier.popups[0].text.toStdString();
    EXPECT_TRUE(notifier.popups[0].text.startsWith(u"The changes saved since the last full save"_s))
        << notifier.popups[0].text.toStdString();
}

// While saves fail they are tried again every few seconds, not at the next two-minute save: a task
// typed on a full disk reaches the file soon after room is made, and the tries end with the first
// that succeeds.
TEST_F(MainWindowTest, AFailedSaveIsTriedAgainWithinSecondsUntilOneSucceeds) {
    PrepareDataFolder();
    TfrmMain& window = Open();
    window.FormShow();
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    const auto settle = [] {
        TaskStore->WaitForDatabaseWrites();
        QCoreApplication::processEvents(); // the writer's outcome comes as a queued call
    };
    auto* retry = window.findChild<QTimer*>(u"tmrSaveRetry"_s);
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(retry->isActive());

    std::optional<ScopedFileSizeLimit> full(std::in_place, 64);
    ASSERT_TRUE(full->Active());
    TZB_TaskSettings request;
    request.Title = u"Typed on a full disk"_s;
    const QString uid = TaskStore->CreateNewTask(request)->fUID;
    settle();
    ASSERT_TRUE(retry->isActive()) << "a failed save sets the next try";
    EXPECT_LE(retry->interval(), 5000);

    // Still full: the try fails, is not told again, and sets the next one.
    window.f_RetryFailedSaves();
    settle();
    EXPECT_TRUE(retry->isActive());
    EXPECT_EQ(notifier.popups.size(), 1u);

    // Room made: the next try writes the task, and no more tries follow.
    full.reset();
    window.f_RetryFailedSaves();
    settle();
    EXPECT_FALSE(retry->isActive());
    SetCurrentNotifier(nullptr);
    TZB_Main reread;
    reread.SetDatabase(DatabasePath(), false);
    reread.LoadDatabase();
    EXPECT_NE(reread.GetTaskByUID(uid), nullptr);
}

// A disk with room for a change but not for the whole file: the early saves still append to the
// journal, which keeps the changes but not the file. The save stays failed, told once, and is
// tried again every few seconds until a whole write goes through.
TEST_F(MainWindowTest, TriesGoOnUntilAWholeWriteSucceedsThoughAppendsDo) {
    PrepareDataFolder();
    TfrmMain& window = Open();
    window.FormShow();
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    const auto settle = [] {
        TaskStore->WaitForDatabaseWrites();
        QCoreApplication::processEvents(); // the writer's outcome comes as a queued call
    };
    const auto rename = [](TZB_Task& task, const QString& title) {
        const std::unique_ptr<TZB_TaskSettings> values = task.GetSettings();
        values->Title = title;
        task.ApplySettings(*values, true);
    };
    auto* retry = window.findChild<QTimer*>(u"tmrSaveRetry"_s);
    ASSERT_NE(retry, nullptr);

    // A note that does not compress makes the file larger than the room left; a rename is small.
    TZB_TaskSettings request;
    request.Title = u"Before"_s;
    request.SetMemo = true;
    request.SetMemoMS.resize(32 * 1024);
    std::uint32_t noise = 12345u;
    for (char& byte : request.SetMemoMS) {
        noise = noise * 1664525u + 1013904223u;
        byte = static_cast<char>(noise >> 24);
    }
    TZB_Task& task = *TaskStore->CreateNewTask(request);
    TaskStore->SaveAllTasks();
    settle();
    ASSERT_FALSE(retry->isActive());

    std::optional<ScopedFileSizeLimit> full(std::in_place, 16 * 1024);
    ASSERT_TRUE(full->Active());
    rename(task, u"Renamed on a full disk"_s);
    TaskStore->SaveAllTasks();
    settle();
    ASSERT_TRUE(retry->isActive()) << "a failed save sets the next try";

    rename(task, u"Renamed again"_s);
    TaskStore->SaveChangesSoon();
    settle();
    EXPECT_TRUE(QFileInfo::exists(TaskJournalPath(DatabasePath()))) << "the change is appended";
    EXPECT_TRUE(retry->isActive()) << "an append leaves the file behind";
    window.f_RetryFailedSaves();
    settle();
    EXPECT_TRUE(retry->isActive());
    EXPECT_EQ(notifier.popups.size(), 1u);

    full.reset();
    window.f_RetryFailedSaves();
    settle();
    EXPECT_FALSE(retry->isActive());
    EXPECT_FALSE(QFileInfo::exists(TaskJournalPath(DatabasePath()))) << "the file took the journal in";
    SetCurrentNotifier(nullptr);
    TZB_Main reread;
    reread.SetDatabase(DatabasePath(), false);
    reread.LoadDatabase();
    ASSERT_NE(reread.GetTaskByUID(task.fUID), nullptr);
    EXPECT_EQ(reread.GetTaskByUID(task.fUID)->fTitle.toStdString(), "Renamed again");
}

// SIGTERM during the load: the start stops after it, and the close the event loop then runs
// writes nothing at all; the log tells what happened in order.
TEST_F(MainWindowTest, TerminationDuringTheLoadClosesWithoutWritingAnything) {
    ASSERT_TRUE(WriteFile(SettingsPath(), "\xEF\xBB\xBF[Main]\r\nKanban=0\r\n\r\n"));
    ASSERT_TRUE(WriteFile(DatabasePath(), TaskTable::TemplateBytes()));
    const QByteArray settings = ReadFile(SettingsPath());
    const QByteArray database = ReadFile(DatabasePath());
    terminationPending_ = true;

    TfrmMain& window = Open();
    window.FormShow();
    EXPECT_TRUE(window.Startup().StartInterrupted());
    EXPECT_TRUE(questions_.isEmpty());
    // What the event loop does with the waiting request.
    window.close();

    EXPECT_EQ(exitCodes_, QList<int>{0});
    EXPECT_EQ(ReadFile(SettingsPath()), settings);
    EXPECT_EQ(ReadFile(DatabasePath()), database);
    QStringList files = QDir(DataFolder()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, QStringList({u"Zorbatik.ini"_s, u"zb_Tasks.xml"_s}));
    QStringList log = QString::fromUtf8(ReadFile(DataFolder() + u"Log/2024-03-12.log"_s)).split(u"\r\n"_s);
    log.removeAll(QString());
    for (QString& line : log)
        line = line.mid(11); // the time of day
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log.first().startsWith(u"App start, version "_s + ProgramVersion() + u", data folder"_s))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({u"DB Loaded 0 tasks"_s,
                                                    u"App start: a termination signal came during the load, "
                                                    u"closing without saving"_s,
                                                    u"App closed"_s}))
        << log.join(u'\n').toStdString();
}

// The database file is gone at closing: deleted from outside, or by a reset (nothing saved).
class MissingDatabaseAtClose : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MissingDatabaseAtClose, MakesTheEmergencyCopy) {
    const bool noSave = GetParam();
    PrepareDataFolder();
    TfrmMain& window = Open();
    TZB_Task* task = NewRunningTask(u"Keep me"_s);
    const QString uid = task->fUID;
    clock_.AdvanceSeconds(60);
    TaskStore->WaitForDatabaseWrites(); // the new task's write is long done when the file goes
    ASSERT_TRUE(QFile::remove(DatabasePath()));
    NoSaveOnClose = noSave;

    window.close();
    if (!noSave)
        window.tmrCloseTimer();

    ASSERT_EQ(exitCodes_.size(), 1);
    for (const QString& name : {u"Zorbatik.ini"_s, u"zb_Tasks.xml"_s, u"zb_Ext.ini"_s})
        EXPECT_TRUE(QFileInfo::exists(EmergencyFolder() + name)) << name.toStdString();
    // The data folder gets nothing back.
    EXPECT_FALSE(QFileInfo::exists(DatabasePath()));
    TZB_Main copy;
    copy.SetDatabase(EmergencyFolder() + u"zb_Tasks.xml"_s, false);
    copy.LoadDatabase();
    TZB_Task* saved = copy.GetTaskByUID(uid);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->fAllSec, 60);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MissingDatabaseAtClose, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "AfterReset" : "DeletedFromOutside"; });

// "Reset all data" as the user chooses it: the data in memory go to the emergency folder, the data
// folder is left empty (the journal files too), and the next start runs the wizard and offers the
// copy, whose restore brings the tasks back.
TEST_F(MainWindowTest, AResetKeepsACopyThatTheNextStartOffersBack) {
    PrepareDataFolder();
    const auto start = [this] {
        forms_ = std::make_unique<AppForms>(Seams());
        forms_->Main().FormShow();
        return &forms_->Main();
    };
    // A new process: the old one's objects are gone, the folders stay.
    const auto restart = [this] {
        forms_.reset();
        TQVL_Settings::FreeGlobal();
        objects_.reset();
        NoSaveOnClose = false;
        RestartOnClose = false;
        AppClosing = false;
        AppStarting = true;
        ResetDialogState();
        exitCodes_.clear();
        objects_.emplace();
        TQVL_Settings::CreateGlobal();
    };
    TfrmMain* window = start();
    ASSERT_FALSE(window->f_NeedWizard());
    TZB_TaskSettings request;
    request.Title = u"Keep me"_s;
    const QString uid = TaskStore->CreateNewTask(request)->fUID;
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    const QString journal = DatabasePath() + u".journal"_s;
    const QString staleJournal = journal + u".stale"_s;
    ASSERT_TRUE(QFileInfo::exists(journal)) << "the new task went to the journal";
    ASSERT_TRUE(WriteFile(staleJournal, "old"));

    window->findChild<QAction*>(u"lblSARReset"_s)->trigger();
    ASSERT_EQ(DialogKind, 23);
    for (int second = 1; second <= 5; ++second)
        frmForms->tmrButtonTimer();
    frmForms->btnOneClick(frmForms->btnOne());

    EXPECT_EQ(exitCodes_, QList<int>{0});
    for (const QString& path : {DatabasePath(), SettingsPath(), journal, staleJournal})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& name : {u"Zorbatik.ini"_s, u"zb_Tasks.xml"_s, u"zb_Ext.ini"_s})
        EXPECT_TRUE(QFileInfo::exists(EmergencyFolder() + name)) << name.toStdString();

    restart();
    window = start();
    ASSERT_TRUE(window->f_NeedWizard());
    ASSERT_TRUE(frmWizard->IsOpen());
    for (int page = 0; page < 4 && frmWizard->IsOpen(); ++page)
        frmWizard->btnNextClick();
    ASSERT_FALSE(frmWizard->IsOpen());
    ASSERT_TRUE(window->Startup().AppSetToWork());
    EXPECT_EQ(TaskStore->GetTaskByUID(uid), nullptr) << "the wizard starts with no data";
    ExtRestorePage& offer = *frmForms->extRestorePage();
    ASSERT_EQ(frmForms->VisiblePage(), &offer) << "the copy is offered";
    offer.rbExtRestoreReplace->setChecked(true);
    frmForms->btnOneClick(frmForms->btnOne());
    ASSERT_TRUE(RunEventLoopUntil([this] { return !exitCodes_.isEmpty(); }));
    EXPECT_TRUE(RestartOnClose);

    restart();
    window = start();
    EXPECT_FALSE(window->f_NeedWizard());
    TZB_Task* back = TaskStore->GetTaskByUID(uid);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fTitle, u"Keep me"_s);
    EXPECT_EQ(Settings->ExtreamCheck(), u"-"_s) << "answered: not offered again";
}

// Without a whole copy of the data a reset deletes nothing: a file stands where the emergency folder
// would go, or the disk is full (a limit on the size of a file, or a small file system of its own
// that holds every folder, filled up), with or without an earlier copy waiting to be offered: no
// file the copy writes fits in the room left (the settings hold a large working note, the database
// a large note), only a change's append to the journal. The user is told once, by the reset, and
// the program goes on with its data as they were: the emergency folder holds what it held before,
// the next early save appends the stopped run to the data folder's journal without a word, and a
// start after a kill finds it there, the database file as it was.
enum class NoRoomForTheCopy { FileInTheWay, FileSizeLimit, FullFileSystem };

struct ResetWithoutCopyCase {
    const char* name;
    NoRoomForTheCopy why;
    bool earlierCopy;
};

class ResetWithoutCopy : public MainWindowTest, public ::testing::WithParamInterface<ResetWithoutCopyCase> {
protected:
    // The small file system is mounted in the copy of the test program that runs this case.
    void SetUp() override {
        if (GetParam().why == NoRoomForTheCopy::FullFileSystem && InTheCopy()) {
            if (const std::string why = small_file_system::Mount("3m"); !why.empty())
                GTEST_SKIP() << why;
            mounted_ = true;
            root_ = small_file_system::MountPoint();
        }
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        if (mounted_)
            small_file_system::Unmount();
    }
    static bool InTheCopy() { return !small_file_system::MountPoint().isEmpty(); }

private:
    bool mounted_ = false;
};

TEST_P(ResetWithoutCopy, DeletesNothingAndTellsOnce) {
    constexpr rlim_t kRoom = 16 * 1024;
    const ResetWithoutCopyCase& c = GetParam();
    if (c.why == NoRoomForTheCopy::FullFileSystem && !InTheCopy()) {
        small_file_system::RunThisTestInACopy();
        return;
    }
    PrepareDataFolder();
    const QString emergency = QDir::cleanPath(EmergencyFolder());
    if (c.why == NoRoomForTheCopy::FileInTheWay) {
        ASSERT_TRUE(WriteFile(emergency, "in the way"));
    }
    if (c.earlierCopy) {
        ASSERT_TRUE(WriteFile(EmergencyFolder() + u"Zorbatik.ini"_s, "[Main]\r\n"));
        ASSERT_TRUE(WriteFile(EmergencyFolder() + u"zb_Tasks.xml"_s, TaskTable::TemplateBytes()));
        ASSERT_TRUE(
            WriteFile(EmergencyFolder() + u"zb_Ext.ini"_s, "[Main]\r\nDT=20240301091500\r\nChecked=0\r\n"));
    }
    // The emergency folder's entries (or the file in its place) with their sizes, a line each.
    const auto emergencyState = [&emergency] {
        QStringList state;
        if (const QFileInfo folder(emergency); folder.isFile())
            state.append(folder.fileName() + u" "_s + QString::number(folder.size()));
        for (const QFileInfo& info : QDir(emergency).entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            state.append(info.fileName() + u" "_s + QString::number(info.size()));
        return state.join(u'\n').toStdString();
    };
    const auto before = emergencyState();
    forms_ = std::make_unique<AppForms>(Seams());
    TfrmMain& window = forms_->Main();
    window.FormShow();
    TZB_TaskSettings noted;
    noted.Title = u"Noted"_s;
    TaskStore->CreateNewTask(noted)->SetRichView(RandomBytes(4 * kRoom, 2), u"Noted"_s);
    TaskStore->fWorkingNote = RandomBytes(4 * kRoom, 1);
    // Written whole, so the journal starts small.
    TaskStore->SaveAllTasks();
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    const QString uid = NewRunningTask(u"Keep me"_s)->fUID;
    ASSERT_TRUE(TaskStore->WaitForDatabaseWrites());
    clock_.AdvanceSeconds(30);
    const QByteArray database = ReadFile(DatabasePath());
    ASSERT_GT(database.size(), static_cast<qsizetype>(kRoom));
    st_ntf_OnStop = false; // the stop's own popup tells nothing of the reset
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    // A failed assertion below leaves no notifier that is gone to the next case.
    const auto forget = qScopeGuard([] { SetCurrentNotifier(nullptr); });
    const auto tell = [&notifier] {
        QStringList told;
        for (const Popup& popup : notifier.popups)
            told.append(popup.title + u": "_s + popup.text);
        return told.join(u" / "_s).toStdString();
    };

    const QString filler = InRoot(u"filler"_s);
    {
        std::optional<ScopedFileSizeLimit> limit;
        if (c.why == NoRoomForTheCopy::FileSizeLimit) {
            limit.emplace(kRoom);
            ASSERT_TRUE(limit->Active());
        }
        if (c.why == NoRoomForTheCopy::FullFileSystem) {
            small_file_system::Fill(filler, static_cast<qint64>(kRoom));
            ASSERT_FALSE(HasFatalFailure());
        }
        // The window's seams answer the question at once.
        window.findChild<QAction*>(u"lblSARReset"_s)->trigger();
        TaskStore->WaitForDatabaseWrites();
        ASSERT_EQ(notifier.popups.size(), 1u) << tell();
        EXPECT_EQ(notifier.popups.front().title, lib_lng_RestoreBackup_frmTitleResetAllSettings);
        EXPECT_EQ(notifier.popups.front().text, lng_frmDlg_txtBackupError);
        // The store's early save, as its timer runs it a second after the stop.
        TaskStore->SaveSoonTimer();
        EXPECT_TRUE(TaskStore->WaitForDatabaseWrites());
        EXPECT_EQ(notifier.popups.size(), 1u) << tell();
    }
    QFile::remove(filler);
    SetCurrentNotifier(nullptr);

    EXPECT_TRUE(exitCodes_.isEmpty());
    EXPECT_FALSE(NoSaveOnClose);
    for (const QString& path : {DatabasePath(), SettingsPath()})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(emergencyState(), before);
    EXPECT_EQ(Settings->ExtreamCheck(), c.earlierCopy ? u"20240301091500"_s : u"-"_s);
    // The saves still go to the data folder.
    EXPECT_EQ(TaskStore->fDB_Filename, DatabasePath());
    EXPECT_EQ(Settings->IniFile(), SettingsPath());
    EXPECT_EQ(ReadFile(DatabasePath()), database) << "the run went to the journal, not into a whole write";
    // What a start after a kill reads: the database and its journal, as they are now.
    const QString killed = InRoot(u"killed/"_s);
    ASSERT_TRUE(QDir().mkpath(killed));
    for (const QString& name : {u"zb_Tasks.xml"_s, u"zb_Tasks.xml.journal"_s})
        ASSERT_TRUE(QFile::copy(DataFolder() + name, killed + name)) << name.toStdString();
    {
        TZB_Main started;
        started.SetDatabase(killed + u"zb_Tasks.xml"_s, false);
        started.LoadDatabase();
        const TZB_Task* kept = started.GetTaskByUID(uid);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->fAllSec, 30);
    }
    window.close();
    window.tmrCloseTimer();
    TZB_Main reread;
    reread.SetDatabase(DatabasePath(), false);
    reread.LoadDatabase();
    const TZB_Task* kept = reread.GetTaskByUID(uid);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->fAllSec, 30);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ResetWithoutCopy,
    ::testing::Values(
        ResetWithoutCopyCase{"AFileInTheEmergencyFoldersPlace", NoRoomForTheCopy::FileInTheWay, false},
        ResetWithoutCopyCase{"ADiskTooFullForTheCopy", NoRoomForTheCopy::FileSizeLimit, false},
        ResetWithoutCopyCase{"ADiskTooFullAndAnEarlierCopyOffered", NoRoomForTheCopy::FileSizeLimit, true},
        ResetWithoutCopyCase{"AFullFileSystem", NoRoomForTheCopy::FullFileSystem, false},
        ResetWithoutCopyCase{"AFullFileSystemAndAnEarlierCopyOffered", NoRoomForTheCopy::FullFileSystem,
                             true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainWindowTest, LanguageFallsBackToBuiltInTexts) {
    struct Case {
        const char* name;
        const char* stored;
        bool local;
        const char* system;
        const char* fileOnDisk; // written into the language folder first, when given
        const char* expectedName;
        bool expectedLocal;
        const char* expectedSpentToday;
    };
    const Case cases[] = {
        {"deleted language file", "Deutsch.ini", false, "ru", nullptr, "en", true, "Spent today"},
        {"language file that loads", "Deutsch.ini", false, "en", "Deutsch.ini", "Deutsch.ini", false,
         "heute"},
        {"first start, Russian system", "", true, "ru", nullptr, "ru", true, "Сегодня затрачено"},
        {"first start, other system", "", true, "de", nullptr, "en", true, "Spent today"},
        {"unknown built-in name", "fr", true, "ru", nullptr, "en", true, "Spent today"},
    };
    PrepareDataFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        systemLanguage_ = QString::fromUtf8(c.system);
        TfrmMain& window = Open();
        if (c.fileOnDisk) {
            ASSERT_TRUE(WriteFile(Settings->LanguageFolder() + QString::fromUtf8(c.fileOnDisk),
                                  "[frmMain]\nlng_frmMain_SpentToday=heute\n"));
        }

        window.f_SetNormalLang(QString::fromUtf8(c.stored), c.local);
        window.f_ApplyLanguage();

        EXPECT_EQ(Settings->LanguageName(), QString::fromUtf8(c.expectedName));
        EXPECT_EQ(Settings->LanguageLocal(), c.expectedLocal);
        EXPECT_EQ(window.findChild<QLabel*>(u"lblTimeToday"_s)->text(),
                  QString::fromUtf8(c.expectedSpentToday));
        QDir(Settings->LanguageFolder()).removeRecursively();
        window_.reset();
        SetAppTextsEn();
    }
}

class UnreadableDatabaseAtStart : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnreadableDatabaseAtStart, IsAskedAboutAtFirstShow) {
    answerYes_ = GetParam();
    PrepareDataFolder();
    const QByteArray damaged = "this is no task database\n";
    ASSERT_TRUE(WriteFile(DatabasePath(), damaged));
    ASSERT_TRUE(WriteFile(SettingsPath(), "\xEF\xBB\xBF[Main]\r\nKanban=0\r\n\r\n"));
    const QByteArray settings = ReadFile(SettingsPath());

    TfrmMain& window = Open();
    // Nothing may be asked before the window can show a question.
    EXPECT_TRUE(questions_.isEmpty());

    window.FormShow();

    EXPECT_EQ(questions_, QStringList{lng_frmDlg_DBCorrupt});
    if (answerYes_) {
        EXPECT_TRUE(exitCodes_.isEmpty());
        EXPECT_FALSE(TaskStore->DatabaseUnreadable());
        EXPECT_NE(ReadFile(DatabasePath()), damaged);
        const QStringList aside = QDir(DataFolder()).entryList({u"zb_Tasks.xml.unreadable-*"_s}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(ReadFile(DataFolder() + aside.first()), damaged);
    } else {
        // The program ends without writing anything.
        EXPECT_EQ(exitCodes_, QList<int>{0});
        EXPECT_EQ(ReadFile(DatabasePath()), damaged);
        EXPECT_EQ(ReadFile(SettingsPath()), settings);
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, UnreadableDatabaseAtStart, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "AnswerYes" : "AnswerNo"; });

} // namespace
