/*
 * Tests the main window's header and tray commands on a full AppForms built over a temporary data
 * folder. The areas covered are hiding to the tray or minimising, window placement, notification
 * and update switches, how the update checker is set up, the language menu and Qt's own dialog
 * texts, the backup, restore and reset pages, the active task's title in the header, and the note
 * editor shortcuts. A table test of ChooseTrayToggle comes first and needs no window. The fixture
 * holds a fake clock, roots the app data in the temporary folder, saves four global switches and
 * restores them in TearDown, and tears down in the reverse order of SetUp. Tests that change the
 * interface language end by setting the English texts back.
 */
#include "ui/main/FrmMain.h"

#include "core/folders/AppPaths.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/Notifier.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/update/ProgramVersion.h"
#include "core/update/UpdateSeam.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "online/UpdateChecker.h"
#include "platform/ShellOpen.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/FileDialogs.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/main/TrayToggle.h"
#include "ui/logic/main/WindowPlacement.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/NTEvents.h"
#include "ui/notify/TrayIcon.h"
#include "ui/pages/RestorePage.h"
#include "ui/panels/SettingsPanel.h"

#include "tests/support/RecordingNotifier.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/TestWindowSeams.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Each row maps hidden, shown normally and tray available to an action; without a tray, hiding
// becomes a minimise, so the window stays on the taskbar.
TEST(TrayToggle, NeverLeavesTheWindowOutOfReach) {
    using A = TrayToggleAction;
    const struct {
        bool hiddenToTray;
        bool shownNormally;
        bool trayAvailable;
        A action;
    } cases[] = {
        {false, true, true, A::HideToTray},
        {false, true, false, A::Minimise},
        {true, false, true, A::ShowFromTray},
        {true, false, false, A::ShowFromTray},
        // Brought back from the taskbar after a minimise: the next toggle hides again.
        {true, true, false, A::Minimise},
        {true, true, true, A::HideToTray},
    };
    // On failure, the three inputs are streamed so the failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseTrayToggle(c.hiddenToTray, c.shownNormally, c.trayAvailable), c.action)
            << c.hiddenToTray << c.shownNormally << c.trayAvailable;
}

// A real main window with its forms, every folder in a temporary folder.
class HeaderCommandsTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(TestWindow::PrepareDataFolder(dir_));
        // Every folder the program resolves is rooted in the temporary folder.
        SetAppDataRoot(dir_.filePath(u"appdata"_s));
        SetAppTextsEn();
        ResetDialogState();
        // The process objects exist before the global settings are created, and TearDown frees
        // them in the opposite order.
        objects_.emplace();
        TQVL_Settings::CreateGlobal();
        MainWindowSeams seams = TestWindow::Seams(dir_);
        // The lambda reads systemLanguage_ on each call.
        seams.systemLanguageId = [this] { return systemLanguage_; };
        seams.quitProgram = [](int) {};
        forms_ = std::make_unique<AppForms>(seams);
        HiddenToTray = false;
        // Snapshot of the globals that tests change, written back with std::tie in TearDown.
        saved_ = {st_ntf_OnStart, st_ntf_OnStop, st_ntf_OnTimeToComplete, st_AppBetaCheck};
    }

    void TearDown() override {
        // The forms go first, while the settings and process objects they may use still exist.
        forms_.reset();
        TQVL_Settings::FreeGlobal();
        objects_.reset();
        SetAppDataRoot(QString());
        ResetDialogState();
        HiddenToTray = false;
        std::tie(st_ntf_OnStart, st_ntf_OnStop, st_ntf_OnTimeToComplete, st_AppBetaCheck) = saved_;
        // The last update check time is reset to empty rather than restored.
        st_LastUpdateCheck = {};
    }

    TfrmMain& Main() { return forms_->Main(); }
    QAction* Entry(const QString& name) { return Main().findChild<QAction*>(name); }

    QTemporaryDir dir_;
    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    std::optional<ScopedProcessObjects> objects_;
    std::unique_ptr<AppForms> forms_;
    QString systemLanguage_ = u"en"_s;
    std::tuple<bool, bool, bool, bool> saved_;
};

// The window opens at its designed size in the middle of the screen's work area; a later show
// (back from the tray) keeps where the user put it.
TEST_F(HeaderCommandsTest, TheWindowOpensCentredAndKeepsItsPlaceAfterwards) {
    // A tray is reported available, so hiding removes the window instead of minimising it.
    Main().SetTrayAvailability([] { return true; });
    Main().show();
    ASSERT_TRUE(Main().screen());
    const QRect area = Main().screen()->availableGeometry();
    EXPECT_EQ(Main().size(), QSize(1060, 590));
    EXPECT_EQ(Main().frameGeometry().topLeft(),
              WindowPlacement::Centred(area, Main().frameGeometry().size()));
    // Checked only when the work area is taller than the frame, since otherwise centring leaves no
    // room above.
    if (area.height() > Main().frameGeometry().height()) {
        EXPECT_GT(Main().frameGeometry().top(), area.top()) << "centred, not at the corner";
    }

    // A small offset from the corner, away from the centred spot, shows that the show from the
    // tray keeps the moved position instead of centring again.
    const QPoint moved = area.topLeft() + QPoint(7, 3);
    Main().move(moved);
    Main().acHideExecute();
    Main().f_TrayClick();
    ASSERT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().frameGeometry().topLeft(), moved);
}

TEST_F(HeaderCommandsTest, WithoutATrayHidingMinimisesInstead) {
    Main().SetTrayAvailability([] { return false; });
    Main().show();
    // With no tray, the first hide sets HiddenToTray but only minimises; the second restores the
    // window and clears the flag.
    Main().acHideExecute();
    EXPECT_TRUE(HiddenToTray);
    EXPECT_TRUE(Main().isVisible()) << "the window must stay reachable from the taskbar";
    EXPECT_TRUE(Main().isMinimized());

    Main().acHideExecute();
    EXPECT_FALSE(HiddenToTray);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_FALSE(Main().isMinimized());
}

TEST_F(HeaderCommandsTest, WithATrayHidingHidesAndTheTrayClickBringsBack) {
    Main().SetTrayAvailability([] { return true; });
    Main().show();
    Main().acHideExecute();
    EXPECT_TRUE(HiddenToTray);
    EXPECT_FALSE(Main().isVisible());

    Main().f_TrayClick();
    EXPECT_FALSE(HiddenToTray);
    EXPECT_TRUE(Main().isVisible());
}

TEST_F(HeaderCommandsTest, TrayMenuRestoreEntryShowsItsPictureForEitherState) {
    Main().FormShow();
    auto* menu = Main().findChild<TrayMenu*>(u"ppTrayMenu"_s);
    ASSERT_NE(menu, nullptr);
    const ImageList blue = PaintedBlueIcons();
    // Icons are compared by their painted pixels at one size.
    const auto pixels = [](const QIcon& icon) { return icon.pixmap(18, 18).toImage(); };
    const struct {
        bool hiddenToTray;
        int image;
    } cases[] = {{true, 71}, {false, 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hiddenToTray);
        HiddenToTray = c.hiddenToTray;
        // The entry's icon is chosen when the menu is about to show, so the signal is emitted by
        // hand for each state.
        emit menu->aboutToShow();
        const QIcon shown = menu->RestoreEntry()->icon();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(pixels(shown), pixels(blue.Icon(c.image)));
    }
}

TEST_F(HeaderCommandsTest, NotificationSwitchesFlipOneEachAndBetaCountsAsACheck) {
    st_ntf_OnStart = true;
    st_ntf_OnStop = true;
    st_ntf_OnTimeToComplete = false;
    // Each click flips only the switch its sender names; OnStart is untouched and stays true.
    Main().chkNotifyRunClick(Entry(u"chkNotifyStop"_s));
    Main().chkNotifyRunClick(Entry(u"chkNotifyTimeToComplete"_s));
    EXPECT_TRUE(st_ntf_OnStart);
    EXPECT_FALSE(st_ntf_OnStop);
    EXPECT_TRUE(st_ntf_OnTimeToComplete);
    // Opening the popup copies the globals into the entries' check marks.
    Main().ppSettNotifyPopup();
    EXPECT_TRUE(Entry(u"chkNotifyRun"_s)->isChecked());
    EXPECT_FALSE(Entry(u"chkNotifyStop"_s)->isChecked());

    st_AppBetaCheck = false;
    QAction* beta = Entry(u"chkAppUpdateBeta"_s);
    beta->trigger(); // ticks the box, then runs the handler
    EXPECT_TRUE(st_AppBetaCheck);
    // Turning beta on stamps the last check with the fake clock's time, just as a manual check
    // does.
    EXPECT_EQ(st_LastUpdateCheck, clock_.Now());
}

// Records the silence flag of each check and reports itself set up with no error, so the window
// goes on to call it.
struct CountingChecker : UpdateCheckerSeam {
    TQVL_Error CheckError() const override { return {}; }
    bool IsSetUp() const override { return true; }
    void CheckForUpdate(bool bSilence) override { calls.push_back(bSilence); }
    UpdateItemSeam* ItemApp() const override { return nullptr; }
    UpdateItemSeam* ItemBeta() const override { return nullptr; }
    std::vector<bool> calls;
};

TEST_F(HeaderCommandsTest, CheckForUpdatesReportsItsResultAndStampsTheTime) {
    CountingChecker checker;
    // Installed on a newly created global events object, which the test frees at its end.
    TQVL_NTEvents::CreateGlobal()->SetUpdateChecker(&checker);
    Main().lblAppUpdateCheckClick(Entry(u"lblAppUpdateCheck"_s));
    // A click sent by the check entry itself runs one check that is not silent.
    EXPECT_EQ(checker.calls, std::vector<bool>{false});
    EXPECT_EQ(st_LastUpdateCheck, clock_.Now());
    // Any other sender does nothing.
    st_LastUpdateCheck = {};
    Main().lblAppUpdateCheckClick(Entry(u"chkNotifyRun"_s));
    EXPECT_EQ(checker.calls.size(), 1u);
    EXPECT_EQ(st_LastUpdateCheck, DateTime());
    TQVL_NTEvents::FreeGlobal();
}

TEST_F(HeaderCommandsTest, TheWindowsVersionCheckerTakesItsAddressFromTheSettings) {
    // The forms are dropped first so that the rebuilt ones read the settings file written below.
    forms_.reset();
    QFile ini(dir_.filePath(u"appdata/Quintavel Zorbatik/Zorbatik.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The spaces around the value test trimming; the checker is expected to hold the address
    // without them.
    ini.write("[Main]\r\nUpdateIndexUrl= https://updates.example.org/zorbatik/zorbatik.ini \r\n");
    ini.close();
    // The events object exists before the forms, since the checker is read back from it below.
    TQVL_NTEvents::CreateGlobal();
    MainWindowSeams seams = TestWindow::Seams(dir_);
    seams.quitProgram = [](int) {};
    forms_ = std::make_unique<AppForms>(seams);

    auto* checker = dynamic_cast<TQVL_Update*>(NTEvents->UpdateChecker());
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->IniUrl(), u"https://updates.example.org/zorbatik/zorbatik.ini"_s);
    ASSERT_NE(checker->Item(1), nullptr);
    EXPECT_EQ(checker->Item(0)->IniSection(), u"Application"_s);
    EXPECT_TRUE(checker->Item(0)->SaveTo().endsWith(u"/Update/Quintavel_Zorbatik.exe"_s));
    EXPECT_EQ(checker->Item(1)->IniSection(), u"Beta"_s);
    // One version: what the check compares is what the settings panel and the log show.
    const TQVL_Version& installed = checker->Item(0)->Version();
    const QString fourNumbers = u"%1.%2.%3.%4"_s.arg(installed.Major)
                                    .arg(installed.Minor)
                                    .arg(installed.Release)
                                    .arg(installed.Build);
    EXPECT_EQ(fourNumbers, ProgramVersion());
    EXPECT_TRUE(SettingsPanel::VersionText().contains(u"Zorbatik "_s + fourNumbers + u" "_s))
        << SettingsPanel::VersionText().toStdString();
    EXPECT_EQ(checker->Item(1)->Version().GetTextVersion(), installed.GetTextVersion());
    // The events keep no way to a checker that went with the window.
    forms_.reset();
    EXPECT_EQ(NTEvents->UpdateChecker(), nullptr);
    TQVL_NTEvents::FreeGlobal();
}

TEST_F(HeaderCommandsTest, InstallingAnUpdateOpensItsFolderAndKeepsTheProgramRunning) {
    QStringList opened;
    // The opener records the local path of each URL instead of opening anything.
    SetUrlOpener([&opened](const QUrl& url) {
        opened.append(url.toLocalFile());
        return true;
    });
    Main().show();
    const QString installer = dir_.filePath(u"Update/Quintavel_Zorbatik.exe"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(installer).absolutePath()));
    Main().InstallUpdate(installer);
    // Cleared right after use because the lambda refers to a local variable.
    SetUrlOpener({});
    EXPECT_EQ(opened, QStringList{QFileInfo(installer).absolutePath()});
    // Installing opens the installer's folder and leaves the window shown.
    EXPECT_TRUE(Main().isVisible());
}

TEST_F(HeaderCommandsTest, LanguageMenuOffersRussianOnlyOnARussianSystem) {
    // On an English system the system entry is hidden, and the built-in English ticks the English
    // entry.
    Settings->SetLanguageName(u"en"_s);
    Settings->SetLanguageLocal(true);
    Main().ppLangPopup();
    EXPECT_FALSE(Entry(u"rbLangSystem"_s)->isVisible());
    EXPECT_TRUE(Entry(u"rbLangEnglish"_s)->isChecked());
    EXPECT_FALSE(Entry(u"rbLangMy"_s)->isChecked());

    // A name ending in .ini with local set to false is a language file, which ticks the other
    // entry.
    Settings->SetLanguageName(u"de.ini"_s);
    Settings->SetLanguageLocal(false);
    Main().ppLangPopup();
    EXPECT_FALSE(Entry(u"rbLangEnglish"_s)->isChecked());
    EXPECT_TRUE(Entry(u"rbLangMy"_s)->isChecked());
}

// Russian chosen in the first-run wizard or on the language page, on a system in another language.
TEST_F(HeaderCommandsTest, LanguageMenuTicksRussianChosenOnAnotherSystem) {
    Main().f_SetNormalLang(u"ru"_s, true);
    Main().ppLangPopup();
    EXPECT_TRUE(Entry(u"rbLangSystem"_s)->isVisible());
    EXPECT_TRUE(Entry(u"rbLangSystem"_s)->isChecked());
    EXPECT_FALSE(Entry(u"rbLangMy"_s)->isChecked());
    EXPECT_FALSE(Entry(u"rbLangEnglish"_s)->isChecked());

    // Picking the ticked row keeps Russian rather than the system's language.
    Main().rbLangEnglishClick(Entry(u"rbLangSystem"_s));
    EXPECT_EQ(Settings->LanguageName(), u"ru"_s);
    EXPECT_EQ(lib_lng_btn_Yes, u"Да"_s);
    // Puts the English texts back for the next test.
    SetAppTextsEn();
}

TEST_F(HeaderCommandsTest, RussianSystemEntrySwitchesTheLanguage) {
    // The forms are rebuilt so that the new seam reports a Russian system when the menu is built.
    systemLanguage_ = u"ru"_s;
    forms_.reset();
    MainWindowSeams seams = TestWindow::Seams(dir_);
    seams.systemLanguageId = [] { return u"ru"_s; };
    seams.quitProgram = [](int) {};
    forms_ = std::make_unique<AppForms>(seams);
    Settings->SetLanguageName(u"ru"_s);
    Settings->SetLanguageLocal(true);
    Main().ppLangPopup();
    EXPECT_TRUE(Entry(u"rbLangSystem"_s)->isVisible());
    EXPECT_TRUE(Entry(u"rbLangSystem"_s)->isChecked());

    Main().rbLangEnglishClick(Entry(u"rbLangEnglish"_s));
    EXPECT_EQ(Settings->LanguageName(), u"en"_s);
    EXPECT_EQ(lib_lng_btn_Yes, u"Yes"_s);
    Main().rbLangEnglishClick(Entry(u"rbLangSystem"_s));
    EXPECT_EQ(Settings->LanguageName(), u"ru"_s);
    EXPECT_EQ(lib_lng_btn_Yes, u"Да"_s);
    SetAppTextsEn();
}

// Qt's own texts in the save dialog (its buttons and captions beside the program's filter) follow
// the language chosen: Qt's translation of that language, back to English with English, and
// English for a language file whose language Qt has no translation of.
TEST_F(HeaderCommandsTest, TheSaveDialogsOwnTextsFollowTheLanguage) {
    const QString langFolder = dir_.filePath(u"exe/Lang"_s);
    // Two language files: one in a language Qt has a translation for and one it has none for.
    ASSERT_TRUE(QDir().mkpath(langFolder));
    for (const QString& file : {u"Deutsch.ini"_s, u"Klingon.ini"_s}) {
        QFile language(langFolder + u'/' + file);
        ASSERT_TRUE(language.open(QIODevice::WriteOnly));
        language.write("[frmMain]\nlng_frmMain_SpentToday=x\n");
    }
    struct Case {
        QString name;
        bool builtIn;
        QString save, cancel, fileName;
    };
    // The last case repeats Russian to check that going back from a file language brings Qt's
    // translation back.
    const Case cases[] = {
        {u"ru"_s, true, u"Сохранить"_s, u"Отмена"_s, u"Имя файла:"_s},
        {u"en"_s, true, u"Save"_s, u"Cancel"_s, u"File name:"_s},
        {u"Deutsch.ini"_s, false, u"Speichern"_s, u"Abbrechen"_s, u"Dateiname:"_s},
        {u"Klingon.ini"_s, false, u"Save"_s, u"Cancel"_s, u"File name:"_s},
        {u"ru"_s, true, u"Сохранить"_s, u"Отмена"_s, u"Имя файла:"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (c.builtIn) {
            // Built-in languages are chosen through the menu, Russian through the system entry;
            // file languages are set directly and then applied.
            Main().rbLangEnglishClick(Entry(c.name == u"ru"_s ? u"rbLangSystem"_s : u"rbLangEnglish"_s));
        } else {
            Main().f_SetNormalLang(c.name, false);
            Main().f_ChangeAllLang();
        }
        ASSERT_EQ(Settings->LanguageName(), c.name);
        QString save, cancel, fileName;
        // The timer fires inside the modal loop that AskSaveFileName starts; it reads the dialog's
        // texts and rejects the dialog, so the call returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
                for (QAbstractButton* button : buttons->buttons()) {
                    const auto role = buttons->buttonRole(button);
                    (role == QDialogButtonBox::AcceptRole ? save : cancel) = button->text();
                }
            }
            if (auto* label = dialog->findChild<QLabel*>(u"fileNameLabel"_s))
                fileName = label->text();
            dialog->reject();
        });
        AskSaveFileName(&Main(), u"Excel files|*.xlsx"_s, u"xlsx"_s, u"a.xlsx"_s);
        // Ampersands marking shortcut letters are removed before comparing.
        EXPECT_EQ(save.remove(u'&'), c.save);
        EXPECT_EQ(cancel.remove(u'&'), c.cancel);
        EXPECT_EQ(fileName.remove(u'&'), c.fileName);
    }
    SetAppTextsEn();
}

TEST_F(HeaderCommandsTest, RestoreAndResetOpenTheirPagesWithTheButtonHeldBack) {
    // The restore entry opens the restore page with its button disabled and a count in its label;
    // the reset entry does the same on the reset page.
    Main().lblSARArchiveClick(Entry(u"lblSARRestore"_s));
    EXPECT_EQ(DialogKind, 31);
    EXPECT_EQ(frmForms->VisiblePage(), frmForms->restorePage());
    EXPECT_FALSE(frmForms->btnOne()->isEnabled());
    EXPECT_EQ(frmForms->btnOne()->text(), u"Restore (5)"_s);

    Main().lblSARArchiveClick(Entry(u"lblSARReset"_s));
    EXPECT_EQ(DialogKind, 23);
    EXPECT_FALSE(frmForms->btnOne()->isEnabled());
    EXPECT_EQ(frmForms->btnOne()->text(), u"Yes (5)"_s);
    EXPECT_EQ(frmForms->lblTitle()->text(), lib_lng_RestoreBackup_frmTitleResetAllSettings);
}

TEST_F(HeaderCommandsTest, ManualBackupGoesToTheChosenFileAndReportsTheOutcome) {
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    QString target = dir_.filePath(u"manual.zip"_s);
    // The seam stands in for the file dialog; an empty answer counts as cancelling.
    Main().f_AskBackupFile = [&target](QWidget*, const QString&) { return target; };
    Main().lblSARArchiveClick(Entry(u"lblSARArchive"_s));
    EXPECT_TRUE(QFileInfo(target).isFile());

    // A folder where the file should go: the archive cannot be put in its place.
    target = dir_.filePath(u"taken.zip"_s);
    // A folder is created at the target path, so writing the archive fails.
    ASSERT_TRUE(QDir().mkpath(target));
    Main().lblSARArchiveClick(Entry(u"lblSARArchive"_s));

    // Cancelling the file dialog writes and reports nothing.
    target.clear();
    Main().lblSARArchiveClick(Entry(u"lblSARArchive"_s));
    SetCurrentNotifier(nullptr);

    // Only two popups are expected: success for the first attempt and an error for the folder,
    // with nothing for the cancelled third.
    ASSERT_EQ(notifier.popups.size(), 2u);
    EXPECT_EQ(notifier.popups[0].title, lib_lng_RestoreBackup_frmTitleBackup);
    EXPECT_EQ(notifier.popups[0].text, lng_frmDlg_txtBackupSuccess);
    EXPECT_EQ(notifier.popups[0].icon, 1);
    EXPECT_EQ(notifier.popups[1].text, lng_frmDlg_txtBackupError);
    EXPECT_EQ(notifier.popups[1].icon, 3);
}

TEST_F(HeaderCommandsTest, TaskTitleInTheHeaderSelectsTheRunningTasksRow) {
    // Nothing ever ran: the click finds nothing to select.
    Main().lblActiveTaskNameClick();
    EXPECT_EQ(Main().f_GetSelectedTask(), nullptr);

    QList<TZB_Task*> tasks;
    for (const QString& title : {u"One"_s, u"Two"_s, u"Three"_s}) {
        TZB_TaskSettings request;
        request.Title = title;
        tasks.append(TaskStore->CreateNewTask(request));
        TaskStore->fMainList.append(tasks.last()->fUID);
    }
    // View 1 lists the main-list order under the default group.
    TaskStore->fMainList.prepend(u"GRP0"_s);
    CurrentFilter = FilterActive;
    Main().f_BuildFilter();
    ASSERT_GE(Main().TaskList()->RowOfTask(tasks[1]), 0);
    // Starting the task makes it the one the header title stands for.
    TaskStore->StartTask(tasks[1]);
    Main().lblActiveTaskNameClick();
    EXPECT_EQ(Main().f_GetSelectedTasks(), QList<TZB_Task*>{tasks[1]});

    // Stopped, the last active task is still the one the title stands for.
    TaskStore->StopActiveTask(false);
    // A press at row -1, outside any row, comes first so the check shows that the title click does
    // the selecting.
    Main().lstBoxTasksMouseDown(-1, Qt::LeftButton, false);
    Main().lblActiveTaskNameClick();
    EXPECT_EQ(Main().f_GetSelectedTasks(), QList<TZB_Task*>{tasks[1]});
}

TEST_F(HeaderCommandsTest, HeaderShowsTheDisplayTitleOfTheLastActiveTask) {
    const struct {
        const char* title;
        TTaskRepeat repeat;
        const char* shown;
    } cases[] = {
        {"Write the report", tsk_rp_None, "Write the report"},
        // A repeating task carries its period, as its row does.
        {"Weekly review", tsk_rp_Weekly, "Weekly review - From 11 march to 17 march"},
        {"Accounts", tsk_rp_Monthly, "Accounts - March 2024"},
        {"", tsk_rp_None, "No task name"},
    };
    auto* header = Main().findChild<QLabel*>(u"lblActiveTaskName"_s);
    ASSERT_NE(header, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TZB_TaskSettings request;
        request.Title = QString::fromUtf8(c.title);
        request.TaskRepeat = c.repeat;
        TZB_Task* task = TaskStore->CreateNewTask(request);
        // A stored task may have an empty title; a new one is never left without one.
        task->fTitle = request.Title;
        // Called again after the title is replaced and before the task starts, so the header shows
        // the text built after the change.
        task->SetText();
        TaskStore->StartTask(task);
        EXPECT_EQ(header->text().toStdString(), c.shown);
        TaskStore->StopActiveTask(false);
        // After the stop the header keeps the same text, since it shows the last active task.
        EXPECT_EQ(header->text().toStdString(), c.shown);
    }
}

TEST_F(HeaderCommandsTest, NoteEditorShortcutsComeAndGo) {
    QAction* bold = Entry(u"acRVBold1"_s);
    ASSERT_NE(bold, nullptr);
    // Before the call the bold action is disabled and has no shortcut.
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_TRUE(bold->shortcut().isEmpty());
    Main().f_SetRVShortkeys(true);
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_EQ(bold->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(Entry(u"acRVSaveToFile1"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    // Turning the shortcuts off clears them again.
    Main().f_SetRVShortkeys(false);
    EXPECT_TRUE(bold->shortcut().isEmpty());
}

} // namespace
