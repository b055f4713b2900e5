#pragma once

#include "core/tasks/Group.h"
#include "ui/logic/pages/GroupPageValues.h"
#include "ui/pages/DialogPage.h"

#include <array>

class ColorSwatch;
class Glyph;
class ImageList;
class QCheckBox;
class QLabel;
class QLineEdit;
class TfrmForms;

// The group page ("lyGroupEdit"): a group's title, one of the ten colours and whether it starts
// collapsed. The chosen colour box is opaque with its tick; the others are faint until the
// pointer is over them.
class GroupPage final : public DialogPage {
public:
    GroupPage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {504, 192}; }
    // A title of blanks alone is refused.
    bool ConfirmChecks() override;
    // After the first button the title as typed, the colour and the flag; otherwise nothing.
    void WriteResults(const QString& button) override;
    void SetLang() override;

    // Fills the page; under the board view the collapsed-at-start switch does not apply.
    void Open(const GroupPageValues& values, bool boardView);
    // The colour boxes' click: box `index` (0 to 9) becomes the chosen colour.
    void f_SelectGroupColor(int index);
    // The chosen box (0 to 9).
    int ChosenColor() const { return chosen_; }
    GroupPageValues Values() const;
    void SetImages(const ImageList& ilBlue18) override;

    QLabel* lblGroupEditTitle = nullptr;
    QLineEdit* edGroupEditTitle = nullptr;
    std::array<ColorSwatch*, GroupColorCount> rctGrColor{};
    // The tick inside each box ("rctGrColor1_" ...).
    std::array<Glyph*, GroupColorCount> rctGrColorCheck{};
    QCheckBox* swGroupEditClosed = nullptr;
    QLabel* lblGroupEditClosed = nullptr;

private:
    void ShowChosen();
    void PointerLeft(int index);

    TfrmForms& form_;
    QWidget* page_;
    Glyph* glyGroupEditTitle_ = nullptr;
    int chosen_ = 0;
};
