/*
 * Builds the popup menus that the settings panel opens, the window's key shortcuts and the note
 * editor's actions, then answers their clicks. Each menu's entries all lead into one click
 * handler, which passes the triggering action as the sender and tells the entries apart by
 * comparing pointers. A popup's aboutToShow handler ticks its entries from the st_ globals, and
 * f_SetCommandTexts sets the texts each time a menu opens. A handler that changes a global closes
 * its menu and then queues a save of ssMain through Settings->AddTask.
 */
#include "ui/main/FrmMain.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/text/DateHelpers.h"
#include "core/update/UpdateSeam.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/main/LanguageMenu.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/NTEvents.h"

#include "ui/controls/FileDialogs.h"

#include <QAction>
#include <QKeySequence>
#include <QListView>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// Picture numbers passed to the notifier: one for an archive that was written, one for an archive
// that failed.
constexpr int kBackupDoneIcon = 1;
constexpr int kBackupFailedIcon = 3;

// The entry starts with empty text, which f_SetCommandTexts fills in later; the object name makes
// the entry findable by name.
QAction* NewEntry(QMenu* menu, const QString& name, bool checkable = false) {
    auto* action = menu->addAction(QString());
    action->setObjectName(name);
    action->setCheckable(checkable);
    return action;
}

// Each date part after the year is padded to two digits with '0'. For example, month 3 becomes
// "03" and minute 7 becomes "07", so the names sort in time order.
QString AskSaveFile(QWidget* parent, const QString& filter) {
    // The archive is named after the program and the moment it is made.
    const DateTime now = CurrentClock().Now();
    const QString moment = u"%1-%2-%3 %4-%5"_s.arg(now.Year())
                               .arg(now.Month(), 2, 10, QChar(u'0'))
                               .arg(now.Day(), 2, 10, QChar(u'0'))
                               .arg(now.Hour(), 2, 10, QChar(u'0'))
                               .arg(now.Minute(), 2, 10, QChar(u'0'));
    return AskSaveFileName(parent, filter, u"zip"_s, SuggestedFileName({u"Zorbatik"_s, moment}, u"zip"_s));
}

// Prefers the running task. Otherwise it looks up the last active task by its UID. Without a store
// it returns nullptr.
TZB_Task* RunningOrLastActiveTask() {
    if (!TaskStore)
        return nullptr;
    if (TaskStore->fActiveTask)
        return TaskStore->fActiveTask;
    return TaskStore->GetTaskByUID(TaskStore->fLastActiveTask);
}

} // namespace

// Built with the header: the menus the settings panel opens, the shortcuts and the note editor's
// actions.
void TfrmMain::f_BuildHeaderCommands() {
    // Kept in a member so that lblSARArchiveClick asks through it. An empty name from the asker
    // cancels the archive.
    f_AskBackupFile = AskSaveFile;

    ppSettNotify = new QMenu(this);
    ppSettNotify->setObjectName(u"ppSettNotify"_s);
    chkNotifyRun = NewEntry(ppSettNotify, u"chkNotifyRun"_s, true);
    chkNotifyStop = NewEntry(ppSettNotify, u"chkNotifyStop"_s, true);
    chkNotifyTimeToComplete = NewEntry(ppSettNotify, u"chkNotifyTimeToComplete"_s, true);
    // Opening the menu ticks the boxes from the current globals. Each triggered signal passes its
    // own action, so a single handler serves all three boxes.
    connect(ppSettNotify, &QMenu::aboutToShow, this, &TfrmMain::ppSettNotifyPopup);
    for (QAction* box : {chkNotifyRun, chkNotifyStop, chkNotifyTimeToComplete})
        connect(box, &QAction::triggered, this, [this, box] { chkNotifyRunClick(box); });

    ppAppUpdate = new QMenu(this);
    ppAppUpdate->setObjectName(u"ppAppUpdate"_s);
    lblAppUpdateCheck = NewEntry(ppAppUpdate, u"lblAppUpdateCheck"_s);
    chkAppUpdateBeta = NewEntry(ppAppUpdate, u"chkAppUpdateBeta"_s, true);
    // The beta box is re-ticked from st_AppBetaCheck on every open, so it always matches the saved
    // setting.
    connect(ppAppUpdate, &QMenu::aboutToShow, this,
            [this] { chkAppUpdateBeta->setChecked(st_AppBetaCheck); });
    for (QAction* entry : {lblAppUpdateCheck, chkAppUpdateBeta})
        connect(entry, &QAction::triggered, this, [this, entry] { lblAppUpdateCheckClick(entry); });

    ppLang = new QMenu(this);
    ppLang->setObjectName(u"ppLang"_s);
    rbLangEnglish = NewEntry(ppLang, u"rbLangEnglish"_s, true);
    rbLangSystem = NewEntry(ppLang, u"rbLangSystem"_s, true);
    rbLangMy = NewEntry(ppLang, u"rbLangMy"_s, true);
    connect(ppLang, &QMenu::aboutToShow, this, &TfrmMain::ppLangPopup);
    for (QAction* entry : {rbLangEnglish, rbLangSystem, rbLangMy})
        connect(entry, &QAction::triggered, this, [this, entry] { rbLangEnglishClick(entry); });

    ppSaveAndArchive = new QMenu(this);
    ppSaveAndArchive->setObjectName(u"ppSaveAndArchive"_s);
    lblSARArchive = NewEntry(ppSaveAndArchive, u"lblSARArchive"_s);
    lblSARRestore = NewEntry(ppSaveAndArchive, u"lblSARRestore"_s);
    lblSARReset = NewEntry(ppSaveAndArchive, u"lblSARReset"_s);
    for (QAction* entry : {lblSARArchive, lblSARRestore, lblSARReset})
        connect(entry, &QAction::triggered, this, [this, entry] { lblSARArchiveClick(entry); });

    // Texts are set as each menu opens, so a language change never leaves a menu behind.
    for (QMenu* menu : {ppSettNotify, ppAppUpdate, ppLang, ppSaveAndArchive})
        connect(menu, &QMenu::aboutToShow, this, &TfrmMain::f_SetCommandTexts);

    // Added to the window itself, so Ctrl+H works without any menu being shown.
    acHide = new QAction(this);
    acHide->setObjectName(u"acHide"_s);
    acHide->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(acHide, &QAction::triggered, this, &TfrmMain::acHideExecute);
    addAction(acHide);
    const std::pair<const char*, Qt::Key> keys[] = {
        {"acEditTask", Qt::Key_F2}, {"acRefresh", Qt::Key_F5}, {"acOpenMemo", Qt::Key_F4}};
    for (const auto& [name, key] : keys) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1StringView(name));
        action->setShortcut(QKeySequence(key));
        // `key = key` copies the bound key into the lambda, because each action's slot runs long
        // after the loop has ended.
        connect(action, &QAction::triggered, this, [this, key = key] { FormKeyDown(key); });
        addAction(action);
    }

    // The note editor enables these while it is open; until then they hold no shortcut.
    for (const char* name :
         {"acRVBold1", "acRVItalic1", "acRVUnderline1", "acRVSave1", "acRVSaveToFile1", "acRVSelectAll1"}) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1StringView(name));
        addAction(action);
        // The order of rvActions_ is the order of the key array in f_SetRVShortkeys: entry i takes
        // keys[i].
        rvActions_.push_back(action);
    }
    // The editor's actions start disabled and without keys. The menu texts are then set once,
    // before any menu opens.
    f_SetRVShortkeys(false);
    f_SetCommandTexts();
}

void TfrmMain::f_SetCommandTexts() {
    chkNotifyRun->setText(lng_frmMain_NtfOnStart);
    chkNotifyStop->setText(lng_frmMain_NtfOnStop);
    chkNotifyTimeToComplete->setText(lng_frmMain_NtfOnTimeToComplete);
    lblAppUpdateCheck->setText(lib_lng_Update_lnkCheckForNew);
    chkAppUpdateBeta->setText(lib_lng_Update_UpdateToBeta);
    rbLangEnglish->setText(u"English"_s);
    rbLangSystem->setText(u"Русский"_s);
    rbLangMy->setText(lng_frmMain_LangMy);
    lblSARArchive->setText(lng_frmMain_SettArchive);
    lblSARRestore->setText(lng_frmMain_SettRestore);
    lblSARReset->setText(lng_frmMain_SettReset);
}

bool TfrmMain::TrayAvailable() const {
    // An injected check, when set, takes the place of the platform's tray test.
    return trayAvailable_ ? trayAvailable_() : TTrayIcon::IsAvailable();
}

// ---- the header ----

void TfrmMain::lblActiveTaskNameClick() {
    // With no running task and no remembered one, the click does nothing.
    TZB_Task* task = RunningOrLastActiveTask();
    if (!task)
        return;
    // The kanban board and the list each locate the task in their own way. The board selects the
    // card only if a column holds it.
    if (TZB_Kanban::NowUseKanban()) {
        // The card's column becomes current and is scrolled to, with the card selected.
        BoardView* board = KanbanView ? KanbanView->View() : nullptr;
        if (board && board->ColumnOfTask(task))
            board->SelectTasks({task});
        return;
    }
    if (!taskListModel_)
        return;
    // A task that is hidden by the current filter has no row, so a result of -1 ends the click.
    const int row = taskListModel_->RowOfTask(task);
    if (row < 0)
        return;
    lstBoxTasks->scrollTo(taskListModel_->index(row, 0));
    f_SelectRows({row});
    // NoUpdate moves the current index to the row without changing the selection that f_SelectRows
    // just made.
    lstBoxTasks->selectionModel()->setCurrentIndex(taskListModel_->index(row, 0),
                                                   QItemSelectionModel::NoUpdate);
}

void TfrmMain::acHideExecute() {
    // Hands over the tray menu's restore entry as the sender, or nullptr when there is no tray
    // menu.
    lblExitAppClick(ppTrayMenu ? ppTrayMenu->RestoreEntry() : nullptr);
}

// Returns true only for F2, F5 and F4, the three keys handled here. Any other key is reported as
// not handled.
bool TfrmMain::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_F2:
        acEditTaskExecute();
        return true;
    case Qt::Key_F5:
        acRefreshExecute();
        return true;
    case Qt::Key_F4:
        acOpenMemoExecute();
        return true;
    default:
        return false;
    }
}

void TfrmMain::acRefreshExecute() {
    // The rebuild clears the selection, which an open page (a delete question, say) acts on.
    if ((lyDialogBlack && !lyDialogBlack->isHidden()) || !f_CurrentListBox())
        return;
    // The rebuild leaves nothing selected: the editor would be left on a task nothing selects.
    if (f_CurrentPanel() == spEditTask)
        f_HidePanel(nullptr);
    f_BuildFilter();
}

void TfrmMain::f_SetRVShortkeys(bool IsEnabled) {
    // Index matches rvActions_: bold, italic, underline, save (Ctrl+S), save to file (Ctrl+Alt+S),
    // select all (Ctrl+A).
    const QKeySequence keys[] = {
        QKeySequence(Qt::CTRL | Qt::Key_B),           QKeySequence(Qt::CTRL | Qt::Key_I),
        QKeySequence(Qt::CTRL | Qt::Key_U),           QKeySequence(Qt::CTRL | Qt::Key_S),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_A),
    };
    for (std::size_t i = 0; i < rvActions_.size(); ++i) {
        rvActions_[i]->setEnabled(IsEnabled);
        // When disabled, an action holds no key, so these combinations are left free for the
        // window's other controls.
        rvActions_[i]->setShortcut(IsEnabled ? keys[i] : QKeySequence());
    }
}

// ---- notifications ----

void TfrmMain::ppSettNotifyPopup() {
    chkNotifyRun->setChecked(st_ntf_OnStart);
    chkNotifyStop->setChecked(st_ntf_OnStop);
    chkNotifyTimeToComplete->setChecked(st_ntf_OnTimeToComplete);
}

void TfrmMain::chkNotifyRunClick(QObject* sender) {
    // The menu closes before the toggle. A sender that is not one of the three boxes changes
    // nothing and queues no save.
    ppSettNotify->close();
    if (sender == chkNotifyRun)
        st_ntf_OnStart = !st_ntf_OnStart;
    else if (sender == chkNotifyStop)
        st_ntf_OnStop = !st_ntf_OnStop;
    else if (sender == chkNotifyTimeToComplete)
        st_ntf_OnTimeToComplete = !st_ntf_OnTimeToComplete;
    else
        return;
    // Queues a save of the main settings rather than writing them immediately.
    if (Settings)
        Settings->AddTask(ssMain);
}

// ---- version check ----

void TfrmMain::lblAppUpdateCheckClick(QObject* sender) {
    ppAppUpdate->close();
    if (sender == chkAppUpdateBeta) {
        // The action has flipped its tick already: its state now is the opposite of the click's.
        st_AppBetaCheck = chkAppUpdateBeta->isChecked();
    } else if (sender == lblAppUpdateCheck || sender == nullptr) {
        // nullptr: the retry link of the version check's error notice. The check stamps the time.
        if (NTEvents && NTEvents->UpdateChecker()) {
            // The manual check stamps the time itself, so this path returns early. With no
            // checker, the time is stamped below.
            NTEvents->NT_ManualUpdateCheck();
            return;
        }
    } else {
        return;
    }
    // Reached by the beta toggle and by a check request that found no checker.
    st_LastUpdateCheck = CurrentClock().Now();
    if (Settings)
        Settings->AddTask(ssMain);
}

// ---- language ----

void TfrmMain::ppLangPopup() {
    // With no Settings object, the menu is worked out from an empty language name with the local
    // flag set to true.
    const LanguageMenuState menu =
        LanguageMenuFor(Settings ? Settings->LanguageName() : QString(),
                        Settings ? Settings->LanguageLocal() : true, systemLanguageId_);
    // The Russian row appears only when LanguageMenuFor asks for it. Only the entry it reports as
    // current is ticked.
    rbLangSystem->setVisible(menu.russianShown);
    rbLangEnglish->setChecked(menu.checked == LanguageMenuEntry::English);
    rbLangSystem->setChecked(menu.checked == LanguageMenuEntry::Russian);
    rbLangMy->setChecked(menu.checked == LanguageMenuEntry::MyLanguagePack);
}

void TfrmMain::rbLangEnglishClick(QObject* sender) {
    ppLang->close();
    QString name;
    if (sender == rbLangEnglish) {
        name = u"en"_s;
    } else if (sender == rbLangSystem) {
        // The row is "Русский", shown on a Russian system and whenever Russian is current.
        name = u"ru"_s;
    } else if (sender == rbLangMy) {
        // Choosing a language pack opens its dialog and stops there: nothing is switched or saved
        // from this handler.
        if (frmForms)
            frmForms->dlg_Lang();
        return;
    } else {
        return;
    }
    // Switches the language, re-texts all forms and then these menus, and only after that queues
    // the save.
    f_SetNormalLang(name, true);
    f_ChangeAllLang();
    f_SetCommandTexts();
    if (Settings)
        Settings->AddTask(ssMain);
}

// ---- backup, restore and reset ----

void TfrmMain::lblSARArchiveClick(QObject* sender) {
    ppSaveAndArchive->close();
    if (sender == lblSARArchive) {
        // The filter joins the zip mask and the all-files mask with "|".
        const QString file = f_AskBackupFile
                                 ? f_AskBackupFile(this, lib_lng_FileMask_Zip + u"|"_s + lib_lng_FileMask_All)
                                 : QString();
        if (file.isEmpty() || !Settings)
            return;
        // The result of MakeBackup decides which of the two notices appears, each with its own
        // picture.
        if (Settings->MakeBackup(file, false))
            CurrentNotifier().New_Simple(lib_lng_RestoreBackup_frmTitleBackup, lng_frmDlg_txtBackupSuccess,
                                         kBackupDoneIcon);
        else
            CurrentNotifier().New_Simple(lib_lng_RestoreBackup_frmTitleBackup, lng_frmDlg_txtBackupError,
                                         kBackupFailedIcon);
    } else if (sender == lblSARRestore) {
        if (!frmForms)
            return;
        // DialogKind is set before the page opens, in the same way f_AskQuestion sets it for its
        // questions.
        DialogKind = DialogKinds::Restore;
        frmForms->dlg_Restore();
        // Starts the button timer on the restore page, just as the reset question below asks for
        // one.
        frmForms->dlg_SetButtonTimer();
    } else if (sender == lblSARReset) {
        // The reset question defaults to "no" and asks for the delayed confirmation button.
        f_AskQuestion(DialogKinds::Reset, lib_lng_RestoreBackup_frmTitleResetAllSettings,
                      lib_lng_RestoreBackup_txtResetAllSettings, false, true);
    }
}
