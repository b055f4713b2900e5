/*
 * Builds the restore page with two sources under radio buttons: a combo box of the rotating
 * backups in a folder, and a path field with a file-picker glyph. Only the chosen source is
 * enabled, and edits or picks reset its invalid style. ConfirmChecks first checks the choice
 * through CheckRestoreChoice, then checks that the chosen path is a backup archive, and highlights
 * the offending control through the form. WriteResults then puts that same path, from
 * ChosenArchive, into DialogResultText when the first button closes the page.
 */
#include "ui/pages/RestorePage.h"

#include "lang/LangTexts.h"
#include "lang/RelativeDateText.h"
#include "ui/controls/Controls.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/main/BackupRestore.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/RestoreChoice.h"
#include "ui/pages/ChoicePageControls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Height of the path field; the file glyph is centred against it.
constexpr int kFieldHeight = 38;
constexpr int kFieldImage = 15;
constexpr int kFileGlyphImage = 37;
constexpr int kRowImage = 37;

// Fixed at 20 px high, with the same width as the fields below.
QRadioButton* NewRadio(QWidget* page, const QString& name, int x, int y) {
    auto* radio = new QRadioButton(page);
    radio->setObjectName(name);
    radio->setGeometry(x, y, ChoicePageControls::kFieldWidth, 20);
    return radio;
}

// The default chooseFile; the filter arrives as "mask|mask" and QtFileFilter converts it for the
// dialog.
QString ChooseExistingFile(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QtFileFilter(filter));
}

} // namespace

RestorePage::RestorePage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    // Set before any use, so glyRestoreFileClick works without the owner setting the seam.
    chooseFile = ChooseExistingFile;
    page_->resize(PageSize());
    rbRestore1 = NewRadio(page_, u"rbRestore1"_s, 30, 32);
    cbRestore = ChoicePageControls::NewChoiceBox(page_, u"cbRestore"_s, 30, 54);
    rbRestore2 = NewRadio(page_, u"rbRestore2"_s, 30, 108);
    const auto field = ChoicePageControls::NewGlyphField(page_, u"edRestore"_s, 30, 130, kFieldHeight, true);
    edRestore = field.edit;
    glyRestore = field.glyph;
    glyRestore->SetImageIndex(kFieldImage);
    glyRestoreFile = new Glyph(page_);
    glyRestoreFile->setObjectName(u"glyRestoreFile"_s);
    // Placed inside the field's right end: x is 30 + kFieldWidth − 26 and y is 130 + (38 − 18) / 2
    // = 140, so the 18 px glyph is centred in the 38 px field.
    glyRestoreFile->setGeometry(30 + ChoicePageControls::kFieldWidth - 26, 130 + (kFieldHeight - 18) / 2, 18,
                                18);
    glyRestoreFile->SetImageIndex(kFileGlyphImage);
    glyRestoreFile->SetOpacity(0.6);
    TQVL_Controls::FST_GlyButton(glyRestoreFile, [this](QObject*) { glyRestoreFileClick(); });
    lblRestoreTxt = ChoicePageControls::NewCaption(page_, u"lblRestoreTxt"_s, 32, 184);
    lblRestoreTxt->setWordWrap(true);
    lblRestoreTxt->resize(ChoicePageControls::kFieldWidth, 36);
    SetWidgetOpacity(lblRestoreTxt, 0.6);

    // Switching sources toggles both buttons, so the handler runs for either one.
    for (QRadioButton* radio : {rbRestore1, rbRestore2})
        QObject::connect(radio, &QRadioButton::toggled, page_, [this] { rbRestore1Change(); });
    // textEdited fires only on user typing, so a path set by code does not reset the style through
    // here.
    QObject::connect(edRestore, &QLineEdit::textEdited, page_,
                     [this] { TfrmForms::SetValidStyle(edRestore, true); });
    form_.WatchKeys(edRestore);
}

void RestorePage::SetImages(const ImageList& ilBlue18) {
    glyRestore->SetImages(ilBlue18);
    glyRestoreFile->SetImages(ilBlue18);
    for (int i = 0; i < cbRestore->count(); ++i)
        cbRestore->setItemIcon(i, ilBlue18.Icon(kRowImage));
    // Kept so that Open can give rows it adds later the same icon.
    images_ = ilBlue18;
}

void RestorePage::Open(const QString& backupFolder) {
    backupFolder_ = backupFolder;
    TfrmForms::SetValidStyle(edRestore, true);
    TfrmForms::SetValidStyle(cbRestore, true);
    rbRestore1->setText(lib_lng_Dlg_SelfBackup);
    rbRestore2->setText(lib_lng_Dlg_FileBackup);
    lblRestoreTxt->setText(lib_lng_RestoreBackup_txtNeedAppRestart);
    // setChecked emits nothing when the button is already checked, so the enable state is applied
    // by calling the handler directly.
    rbRestore1->setChecked(true);
    rbRestore1Change();

    // Each row's text is built with the relative-date formatter given here.
    const QList<SelfBackupRow> rows = SelfBackupRows(backupFolder, [](DateTime when) {
        QString text;
        DateTimeToRelativeText(false, false, text, when);
        return text;
    });
    // Updates stay off while the list is refilled and are turned back on afterwards.
    cbRestore->setUpdatesEnabled(false);
    cbRestore->clear();
    for (const SelfBackupRow& row : rows)
        cbRestore->addItem(images_.Icon(kRowImage), row.text);
    // With no backups the index is −1, which ChosenArchive answers with an empty path.
    cbRestore->setCurrentIndex(rows.isEmpty() ? -1 : 0);
    cbRestore->setUpdatesEnabled(true);
    edRestore->clear();
}

void RestorePage::rbRestore1Change() {
    cbRestore->setEnabled(rbRestore1->isChecked());
    edRestore->setEnabled(rbRestore2->isChecked());
    TfrmForms::SetValidStyle(cbRestore, true);
    TfrmForms::SetValidStyle(edRestore, true);
}

void RestorePage::glyRestoreFileClick() {
    if (!chooseFile)
        return;
    // An empty result means the dialog was cancelled, and the field keeps its text.
    const QString file = chooseFile(page_, lib_lng_FileMask_Zip + u"|"_s + lib_lng_FileMask_All);
    if (!file.isEmpty()) {
        edRestore->setText(file);
        TfrmForms::SetValidStyle(edRestore, true);
    }
}

bool RestorePage::ConfirmChecks() {
    // Any earlier refusal mark is cleared before the checks run again.
    TfrmForms::SetValidStyle(edRestore, true);
    const bool self = rbRestore1->isChecked();
    switch (CheckRestoreChoice(self, cbRestore->currentIndex(), edRestore->text())) {
    case RestoreChoiceProblem::NoFile:
        form_.RefuseValue(edRestore, lib_lng_Dlg_Text_InvalidFilename);
        return false;
    case RestoreChoiceProblem::NoRow:
        form_.RefuseValue(cbRestore);
        return false;
    case RestoreChoiceProblem::None:
        break;
    }
    // A file that is no backup is refused here, before the program closes for nothing.
    if (!IsBackupArchive(ChosenArchive())) {
        form_.RefuseValue(self ? static_cast<QWidget*>(cbRestore) : edRestore,
                          lib_lng_RestoreBackup_txtErrorRestore);
        return false;
    }
    return true;
}

QString RestorePage::ChosenArchive() const {
    if (rbRestore1->isChecked()) {
        // No row chosen gives an empty path rather than a guessed backup.
        if (cbRestore->currentIndex() < 0)
            return {};
        // The backup's number is read back from the row's text and turned into its path in the
        // folder.
        return SelfBackupPath(backupFolder_, SelfBackupNumberOfRow(cbRestore->currentText()));
    }
    // Spaces around a typed or pasted path are dropped.
    return edRestore->text().trimmed();
}

void RestorePage::WriteResults(const QString& button) {
    // Any other button leaves DialogResultText as it was.
    if (button == u"1"_s)
        DialogResultText = ChosenArchive();
}

QString RestorePage::DelayedConfirmCaption() const {
    return lib_lng_btn_Restore;
}
