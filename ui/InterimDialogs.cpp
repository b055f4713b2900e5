/*
 * Builds plain modal start-up windows. PrepareDialog lays out a word-wrapped label above an empty
 * button box. Each public function adds its buttons, connects them to accept or reject and runs
 * exec, which blocks until the window closes.
 */
#include "ui/InterimDialogs.h"

#include "lang/LangTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog with its text; the caller adds the buttons.
QDialogButtonBox* PrepareDialog(QDialog& dialog, const QString& title, const QString& text) {
    dialog.setWindowTitle(title);
    dialog.setModal(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(18);
    auto* label = new QLabel(text, &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The minimum width of 360 keeps short texts from producing a narrow window.
    label->setMinimumWidth(360);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(&dialog);
    layout->addWidget(buttons);
    return buttons;
}

} // namespace

bool AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    QDialog dialog(parent);
    QDialogButtonBox* buttons = PrepareDialog(dialog, title, text);
    QPushButton* yes = buttons->addButton(lib_lng_btn_Yes, QDialogButtonBox::YesRole);
    QPushButton* no = buttons->addButton(lib_lng_btn_No, QDialogButtonBox::NoRole);
    // Yes cannot become the default when it gets the focus, so No stays the button that Enter
    // presses.
    yes->setAutoDefault(false);
    no->setDefault(true);
    no->setFocus();
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Closing the window any other way rejects it, which returns false.
    return dialog.exec() == QDialog::Accepted;
}

void ShowMessage(QWidget* parent, const QString& title, const QString& text) {
    QDialog dialog(parent);
    QDialogButtonBox* buttons = PrepareDialog(dialog, title, text);
    QPushButton* close = buttons->addButton(lib_lng_btn_Close, QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    // The result of exec is ignored, because there is only one answer.
    dialog.exec();
}
