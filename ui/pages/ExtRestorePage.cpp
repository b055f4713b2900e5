/*
 * Shows when the emergency copy was made and offers two radio buttons, acting on the choice during
 * ConfirmChecks. Open clears both buttons, builds the text from the stamp's relative date and lays
 * the page out; the page's height follows the wrapped text. ConfirmChecks refuses when nothing is
 * chosen, and otherwise passes the choice to whatDo and maps the answer. Kept or replaced closes
 * the page, and replaced also queues the main window's close. An incomplete copy or any other code
 * refuses with a message at the first button.
 */
#include "ui/pages/ExtRestorePage.h"

#include "core/settings/Settings.h"
#include "lang/LangTexts.h"
#include "lang/RelativeDateText.h"
#include "lang/TextFormat.h"
#include "ui/forms/FrmForms.h"
#include "ui/main/FrmMain.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMargin = 30;
constexpr int kRadioGap = 10;
constexpr int kRadioHeight = 22;

// The codes whatDo answers with.
enum WhatDoResult { kKept = -1, kReplaced = 0, kIncomplete = 1, kWriteFailed = 2 };

} // namespace

ExtRestorePage::ExtRestorePage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    lblExtRestoreText = new QLabel(page_);
    lblExtRestoreText->setObjectName(u"lblExtRestoreText"_s);
    lblExtRestoreText->setWordWrap(true);
    rbExtRestoreUseCurrent = new QRadioButton(page_);
    rbExtRestoreUseCurrent->setObjectName(u"rbExtRestoreUseCurrent"_s);
    rbExtRestoreReplace = new QRadioButton(page_);
    rbExtRestoreReplace->setObjectName(u"rbExtRestoreReplace"_s);
    // The group lets both buttons be unchecked, so no choice is made for the user.
    group_ = new QButtonGroup(page_);
    group_->setObjectName(u"rbExtRest"_s);
    group_->addButton(rbExtRestoreUseCurrent);
    group_->addButton(rbExtRestoreReplace);

    // Without a settings store the answer is kWriteFailed, so confirming refuses with the write
    // error.
    whatDo = [](bool replace) { return Settings ? Settings->ExtreamWhatDo(replace) : kWriteFailed; };
    closeProgram = [] {
        // After the dispatcher has closed the layer: the close restarts the program.
        if (frmMain)
            QMetaObject::invokeMethod(frmMain, &QWidget::close, Qt::QueuedConnection);
    };
    LayOut();
}

void ExtRestorePage::SetLang() {
    rbExtRestoreUseCurrent->setText(lng_frmDlg_ExtRestoreUseCurrent);
    rbExtRestoreReplace->setText(lng_frmDlg_ExtResotreReplace);
}

void ExtRestorePage::Open(const QString& stamp) {
    // An exclusive group will not uncheck its checked button, so exclusivity is off while both are
    // cleared.
    group_->setExclusive(false);
    rbExtRestoreUseCurrent->setChecked(false);
    rbExtRestoreReplace->setChecked(false);
    group_->setExclusive(true);
    QString when;
    if (const std::optional<DateTime> time = EmergencyCopyTime(stamp))
        DateTimeToRelativeText(false, false, when, *time);
    QString text = FormatText(lng_frmDlg_ExtRestoreText, {when});
    // Without a date the blanks around it would stand side by side.
    if (when.isEmpty())
        text.replace(u"  "_s, u" "_s);
    lblExtRestoreText->setText(text);
    SetLang();
    LayOut();
}

void ExtRestorePage::LayOut() {
    // The width is 440 and the text at least 18 high. For a 40 tall text, the text spans 30 to 69
    // and the radios 80 to 101 and 112 to 133, so height_ = 134 + 30 = 164.
    const int width = 500 - 2 * kMargin;
    const int textHeight = lblExtRestoreText->heightForWidth(width);
    lblExtRestoreText->setGeometry(kMargin, kMargin, width, std::max(textHeight, 18));
    int top = lblExtRestoreText->geometry().bottom() + 1 + kRadioGap;
    for (QRadioButton* radio : {rbExtRestoreUseCurrent, rbExtRestoreReplace}) {
        radio->setGeometry(kMargin, top, width, kRadioHeight);
        top += kRadioHeight + kRadioGap;
    }
    height_ = rbExtRestoreReplace->geometry().bottom() + 1 + kMargin;
    page_->resize(500, height_);
}

void ExtRestorePage::Refuse(const QString& text) {
    // Focus goes to the first radio, while the callout points at the first button.
    rbExtRestoreUseCurrent->setFocus();
    form_.f_ShowInfo(text, form_.btnOne());
}

bool ExtRestorePage::ConfirmChecks() {
    if (!rbExtRestoreUseCurrent->isChecked() && !rbExtRestoreReplace->isChecked()) {
        Refuse(lib_lng_Dlg_Text_InvalidValue);
        return false;
    }
    // A missing whatDo counts as a write failure.
    switch (whatDo ? whatDo(rbExtRestoreReplace->isChecked()) : kWriteFailed) {
    case kKept:
        return true;
    case kReplaced:
        if (closeProgram)
            closeProgram();
        return true;
    case kIncomplete:
        Refuse(lng_frmNotify_SourceFilesNotFound);
        return false;
    default:
        Refuse(lng_frmNotify_WriteError);
        return false;
    }
}
