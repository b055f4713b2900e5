#pragma once

#include "ui/pages/DialogPage.h"

#include <QString>

class QLabel;

// The question page ("lyTextDialog"): a message with OK, or a question with Yes and No whose
// answer the dispatcher reads from DialogResultText.
class QuestionPage final : public DialogPage {
public:
    explicit QuestionPage(QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 130}; }
    // "Yes" for the first button, "No" for the second, empty without a button.
    void WriteResults(const QString& button) override;
    QString DelayedConfirmCaption() const override { return confirmCaption_; }

    // `confirmCaption` is the first button's caption, which a hold-back gives back at its end.
    void Open(const QString& text, const QString& confirmCaption);

    QLabel* txtDialog = nullptr;

private:
    QWidget* page_;
    QString confirmCaption_;
};
