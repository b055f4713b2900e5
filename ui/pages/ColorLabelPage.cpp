/*
 * Builds ten check boxes, each beside a pill of its base colour, in two columns of five, and keeps
 * a per-box flag saying whether that box's state will be applied. Open sets each caption and check
 * state from a ten-character value and marks every box touched only for a single task. A toggle
 * while the page is the visible one marks that box touched and makes it opaque. On the first
 * button, WriteResults pairs each box's touched flag with its check state and lets
 * LabelPatternFromBoxes turn the pairs into the result text.
 */
#include "ui/pages/ColorLabelPage.h"

#include "core/tasks/ColorLabel.h"
#include "lang/LangTexts.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/ColorLabelTitles.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/LabelPatternMarks.h"
#include "ui/pages/ColorSwatch.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr int kRowsPerColumn = 5;
constexpr int kRowTop = 34;
constexpr int kRowStep = 38;
constexpr int kPillWidth = 16;
constexpr int kPillHeight = 26;
constexpr int kPillRadius = 7;
constexpr int kBoxWidth = 250;
constexpr int kBoxHeight = 19;
constexpr int kPillX[] = {30, 353};
constexpr int kBoxX[] = {54, 377};
constexpr qreal kUntouchedOpacity = 0.5;

} // namespace

ColorLabelPage::ColorLabelPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    for (int i = 0; i < LabelPatternLength; ++i) {
        // Boxes 0 to 4 fill the left column and 5 to 9 the right: index 7 gives column 1 and row
        // 2, so y = 34 + 2 * 38 = 110, with the pill at x 353 and the box at x 377.
        const int column = i / kRowsPerColumn;
        const int y = kRowTop + (i % kRowsPerColumn) * kRowStep;
        // The pill's top is y + (19 - 26) / 2, which integer division makes y - 3.
        auto* pill = new ColorSwatch(page_, BaseColorBlock(LabelPatternColors[i]), kPillRadius);
        // The pill is taller than the box: both share the row's middle.
        pill->setGeometry(kPillX[column], y + (kBoxHeight - kPillHeight) / 2, kPillWidth, kPillHeight);
        auto* box = new QCheckBox(page_);
        box->setObjectName(QStringLiteral("chkColor%1").arg(i + 1));
        box->setGeometry(kBoxX[column], y, kBoxWidth, kBoxHeight);
        // The lambda captures the index, so one handler serves all ten boxes.
        QObject::connect(box, &QCheckBox::toggled, page_, [this, i] { chkColor1Change(i); });
        chkColor[static_cast<std::size_t>(i)] = box;
    }
    lblColorLabelSetDesk = new QLabel(page_);
    lblColorLabelSetDesk->setObjectName(QStringLiteral("lblColorLabelSetDesk"));
    // The description keeps 32 from each side of the page: 657 - 64 = 593 wide.
    lblColorLabelSetDesk->setGeometry(32, 224, PageSize().width() - 64, 20);
    SetWidgetOpacity(lblColorLabelSetDesk, kUntouchedOpacity);
}

void ColorLabelPage::SetLang() {
    lblColorLabelSetDesk->setText(lng_frmDlg_ColorLabelsSetDesk);
}

void ColorLabelPage::Open(bool isOne, const QString& value) {
    SetLang();
    // Any value that is not exactly ten characters, the empty string included, leaves every box
    // unchecked.
    const bool hasValue = value.size() == LabelPatternLength;
    for (int i = 0; i < LabelPatternLength; ++i) {
        QCheckBox* box = chkColor[static_cast<std::size_t>(i)];
        const TZB_ColorLabel* label = ColorLabelOf(LabelPatternColors[i]);
        box->setText(label && !label->UserTitle.isEmpty() ? label->UserTitle : BaseLabelColorText(i));
        // The page is not showing yet, so this does not count as the user's change.
        box->setChecked(hasValue && value[i] == u'1');
        // For several tasks every box starts untouched and half transparent; for one task all
        // start applied and opaque.
        touched_[static_cast<std::size_t>(i)] = isOne;
        ShowTouched(i);
    }
}

void ColorLabelPage::chkColor1Change(int index) {
    // Only toggles on the visible page count. Nothing clears the flag again, so a box toggled back
    // to its first state is still applied.
    if (form_.VisiblePage() != this)
        return;
    touched_[static_cast<std::size_t>(index)] = true;
    ShowTouched(index);
}

void ColorLabelPage::ShowTouched(int index) {
    const auto i = static_cast<std::size_t>(index);
    SetWidgetOpacity(chkColor[i], touched_[i] ? 1.0 : kUntouchedOpacity);
}

void ColorLabelPage::WriteResults(const QString& button) {
    // Any button but "1", including the empty cancel, leaves DialogResultText as it was.
    DialogResultOK = button == QLatin1StringView("1");
    if (!DialogResultOK)
        return;
    std::array<LabelBoxState, LabelPatternLength> boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = {touched_[i], chkColor[i]->isChecked()};
    DialogResultText = LabelPatternFromBoxes(boxes);
}
