/*
 * Builds the group dialog page: a title field, a row of colour boxes that each hold a tick glyph,
 * and a collapsed-at-start switch with its caption. The chosen colour is kept only as an index in
 * chosen_, and ShowChosen repaints every box from that index; pointer enter and leave only change
 * the opacity of boxes that are not chosen. Open loads the values and sets chosen_, clicks go
 * through f_SelectGroupColor, and Values reads the widgets back, turning the index into a colour
 * name, for WriteResults.
 */
#include "ui/pages/GroupPage.h"

#include "core/tasks/ColorLabel.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/PaintedIcons.h"
#include "ui/controls/PointerWatcher.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/ColorLabelTitles.h"
#include "ui/logic/pages/LabelPatternMarks.h"
#include "ui/pages/ChoicePageControls.h"
#include "ui/pages/ColorSwatch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <iterator>

namespace {

// Caps the title field through setMaxLength, so longer text cannot be typed or pasted.
constexpr int kTitleLength = 50;
constexpr int kFieldWidth = 447;
constexpr int kFieldHeight = 38;
constexpr int kFieldImage = 15;
constexpr int kBoxLeft = 30;
constexpr int kBoxTop = 102;
// Distance between the left edges of neighbouring boxes: box i starts at kBoxLeft + kBoxStep * i,
// so box 3 starts at 30 + 46 * 3 = 168, leaving 14 pixels between boxes 32 pixels wide.
constexpr int kBoxStep = 46;
constexpr int kBoxWidth = 32;
constexpr int kBoxHeight = 22;
constexpr int kBoxRadius = 3;
// Slot in the tick image list that holds the painted check glyph; every tick shows this slot.
constexpr int kCheckImage = 1;
// Opacity of a box that is not chosen and has no pointer over it.
constexpr qreal kFaintBox = 0.3;

// The group colours stand in the label pattern's order: box i wears base label i's colour.
static_assert(std::size(LabelPatternColors) == GroupColorCount);

// Linear search for the position whose GroupColorName equals name; with no match it returns -1,
// and Open stores that in chosen_, so ShowChosen leaves every box faint and unticked.
int ColorIndexOf(const QString& name) {
    for (int i = 0; i < GroupColorCount; ++i) {
        if (GroupColorName(i) == name)
            return i;
    }
    return -1;
}

} // namespace

GroupPage::GroupPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    lblGroupEditTitle = ChoicePageControls::NewCaption(page_, QStringLiteral("lblGroupEditTitle"), 30, 30);
    const auto field =
        ChoicePageControls::NewGlyphField(page_, QStringLiteral("edGroupEditTitle"), 30, 48, kFieldHeight);
    edGroupEditTitle = field.edit;
    edGroupEditTitle->resize(kFieldWidth, kFieldHeight);
    edGroupEditTitle->setMaxLength(kTitleLength);
    glyGroupEditTitle_ = field.glyph;
    glyGroupEditTitle_->SetImageIndex(kFieldImage);
    // Editing the title clears any refused styling left on the field by a failed ConfirmChecks.
    QObject::connect(edGroupEditTitle, &QLineEdit::textEdited, page_,
                     [this] { TfrmForms::SetValidStyle(edGroupEditTitle, true); });
    form_.WatchKeys(edGroupEditTitle);

    ImageList ticks;
    // One image list holding only the check glyph, given to every tick.
    ticks.Set(kCheckImage, PaintedCheckGlyph());
    for (int i = 0; i < GroupColorCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Box i is filled with LabelPatternColors[i]; the static_assert above keeps that list the
        // same length as the box arrays.
        auto* box = new ColorSwatch(page_, BaseColorBlock(LabelPatternColors[i]), kBoxRadius);
        // Object names count from 1 ("rctGrColor1" and on), while i and chosen_ count from 0.
        box->setObjectName(QStringLiteral("rctGrColor%1").arg(i + 1));
        box->setGeometry(kBoxLeft + kBoxStep * i, kBoxTop, kBoxWidth, kBoxHeight);
        box->setCursor(Qt::PointingHandCursor);
        auto* tick = new Glyph(box);
        tick->setObjectName(box->objectName() + QLatin1Char('_'));
        tick->setGeometry(0, 0, kBoxWidth, kBoxHeight);
        tick->SetImages(ticks);
        tick->SetImageIndex(kCheckImage);
        // The tick covers the whole box, so hit testing is switched off on it and the pointer is
        // left to the box's watcher.
        SetHitTest(tick, false);
        PointerWatcher* pointer = PointerWatcher::Of(box);
        // Any box, chosen or not, becomes fully opaque while the pointer is over it; PointerLeft
        // restores the faint level only for boxes that are not chosen.
        QObject::connect(pointer, &PointerWatcher::Entered, box, [box] { SetWidgetOpacity(box, 1.0); });
        QObject::connect(pointer, &PointerWatcher::Left, box, [this, i] { PointerLeft(i); });
        // Clicks go through f_SelectGroupColor, which ignores a click on the box that is already
        // chosen.
        QObject::connect(pointer, &PointerWatcher::Clicked, box, [this, i] { f_SelectGroupColor(i); });
        rctGrColor[at] = box;
        rctGrColorCheck[at] = tick;
    }

    swGroupEditClosed = new QCheckBox(page_);
    swGroupEditClosed->setObjectName(QStringLiteral("swGroupEditClosed"));
    swGroupEditClosed->setGeometry(30, 140, 36, 20);
    lblGroupEditClosed = ChoicePageControls::NewCaption(page_, QStringLiteral("lblGroupEditClosed"), 73, 140);
    lblGroupEditClosed->resize(PageSize().width() - 73 - 30, 20);
    // The caption switches too, as a switch's caption does.
    OnLeftClick(lblGroupEditClosed, [this] {
        // The caption toggles the switch only while the switch is enabled, so under the board
        // view, where Open disables both, clicking the caption does nothing.
        if (swGroupEditClosed->isEnabled())
            swGroupEditClosed->toggle();
    });
    // chosen_ starts at 0, so until Open runs the first box is shown as chosen.
    ShowChosen();
}

void GroupPage::SetLang() {
    lblGroupEditTitle->setText(lng_Group_edTitleEdit);
    lblGroupEditClosed->setText(lng_Group_ClosedOnStart);
    // Each box's tooltip names the base label colour with the same index.
    for (int i = 0; i < GroupColorCount; ++i)
        rctGrColor[static_cast<std::size_t>(i)]->setToolTip(BaseLabelColorText(i));
}

void GroupPage::SetImages(const ImageList& ilBlue18) {
    glyGroupEditTitle_->SetImages(ilBlue18);
}

void GroupPage::Open(const GroupPageValues& values, bool boardView) {
    // Resets the styling first, so a refusal from an earlier opening does not carry over.
    TfrmForms::SetValidStyle(edGroupEditTitle, true);
    edGroupEditTitle->setText(values.title);
    // Selects the whole title, so typing replaces it at once.
    edGroupEditTitle->selectAll();
    // The stored colour passes through GroupColorShown before its name is searched for; a name not
    // in the list leaves chosen_ at -1.
    chosen_ = ColorIndexOf(GroupColorShown(values.color));
    ShowChosen();
    swGroupEditClosed->setChecked(values.closedOnStart);
    // Under the board view the switch and its caption are disabled but still show the stored flag.
    swGroupEditClosed->setEnabled(!boardView);
    lblGroupEditClosed->setEnabled(!boardView);
}

void GroupPage::f_SelectGroupColor(int index) {
    // Indexes outside 0 to GroupColorCount - 1 and repeat clicks on the chosen box return without
    // repainting.
    if (index < 0 || index >= GroupColorCount || index == chosen_)
        return;
    chosen_ = index;
    ShowChosen();
}

void GroupPage::ShowChosen() {
    for (int i = 0; i < GroupColorCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The chosen box gets opacity 1 and the others kFaintBox, which also undoes any hover
        // opacity; ticks get 1 or 0, so only the chosen box shows its tick.
        SetWidgetOpacity(rctGrColor[at], i == chosen_ ? 1.0 : kFaintBox);
        SetWidgetOpacity(rctGrColorCheck[at], i == chosen_ ? 1.0 : 0.0);
    }
}

void GroupPage::PointerLeft(int index) {
    // The chosen box keeps full opacity after the pointer leaves it.
    if (index != chosen_)
        SetWidgetOpacity(rctGrColor[static_cast<std::size_t>(index)], kFaintBox);
}

GroupPageValues GroupPage::Values() const {
    // The title as typed (not trimmed), the colour name for chosen_, and the switch state, in the
    // order of GroupPageValues.
    return {edGroupEditTitle->text(), GroupColorName(chosen_), swGroupEditClosed->isChecked()};
}

bool GroupPage::ConfirmChecks() {
    TfrmForms::SetValidStyle(edGroupEditTitle, true);
    // GroupTitleAccepted decides. On refusal the form marks the field through RefuseValue, and the
    // false return stops the confirm.
    if (GroupTitleAccepted(edGroupEditTitle->text()))
        return true;
    form_.RefuseValue(edGroupEditTitle);
    return false;
}

void GroupPage::WriteResults(const QString& button) {
    // WriteGroupPageResults decides from the button which values, if any, are written.
    WriteGroupPageResults(button, Values());
}
