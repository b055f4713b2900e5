#pragma once

#include "ui/logic/pages/LabelPattern.h"
#include "ui/pages/DialogPage.h"

#include <array>

class Glyph;
class ImageList;
class QLineEdit;
class TfrmForms;

// The label-names page ("lyColorLabelsName"): a field for each of the ten base colour labels
// beside a bar of its colour. Confirming names the labels itself; no dispatcher case follows.
class ColorLabelNamesPage final : public DialogPage {
public:
    ColorLabelNamesPage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {657, 297}; }
    // Stores the names; nothing is refused.
    bool ConfirmChecks() override;
    QWidget* NextInChain(QWidget* field) const override;

    // Each field shows its label's own name, or the colour's name when the label has none.
    void Open();
    void SetImages(const ImageList& ilBlue18) override;

    std::array<QLineEdit*, LabelPatternLength> edColor{};

private:
    TfrmForms& form_;
    QWidget* page_;
    std::array<Glyph*, LabelPatternLength> glyphs_{};
};
