#pragma once

#include "ui/controls/ImageList.h"
#include "ui/pages/DialogPage.h"

class QComboBox;
class QLabel;
class TfrmForms;

// The two-combo page ("lyTwoComboBox"): a Trello board in the first box (filled by the caller),
// then one of its lists or labels in the second (filled by the page). Holds the Trello sync timer
// while open.
class TwoComboPage final : public DialogPage {
public:
    TwoComboPage(TfrmForms& form, QWidget* page);
    ~TwoComboPage() override;

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 192}; }
    // Both boxes need a choice; kind 41 then creates the cards before the page closes.
    bool ConfirmChecks() override;
    void WriteResults(const QString& button) override;
    // Unblocks the Trello sync timer and empties both boxes.
    void Release() override;
    void SetImages(const ImageList& ilBlue18) override;

    void Open(const QString& text, const QString& text2);
    // The second box after the first one changed, by DialogKind.
    void FillSecondBox();

    QLabel* lblTwoCombo1 = nullptr;
    QComboBox* cbTwoCombo1 = nullptr;
    QLabel* lblTwoCombo2 = nullptr;
    QComboBox* cbTwoCombo2 = nullptr;
    // The row images the items' image indexes name.
    ImageList images;
    // Set while the page's own opener replaces it, so the caller's fresh items survive.
    bool keepContents = false;

private:
    // Creates the cards with every control of the page held still meanwhile.
    void CreateCards();

    TfrmForms& form_;
    QWidget* page_;
};
