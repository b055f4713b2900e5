#pragma once

#include "ui/controls/ImageList.h"
#include "ui/pages/DialogPage.h"

#include <QString>

#include <functional>

class Glyph;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TfrmForms;

// The restore page ("lyRestore"): one of the rotating backups, or an archive file the user
// names. Closed with "Restore" it leaves the archive's path in DialogResultText; the dispatcher
// restores from it.
class RestorePage final : public DialogPage {
public:
    RestorePage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 236}; }
    bool ConfirmChecks() override;
    void WriteResults(const QString& button) override;
    QString DelayedConfirmCaption() const override;

    // Lists the backups of `backupFolder` and chooses the first; the field is emptied.
    void Open(const QString& backupFolder);
    // Either radio button changed: only the chosen source is enabled, both look normal again.
    void rbRestore1Change();
    // The file glyph: the chosen file's full name goes into the field.
    void glyRestoreFileClick();
    void SetImages(const ImageList& ilBlue18) override;

    // Asks for an existing archive to restore from; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& filter)> chooseFile;

    QRadioButton* rbRestore1 = nullptr;
    QRadioButton* rbRestore2 = nullptr;
    QComboBox* cbRestore = nullptr;
    QLineEdit* edRestore = nullptr;
    Glyph* glyRestore = nullptr;
    Glyph* glyRestoreFile = nullptr;
    QLabel* lblRestoreTxt = nullptr;

private:
    QString ChosenArchive() const;

    TfrmForms& form_;
    QWidget* page_;
    QString backupFolder_;
    ImageList images_;
};
