/*
 * Builds the language, restore and emergency-restore pages and opens them. The language page gets
 * ApplyChosenLanguage as its callback, which passes the choice to the main window and adds the
 * ssMain task to Settings. The restore page opens on the folder of the backup file. Settings may
 * be null, and each read of it then falls back to an empty or default value.
 */
#include "ui/FrmForms.h"

#include "core/Settings.h"
#include "lang/LangTexts.h"
#include "ui/FrmMain.h"
#include "ui/logic/DialogState.h"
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

// Each step is skipped when its global is null. f_SetNormalLang runs before f_ChangeAllLang, so
// the new language is set before all texts change.
void ApplyChosenLanguage(const LanguageSelection& selection) {
    if (frmMain) {
        frmMain->f_SetNormalLang(selection.name, selection.builtIn);
        frmMain->f_ChangeAllLang();
    }
    if (Settings)
        Settings->AddTask(ssMain);
}

// Empty when there are no settings or no backup file name. Otherwise it is the absolute folder of
// that file, so a backup at /data/bk/copy.zip gives /data/bk.
QString BackupFolder() {
    if (!Settings || Settings->BackupFilename().isEmpty())
        return {};
    return QFileInfo(Settings->BackupFilename()).absolutePath();
}

} // namespace

void TfrmForms::BuildRestorePages() {
    auto language = std::make_unique<LanguagePage>(*this, Page(QStringLiteral("lyLang")));
    auto restore = std::make_unique<RestorePage>(*this, Page(QStringLiteral("lyRestore")));
    auto extRestore = std::make_unique<ExtRestorePage>(*this, Page(QStringLiteral("lyExtRestore")));
    language->applyLanguage = ApplyChosenLanguage;
    languagePage_ = language.get();
    restorePage_ = restore.get();
    extRestorePage_ = extRestore.get();
    RegisterPage(std::move(language));
    RegisterPage(std::move(restore));
    RegisterPage(std::move(extRestore));
}

void TfrmForms::SetRestorePageImages(const ImageList& ilBlue18) {
    restorePage_->SetImages(ilBlue18);
}

void TfrmForms::dlg_Lang() {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    dlg_SetTitle(lng_frmDlg_LanguageTitle, kLanguageImage);
    DialogResultText.clear();
    SetButtons(lib_lng_btn_Exit);
    const QString name = Settings ? Settings->LanguageName() : QString();
    // Without settings the language counts as built in, with an empty name and folder.
    const bool builtIn = Settings ? Settings->LanguageLocal() : true;
    languagePage_->Open(Settings ? Settings->LanguageFolder() : QString(), name, builtIn);
    ShowPage(languagePage_, languagePage_->cbLanguage);
}

// Unlike the other two openers, this one leaves DialogKind as it was.
void TfrmForms::dlg_Restore() {
    HideAllDialogs();
    dlg_SetTitle(lib_lng_RestoreBackup_frmTitleRestore, kRestoreImage);
    DialogResultText.clear();
    SetButtons(lib_lng_btn_Restore, lib_lng_btn_Cancel);
    restorePage_->Open(BackupFolder());
    ShowPage(restorePage_, restorePage_->rbRestore1);
}

void TfrmForms::dlg_ExtRestore(const QString& stamp) {
    HideAllDialogs();
    DialogKind = DialogKinds::None;
    dlg_SetTitle(lng_frmDlg_ExtRestoreTitle, kRestoreImage);
    DialogResultText.clear();
    SetButtons(lib_lng_btn_Apply, lib_lng_btn_Cancel);
    // The stamp is passed to the page unchanged.
    extRestorePage_->Open(stamp);
    ShowPage(extRestorePage_, extRestorePage_->rbExtRestoreUseCurrent);
}
