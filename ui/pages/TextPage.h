#pragma once

#include "ui/pages/DialogPage.h"

#include <QString>

class Glyph;
class QLabel;
class QLineEdit;
class TfrmForms;

// The text page ("lySetText"): one line of text, refused when empty or when its upper-case form
// is in DialogExcludeList.
class TextPage final : public DialogPage {
public:
    TextPage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 120}; }
    bool ConfirmChecks() override;
    // The text whatever the button; DialogResultOK only after the first button.
    void WriteResults(const QString& button) override;
    QWidget* NextInChain(QWidget* field) const override;
    void SetImages(const ImageList& ilBlue18) override;

    // `maxLength` 0 or less leaves the length free. Blanks alone count as text.
    void Open(const QString& text, const QString& value, int maxLength);

    QLabel* lblSetText = nullptr;
    QLineEdit* edSetText = nullptr;
    Glyph* glySetText = nullptr;

private:
    TfrmForms& form_;
    QWidget* page_;
};
