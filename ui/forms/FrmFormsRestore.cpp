/*
 * Opens the language, backup-restore and extended-restore dialogs on the shared form, each reading
 * its starting values from Settings when it exists. A language choice is applied through a free
 * function attached to the language page. That function switches the main window's language and
 * queues a save of the main settings. The restore dialog is pointed at the folder of the backup
 * file, or at nothing when no backup name is set.
 */
#include "ui/forms/FrmForms.h"

#include "core/settings/Settings.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/ExtRestorePage.h"
#include "ui/pages/LanguagePage.h"
#include "ui/pages/RestorePage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QRadioButton>

#include <memory>

namespace {

constexpr int kLanguageImage = 55;
constexpr int kRestoreImage = 38;

// f_SetNormalLang runs before f_ChangeAllLang; without a main window only the settings task is
// queued.
void ApplyChosenLanguage(const LanguageSelection& selection) {
    if (frmMain) {
        frmMain->f_SetNormalLang(selection.name, selection.builtIn);
        frmMain->f_ChangeAllLang();
    }
    if (Settings)
        Settings->AddTask(ssMain);
}

QString BackupFolder() {
    // Empty both without settings and with no backup name; otherwise the absolute folder that
    // holds the backup file, for example /data/backups for /data/backups/tasks.bak.
    if (!Settings || Settings->BackupFilename().isEmpty())
        return {};
    return QFileInfo(Settings->BackupFilename()).absolutePath();
}

} // namespace

LanguagePage* TfrmForms::languagePage() {
    if (!languagePage_) {
        languagePage_ = Build<LanguagePage>(QStringLiteral("lyLang"), *this);
        // Attached once, when the page is first built.
        languagePage_->applyLanguage = ApplyChosenLanguage;
    }
    return languagePage_;
}

RestorePage* TfrmForms::restorePage() {
    return BuiltOnce(restorePage_, QStringLiteral("lyRestore"), *this);
}

ExtRestorePage* TfrmForms::extRestorePage() {
    return BuiltOnce(extRestorePage_, QStringLiteral("lyExtRestore"), *this);
}

void TfrmForms::dlg_Lang() {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    dlg_SetTitle(lng_frmDlg_LanguageTitle, kLanguageImage);
    DialogResultText.clear();
    SetButtons(lib_lng_btn_Exit);
    // Without settings the page opens with no folder and no name, and the built-in language is
    // assumed.
    const QString name = Settings ? Settings->LanguageName() : QString();
    const bool builtIn = Settings ? Settings->LanguageLocal() : true;
    LanguagePage* page = languagePage();
    page->Open(Settings ? Settings->LanguageFolder() : QString(), name, builtIn);
    ShowPage(page, page->cbLanguage);
}

void TfrmForms::dlg_Restore() {
    // dlg_Restore leaves DialogKind unchanged, unlike the other two openers here.
    HideAllDialogs();
    dlg_SetTitle(lib_lng_RestoreBackup_frmTitleRestore, kRestoreImage);
    DialogResultText.clear();
    SetButtons(lib_lng_btn_Restore, lib_lng_btn_Cancel);
    RestorePage* page = restorePage();
    page->Open(BackupFolder());
    ShowPage(page, page->rbRestore1);
}

void TfrmForms::dlg_ExtRestore(const QString& stamp) {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    dlg_SetTitle(lng_frmDlg_ExtRestoreTitle, kRestoreImage);
    DialogResultText.clear();
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    ExtRestorePage* page = extRestorePage();
    page->Open(stamp);
    // stamp is passed to the page as given; the focus starts on the use-current option.
    ShowPage(page, page->rbExtRestoreUseCurrent);
}
