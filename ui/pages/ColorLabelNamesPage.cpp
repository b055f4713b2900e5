/*
 * Lays out one name field per colour of the label pattern, in columns of five rows, each with a
 * coloured bar beside it. Open fills each field with the label's own title, or with the base
 * colour text when there is none. ConfirmChecks hands all typed names to SetColorLabelNames in
 * pattern order and never refuses. The tab chain runs through the fields in that same order and
 * ends at the first button.
 */
#include "ui/pages/ColorLabelNamesPage.h"

#include "core/tasks/ColorLabel.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/ColorLabelTitles.h"
#include "ui/logic/pages/LabelPatternMarks.h"
#include "ui/pages/ChoicePageControls.h"
#include "ui/pages/ColorSwatch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace {

constexpr int kRowsPerColumn = 5;
constexpr int kRowTop = 30;
constexpr int kRowStep = 50;
constexpr int kBarWidth = 16;
constexpr int kBarHeight = 34;
constexpr int kBarRadius = 3;
constexpr int kFieldWidth = 250;
constexpr int kFieldHeight = 38;
constexpr int kNameLength = 30;
constexpr int kFieldImage = 15;
constexpr int kBarX[] = {30, 353};
constexpr int kFieldX[] = {54, 377};

} // namespace

ColorLabelNamesPage::ColorLabelNamesPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    for (int i = 0; i < LabelPatternLength; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Indices 0 to 4 fill the first column and 5 onwards the second; for example, i = 7 gives
        // column 1 and y = 30 + 2 * 50 = 130.
        const int column = i / kRowsPerColumn;
        const int y = kRowTop + (i % kRowsPerColumn) * kRowStep;
        auto* bar = new ColorSwatch(page_, BaseColorBlock(LabelPatternColors[i]), kBarRadius);
        // The bar is a little shorter than the field: both share the row's middle.
        bar->setGeometry(kBarX[column], y + (kFieldHeight - kBarHeight) / 2, kBarWidth, kBarHeight);
        const auto field = ChoicePageControls::NewGlyphField(page_, QStringLiteral("edColor%1").arg(i + 1),
                                                             kFieldX[column], y, kFieldHeight);
        // NewGlyphField sizes fields to the shared width of 443, but these columns need the
        // narrower 250.
        field.edit->resize(kFieldWidth, kFieldHeight);
        field.edit->setMaxLength(kNameLength);
        // Every field shows the same image index; the glyphs get their image list only through
        // SetImages.
        field.glyph->SetImageIndex(kFieldImage);
        form_.WatchKeys(field.edit);
        edColor[at] = field.edit;
        glyphs_[at] = field.glyph;
    }
}

void ColorLabelNamesPage::SetImages(const ImageList& ilBlue18) {
    for (Glyph* glyph : glyphs_)
        glyph->SetImages(ilBlue18);
}

void ColorLabelNamesPage::Open() {
    for (int i = 0; i < LabelPatternLength; ++i) {
        const TZB_ColorLabel* label = ColorLabelOf(LabelPatternColors[i]);
        QLineEdit* field = edColor[static_cast<std::size_t>(i)];
        // A missing label, or one with an empty UserTitle, shows the base colour text.
        field->setText(label && !label->UserTitle.isEmpty() ? label->UserTitle : BaseLabelColorText(i));
        field->deselect();
    }
}

bool ColorLabelNamesPage::ConfirmChecks() {
    QStringList typed;
    for (const QLineEdit* field : edColor)
        typed.append(field->text());
    // Names go in field order, which is LabelPatternColors order; empty names are passed on as
    // they are.
    SetColorLabelNames(typed);
    return true;
}

QWidget* ColorLabelNamesPage::NextInChain(QWidget* field) const {
    for (std::size_t i = 0; i < edColor.size(); ++i) {
        if (edColor[i] == field)
            return i + 1 < edColor.size() ? static_cast<QWidget*>(edColor[i + 1]) : form_.btnOne();
    }
    return nullptr;
}
