/*
 * Runs the mass-replace prompt. Two read-only fields show the chosen source and target names, and
 * each field's chooser glyph passes a request from MassReplaceChoice to the chooser opener. Open
 * shows the current choice, clearing it on a first opening and keeping it on a restoring one.
 * UpdateApplyButton then enables the first button only when both sides show a name and differ, and
 * ConfirmChecks applies the replacement itself once the choice is ready.
 */
#include "ui/pages/TwoEditPage.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/ChoicePageControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kFieldHeight = 38;
constexpr int kChooserImage = 46;
constexpr qreal kChooserOpacity = 0.6;
constexpr int kGlyphSize = 18;
constexpr int kGlyphInset = 8;

// The chooser glyph at the field's right end.
Glyph* NewChooserGlyph(QLineEdit* field, const QString& name) {
    // The glyph is a child of the field, so it sits inside it. It is placed from the field's size
    // at creation: for a field 440 wide and 38 high it lands at x 414 (440 - 8 - 18) and y 10 ((38
    // - 18) / 2).
    auto* glyph = new Glyph(field);
    glyph->setObjectName(name);
    glyph->setGeometry(field->width() - kGlyphInset - kGlyphSize, (field->height() - kGlyphSize) / 2,
                       kGlyphSize, kGlyphSize);
    glyph->SetImageIndex(kChooserImage);
    glyph->SetOpacity(kChooserOpacity);
    return glyph;
}

} // namespace

TwoEditPage::TwoEditPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    using ChoicePageControls::NewCaption;
    using ChoicePageControls::NewGlyphField;
    page_->resize(PageSize());
    lblTwoEditBox1 = NewCaption(page_, QStringLiteral("lblTwoEditBox1"), 30, 30);
    auto field = NewGlyphField(page_, QStringLiteral("edTwoEdit1"), 30, 46, kFieldHeight, true);
    edTwoEdit1 = field.edit;
    glyTwoEdit1 = field.glyph;
    lblTwoEditBox2 = NewCaption(page_, QStringLiteral("lblTwoEditBox2"), 30, 98);
    field = NewGlyphField(page_, QStringLiteral("edTwoEdit2"), 30, 116, kFieldHeight, true);
    edTwoEdit2 = field.edit;
    glyTwoEdit2 = field.glyph;
    glyTwoEdit1->setObjectName(QStringLiteral("glyTwoEdit1"));
    glyTwoEdit2->setObjectName(QStringLiteral("glyTwoEdit2"));
    glyTwoEditSel1 = NewChooserGlyph(edTwoEdit1, QStringLiteral("glyTwoEditSel1"));
    glyTwoEditSel2 = NewChooserGlyph(edTwoEdit2, QStringLiteral("glyTwoEditSel2"));
    TQVL_Controls::FST_GlyButton(glyTwoEditSel1,
                                 [this](QObject*) { ChooseSide(MassReplaceChoice::Side::Source); });
    TQVL_Controls::FST_GlyButton(glyTwoEditSel2,
                                 [this](QObject*) { ChooseSide(MassReplaceChoice::Side::Target); });
    // The fields are read-only because a side is set only through the chooser; key presses still
    // reach the form's watcher.
    for (QLineEdit* edit : {edTwoEdit1, edTwoEdit2}) {
        edit->setReadOnly(true);
        form_.WatchKeys(edit);
    }
    // No opener is set at first, so both chooser glyphs start disabled until a caller supplies
    // one.
    SetChooserOpener({});
}

void TwoEditPage::SetChooserOpener(ChooserOpener opener) {
    chooserOpener_ = std::move(opener);
    // Without a chooser to open the glyphs would promise what they cannot do.
    for (Glyph* glyph : {glyTwoEditSel1, glyTwoEditSel2})
        glyph->setEnabled(static_cast<bool>(chooserOpener_));
}

void TwoEditPage::Open(const QString& text, const QString& text2, const QString& noneText, int imageIndex,
                       bool restore) {
    TfrmForms::SetValidStyle(edTwoEdit1, true);
    TfrmForms::SetValidStyle(edTwoEdit2, true);
    // Stored before the fields are filled, because ShownName falls back to it.
    noneText_ = noneText;
    if (!restore) {
        lblTwoEditBox1->setText(text);
        lblTwoEditBox2->setText(text2);
        glyTwoEdit1->SetImageIndex(imageIndex);
        glyTwoEdit2->SetImageIndex(imageIndex);
        choice_.Clear();
    }
    const int kind = DialogKind;
    // The field texts always come from the choice for the current kind, whether it was just
    // cleared or kept from the chooser.
    edTwoEdit1->setText(ShownName(choice_.Identifier(kind, MassReplaceChoice::Side::Source)));
    edTwoEdit2->setText(ShownName(choice_.Identifier(kind, MassReplaceChoice::Side::Target)));
    UpdateApplyButton();
}

QString TwoEditPage::ShownName(const QString& uid) const {
    // An empty uid, a missing store or an unknown uid all give the none text.
    TZB_Category* item = uid.isEmpty() || !TaskStore ? nullptr : TaskStore->GetCategoryByUID(uid);
    return item ? item->GetFullName() : noneText_;
}

void TwoEditPage::UpdateApplyButton() {
    const int kind = DialogKind;
    // A side still showing the none text (not chosen or not found) keeps the button off, as does
    // the same item on both sides.
    const bool bothShown = edTwoEdit1->text() != noneText_ && edTwoEdit2->text() != noneText_;
    form_.btnOne()->setEnabled(bothShown && !choice_.SameOnBothSides(kind));
}

void TwoEditPage::ChooseSide(MassReplaceChoice::Side side) {
    if (!chooserOpener_)
        return;
    const MassReplaceChoice::ChooserRequest request = choice_.ChooserFor(DialogKind, side);
    // The return mode is stored before the opener is called, so it is already in place during that
    // call.
    DialogReturnMode = request.returnMode;
    chooserOpener_(request);
}

bool TwoEditPage::ConfirmChecks() {
    TfrmForms::SetValidStyle(edTwoEdit1, true);
    TfrmForms::SetValidStyle(edTwoEdit2, true);
    const int kind = DialogKind;
    if (!choice_.Ready(kind)) {
        // The mark goes on the second field whichever side is not ready.
        form_.RefuseValue(edTwoEdit2);
        return false;
    }
    // The replacement runs inside the check, before the page closes.
    choice_.Apply(kind);
    return true;
}

void TwoEditPage::SetImages(const ImageList& ilBlue18) {
    for (Glyph* glyph : {glyTwoEdit1, glyTwoEdit2, glyTwoEditSel1, glyTwoEditSel2})
        glyph->SetImages(ilBlue18);
}
