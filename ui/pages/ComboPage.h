#pragma once

#include "ui/controls/ImageList.h"
#include "ui/pages/DialogPage.h"

class QComboBox;
class QLabel;
class TfrmForms;

// The one-combo page ("lyComboBox"): one choice from DialogComboBox, which the caller fills; the
// choice becomes a group, a task or a Trello board by DialogKind.
class ComboPage final : public DialogPage {
public:
    ComboPage(TfrmForms& form, QWidget* page);
    ~ComboPage() override;

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 126}; }
    bool ConfirmChecks() override;
    void WriteResults(const QString& button) override;
    // Unblocks the Trello sync timer and empties the box.
    void Release() override;
    void SetImages(const ImageList& ilBlue18) override;

    void Open(const QString& text);

    QLabel* lblComboBox = nullptr;
    QComboBox* cbComboBox = nullptr;
    // The row images the items' image indexes name.
    ImageList images;
    // Set while the page's own opener replaces it, so the caller's fresh items survive.
    bool keepContents = false;

private:
    TfrmForms& form_;
    QWidget* page_;
};
