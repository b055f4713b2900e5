#pragma once

#include "ui/logic/pages/LabelPattern.h"
#include "ui/pages/DialogPage.h"

#include <array>

class QCheckBox;
class QLabel;
class TfrmForms;

// The colour-label page ("lyColorLabelSet"): the ten base labels as check boxes beside pills of
// their colours. For several tasks a box starts half transparent, meaning "leave this label as
// each task has it"; a box the user changes becomes opaque and is applied to all of them.
class ColorLabelPage final : public DialogPage {
public:
    ColorLabelPage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {657, 256}; }
    // The first button: DialogResultOK and the pattern ("1" set, "0" clear, "X" leave), one
    // character per box; any other close leaves no pattern.
    void WriteResults(const QString& button) override;
    void SetLang() override;

    // `isOne` for a single task (every box counts as set by the user); `value` the present labels,
    // ten characters of '0' and '1'.
    void Open(bool isOne, const QString& value);
    // Whether box `index` (0 to 9) is applied on confirming.
    bool Touched(int index) const { return touched_[static_cast<std::size_t>(index)]; }

    std::array<QCheckBox*, LabelPatternLength> chkColor{};
    QLabel* lblColorLabelSetDesk = nullptr;

private:
    void chkColor1Change(int index);
    void ShowTouched(int index);

    TfrmForms& form_;
    QWidget* page_;
    std::array<bool, LabelPatternLength> touched_{};
};
